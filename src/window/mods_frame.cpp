// Comparing presets, applying mod files, and files dropped onto the window: the frame's part is
// to open the windows for the version shown and wire them to its editor.

#include "window/voraroz_patcher_frame.h"

#include "exchange/preset_file.h"
#include "window/apply_mods_window.h"
#include "window/compare_presets_window.h"
#include "window/exchange_panel.h"
#include "window/game_actions.h"
#include "window/problem_list.h"
#include "window/version_editor.h"

#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

using namespace voraroz;

namespace {

// Sends preset files and the version editor's preset to the windows that compare and apply.
// OpenDroppedFiles sorts a drop: one usable file goes to ImportPresetFrom, several go to
// ApplyModFilesFrom, which also takes the choice made in the file dialog. Both windows are created
// on first use, kept in a member, and handed a new Target at each opening: the version's name, a
// pointer to the live editor and callbacks into the frame. BindModsAndCompare needs m_game to
// exist already, because it sets a callback on it.
const char kPresetFileWildcard[] = "Preset files (*.json)|*.json|All files|*";

// Files dropped onto the main window go to OpenDroppedFiles.
class PresetFileDrop final : public wxFileDropTarget {
 public:
  explicit PresetFileDrop(Voraroz_PatcherFrame& frame) : m_frame(frame) {}

  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    // The names are copied because the deferred call runs after this handler has returned, when
    // the array it was given may be gone.
    std::vector<wxString> paths(names.begin(), names.end());
    // The drop ends first: a question or a window opened inside it would hold the dragging
    // program's pointer.
    m_frame.CallAfter([this, paths] { m_frame.OpenDroppedFiles(paths); });
    return true;
  }

 private:
  Voraroz_PatcherFrame& m_frame;
};

}  // namespace

void Voraroz_PatcherFrame::BindModsAndCompare() {
  // The handler returned holds its own copies of the name and the action, since Bind keeps it long
  // after this method and its locals have ended.
  auto guarded = [this](const wxString& what, std::function<void()> action) {
    return [this, what, action](wxCommandEvent&) { RunGuarded(what, action); };
  };
  Bind(wxEVT_MENU, guarded("Compare Presets", [this] { OpenComparePresets(); }),
       ID_MENUCOMPAREPRESETS);
  // Bound without the guard: the dialog comes first, and ApplyModFilesFrom runs the work itself
  // under RunGuarded.
  Bind(wxEVT_MENU, &Voraroz_PatcherFrame::OnApplyModFilesClick, this, ID_MENUAPPLYMODS);
  // The window takes ownership of the drop target, so it has to come from new and is not deleted
  // here.
  SetDropTarget(new PresetFileDrop(*this));
  // Compare with Game's "Compare with…": the preset beside the one the game holds most of.
  m_game->comparePresets = [this](long preset, std::optional<long> closest) {
    // With no closest preset, preset 3 is put beside 1, and preset 1 beside 2, so a preset is not
    // compared with itself.
    RunGuarded("Compare Presets",
               [&] { ComparePresetsOf(preset, closest.value_or(preset == 1 ? 2 : 1)); });
  };
}

void Voraroz_PatcherFrame::OpenComparePresets() {
  // With nothing loaded, the 1 only fills the argument: ComparePresetsOf checks the editor again,
  // warns and opens no window.
  const long shown = m_versions->Editor().IsLoaded() ? m_versions->Editor().Preset() : 1;
  ComparePresetsOf(shown, shown == 1 ? 2 : 1);
}

ComparePresetsWindow* Voraroz_PatcherFrame::ComparePresetsOf(long a, long b) {
  EditedPreset& editor = m_versions->Editor();
  if (!editor.IsLoaded()) {
    wxLogWarning("No version is shown: choose one in the version list to compare its presets.");
    return nullptr;
  }
  ComparePresetsWindow::Target target;
  target.version = editor.Table();
  target.editor = &editor;
  target.showField = [this](int column) {
    Raise();
    ShowFoundField(column);
    FocusFoundField(column);
  };
  // Only the first copied column is revealed; the test matters because front() on an empty vector
  // is undefined.
  target.copied = [this](const std::vector<int>& columns) {
    if (!columns.empty()) RevealColumn(columns.front());
  };
  if (!m_comparePresetsWindow) m_comparePresetsWindow = new ComparePresetsWindow(this, *this);
  m_comparePresetsWindow->ShowFor(std::move(target), a, b);
  return m_comparePresetsWindow;
}

void Voraroz_PatcherFrame::OnApplyModFilesClick(wxCommandEvent&) {
  wxFileDialog dialog(this, "Apply Mod Files", wxGetCwd(), wxEmptyString, kPresetFileWildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
  if (dialog.ShowModal() != wxID_OK) return;
  wxArrayString paths;
  dialog.GetPaths(paths);
  ApplyModFilesFrom(std::vector<wxString>(paths.begin(), paths.end()));
}

void Voraroz_PatcherFrame::ApplyModFilesFrom(const std::vector<wxString>& paths) {
  RunGuarded("Apply Mod Files", [&] {
    if (!m_versions->RequireShownVersion()) return;
    EditedPreset& editor = m_versions->Editor();
    ApplyModsWindow::Target target;
    target.version = editor.Table();
    target.editor = &editor;
    target.applied = [this](const std::vector<int>& columns) {
      if (!columns.empty()) RevealColumn(columns.front());
    };
    // Copied before target is moved into the window, and captured by value, so that the callback
    // still names this version if another one is shown by the time a preset is appended.
    const wxString version = target.version;
    target.appended = [this, version](long) {
      m_versions->PresetAppended(version);
      m_exchange->MarkStale();
    };
    if (!m_applyModsWindow) m_applyModsWindow = new ApplyModsWindow(this, *this);
    m_applyModsWindow->ShowFor(std::move(target), paths);
  });
}

void Voraroz_PatcherFrame::OpenDroppedFiles(const std::vector<wxString>& paths) {
  std::vector<wxString> presetFiles;
  std::vector<wxString> refused;
  for (const wxString& path : paths) {
    const wxString name = wxFileName(path).GetFullName();
    if (wxFileName::DirExists(path)) {
      refused.push_back(name + ": it is a folder, not a preset file");
      continue;
    }
    // The try sits inside the loop so that one unreadable file joins the refused list and the rest
    // are still looked at. The text read here serves only this check; accepted files are passed on
    // by path.
    try {
      if (std::optional<wxString> reason = NotAPresetFile(ReadPresetFileText(path)))
        refused.push_back(name + ": " + *reason);
      else
        presetFiles.push_back(path);
    } catch (const std::runtime_error& error) {
      refused.push_back(wxString::FromUTF8(error.what()));
    }
  }
  if (!refused.empty())
    wxLogError("%s", ListProblems(refused.size() == 1
                                      ? wxString("This file was not opened:")
                                      : wxString("These files were not opened:"),
                                  refused));
  // Only accepted files count: a folder, a refused file and one good file dropped together report
  // two problems and then import the one. With none accepted, nothing opens.
  if (presetFiles.size() == 1) ImportPresetFrom(presetFiles.front());
  else if (presetFiles.size() > 1) ApplyModFilesFrom(presetFiles);
}
