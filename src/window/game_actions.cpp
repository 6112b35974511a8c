// Patching from the main pages and from the custom page, the comparison with the game, reading
// the game back into a preset, and putting the game's backup back.

#include "window/game_actions.h"

#include "patch/build_check.h"
#include "patch/file_replace.h"
#include "patch/patch_apply.h"
#include "patch/patch_compare.h"
#include "patch/patch_plan.h"
#include "presets/edited_preset.h"
#include "window/comparison_window.h"
#include "window/custom_page.h"
#include "window/exchange_panel.h"
#include "window/page_host.h"
#include "window/problem_list.h"
#include "window/report_bar.h"
#include "window/version_editor.h"

#include "store/field_catalog.h"
#include "store/sql_names.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

namespace voraroz {

namespace {

// The game executable, looked for in the working folder.
const char kGameExecutable[] = "RezozuvE.exe";

// Keeps the name and extension only: "C:\Games\a.exe" becomes "a.exe". Reports and build findings
// name a file this way, while errors about a patch target show the path as given.
wxString FileNameOf(const wxString& path) { return wxFileName(path).GetFullName(); }

// A report of several sentences, each on a line of its own; empty ones are left out.
wxString Sentences(std::initializer_list<wxString> sentences) {
  // The separator goes in before a sentence, once there is text to part it from, so the last
  // sentence keeps whatever ending it came with. {"A", "", "B."} gives "A." and "B." on two lines,
  // and a sentence that already ends in a period gets no second one.
  wxString text;
  for (const wxString& sentence : sentences) {
    if (sentence.empty()) continue;
    if (!text.empty()) text += text.EndsWith(".") ? "\n" : ".\n";
    text += sentence;
  }
  return text;
}

}  // namespace

// Returns true when the caller may go on. On false the reason has already been shown and the
// status is back at "Ready", so callers just return. The overridden text is filled only when the
// user chose to go on against the finding, and the caller adds it to its own report.
bool GameActions::ConfirmGameBuild(const BuildFinding& finding, GameWrite write,
                                   wxString& overridden) {
  overridden.clear();
  if (finding.AllowsWriting()) return true;
  const bool reading = write == GameWrite::ReadIntoPreset;
  // Has no closing period, because it is used twice: followed by a colon and the finding in the
  // error, and by a period in the report after a cancel.
  const wxString nothing = wxString::Format(reading ? "Nothing was read from \"%s\""
                                                    : "Nothing was written to \"%s\"",
                                            finding.fileName);
  // Such a finding ends here with an error and no question: the user gets no choice to go on.
  if (!finding.CanBeOverridden()) {
    wxLogError("%s: %s.", nothing, finding.SummaryWithDetails());
    m_host.SetStatus("Ready");
    return false;
  }
  const wxString anyway = reading ? "Read Anyway" : "Patch Anyway";
  const wxString question =
      finding.SummaryWithDetails() + ".\n\n" +
      (reading
           ? wxString::Format("The offsets of %s may point at other code and data in this file: a "
                              "preset read from it may hold values that mean nothing. Read it "
                              "into a new preset anyway?",
                              finding.version)
           : wxString::Format("The offsets of %s may point at other code and data in this file: "
                              "patching it may break the game. Patch it anyway?",
                              finding.version));
  // Going on is never the default answer.
  if (m_host.AskUser(question, {anyway, "Cancel"}, 1) != 0) {
    // Declining is the user's own choice, so it goes to the report bar and not to the error log.
    m_report.Show(nothing + ".", false);
    m_host.SetStatus("Ready");
    return false;
  }
  // Uses the short summary, since the question has just shown the details.
  overridden = wxString::Format("The build check was overridden (%s): %s", anyway,
                                finding.Summary());
  return true;
}

// The offsets reader is built once on the host's database and serves the patches of both pages.
// The preset rows come from the reader of the page being patched.
GameActions::GameActions(wxWindow* window, PageHost& host, VersionEditor& versions,
                         CustomPage& custom, ExchangePanel& exchange, ReportBar& report,
                         std::function<void()> showGameLocation, const wxString& databasePath)
    : m_window(window),
      m_host(host),
      m_versions(versions),
      m_custom(custom),
      m_exchange(exchange),
      m_report(report),
      m_showGameLocation(std::move(showGameLocation)),
      m_databasePath(databasePath),
      m_offsetRows(host.Database(), PresetRowReader::Rows::First) {}

// Returns true when the game is missing, so callers stop on true, the reverse of the Require
// checks beside it. The name has no folder, so it is looked up in the current working folder,
// which is why the message shows that folder.
bool GameActions::ReportMissingGame() {
  if (wxFileExists(kGameExecutable)) return false;
  wxLogError(
      "There is no \"%s\" in %s, the folder Voraroz Patcher was started in. Nothing was patched.\n"
      "Start Voraroz Patcher in the game's folder (the one that holds %s).",
      kGameExecutable, wxGetCwd(), kGameExecutable);
  return true;
}

// Settles what happens to unsaved edits before RunPatch, which takes its values from the database.
// True means patch now. leftOut stays empty unless the user chose to patch without the edits; then
// it holds the sentence for the final report.
bool GameActions::ConfirmUnsavedBeforePatch(EditedPreset& editor,
                                            const std::function<bool()>& save,
                                            wxString& leftOut) {
  leftOut.clear();
  if (!editor.HasUnsavedEdits()) return true;
  const std::size_t unsaved = editor.Changes().size();
  const wxString fields = unsaved == 1 ? wxString("1 field")
                                       : FormatCount(unsaved) + " fields";
  const int answer = m_host.AskUser(
      wxString::Format("Preset %ld of %s has %s not saved yet. A patch writes the saved values: "
                       "save the edits first, or patch the saved values without them?",
                       editor.Preset(), editor.Table(), fields),
      {"Save and Patch", "Patch Saved Values", "Cancel"}, 0);
  // The result of the save decides: a save that fails also stops the patch, so old values are not
  // written as if they were the edited ones.
  if (answer == 0) return save();
  // Any answer other than the first two counts as a cancel.
  if (answer != 1) {
    m_host.SetStatus("Ready");
    return false;
  }
  // With one edit this reads "The edit of 1 field not saved was left out: ..."; with more, both
  // the noun and the verb turn plural.
  leftOut = wxString::Format("%s not saved %s left out: the game holds the saved values.",
                             unsaved == 1 ? wxString("The edit of 1 field")
                                          : "The edits of " + fields,
                             unsaved == 1 ? "was" : "were");
  return true;
}

// Reads the target once, then checks, plans and applies on those same bytes. Each step can end the
// run before the target is written, and each way out leaves the status at "Ready". The caller must
// have dealt with unsaved edits first, since only saved values reach the plan.
void GameActions::RunPatch(const wxString& table, long preset, const wxString& target,
                           PatchTableKind kind, const wxString& leftOut) {
  m_host.SetStatus("Patching");
  std::string bytes;
  wxString error;
  if (!ReadWholeFile(target, bytes, error)) {
    wxLogError("Patching failed: %s", error);
    m_host.SetStatus("Ready");
    return;
  }
  // A version's offsets are right for one build of the game: the game is checked first (custom
  // patch tables keep their free form and are not).
  std::optional<BuildFinding> finding;
  wxString overridden;
  if (kind == PatchTableKind::Version) {
    // The offsets reader is handed over here as well, the same one that the plan uses below.
    finding = CheckGameBuild(m_host.Database(), &m_offsetRows, table, FileNameOf(target), bytes);
    // A plain return is enough: ConfirmGameBuild has reported the refusal and reset the status.
    if (!ConfirmGameBuild(*finding, GameWrite::Patch, overridden)) return;
  }
  // The plan learns only the name and size of the target, not its contents.
  const PatchTarget about{FileNameOf(target), bytes.size()};
  // The two branches differ only in whose row reader supplies the preset: the version editor's or
  // the custom page's.
  const PatchPlan plan =
      kind == PatchTableKind::Version
          ? PlanPatchFromDatabase(m_host.Database(), m_versions.Rows(), m_offsetRows, table, preset, kind, about)
          : PlanPatchFromDatabase(m_host.Database(), m_custom.Rows(), m_offsetRows, table, preset, kind, about);
  // A plan that is not writable stops the whole patch, and its problems are listed together in one
  // message.
  if (!plan.IsWritable()) {
    wxLogError("%s", ListProblems(wxString::Format("Nothing was written to \"%s\": preset %ld of "
                                                   "\"%s\" cannot be patched.",
                                                   target, preset, table),
                                  plan.problems));
  } else {
    const ApplyOutcome outcome = ApplyPatch(target, plan, bytes);
    if (!outcome.ok) {
      wxLogError("Patching failed: %s", outcome.error);
    } else {
      // The build is recorded only after the patch has been applied, so a failed run leaves no
      // record. A custom table has no finding; the text is then empty and Sentences drops it.
      const wxString recorded =
          finding ? RecordBuildIfDue(m_host.Database(), *finding) : wxString();
      m_report.Show(Sentences({DescribePatchRun(table, preset, FileNameOf(target), outcome),
                               leftOut, recorded, overridden}),
                    target == kGameExecutable, table, preset, kind == PatchTableKind::Version);
    }
  }
  m_host.SetStatus("Ready");
}

// Returns true when a table is chosen. Callers test it first, so the user sees this message before
// any complaint about the table shown.
bool GameActions::RequireCustomTableChosen() {
  if (!m_custom.TableChosen().empty()) return true;
  wxLogError("No custom patch table is chosen: choose one in \"Custom Databases\".");
  return false;
}

// The runs patch the preset shown, and refuse when the list names another.
void GameActions::PatchGame() {
  if (m_versions.VersionName().empty()) {
    wxLogError("No version is chosen: choose the version to patch with in the version list.");
    return;
  }
  // The order matters for the messages: the game file is looked for only once the version shown is
  // the right one, so one click gives one error.
  if (!m_versions.RequireShownVersion() || ReportMissingGame()) return;
  // Must come before the unsaved edits are counted, otherwise an entry still being typed would be
  // neither offered for saving nor mentioned as left out.
  m_versions.CommitEdits();
  wxString leftOut;
  // A successful save also shows the preset again as saved. If the save fails, the lambda returns
  // false and no patch is run.
  if (!ConfirmUnsavedBeforePatch(m_versions.Editor(), [this] {
        if (!m_versions.SavePreset()) return false;
        m_versions.ShowSavedPreset();
        return true;
      }, leftOut))
    return;
  RunPatch(m_versions.Editor().Table(), m_versions.Editor().Preset(), kGameExecutable,
           PatchTableKind::Version, leftOut);
  // Runs whatever came of the patch, because RunPatch returns no result.
  m_showGameLocation();
  // Refreshes an open comparison only if it belongs to the version page. One made from the custom
  // page is left as it is, and PatchCustomGame does the same the other way round.
  if (m_comparisonWindow && m_comparisonWindow->IsShown() && !m_comparingCustomPage)
    RefreshComparison();
}

// The custom page's runs switch on the text marker: an offset that begins with "~" writes its
// value as text even when it reads as a number.
void GameActions::PatchCustomGame() {
  // Same order of checks as in PatchGame. The build check does not apply here, since RunPatch
  // makes it for versions only.
  if (!RequireCustomTableChosen() || !m_custom.RequireShownTable() || ReportMissingGame()) return;
  m_custom.CommitCellEdit();
  wxString leftOut;
  if (!ConfirmUnsavedBeforePatch(m_custom.Editor(), [this] { return m_custom.SavePreset(); },
                                 leftOut))
    return;
  RunPatch(m_custom.Editor().Table(), m_custom.Editor().Preset(), kGameExecutable,
           PatchTableKind::Custom, leftOut);
  m_showGameLocation();
  if (m_comparisonWindow && m_comparisonWindow->IsShown() && m_comparingCustomPage)
    RefreshComparison();
}

void GameActions::PatchCustomFile() {
  // Checked before the dialog opens, so that nobody picks a file in vain. PatchCustomFileAt checks
  // again and does not rely on its caller.
  if (!RequireCustomTableChosen() || !m_custom.RequireShownTable()) return;
  // The dialog is created at first use and kept for later ones; the working folder is therefore
  // read only that once, as its starting folder. It is a child of the window, which destroys it.
  if (!m_patchFileDialog)
    m_patchFileDialog = new wxFileDialog(
        m_window, "Select file to patch", wxGetCwd(), wxEmptyString,
        "Programs (*.exe)|*.exe;*.EXE|All files|" wxALL_FILES_PATTERN,
        wxFD_DEFAULT_STYLE | wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
        "wxFileDialog");
  wxFileDialog* dialog = m_patchFileDialog;
  if (dialog->ShowModal() != wxID_OK || dialog->GetPath().empty()) return;
  PatchCustomFileAt(dialog->GetPath());
}

// Patches any file by its path, so it does not ask for the game to be present. The path is
// compared with the database in normalized form, so a relative spelling of the same path is caught
// too.
void GameActions::PatchCustomFileAt(const wxString& path) {
  if (!RequireCustomTableChosen() || !m_custom.RequireShownTable()) return;
  // Writing values at a game's offsets into the program's own database would ruin it.
  if (wxFileName(path).SameAs(wxFileName(m_databasePath))) {
    wxLogError("\"%s\" is Voraroz Patcher's own database and cannot be patched; nothing was "
               "written. Choose the file to patch.",
               path);
    return;
  }
  m_custom.CommitCellEdit();
  wxString leftOut;
  if (!ConfirmUnsavedBeforePatch(m_custom.Editor(), [this] { return m_custom.SavePreset(); },
                                 leftOut))
    return;
  m_host.SetStatus("Loading: " + path, 1);
  RunPatch(m_custom.Editor().Table(), m_custom.Editor().Preset(), path, PatchTableKind::Custom,
           leftOut);
}

void GameActions::CompareWithGame() {
  if (!m_versions.RequireShownVersion()) return;
  // Set only after the check has passed: a refused request leaves an open comparison tied to the
  // page it was made from. Later refreshes and the window's patch button follow this flag.
  m_comparingCustomPage = false;
  RefreshComparison();
}

void GameActions::CompareCustomWithGame() {
  if (!m_custom.RequireShownTable()) return;
  m_comparingCustomPage = true;
  RefreshComparison();
}

// Builds the comparison anew from the game file and the saved preset of the page that
// m_comparingCustomPage names. It runs on request and again after a patch, a restore or a read, so
// it reads the file each time and keeps no bytes between calls.
void GameActions::RefreshComparison() {
  std::string bytes;
  wxString error;
  if (!ReadWholeFile(kGameExecutable, bytes, error)) {
    wxLogError("Compare with Game: %s", error);
    return;
  }
  const bool custom = m_comparingCustomPage;
  const wxString table = custom ? m_custom.Editor().Table() : m_versions.Editor().Table();
  const long preset = custom ? m_custom.Editor().Preset() : m_versions.Editor().Preset();
  // Which build the game is comes first; the first comparison of a version records it.
  wxString build;
  if (!custom) {
    const BuildFinding finding =
        CheckGameBuild(m_host.Database(), table, kGameExecutable, bytes);
    // The summary is taken before the build is recorded, so it describes what the check found.
    // Sentences drops the second text when nothing was recorded.
    build = Sentences({finding.SummaryWithDetails(), RecordBuildIfDue(m_host.Database(), finding)});
    if (finding.RecordIsDue()) m_showGameLocation();
  }
  const Comparison comparison =
      ComparePresetWithTarget(m_host.Database(), table, preset,
                              custom ? PatchTableKind::Custom : PatchTableKind::Version,
                              kGameExecutable, bytes);
  // Which preset the game holds is worth saying when the version has several.
  wxString match;
  // Set only when a preset other than the compared one fits the game best. Comparing preset 2 when
  // 5 fits best gives 5; when 2 itself fits best it stays empty.
  std::optional<long> closest;
  // The table's existence is tested before its presets are counted, and a single preset leaves
  // nothing to choose between.
  if (!custom && TableExists(m_host.Database(), table) && CountPresets(m_host.Database(), table) > 1) {
    if (const std::optional<PresetMatch> best =
            FindBestMatchingPreset(m_host.Database(), table, kGameExecutable, bytes))
    {
      match = best->Summary(table);
      if (best->preset != preset) closest = best->preset;
    }
  }
  // The window is made once and reused for both pages. Its callbacks therefore read
  // m_comparingCustomPage when clicked; capturing the local flag would tie the patch button to the
  // page of the first comparison.
  if (!m_comparisonWindow) {
    m_comparisonWindow = new ComparisonWindow(
        m_window,
        [this] {
          m_host.RunGuarded("Patch Game", [this] {
            if (m_comparingCustomPage)
              PatchCustomGame();
            else
              PatchGame();
          });
        },
        [this] { m_host.RunGuarded("Read into New Preset", [this] { ReadIntoNewPreset(); }); });
  }
  // Made anew at each refresh, because it holds copies of the preset and the closest match of this
  // comparison. It stays empty for the custom page, or when no comparePresets handler is set.
  std::function<void()> compareWith;
  if (!custom && comparePresets)
    compareWith = [this, preset, closest] { comparePresets(preset, closest); };
  // Passed on even when empty, so that it replaces the function of an earlier comparison, which
  // may hold another preset.
  m_comparisonWindow->OfferCompareWith(compareWith);
  // The comparison reads the saved preset, as a patch writes it: the title says so, and what it
  // leaves out.
  const EditedPreset& editor = custom ? m_custom.Editor() : m_versions.Editor();
  wxString title = wxString::Format("Preset %ld of %s as saved, beside %s", preset, table,
                                    kGameExecutable);
  if (editor.HasUnsavedEdits()) {
    const std::size_t unsaved = editor.Changes().size();
    title += wxString::Format(" (%s not saved %s not compared: save to compare the values shown)",
                              unsaved == 1 ? wxString("the edit of 1 field")
                                           : "the edits of " + FormatCount(unsaved) + " fields",
                              unsaved == 1 ? "is" : "are");
  }
  // For the custom page both the build and the match texts are empty here, as neither is worked
  // out for it.
  m_comparisonWindow->Show(title, build,
      comparison, match, !custom);
}

// Adds the game's values as a new preset at the end of the shown version's table and then shows
// it. Nothing is added until the edits are settled, the file is read and the build is accepted.
void GameActions::ReadIntoNewPreset() {
  // The new preset is shown next: the edits of the one shown now are offered for saving first.
  if (!m_versions.RequireShownVersion() || !m_versions.ConfirmLeavingPreset()) return;
  std::string bytes;
  wxString error;
  if (!ReadWholeFile(kGameExecutable, bytes, error)) {
    wxLogError("Read into New Preset: %s", error);
    return;
  }
  const wxString table = m_versions.Editor().Table();
  const BuildFinding finding = CheckGameBuild(m_host.Database(), table, kGameExecutable, bytes);
  wxString overridden;
  if (!ConfirmGameBuild(finding, GameWrite::ReadIntoPreset, overridden)) return;
  m_host.SetStatus("Creating");
  const long added = AppendPresetFromTarget(m_host.Database(), table, kGameExecutable, bytes);
  // Comes after the preset has been added, so a read that was refused or cancelled records no
  // build.
  const wxString recorded = RecordBuildIfDue(m_host.Database(), finding);
  // A game that holds a preset already gives a copy of it: worth knowing before it is edited.
  wxString same;
  if (const std::optional<PresetRow> read = m_versions.Rows().Read(table, added)) {
    // Goes through the numbers below the new one and stops at the first equal preset, so the
    // lowest is named: if 2 and 3 both match new preset 4, the report says 2. A number without a
    // row counts as not equal.
    for (long preset = 1; preset < added && same.empty(); ++preset) {
      const std::optional<PresetRow> other = m_versions.Rows().Read(table, preset);
      // Texts compare as the editor shows them: an empty field is empty, stored NULL or not.
      bool equal = other && other->ColumnCount() == read->ColumnCount();
      // The column counts were compared first, so each index used here exists in both rows. The
      // loop ends at the first difference.
      for (int column = 0; equal && column < read->ColumnCount(); ++column)
        equal = other->Shown(column) == read->Shown(column);
      if (equal) same = wxString::Format("It holds the same values as preset %ld.", preset);
    }
  }
  m_exchange.MarkStale();
  // Comes before the refresh below, which takes its preset from the editor and so compares the new
  // one.
  m_versions.LoadPresetAt(added, added);
  m_report.Show(Sentences({wxString::Format("Read %s into preset %ld of %s.", kGameExecutable,
                                            added, table),
                           same, recorded, overridden}),
                false, table, added, true);
  if (!recorded.empty()) m_showGameLocation();
  if (m_comparisonWindow && m_comparisonWindow->IsShown() && !m_comparingCustomPage)
    RefreshComparison();
}

// Works without the game file being present, as only the backup is required at the start. Cancel
// is the default answer, because restoring discards the patches made since the backup.
void GameActions::RestoreOriginalGame() {
  const BackupInfo backup = FindBackup(kGameExecutable);
  if (!backup.exists) {
    wxLogError("There is no backup \"%s\" of \"%s\": nothing was restored.",
               FileNameOf(backup.path), kGameExecutable);
    return;
  }
  const wxString question = wxString::Format(
      "Put the backup \"%s\" (saved %s) back in place of \"%s\"?\n\nEvery change patched into "
      "\"%s\" since then is undone. The backup stays.",
      FileNameOf(backup.path),
      backup.modified.IsValid() ? backup.modified.Format("%Y-%m-%d %H:%M") : wxString("at an unknown time"),
      kGameExecutable, kGameExecutable);
  if (m_host.AskUser(question, {"Restore", "Cancel"}, 1) != 0) return;
  // The backup must be the same build as the game: with the shown version's recorded build, by
  // its fingerprint, else by the size and the build stamp.
  const wxString version = m_versions.Editor().IsLoaded() ? m_versions.Editor().Table() : wxString();
  // The version is empty when the editor has no preset loaded.
  const RestoreOutcome outcome = RestoreOriginalBuild(m_host.Database(), version, kGameExecutable);
  if (!outcome.ok) {
    wxLogError("%s", outcome.error);
    return;
  }
  m_report.Show(wxString::Format("Restored %s from its backup %s.", kGameExecutable,
                              FileNameOf(backup.path)),
             true);
  m_showGameLocation();
  // Refreshes a comparison of either page, unlike after a patch, since both are made against the
  // game file that was just replaced.
  if (m_comparisonWindow && m_comparisonWindow->IsShown()) RefreshComparison();
}

// Ties the game file as it is now to the shown version, so that later checks of that version
// measure against it. An existing record is replaced only after the user agrees.
void GameActions::RecordGameAsBuild() {
  if (!m_versions.RequireShownVersion()) return;
  const wxString version = m_versions.Editor().Table();
  // The editor can be showing an offsets table in place of the version itself, and a build belongs
  // to the version.
  if (HasOffsetsSuffix(version)) {
    wxLogError("No build was recorded: \"Display Offsets\" shows the offsets table %s. Clear it "
               "to show the version whose build %s is.",
               version, kGameExecutable);
    return;
  }
  // Tested before the question below, so the user is not asked to replace a record with a file
  // that is not there. The read further down can still fail and has its own message.
  if (!wxFileExists(kGameExecutable)) {
    wxLogError("No build was recorded: there is no \"%s\" in %s, the folder Voraroz Patcher was "
               "started in.",
               kGameExecutable, wxGetCwd());
    return;
  }
  if (const std::optional<VersionBuild> recorded = ReadVersionBuild(m_host.Database(), version)) {
    const wxString question = wxString::Format(
        "%s already has a build recorded: %s of %s bytes, recorded %s (UTC).\n\nRecord %s as "
        "the build of %s instead? Patching %s is then checked against this game file.",
        version, recorded->fileName, FormatCount(recorded->fingerprint.size),
        recorded->recordedAt, kGameExecutable, version, version);
    if (m_host.AskUser(question, {"Record", "Cancel"}, 1) != 0) return;
  }
  std::string bytes;
  wxString error;
  if (!ReadWholeFile(kGameExecutable, bytes, error)) {
    wxLogError("No build was recorded: %s", error);
    return;
  }
  wxString sentence;
  try {
    // The namespace must be spelled out: inside this method the plain name finds the member
    // itself, which hides the free function of the same name.
    sentence = voraroz::RecordGameAsBuild(m_host.Database(), version, kGameExecutable, bytes);
  } catch (const std::runtime_error& failure) {
    const wxString reason = wxString::FromUTF8(failure.what());
    // Turns the exception's text into a sentence: "file is too short" becomes "File is too short."
    // An empty text does no harm, since Left and Mid then give empty strings.
    wxLogError("%s.", reason.Left(1).Upper() + reason.Mid(1));
    return;
  }
  m_report.Show(sentence + ".", false);
  m_showGameLocation();
}

}  // namespace voraroz
