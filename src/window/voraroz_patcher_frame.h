#pragma once
// The main window: the shell around the pages. It holds the menu bar, the notebook, the version
// row (VersionEditor), the report bar and the status bar, and wires the areas to one another:
// EditorGrids and ItemsPage show the VersionEditor's preset, ExchangePanel and CustomPage ask it
// (as PageHost) for the database, questions and the action guard. Patching, comparing and preset
// files are the window's own actions, for whichever page is shown.
//
// Files: frame.cpp (construction, start-up, the guard, Quit, About), frame_layout.cpp,
// frame_bindings.cpp, page_host_frame.cpp, edit_menu_frame.cpp,
// preset_file_frame.cpp, ask_user_frame.cpp, history_frame.cpp, marks_and_find_frame.cpp,
// game_build_frame.cpp, game_folder_frame.cpp, mods_frame.cpp.

#include "presets/edited_preset.h"
#include "store/table_lists.h"
#include "window/page_host.h"
#include "window/report_bar.h"
#include "window/window_ids.h"

#include <wx/frame.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <memory>
#include <vector>

class StatusBar;
class wxCloseEvent;
class wxKeyEvent;
class wxNotebook;
class wxPanel;
class wxSizer;

namespace voraroz {
class ApplyModsWindow;
class ComparePresetsWindow;
class ComparisonWindow;
class CustomPage;
class DefaultsMarks;
class EditorGrids;
class ExchangePanel;
class FindBar;
class GameActions;
class HistoryWindow;
class GameBuildWatch;
class ItemsPage;
class MnemonicKeys;
class VersionEditor;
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

  // The areas of the window.
  voraroz::VersionEditor& Versions() { return *m_versions; }
  voraroz::EditedPreset& Editor();
  voraroz::EditorGrids& Grids() { return *m_grids; }
  voraroz::CustomPage& Custom() { return *m_customPage; }
  voraroz::ExchangePanel& Exchange() { return *m_exchange; }
  voraroz::GameActions& Game() { return *m_game; }
  voraroz::FindBar& FieldFinder() { return *m_findBar; }
  /// Which build the game is, as status field 1 and the offer to switch versions tell it.
  voraroz::GameBuildWatch& BuildWatch() { return *m_buildWatch; }
  /// The text the report bar shows (or showed last), and the bar once made.
  const wxString& InfoBarText() const { return m_reportBar->Text(); }
  wxInfoBarGeneric* InfoBar() const { return m_reportBar->Bar(); }

  /// What answers a question: the question, the answers (button labels, in order) and the index
  /// of the default answer; returns the index of the answer chosen.
  using AskUserFunction =
      std::function<int(const wxString& question, const std::vector<wxString>& answers,
                        int defaultAnswer)>;
  /// Asks the user in a modal box with the answers as buttons in their order, the last one (the
  /// way out, "Cancel") at the right end, and `defaultAnswer` the default button; returns the
  /// index of the answer chosen, the last one when the box is closed or Escape is pressed.
  int AskUser(const wxString& question, const std::vector<wxString>& answers,
              int defaultAnswer) override;
  /// Answers every question instead of the user while set (tests answer through it).
  static AskUserFunction AskUserHook;
  /// Answers this window's questions, before AskUserHook; an empty function hands them back.
  void SetUserAnswerer(AskUserFunction answerer) { m_userAnswerer = std::move(answerer); }

  // The window's actions, for the page shown (patching and comparing are GameActions'). The work
  // after a file dialog is a member of its own, which tests call with the path.
  void SaveShownPage();
  void UndoShownPage();
  void RedoShownPage();
  void RevertShownPage();
  /// Opens the find box (Ctrl+F), or gives it the keyboard again.
  void OpenFind();
  void OnExportPresetClick(wxCommandEvent& event);
  void ExportPresetTo(const wxString& path, bool changesOnly);
  void OnImportPresetClick(wxCommandEvent& event);
  void ImportPresetFrom(const wxString& path);
  /// File › "Open Game Folder…": after the question about unsaved edits, asks for the folder and
  /// works there (OpenGameFolderAt).
  void OpenGameFolder();
  /// Works in `folder` as a start there would: a new window on the database of that folder takes
  /// this one's place, and the folder is remembered for the next choice. Returns the window that
  /// works now: the new one, or this one when the user cancelled or the folder cannot be used
  /// (a message then says why, and nothing changed).
  Voraroz_PatcherFrame* OpenGameFolderAt(const wxString& folder);
  /// Edit › History: the history window for the version (or custom patch table) shown.
  void OpenHistory();
  /// The history window, once opened.
  voraroz::HistoryWindow* History() const { return m_historyWindow; }

