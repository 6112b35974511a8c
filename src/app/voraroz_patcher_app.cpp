#include "app/voraroz_patcher_app.h"

#include "app/game_folder.h"
#include "app/program_log.h"
#include "app/program_settings.h"
#include "window/voraroz_patcher_frame.h"

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

void DescribeProgramOptions(wxCmdLineParser& parser) {
  parser.AddSwitch("", "choose-folder",
                   "ask for the game's folder and work there (the last one is proposed)");
  parser.AddSwitch("h", "help", "show this help", wxCMD_LINE_OPTION_HELP);
  parser.AddSwitch("", "version", "show the program's version");
  parser.AddParam("preset files to import (one) or to apply together (several)",
                  wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

wxString ProgramVersionText() { return "voraroz-patcher (Voraroz Patcher) " VORAROZ_VERSION; }

bool Voraroz_PatcherApp::OnInit() {
  voraroz::NameApplication();
  voraroz::OpenProgramSettings();
  delete wxLog::SetActiveTarget(new voraroz::ProgramLog);
  m_startFolder = wxGetCwd();

  // Started from a desktop menu, the program asks for the game's folder first; started without
  // options it works in the folder it was started in.
  wxCmdLineParser commandLine(argc, argv);
  DescribeProgramOptions(commandLine);
  if (commandLine.Parse() != 0) return false;
  // Where main does not answer it first (Windows), the version is shown in a message box.
  if (commandLine.Found("version")) {
    wxMessageBox(ProgramVersionText(), "Voraroz Patcher", wxOK | wxCENTRE);
    return false;
  }
  if (commandLine.Found("choose-folder") && !voraroz::ChooseGameFolder()) return false;

  auto* frame = new Voraroz_PatcherFrame(nullptr, -1);
  if (frame->StartupFailed()) {
    // No window without a database: say why, then end with a failure status.
    const wxString message = frame->StartupError();
    frame->Destroy();
    wxMessageBox(message, "Voraroz Patcher", wxOK | wxICON_ERROR | wxCENTRE);
    return false;
  }
  frame->Show();
  SetTopWindow(frame);
  // Files named at the start (dropped onto the program's icon, opened from the desktop) are taken
  // as dropped onto the window, once it is up. Named relative to the folder the program was
  // started in, which the game's folder chosen above may have replaced as the working folder.
  std::vector<wxString> files;
  for (size_t index = 0; index < commandLine.GetParamCount(); ++index) {
    wxFileName file(commandLine.GetParam(index));
    file.MakeAbsolute(m_startFolder);
    files.push_back(file.GetFullPath());
  }
  if (!files.empty()) frame->CallAfter([frame, files] { frame->OpenDroppedFiles(files); });
  return true;
}

int Voraroz_PatcherApp::OnExit() {
  // The settings are written here, while a message box can still say that they could not be. Left
  // to the toolkit, they are written while it is being taken down, and a box shown then crashes
  // the program.
  bool saved = true;
  if (wxConfigBase* settings = wxConfigBase::Get(false)) {
    wxLogNull quiet;  // the toolkit's own words are replaced by the message below
    saved = settings->Flush();
    delete wxConfigBase::Set(nullptr);
  }
  if (!saved)
    wxLogWarning("Voraroz Patcher could not save its settings (the window's size and place, the "
                 "game's folder) in \"%s\". It starts with its usual ones next time.",
                 voraroz::ProgramSettingsPlace());
  wxLog::FlushActive();
  // Anything logged later goes to the terminal.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  return wxApp::OnExit();
}
