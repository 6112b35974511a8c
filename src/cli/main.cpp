// The entry point of "voraroz": the arguments as UTF-8 on every platform, the toolkit's base
// library initialised, then the command.

#include "cli/command_line.h"

#include <wx/init.h>

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Started with standard input, output or error closed ("voraroz show UIM06 1 >&-"), the program
// would hand that number to the next file it opens, and its output would be written into the
// game or a preset file. Each closed one is opened on /dev/null the wrong way round, as a
// careful tool does: output to it fails and is reported, and nothing else can take its place.
void KeepStandardStreamsTaken() {
#ifndef _WIN32
  const int standard[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  for (const int stream : standard) {
    if (fcntl(stream, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != stream) {
      dup2(opened, stream);
      close(opened);
    }
  }
#endif
}

// The arguments as UTF-8. Windows hands main() its arguments in the system's code page, which
// cannot hold every file name: take them from the wide command line instead.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int index = 0; wide && index < count; ++index) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
      WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, &argument[0], size, nullptr, nullptr);
    arguments.push_back(argument);
  }
  LocalFree(wide);
  // What the program prints is UTF-8 too.
  SetConsoleOutputCP(CP_UTF8);
#else
  arguments.assign(argv, argv + argc);
#endif
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardStreamsTaken();
  wxInitializer toolkit;
  if (!toolkit.IsOk()) {
    std::cerr << "voraroz: cannot initialise the toolkit\n";
    return 2;
  }
  const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return voraroz::cli::RunCommandLine(static_cast<int>(pointers.size()), pointers.data(),
                                      std::cout, std::cerr);
}