  // Comparing presets and applying mod files (mods_frame.cpp).
  /// Edit › Compare Presets: A is the preset shown, B preset 1 (or 2 when 1 is shown).
  void OpenComparePresets();
  /// The Compare Presets window for the version shown with presets `a` and `b`; returned so that
  /// a caller can add a side of its own. Nothing when no version is shown (a message says so).
  voraroz::ComparePresetsWindow* ComparePresetsOf(long a, long b);
  voraroz::ComparePresetsWindow* ComparePresets() const { return m_comparePresetsWindow; }
  void OnApplyModFilesClick(wxCommandEvent& event);
  /// The preview of applying the files at `paths`, in order, to the preset shown.
  void ApplyModFilesFrom(const std::vector<wxString>& paths);
  voraroz::ApplyModsWindow* ApplyMods() const { return m_applyModsWindow; }
  /// Files dropped onto the window or named when the program starts: preset files go to Import
  /// (one) or Apply Mod Files (several); any other file is refused with the reason.
  void OpenDroppedFiles(const std::vector<wxString>& paths);

  /// The About box's text: thanks, author, licence, the version number and the full paths of the
  /// database and of the game file.
  wxString AboutText() const;
  /// Where "Patch Game" writes: "RezozuvE.exe" in the working folder, as a full path.
  wxString GamePath() const;
  /// Runs one user action: a failure of the database or of the program is caught, an open
  /// transaction rolled back, and "<what>: <reason>" reported through wxLog. Status field 0 ends
  /// with "Ready" either way.
  void RunGuarded(const wxString& what, const std::function<void()>& action) override;
  /// A database error's reason as users read it, without the engine's code in front.
  static wxString DatabaseErrorReason(const wxSQLite3Exception& error);

