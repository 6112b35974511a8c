/*
 * Lets the user pick the folder the program works in, enters it, and keeps it in the settings as
 * the next proposal. ChooseGameFolder drives the rest: it proposes the remembered folder, asks for
 * consent when the picked one holds neither the game nor a database, and hands an accepted folder
 * to UseGameFolder. The process's working directory and the global settings object are the shared
 * state, so the settings must be set up before any of this runs.
 */
#include "app/game_folder.h"

#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace voraroz {
namespace {

const char kGameFolderKey[] = "/GameFolder";
const char kGameFileName[] = "RezozuvE.exe";
const char kDatabaseFileName[] = "Voraroz Patcher.db";

}  // namespace

wxString ProposedGameFolder() {
  const wxString remembered = wxConfigBase::Get()->Read(kGameFolderKey, wxString());
  if (!remembered.empty() && wxDirExists(remembered)) return remembered;
  return wxGetHomeDir();
}

void RememberGameFolder(const wxString& folder) {
  // Flushed at once, so the choice is on record even if the program does not reach its normal
  // exit.
  wxConfigBase* config = wxConfigBase::Get();
  config->Write(kGameFolderKey, folder);
  config->Flush();
}

bool UseGameFolder(const wxString& folder) {
  // Entering comes before remembering, so a failed attempt leaves the earlier choice in the
  // settings.
  if (!wxDirExists(folder) || !wxSetWorkingDirectory(folder)) return false;
  RememberGameFolder(folder);
  return true;
}

wxString QuestionBeforeUsing(const wxString& folder) {
  if (wxFileExists(wxFileName(folder, kGameFileName).GetFullPath()) ||
      wxFileExists(wxFileName(folder, kDatabaseFileName).GetFullPath()))
    return wxString();
  return wxString::Format(
      "There is no \"%s\" in \"%s\".\n\nVoraroz Patcher keeps its database \"%s\" in the "
      "game's folder. Make a new database in this folder all the same?",
      kGameFileName, folder, kDatabaseFileName);
}

bool ChooseGameFolder() {
  wxString proposed = ProposedGameFolder();
  for (;;) {
    wxDirDialog dialog(nullptr, "Choose the game's folder (the one that holds RezozuvE.exe)",
                       proposed, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxString folder = dialog.GetPath();
    const wxString question = QuestionBeforeUsing(folder);
    if (!question.empty()) {
      wxMessageDialog ask(nullptr, question, "Voraroz Patcher",
                          wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
      ask.SetYesNoCancelLabels("Make the Database Here", "Choose Another Folder", "Cancel");
      const int answer = ask.ShowModal();
      if (answer == wxID_NO) {
        // The declined folder becomes the next proposal, so the dialog reopens where the user was
        // looking.
        proposed = folder;
        continue;
      }
      if (answer != wxID_YES) return false;
    }
    if (UseGameFolder(folder)) return true;
    wxLogError("Voraroz Patcher cannot work in \"%s\": the folder cannot be opened.", folder);
    wxLog::FlushActive();
    return false;
  }
}

}  // namespace voraroz
