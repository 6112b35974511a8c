// Patching from the main window and from the custom page, the comparison with the game, reading
// the game back into a preset, and putting the game's backup back.

#include "window/voraroz_patcher_frame.h"

#include "window/version_editor.h"

#include "window/exchange_panel.h"

#include "window/custom_page.h"

#include "window/problem_list.h"

#include "window/comparison_window.h"
#include "patch/file_replace.h"
#include "patch/patch_apply.h"
#include "patch/patch_compare.h"
#include "patch/patch_plan.h"

#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/slider.h>

using namespace voraroz;

namespace {

// The game executable, looked for in the working folder.
const char kGameExecutable[] = "RezozuvE.exe";

wxString FileNameOf(const wxString& path) { return wxFileName(path).GetFullName(); }

}  // namespace

// All three patch commands end here, after making their own checks. The target is read whole, a
// plan is built for a file of that name and size, and the same bytes go to ApplyPatch along with
// the plan. A failed read or a plan that is not writable returns to "Ready" before ApplyPatch is
// reached, so the target is not touched.
void Voraroz_PatcherFrame::RunPatch(const wxString& table, long preset, const wxString& target,
                                    PatchTableKind kind) {
  SetStatus("Patching");
  std::string bytes;
  wxString error;
  if (!ReadWholeFile(target, bytes, error)) {
    wxLogError("Patching failed: %s", error);
    SetStatus("Ready");
    return;
  }
  const PatchTarget about{FileNameOf(target), bytes.size()};
  // The kind decides which page's rows the plan is built with, so it has to agree with the page
  // that table and preset were taken from; the offset rows are the same for both.
  const PatchPlan plan =
      kind == PatchTableKind::Version
          ? PlanPatchFromDatabase(m_db, m_versions->Rows(), m_offsetRows, table, preset, kind, about)
          : PlanPatchFromDatabase(m_db, m_customPage->Rows(), m_offsetRows, table, preset, kind, about);
  if (!plan.IsWritable()) {
    wxLogError("%s", ListProblems(wxString::Format("Nothing was written to \"%s\": preset %ld of "
                                                   "\"%s\" cannot be patched.",
                                                   target, preset, table),
                                  plan.problems));
  } else {
    // A writable plan can still fail to be applied, so the outcome is checked separately, and a
    // run is described in the report bar only when it succeeded.
    const ApplyOutcome outcome = ApplyPatch(target, plan, bytes);
    if (!outcome.ok)
      wxLogError("Patching failed: %s", outcome.error);
    else
      m_reportBar->Show(DescribePatchRun(table, preset, FileNameOf(target), outcome),
                 target == kGameExecutable);
  }
  SetStatus("Ready");
}

// Reports the problem itself, so callers just return. They test it first, and short-circuiting
// then keeps the later checks from running when no table is chosen.
bool Voraroz_PatcherFrame::RequireCustomTableChosen() {
  if (!m_customPage->TableChosen().empty()) return true;
  wxLogError("No custom patch table is chosen: choose one in \"Custom Databases\".");
  return false;
}

// The runs patch the preset shown, and refuse when the list names another.
void Voraroz_PatcherFrame::PatchGame() {
  if (m_versions->VersionName().empty()) {
    wxLogError("No version is chosen: choose the version to patch with in the version list.");
    return;
  }
  // The order matters: ReportMissingGame returns true when it has found a problem, and it is asked
  // only once the version shown has passed.
  if (!m_versions->RequireShownVersion() || ReportMissingGame()) return;
  // Table and preset come from the editor, which holds what is shown, and not from the name chosen
  // in the list.
  RunPatch(m_versions->Editor().Table(), m_versions->Editor().Preset(), kGameExecutable, PatchTableKind::Version);
  ShowGameLocation();
  // The game file has just been patched, so an open comparison is worked out again, but only if it
  // is showing the version page; PatchCustomGame does the same for the custom page.
  if (m_comparisonWindow && m_comparisonWindow->IsShown() && !m_comparingCustomPage)
    RefreshComparison();
}

// The custom page's runs switch on the text marker: an offset that begins with "~" writes its
// value as text even when it reads as a number.
void Voraroz_PatcherFrame::PatchCustomGame() {
  if (!RequireCustomTableChosen() || !m_customPage->RequireShownTable() || ReportMissingGame()) return;
  RunPatch(m_customPage->Editor().Table(), m_customPage->Editor().Preset(), kGameExecutable, PatchTableKind::Custom);
  ShowGameLocation();
  if (m_comparisonWindow && m_comparisonWindow->IsShown() && m_comparingCustomPage)
    RefreshComparison();
}

void Voraroz_PatcherFrame::PatchCustomFile() {
  // Checked before the dialog so that the user is not asked for a file that could not be patched.
  // The game is not looked for, since the target is whatever file is chosen.
  if (!RequireCustomTableChosen() || !m_customPage->RequireShownTable()) return;
  wxFileDialog* dialog = PatchFileDialog();
  if (dialog->ShowModal() != wxID_OK || dialog->GetPath().empty()) return;
  PatchCustomFileAt(dialog->GetPath());
}

void Voraroz_PatcherFrame::PatchCustomFileAt(const wxString& path) {
  // Checked again because this method takes a path directly and cannot count on PatchCustomFile
  // having run first.
  if (!RequireCustomTableChosen() || !m_customPage->RequireShownTable()) return;
  // Writing values at a game's offsets into the program's own database would ruin it.
  if (wxFileName(path).SameAs(wxFileName(m_databasePath))) {
    wxLogError("\"%s\" is Voraroz Patcher's own database and cannot be patched; nothing was "
               "written. Choose the file to patch.",
               path);
    return;
  }
  SetStatus("Loading: " + path, 1);
  RunPatch(m_customPage->Editor().Table(), m_customPage->Editor().Preset(), path, PatchTableKind::Custom);
}