 private:
  // Construction and the window's own behaviour (frame_layout.cpp, frame_bindings.cpp).
  void BuildControls();
  void BuildMenuAndStatusBar();
  /// The status bar's field widths; the unsaved mark's field takes room only while it shows.
  void SizeStatusFields(bool unsavedShown);
  void BindEvents();
  void StartUp();
  /// Remembers the version and preset shown, for the next start on this database.
  void RememberShownPreset();
  void FitToContents();
  /// Widens the grids' columns for labels, values and the offsets, and the custom grid's.
  void FitGridColumns();
  /// The window's minimum size and its first size: everything shown when the screen's work area
  /// allows, never larger than it; a size remembered from the last run wins.
  void SizeWindowToScreen();
  /// The version row and its slider are hidden while the "Custom" page, which has its own, is
  /// shown; the items page is made when first shown, and the trees brought up to date.
  void OnPageShown();
  void ShowControlsOfPage();
  void OnCharHook(wxKeyEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  /// Quit, Alt+F4 and the close box: unsaved edits are offered for saving first.
  void OnClose(wxCloseEvent& event);

  // What the pages ask of the window (page_host_frame.cpp).
  void SetStatus(const wxString& text, int field = 0) override;
  /// Sets status field 0 and paints it at once: for work long enough for the word to be read.
  void ShowStatusNow(const wxString& text);
  void OfferReload(const voraroz::RowChangedElsewhere& change,
                   const std::function<void()>& reload) override;
  /// The status bar's fields: the status words, where the game is and which build, the unsaved
  /// mark, and how many fields differ from preset 1.
  static constexpr int kGameField = 1;
  static constexpr int kUnsavedField = 2;
  static constexpr int kCountField = 3;
  /// The title's "*" and the status bar's "Unsaved changes", read from the editors.
  void UpdateUnsavedMark();
  void TablesChanged() override;
  void RefreshTrees() override;
  void RemoveLastTreeRow(const wxString& table) override;
  void PresetDeleted(const wxString& table, long preset) override;
  /// Shows "Reorganizeing" and compacts the file after a deletion, which is complete by then.
  void CompactAfterDeletion() override;
  /// The main pages show the version editor's preset, marked; the item form keeps its item.
  void ShowLoadedPreset();
  void MarkUnfitValues();
  /// Preset 1 may have changed: it is read again and every mark, bullet and the count are made
  /// anew from the editor, so that none is left from the comparison dropped.
  void CompareWithDefaultsAgain();
  /// Status field 1: where the game file is looked for, whether it is there and which build it
  /// is.
  void ShowGameLocation();
  /// Shows the game's location in its field, the path shortened in the middle when the field is
  /// too narrow for the whole of it and the words on the build.
  void FitGameLocation();

  // Which build the game is (game_build_frame.cpp).
  /// Identifies the game when its size or modification time changed, or `always`; then says
  /// the build in status field 1 and offers to switch the version list to it.
  void IdentifyGame(bool always);
  /// After the program wrote the game or recorded a build: identifies it again once the action
  /// has ended and its report is shown, so that the action never waits for a second hash.
  void IdentifyGameSoon();
  /// The version list shows another version: the menu names it, and an offer to switch to the
  /// game's build goes once the list shows it.
  void OnShownVersionChanged();
  /// The offer's button: the version list shows the game's build, after the usual question
  /// about unsaved edits.
  void SwitchToGameBuild();

  void BindModsAndCompare();

  // The editors' history in the window (edit_menu_frame.cpp).
  void OnEditorChanged(const std::vector<int>& columns, bool reloaded);
  /// Brings the page (and the item) that shows `column` into view, after an undo or a redo.
  void RevealColumn(int column);
  voraroz::EditedPreset& ShownPageEditor();
  /// Names Undo and Redo after their steps and greys what cannot be done.
  void UpdateEditMenu();
  /// Inside a cell being edited, Undo takes back the typing first: true when it did.
  bool UndoInOpenCell();

  // The marks of changed fields and the find box (marks_and_find_frame.cpp).
  void BuildFindBar();
  void BindMarksAndFind();
  /// How many fields of the preset shown differ from preset 1, as shown, and how many of them
  /// are not saved.
  void ShowDifferenceCount();
  /// Shows a field the find box found: its page, its cell selected and in view, or its item
  /// picked and the field given the keyboard (returned).
  wxWindow* ShowFoundField(int column);
  void FocusFoundField(int column);

  // State; the database first, so that it outlives the areas that read it.
  wxSQLite3Database m_db;
  wxString m_databasePath;
  wxString m_startupError;
  voraroz::TableFilters m_filters;

  // The shell's controls and areas.
  wxPanel* m_rootPanel = nullptr;
  wxSizer* m_topSizer = nullptr;
  wxSizer* m_versionRow = nullptr;
  wxSizer* m_presetRow = nullptr;
  wxNotebook* m_notebook = nullptr;
  StatusBar* m_statusBar = nullptr;
  std::unique_ptr<voraroz::ReportBar> m_reportBar;
  std::unique_ptr<voraroz::VersionEditor> m_versions;
  std::unique_ptr<voraroz::EditorGrids> m_grids;
  voraroz::ItemsPage* m_itemsPage = nullptr;
  std::unique_ptr<voraroz::ExchangePanel> m_exchange;
  voraroz::CustomPage* m_customPage = nullptr;
  std::unique_ptr<voraroz::GameActions> m_game;
  voraroz::HistoryWindow* m_historyWindow = nullptr;
  voraroz::ComparePresetsWindow* m_comparePresetsWindow = nullptr;
  voraroz::ApplyModsWindow* m_applyModsWindow = nullptr;
  std::unique_ptr<voraroz::DefaultsMarks> m_marks;
  voraroz::FindBar* m_findBar = nullptr;
  std::unique_ptr<voraroz::GameBuildWatch> m_buildWatch;
  /// What status field 1 says: the game's path and the words on its build.
  wxString m_gamePath;
  wxString m_gameWords;
  /// The version "Record Game as Build of" names in the File menu.
  wxString m_recordBuildVersion;
  bool m_identifyPending = false;
  /// Alt+letter for the buttons and check boxes in view, from anywhere in the window.
  std::unique_ptr<voraroz::MnemonicKeys> m_mnemonics;
  AskUserFunction m_userAnswerer;

  /// How many guarded actions are running (one runs another's operations): messages are shown
  /// when the outermost one ends.
  int m_guardDepth = 0;
};
