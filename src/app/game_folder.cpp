#include "app/game_folder.h"

#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace voraroz {
namespace {

const char kGameFolderKey[] = "/GameFolder";

}  // namespace

wxString ProposedGameFolder() {
  const wxString remembered = wxConfigBase::Get()->Read(kGameFolderKey, wxString());
  if (!remembered.empty() && wxDirExists(remembered)) return remembered;
  return wxGetHomeDir();
}

bool UseGameFolder(const wxString& folder) {
  if (!wxDirExists(folder) || !wxSetWorkingDirectory(folder)) return false;
  wxConfigBase* config = wxConfigBase::Get();
  config->Write(kGameFolderKey, folder);
  config->Flush();
  return true;
}

bool ChooseGameFolder() {
  wxDirDialog dialog(nullptr, "Choose the game's folder (the one that holds RezozuvE.exe)",
                     ProposedGameFolder(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return false;
  if (UseGameFolder(dialog.GetPath())) return true;
  wxLogError("Voraroz Patcher cannot work in \"%s\": the folder cannot be opened.",
             dialog.GetPath());
  wxLog::FlushActive();
  return false;
}

}  // namespace voraroz
