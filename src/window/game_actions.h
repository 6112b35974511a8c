#pragma once
// The window's actions on the game and other target files, for the main pages' preset or the
// Custom page's: Patch Game, Patch File, Compare with Game (and its window), Read into New Preset
// and Restore Original. They read what the editors show and report through the report bar.

#include "presets/preset_rows.h"

#include <wx/string.h>

#include <functional>
#include <optional>

class wxFileDialog;
class wxSQLite3Database;
class wxWindow;

namespace voraroz {

struct BuildFinding;
class ComparisonWindow;
class CustomPage;
class EditedPreset;
class ExchangePanel;
class PageHost;
class ReportBar;
class VersionEditor;
enum class PatchTableKind;

class GameActions final {
 public:
  /// `window` parents the dialogs and the comparison window; `showGameLocation` identifies the
  /// game again and brings the status bar's word on it up to date after a run that changed the
  /// game or a recorded build.
  GameActions(wxWindow* window, PageHost& host, VersionEditor& versions, CustomPage& custom,
              ExchangePanel& exchange, ReportBar& report, std::function<void()> showGameLocation,
              const wxString& databasePath);

  /// The offsets row of the table patched last, read through a statement kept prepared.
  PresetRowReader& OffsetRows() { return m_offsetRows; }
  /// The comparison window while it is open.
  ComparisonWindow* GetComparisonWindow() const { return m_comparisonWindow; }
  /// What the comparison window's "Compare with…" does for a version's preset: the preset
  /// compared and the one the game holds most of (when another); unset, it is not offered.
  std::function<void(long preset, std::optional<long> closest)> comparePresets;

  // The runs act on the preset shown, and refuse when the list names another.
  void PatchGame();
  void PatchCustomGame();
  /// "Patch File": asks for the file, then patches it.
  void PatchCustomFile();
  /// The work of "Patch File" after the file dialog: patches the file at `path`.
  void PatchCustomFileAt(const wxString& path);
  /// Opens (or brings up to date) the comparison of the shown preset with the game.
  void CompareWithGame();
  void CompareCustomWithGame();
  /// Appends to the shown version a preset of what the game holds, and shows it.
  void ReadIntoNewPreset();
  /// Puts the game's backup back after the user agreed, when it is the same build as the game.
  void RestoreOriginalGame();
  /// "Record Game as Build of <version>": records the game as the shown version's build, after
  /// asking when one is recorded already.
  void RecordGameAsBuild();

 private:
  enum class GameWrite { Patch, ReadIntoPreset };
  /// The build check before a write to the game: true when the run may go on. A game the check
  /// refuses is asked about ("Patch Anyway", with Cancel the default), or refused in words when
  /// the version's fields do not fit in it; `overridden` then holds the report's line.
  bool ConfirmGameBuild(const BuildFinding& finding, GameWrite write, wxString& overridden);
  /// Before a patch of `editor`'s preset, which writes what is saved: with unsaved edits, asks
  /// whether to save them first ("Save and Patch", through `save`) or to patch the saved values.
  /// False when the user cancels or the save fails. `leftOut` then holds the report's sentence
  /// on the edits that the patch leaves out, if any.
  bool ConfirmUnsavedBeforePatch(EditedPreset& editor, const std::function<bool()>& save,
                                 wxString& leftOut);
  /// Reports a patch plan's problems, or applies it to `target` and reports what changed, with
  /// `leftOut` after it.
  void RunPatch(const wxString& table, long preset, const wxString& target, PatchTableKind kind,
                const wxString& leftOut = wxString());
  /// Computes the comparison for the page last compared and shows it in the comparison window.
  void RefreshComparison();
  /// Stops a run on the game when its file is missing, saying where it was looked for.
  bool ReportMissingGame();
  bool RequireCustomTableChosen();

  wxWindow* m_window;
  PageHost& m_host;
  VersionEditor& m_versions;
  CustomPage& m_custom;
  ExchangePanel& m_exchange;
  ReportBar& m_report;
  std::function<void()> m_showGameLocation;
  /// The program's own database, which Patch File refuses to write.
  wxString m_databasePath;
  PresetRowReader m_offsetRows;
  ComparisonWindow* m_comparisonWindow = nullptr;
  bool m_comparingCustomPage = false;
  wxFileDialog* m_patchFileDialog = nullptr;
};

}  // namespace voraroz
