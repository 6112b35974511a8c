/*
 * Runs a program to its end through temporary files: input is written before the fork, the child
 * takes the files as its standard streams, and the parent reads the output back by path after
 * waiting.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace voraroz::testing {
namespace {

std::string ReadAndRemove(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const wxString& folder, const std::string& input) {
  // The output goes to files rather than pipes: nothing can fill up while the child waits.
  char outPath[] = "/tmp/voraroz-child-out-XXXXXX";
  char errPath[] = "/tmp/voraroz-child-err-XXXXXX";
  char inPath[] = "/tmp/voraroz-child-in-XXXXXX";
  const int out = mkstemp(outPath);
  const int err = mkstemp(errPath);
  const int in = mkstemp(inPath);
  if (out < 0 || err < 0 || in < 0) throw std::runtime_error("cannot make files for a child");
  std::remove(inPath);  // the open handle keeps it
  // The child inherits this handle's offset, so without the rewind it would start reading at the
  // end of the input.
  if (write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
      lseek(in, 0, SEEK_SET) != 0)
    throw std::runtime_error("cannot write a child's input");

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string workingFolder(folder.utf8_str().data());

  const pid_t child = fork();
  if (child == 0) {
    // The folder changes before execv, so a relative program path resolves against it; execv does
    // not search PATH.
    if (chdir(workingFolder.c_str()) != 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    dup2(in, STDIN_FILENO);
    execv(program.c_str(), argv.data());
    // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  close(out);
  close(err);
  close(in);
  ProcessResult result;
  int status = 0;
  // A failed fork or a child killed by a signal leaves status at -1.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  result.out = ReadAndRemove(outPath);
  result.err = ReadAndRemove(errPath);
  return result;
}

}  // namespace voraroz::testing
