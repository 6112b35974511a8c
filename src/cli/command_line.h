#pragma once
// The command line "voraroz": parses the arguments and runs one command.

#include <ostream>

namespace voraroz::cli {

/// Runs the command the arguments name (UTF-8, argv[0] the program) and returns the exit
/// status: 0 success or "the same", 1 "differs" (compare), 2 trouble (a file that cannot be read
/// or written, a refusal, wrong usage). Results go to `out`, and output that cannot be written
/// there is trouble too; errors go to `err`, one line each.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace voraroz::cli
