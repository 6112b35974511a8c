// File › "Open Game Folder…": the window moves to another game's folder as a start there would,
// after the question about unsaved edits.

#include "window/voraroz_patcher_frame.h"

#include "app/game_folder.h"
#include "window/custom_page.h"
#include "window/version_editor.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/log.h>

void Voraroz_PatcherFrame::OpenGameFolder() {
  // The window's edits are asked about first: the new folder has another database.
  bool leave = false;
  RunGuarded("Open Game Folder", [&] {
    leave = m_versions->ConfirmLeavingPreset() && m_customPage->ConfirmLeavingPreset();
  });
  if (!leave) return;
  wxDirDialog dialog(this, "Choose the game's folder (the one that holds RezozuvE.exe)",
                     voraroz::ProposedGameFolder(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  OpenGameFolderAt(dialog.GetPath());
}

Voraroz_PatcherFrame* Voraroz_PatcherFrame::OpenGameFolderAt(const wxString& folder) {
  // A folder without the game and without a database would get a new database beside nothing.
  const wxString question = voraroz::QuestionBeforeUsing(folder);
  if (!question.empty() && AskUser(question, {"Make the Database Here", "Cancel"}, 1) != 0)
    return this;
  const wxString previous = wxGetCwd();
  if (!wxDirExists(folder) || !wxSetWorkingDirectory(folder)) {
    wxLogError("Voraroz Patcher cannot work in \"%s\": the folder cannot be opened. It keeps "
               "working in \"%s\".",
               folder, previous);
    wxLog::FlushActive();
    return this;
  }
  // The new window starts as the program does: the database of the folder, its versions, the
  // game in it. Should it fail, this window goes on where it was.
  auto* next = new Voraroz_PatcherFrame(nullptr, -1);
  if (next->StartupFailed()) {
    const wxString reason = next->StartupError();
    next->Destroy();
    wxSetWorkingDirectory(previous);
    wxLogError("%s\n\nVoraroz Patcher keeps working in \"%s\".", reason, previous);
    wxLog::FlushActive();
    return this;
  }
  voraroz::RememberGameFolder(folder);
  RememberShownPreset();
  next->SetUserAnswerer(m_userAnswerer);
  next->Show();
  if (wxTheApp) wxTheApp->SetTopWindow(next);
  // Its edits were saved or dropped by the user's word above.
  Destroy();
  return next;
}
