#include "app/voraroz_patcher_app.h"

#include <wx/cmdline.h>

#include <cstdio>
#include <cstring>

#ifdef __WXMSW__
wxIMPLEMENT_APP(Voraroz_PatcherApp);
#else
wxIMPLEMENT_APP_NO_MAIN(Voraroz_PatcherApp);

namespace {

// --help and --version are answered before the toolkit starts: they need no display, and print
// to standard output as every program's do. Returns the exit status, or -1 for neither.
int AnswerWithoutDisplay(int argc, char** argv) {
  bool help = false;
  bool version = false;
  for (int index = 1; index < argc; ++index) {
    help = help || !std::strcmp(argv[index], "--help") || !std::strcmp(argv[index], "-h");
    version = version || !std::strcmp(argv[index], "--version");
  }
  if (!help && !version) return -1;
  wxString text;
  if (help) {
    wxCmdLineParser parser(argc, argv);
    DescribeProgramOptions(parser);
    text = parser.GetUsageString();
  } else {
    text = ProgramVersionText() + "\n";
  }
  const wxScopedCharBuffer bytes = text.utf8_str();
  const bool written = std::fwrite(bytes.data(), 1, bytes.length(), stdout) == bytes.length() &&
                       std::fflush(stdout) == 0;
  if (written) return 0;
  std::fprintf(stderr, "voraroz-patcher: cannot write to standard output\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int answered = AnswerWithoutDisplay(argc, argv);
  if (answered >= 0) return answered;
  return wxEntry(argc, argv);
}
#endif
