#pragma once
// The main window: every control of the program and every operation the user can start. Its
// members are implemented by area in src/window: frame.cpp (construction, start-up, the action
// guard), frame_layout.cpp, frame_bindings.cpp, versions_frame.cpp, presets_frame.cpp,
// items_frame.cpp, exchange_frame.cpp, custom_frame.cpp, patch_frame.cpp.

#include "presets/edited_preset.h"
#include "window/page_host.h"
#include "window/report_bar.h"
#include "window/window_ids.h"
#include "presets/preset_rows.h"
#include "store/table_lists.h"

#include <wx/frame.h>
#include <wx/wxsqlite3.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class wxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxFileDialog;
class wxGrid;
class wxGridEvent;

class wxListBox;
class wxNotebook;
class wxPanel;
class wxSlider;
class wxStaticText;
class StatusBar;
class wxTextCtrl;
class wxTreeCtrl;
class wxCloseEvent;
class wxKeyEvent;

namespace voraroz {
class CustomPage;
class EditorGrids;
class ExchangePanel;
class ItemsPage;
class PresetSlider;
enum class EditorGrid;
enum class PatchTableKind;
class ComparisonWindow;
struct CopyRun;
struct ColumnText;
class RowChangedElsewhere;
}

class Voraroz_PatcherFrame final : public wxFrame,
                                   public WindowIds,
                                   private voraroz::PageHost {
 public:
  /// Builds the window, opens "Voraroz Patcher.db" in the working folder, prepares it and loads
  /// the first preset. A start-up that fails leaves StartupFailed() true with the reason.
  Voraroz_PatcherFrame(wxWindow* parent, wxWindowID id = -1);
  ~Voraroz_PatcherFrame() override;

  bool StartupFailed() const { return !m_startupError.empty(); }
  const wxString& StartupError() const { return m_startupError; }
  const wxString& DatabasePath() const { return m_databasePath; }
  wxSQLite3Database& Database() override { return m_db; }


  // ---- Questions to the user (src/app/ask_user_frame.cpp) ----
  /// What answers a question: the question, the answers (button labels, in order) and the index
  /// of the default answer; returns the index of the answer chosen.
  using AskUserFunction =
      std::function<int(const wxString& question, const std::vector<wxString>& answers,
                        int defaultAnswer)>;
  /// Asks the user a question in a modal box whose default button is `defaultAnswer` (the safe
  /// one); returns the index of the answer chosen, the default when the box is closed otherwise.
  /// While AskUserHook is set, it answers instead and no box is shown.
  int AskUser(const wxString& question, const std::vector<wxString>& answers,
              int defaultAnswer) override;
  /// Answers every question instead of the user while set (tests answer through it).
  static AskUserFunction AskUserHook;
  /// Answers this window's questions instead of the user, before AskUserHook; an empty function
  /// hands them back.
  void SetUserAnswerer(AskUserFunction answerer) { m_userAnswerer = std::move(answerer); }

  // ---- Unsaved edits (src/presets) ----
  /// True when the grids or the item form differ from the preset loaded into the editor.
  bool HasUnsavedEdits();
  /// "Save" of the page shown: the custom page's on the custom page, the main one elsewhere.
  void SaveShownPage();

  // ---- The edited presets and their history ----
  /// The preset the main pages edit, and the one the "Custom" page edits.
  voraroz::EditedPreset& Editor() { return m_editor; }
  voraroz::CustomPage& Custom() { return *m_customPage; }
  /// Edit menu: Undo, Redo and Revert to Saved act on the editor of the page shown. Inside a cell
  /// being edited, Undo first takes back what was typed there.
  void UndoShownPage();
  void RedoShownPage();
  /// Asks first, then drops every unsaved edit of the page shown (one step that Undo takes back).
  void RevertShownPage();

  // ---- Version list and versions (src/store) ----
  void ListVersions();
  void ToggleDisplayOffsets();
  void SaveNewVersion();
  void DeleteVersion();

  // ---- Preset editor (src/presets) ----
  void LoadPreset();
  /// The operations below act on the version and preset the editor shows, and refuse (with a
  /// message) when the version list names another. Each returns true when it did its work.
  bool SavePreset();
  bool SaveNewPreset();
  bool DeletePreset();
  bool ResetPreset();

  // ---- Loaded database, import and export ----
  voraroz::ExchangePanel& Exchange() { return *m_exchange; }

  // ---- Preset files (src/exchange) ----
  /// File menu "Export Preset…": asks whole or changes only, then for the file.
  void OnExportPresetClick(wxCommandEvent& event);
  /// The work of "Export Preset…" after its questions: writes the shown preset to `path`,
  /// every value or only those that differ from preset 1.
  void ExportPresetTo(const wxString& path, bool changesOnly);
  /// File menu "Import Preset…": asks for the file.
  void OnImportPresetClick(wxCommandEvent& event);
  /// The work of "Import Preset…" after the file dialog: appends the file's preset to the shown
  /// version and shows it; a file with problems is reported and changes nothing.
  void ImportPresetFrom(const wxString& path);

  // ---- Patching (src/patch) ----
  void PatchGame();
  void PatchCustomGame();
  void PatchCustomFile();
  /// The work of "Patch File" after the file dialog: patches the file at `path`.
  void PatchCustomFileAt(const wxString& path);
  /// "Compare with Game": opens (or brings up to date) the comparison of the shown preset of the
  /// main page or of the custom page with the game.
  void CompareWithGame();
  void CompareCustomWithGame();
  /// "Read into New Preset": appends to the shown version a preset of what the game holds, and
  /// shows it.
  void ReadIntoNewPreset();
  /// "Restore Original…": puts the game's backup back after the user agreed.
  void RestoreOriginalGame();
  /// The comparison window while it is open.
  voraroz::ComparisonWindow* GetComparisonWindow() const { return m_comparisonWindow; }
  /// The text the info bar shows (or showed last).
  const wxString& InfoBarText() const { return m_reportBar->Text(); }
  wxInfoBar* InfoBar() const { return m_reportBar->Bar(); }

  // ---- Shell (src/app) ----
  void OnQuit(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  /// Quit, Alt+F4 and the close box: unsaved edits are offered for saving first.
  void OnClose(wxCloseEvent& event);
  /// The About box's text: thanks, author, the version number and the full paths of the
  /// database and of the game file.
  wxString AboutText() const;
  /// Where "Patch Game" writes: "RezozuvE.exe" in the working folder, as a full path.
  wxString GamePath() const;
  /// Shows in status field 1 where the game file is looked for, and whether it is there.
  void ShowGameLocation();
  /// Refuses a custom run while "Custom Databases" names no table, saying so.
  bool RequireCustomTableChosen();
  /// Stops a run on the game file when the file is missing: says where it was looked for and
  /// what to do. True when it is missing.
  bool ReportMissingGame();

  /// Runs one user action: a failure of the database or of the program is caught, an open
  /// transaction rolled back, and "<what>: <reason>" reported through wxLog. Status field 0 ends
  /// with "Ready" either way.
  void RunGuarded(const wxString& what, const std::function<void()>& action) override;

  /// A database error's reason as users read it, without the engine's code in front.
  static wxString DatabaseErrorReason(const wxSQLite3Exception& error);

 private:
  // Construction (src/app/frame_layout.cpp and src/app/frame_bindings.cpp).
  void BuildControls();
  wxSizer* BuildVersionRow();
  void BuildMenuAndStatusBar();
  void FitToContents();
  /// Widens the editor grids' columns so that labels, the shown values and the offsets all fit.
  void FitGridColumns();
  /// The window's minimum size and its first size: everything shown when the screen's work area
  /// allows, never larger than the work area; a size remembered from the last run wins.
  void SizeWindowToScreen();
  /// The version row and the preset slider act on versions: hidden while the "Custom" page,
  /// which has its own, is shown.
  void ShowControlsOfPage();
  /// A notebook page came into view: the version row and the slider follow it, and the items
  /// page, when it is the one, is made if need be and its trees are brought up to date.
  void OnPageShown();
  void OnCharHook(wxKeyEvent& event);
  /// The file dialog of "Patch File" is made when first used.
  wxFileDialog* PatchFileDialog();
  void BindEvents();
  void StartUp();

  /// Sets a status text, painted with the rest of the window once the handler returns.
  void SetStatus(const wxString& text, int field = 0) override;
  /// Sets status field 0 and paints it at once: for work long enough for the word to be read.
  void ShowStatusNow(const wxString& text);
  wxString VersionName() const;
  long PresetNumber() const;
  /// While offsets are shown, the item list shows the names of the version's first preset.
  std::optional<voraroz::PresetRow> VersionNamesWhileOffsetsShown();
  /// Puts the editor into its empty state: grids, item list and form emptied, item edits dropped.
  void ClearEditor();
  /// Reports a patch plan's problems, or applies it to `target` and reports what changed.
  void RunPatch(const wxString& table, long preset, const wxString& target,
                voraroz::PatchTableKind kind);
  /// Computes the comparison for the page last compared and shows it in the comparison window.
  void RefreshComparison();
  /// The editors' checks: marks value cells and item fields whose text does not fit its field,
  /// and names them.
  void MarkUnfitValues();
  /// The fields of the editor whose values will not patch, as "<label>: <problem>" lines.
  std::vector<wxString> UnfitValues();
  /// After a save: names the saved values that will not patch (they are saved all the same).
  void WarnOfUnfitValues();

  // ---- Private helpers of the preset and item editors (src/presets, src/items) ----
  /// The editor told of a change: the cells and fields of those columns show it.
  void OnEditorChanged(const std::vector<int>& columns, bool reloaded);
  /// Brings the page (and the item) that shows `column` into view, after an undo or a redo.
  void RevealColumn(int column);
  /// The editor of the page shown: the custom page's on the custom page, the main one elsewhere.
  voraroz::EditedPreset& ShownPageEditor();
  /// Names Undo and Redo after their steps and greys what cannot be done.
  void UpdateEditMenu();
  /// Inside a cell being edited, Undo takes back the typing first: true when it did.
  bool UndoInOpenCell();
  /// Shows in the title and in status field 1 whether the window holds unsaved edits.
  void UpdateUnsavedMark() override;
  /// Before the editor leaves the preset it shows: with unsaved edits, asks whether to save them.
  /// Returns false when the user cancels (or the save fails): the caller then stays.
  bool ConfirmLeavingPreset();
  /// The work of "Save" on the preset shown, without looking at the version list. The loaded
  /// values become the saved ones.
  bool WriteShownPreset();
  /// After "Save": the window as a reload of the saved preset would show it.
  void ShowSavedPreset();
  /// Shows the loaded preset in the grids and the item list, with the item form empty and the
  /// values that will not patch marked.
  void ShowLoadedPreset();
  /// True when the version list names the version the editor shows; otherwise says what is
  /// shown and how to load the other, and returns false.
  bool RequireShownVersion();
  /// After a write refused because another program changed the row: says so and offers to load
  /// the preset again.
  void OfferReload(const voraroz::RowChangedElsewhere& change,
                   const std::function<void()>& reload) override;
  /// Rebuilds the database trees without reloading the editor.
  void RefreshTrees() override;
  void TablesChanged() override;
  /// The handlers of the actions that leave the shown preset: each asks about unsaved edits
  /// first and, when the user cancels, puts its control back.
  void OnPresetSliderChanged();
  void OnVersionPicked();
  void OnDisplayOffsetsClicked();

  // ---- Private helpers of versions and custom patch tables (src/store, src/custom) ----
  /// After "Save New Version": chooses the version just saved in the version list and puts the
  /// slider on its newest preset; when the list does not show it, its last entry.
  void SelectSavedVersion(const wxString& name);
  /// Shows "Reorganizeing" and compacts the file after a deletion, which is complete by then: a
  /// compaction that fails is reported as a warning and changes nothing else.
  void CompactAfterDeletion() override;
  void RemoveLastTreeRow(const wxString& table) override;

  // Notebook and pages, and the panel that holds them with the version row and the slider
  wxPanel* m_rootPanel = nullptr;
  wxNotebook* m_notebook = nullptr;
  voraroz::ItemsPage* m_itemsPage = nullptr;
  voraroz::CustomPage* m_customPage = nullptr;

  // Pages "Cells/Engines" and "Pilot Names"
  std::unique_ptr<voraroz::EditorGrids> m_grids;

  // Version row and preset slider
  wxComboBox* m_versionList = nullptr;
  wxCheckBox* m_displayOffsetsCheck = nullptr;
  wxSlider* m_presetSlider = nullptr;
  std::unique_ptr<voraroz::PresetSlider> m_presetPosition;
  wxSizer* m_topSizer = nullptr;
  wxSizer* m_versionRow = nullptr;
  wxSizer* m_presetRow = nullptr;

  StatusBar* m_statusBar = nullptr;
  std::unique_ptr<voraroz::ReportBar> m_reportBar;
  voraroz::ComparisonWindow* m_comparisonWindow = nullptr;
  bool m_comparingCustomPage = false;
  AskUserFunction m_userAnswerer;
  wxFileDialog* m_patchFileDialog = nullptr;

  // State
  wxSQLite3Database m_db;
  /// The rows of the shown version and of the shown custom patch table are read through these,
  /// whose statements stay prepared.
  voraroz::PresetRowReader m_presetRows{m_db};
  /// The offsets row of the table patched last (a version's, or a custom patch table's).
  voraroz::PresetRowReader m_offsetRows{m_db, voraroz::PresetRowReader::Rows::First};
  wxString m_databasePath;
  wxString m_startupError;
  voraroz::TableFilters m_filters;
  /// The preset the main pages show, with the user's edits and their history; the item form
  /// reads it, never whatever another query left.
  voraroz::EditedPreset m_editor;
  /// The "Import/Export" box of the items page.
  std::unique_ptr<voraroz::ExchangePanel> m_exchange;
  /// Where the editor was when "Display Offsets" was checked, to return there when it is cleared.
  wxString m_tableBeforeOffsets;
  long m_presetBeforeOffsets = 0;
  /// How many guarded actions are running (one runs another's operations): messages are shown
  /// when the outermost one ends.
  int m_guardDepth = 0;
};
