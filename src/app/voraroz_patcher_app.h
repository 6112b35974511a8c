#pragma once

#include <wx/app.h>

class wxCmdLineParser;

/// The program's options: OnInit parses them, and main answers --help and --version before the
/// toolkit starts (they need no display).
void DescribeProgramOptions(wxCmdLineParser& parser);

/// What --version prints: "voraroz-patcher (Voraroz Patcher) 1.2.3".
wxString ProgramVersionText();

/// The application: creates and shows the one main window, or explains why it cannot start.
class Voraroz_PatcherApp final : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;

 private:
  /// The working folder the program was started in, which files named on its command line are
  /// relative to.
  wxString m_startFolder;
};
