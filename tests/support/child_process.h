#pragma once
// Running a program as a child process, as a user's shell or script would: its own working
// folder, its output and error output collected, its exit status. POSIX only; the tests that
// use it are built on Linux.

#include <wx/string.h>

#include <string>
#include <vector>

namespace voraroz::testing {

struct ProcessResult {
  int status = -1;  ///< the exit status; -1 when the program did not end normally
  std::string out;  ///< what it wrote to standard output
  std::string err;  ///< what it wrote to standard error
};

/// Runs `program` with `arguments` in `folder` and waits for it to end. Its standard input
/// holds `input` (nothing by default).
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const wxString& folder, const std::string& input = std::string());

}  // namespace voraroz::testing
