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
#endif

namespace {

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
  wxInitializer toolkit;
  if (!toolkit.IsOk()) {
    std::cerr << "voraroz: cannot initialise the toolkit\n";
    return 1;
  }
  const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return voraroz::cli::RunCommandLine(static_cast<int>(pointers.size()), pointers.data(),
                                      std::cout, std::cerr);
}
