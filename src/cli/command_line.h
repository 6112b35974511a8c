#pragma once
// The command line "voraroz": parses the arguments and runs one command.

#include <ostream>

namespace voraroz::cli {

/// Runs the command the arguments name (UTF-8, argv[0] the program) and returns the exit
/// status: 0 success, 1 a difference or a refusal, 2 wrong usage. Results go to `out`; errors
/// go to `err`, one line each.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace voraroz::cli
