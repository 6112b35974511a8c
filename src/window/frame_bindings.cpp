// The bindings that tie each user action to its operation. Every action runs through the
// guard, so a failure is reported and never ends the program.

#include "window/voraroz_patcher_frame.h"

#include "window/custom_page.h"
#include "window/game_actions.h"
#include "window/version_editor.h"

#include "store/builtin_data.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/grid.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

void Voraroz_PatcherFrame::BindEvents() {
  // An action that runs the given operations in order, under the guard.
  auto guarded = [this](const wxString& what, std::function<void()> action) {
    return [this, what, action](wxCommandEvent&) { RunGuarded(what, action); };
  };

  Bind(wxEVT_BUTTON, guarded("Patch Game", [this] { m_game->PatchCustomGame(); }), ID_BUTTON16);
  Bind(wxEVT_BUTTON, guarded("Patch File", [this] { m_game->PatchCustomFile(); }), ID_BUTTON19);
  Bind(wxEVT_BUTTON, guarded("Patch Game", [this] { m_game->PatchGame(); }), ID_BUTTON4);
  Bind(wxEVT_BUTTON, guarded("Compare with Game", [this] { m_game->CompareWithGame(); }), ID_BUTTON20);
  Bind(wxEVT_BUTTON, guarded("Compare with Game", [this] { m_game->CompareCustomWithGame(); }),
       ID_BUTTON21);
  // The menu and the info bar compare what the page in front shows.
  auto compareShownPage = guarded("Compare with Game", [this] {
    if (m_notebook->GetCurrentPage() == m_customPage && !m_customPage->TableChosen().empty())
      m_game->CompareCustomWithGame();
    else
      m_game->CompareWithGame();
  });
  Bind(wxEVT_MENU, compareShownPage, ID_MENUCOMPARE);
  Bind(wxEVT_BUTTON, compareShownPage, ID_INFOBARCOMPARE);
  Bind(wxEVT_MENU, guarded("Restore Original", [this] { m_game->RestoreOriginalGame(); }), ID_MENURESTORE);
  Bind(wxEVT_MENU, guarded("Record Game as Build", [this] { m_game->RecordGameAsBuild(); }),
       ID_MENURECORDBUILD);
  // The offer to record the game, when it looks like the shown version's build.
  Bind(wxEVT_BUTTON, guarded("Record Game as Build", [this] { m_game->RecordGameAsBuild(); }),
       ID_MENURECORDBUILD);
  Bind(wxEVT_BUTTON, guarded("Show Version", [this] { SwitchToGameBuild(); }), ID_INFOBARSWITCH);
  Bind(wxEVT_MENU, &Voraroz_PatcherFrame::OnExportPresetClick, this, ID_MENUEXPORTPRESET);
  Bind(wxEVT_MENU, &Voraroz_PatcherFrame::OnImportPresetClick, this, ID_MENUIMPORTPRESET);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenGameFolder(); }, ID_MENUOPENFOLDER);
  Bind(wxEVT_MENU, &Voraroz_PatcherFrame::OnQuit, this, ID_MENUQUIT);
  Bind(wxEVT_MENU, &Voraroz_PatcherFrame::OnAbout, this, ID_MENUABOUT);

  // Beyond the buttons: Ctrl+S, the Edit menu and the close box.
  Bind(wxEVT_MENU, guarded("Save", [this] { SaveShownPage(); }), ID_MENUSAVE);
  Bind(wxEVT_MENU, guarded("Undo", [this] { UndoShownPage(); }), ID_MENUUNDO);
  Bind(wxEVT_MENU, guarded("Redo", [this] { RedoShownPage(); }), ID_MENUREDO);
  Bind(wxEVT_MENU, guarded("Revert to Saved", [this] { RevertShownPage(); }), ID_MENUREVERT);
  Bind(wxEVT_MENU, guarded("History", [this] { OpenHistory(); }), ID_MENUHISTORY);
  BindModsAndCompare();
  // The editors tell the pages what changed: an edit, an undo, a save, a load. The title's "*",
  // the status word and the Edit menu follow them, and nothing else.
  m_versions->Editor().Observe([this](const std::vector<int>& columns, bool reloaded) {
    OnEditorChanged(columns, reloaded);
  });
  m_versions->Editor().Observe([this](const std::vector<int>&, bool reloaded) {
    if (reloaded) OnShownVersionChanged();
  });
  m_customPage->Editor().Observe([this](const std::vector<int>&, bool) {
    UpdateEditMenu();
    UpdateUnsavedMark();
  });
  Bind(wxEVT_CLOSE_WINDOW, &Voraroz_PatcherFrame::OnClose, this);

  // Beside the actions: the window's own behaviour, which changes nothing stored.
  m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    event.Skip();
    OnPageShown();
  });
  Bind(wxEVT_CHAR_HOOK, &Voraroz_PatcherFrame::OnCharHook, this);
  BindMarksAndFind();
  // The game may have changed while another program had the focus (a game update, another
  // tool): coming back looks at its size and time, and identifies it again when they changed.
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive()) IdentifyGame(false);
  });
}