void Voraroz_PatcherFrame::CompareWithGame() {
  if (!m_versions->RequireShownVersion()) return;
  // Set before RefreshComparison, which reads it to pick the page, and only after the check has
  // passed: a refused request leaves an open comparison tied to the page it already shows.
  m_comparingCustomPage = false;
  RefreshComparison();
}

void Voraroz_PatcherFrame::CompareCustomWithGame() {
  if (!m_customPage->RequireShownTable()) return;
  m_comparingCustomPage = true;
  RefreshComparison();
}

// Reads the game afresh on each call and uses those bytes for both the comparison and the search
// for the best match, so the two describe the same state of the file. If the read fails, the
// window keeps what it showed before.
void Voraroz_PatcherFrame::RefreshComparison() {
  std::string bytes;
  wxString error;
  if (!ReadWholeFile(kGameExecutable, bytes, error)) {
    wxLogError("Compare with Game: %s", error);
    return;
  }
  const bool custom = m_comparingCustomPage;
  const wxString table = custom ? m_customPage->Editor().Table() : m_versions->Editor().Table();
  const long preset = custom ? m_customPage->Editor().Preset() : m_versions->Editor().Preset();
  const Comparison comparison =
      ComparePresetWithTarget(m_db, table, preset,
                              custom ? PatchTableKind::Custom : PatchTableKind::Version,
                              kGameExecutable, bytes);
  // Which preset the game holds is worth saying when the version has several.
  wxString match;
  // For a custom table, or a version with a single preset, match stays empty; with two or more, it
  // names the preset found to fit best.
  if (!custom && TableExists(m_db, table) && CountPresets(m_db, table) > 1) {
    if (const std::optional<PresetMatch> best =
            FindBestMatchingPreset(m_db, table, kGameExecutable, bytes))
      match = best->Summary(table);
  }
  // One window serves both pages. Its patch callback looks at m_comparingCustomPage when it runs,
  // not when the window is made, so it patches from the page compared last.
  if (!m_comparisonWindow) {
    m_comparisonWindow = new ComparisonWindow(
        this,
        [this] {
          RunGuarded("Patch Game", [this] {
            if (m_comparingCustomPage)
              PatchCustomGame();
            else
              PatchGame();
          });
        },
        [this] { RunGuarded("Read into New Preset", [this] { ReadIntoNewPreset(); }); });
  }
  m_comparisonWindow->Show(
      wxString::Format("Preset %ld of %s beside %s", preset, table, kGameExecutable), comparison,
      match, !custom);
}

void Voraroz_PatcherFrame::ReadIntoNewPreset() {
  // The new preset is shown next: the edits of the one shown now are offered for saving first.
  if (!m_versions->RequireShownVersion() || !m_versions->ConfirmLeavingPreset()) return;
  std::string bytes;
  wxString error;
  // The game is read before anything is appended, so a failed read leaves the version without a
  // new preset.
  if (!ReadWholeFile(kGameExecutable, bytes, error)) {
    wxLogError("Read into New Preset: %s", error);
    return;
  }
  SetStatus("Creating");
  const wxString table = m_versions->Editor().Table();
  // The number returned is used to load the new preset, which makes it the editor's preset. The
  // refresh at the end must come after that load, because RefreshComparison takes its table and
  // preset from the editor.
  const long added = AppendPresetFromTarget(m_db, table, kGameExecutable, bytes);
  m_exchange->MarkStale();
  m_versions->LoadPresetAt(added, added);
  m_reportBar->Show(wxString::Format("Read %s into preset %ld of %s.", kGameExecutable, added, table),
             false);
  if (m_comparisonWindow && m_comparisonWindow->IsShown() && !m_comparingCustomPage)
    RefreshComparison();
}

void Voraroz_PatcherFrame::RestoreOriginalGame() {
  // Looked up before the question, which needs the backup's name and time; without a backup the
  // user is told so and not asked.
  const BackupInfo backup = FindBackup(kGameExecutable);
  if (!backup.exists) {
    wxLogError("There is no backup \"%s\" of \"%s\": nothing was restored.",
               FileNameOf(backup.path), kGameExecutable);
    return;
  }
  // The time is formatted only when valid, since wxDateTime cannot format an invalid date.
  const wxString question = wxString::Format(
      "Put the backup \"%s\" (saved %s) back in place of \"%s\"?\n\nEvery change patched into "
      "\"%s\" since then is undone. The backup stays.",
      FileNameOf(backup.path),
      backup.modified.IsValid() ? backup.modified.Format("%Y-%m-%d %H:%M") : wxString("at an unknown time"),
      kGameExecutable, kGameExecutable);
  // Cancel, index 1, is the default button, and any answer other than 0 leaves the game as it is.
  if (AskUser(question, {"Restore", "Cancel"}, 1) != 0) return;
  const RestoreOutcome outcome = RestoreOriginal(kGameExecutable);
  if (!outcome.ok) {
    wxLogError("%s", outcome.error);
    return;
  }
  m_reportBar->Show(wxString::Format("Restored %s from its backup %s.", kGameExecutable,
                              FileNameOf(backup.path)),
             true);
  // Refreshed whichever page is being compared, unlike after a patch: both kinds of comparison
  // read the game file that was just replaced.
  if (m_comparisonWindow && m_comparisonWindow->IsShown()) RefreshComparison();
}
