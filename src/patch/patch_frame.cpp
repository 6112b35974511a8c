// Patching from the main window and from the custom page.

#include "app/voraroz_patcher_frame.h"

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

// At most this many problems are listed in one message; the rest are counted.
constexpr size_t kListedProblems = 15;

}  // namespace

void Voraroz_PatcherFrame::RunPatch(const wxString& table, long preset, const wxString& target,
                                    bool textMarker) {
  SetStatus("Patching");
  const PatchPlan plan = PlanPatchFromDatabase(m_db, table, preset, textMarker);
  if (!plan.IsWritable()) {
    wxString message = wxString::Format(
        "Nothing was written to \"%s\": preset %ld of \"%s\" cannot be patched.", target, preset,
        table);
    for (size_t index = 0; index < plan.problems.size() && index < kListedProblems; ++index)
      message += "\n" + plan.problems[index];
    if (plan.problems.size() > kListedProblems)
      message += wxString::Format("\n... and %d more.", static_cast<int>(plan.problems.size() - kListedProblems));
    wxLogError("%s", message);
  } else {
    const ApplyOutcome outcome = ApplyPatch(target, plan);
    if (!outcome.ok) wxLogError("Patching failed: %s", outcome.error);
  }
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::PatchGame() {
  if (VersionName().empty()) {
    wxLogError("No version is chosen: choose the version to patch with in the version list.");
    return;
  }
  if (ReportMissingGame()) return;
  RunPatch(VersionName(), PresetNumber(), kGameExecutable, false);
  ShowGameLocation();
}

// The custom page's runs switch on the text marker: an offset that begins with "~" writes its
// value as text even when it reads as a number.
void Voraroz_PatcherFrame::PatchCustomGame() {
  if (CustomTableChosen().empty()) {
    wxLogError("No custom patch table is chosen: choose one in \"Custom Databases\".");
    return;
  }
  if (ReportMissingGame()) return;
  RunPatch(CustomTableChosen(), CustomPresetNumber(), kGameExecutable, true);
  ShowGameLocation();
}

void Voraroz_PatcherFrame::PatchCustomFile() {
  wxFileDialog* dialog = PatchFileDialog();
  if (dialog->ShowModal() != wxID_OK || dialog->GetPath().empty()) return;
  PatchCustomFileAt(dialog->GetPath());
}

void Voraroz_PatcherFrame::PatchCustomFileAt(const wxString& path) {
  if (CustomTableChosen().empty()) {
    wxLogError("No custom patch table is chosen: choose one in \"Custom Databases\".");
    return;
  }
  // Writing values at a game's offsets into the program's own database would ruin it.
  if (wxFileName(path).SameAs(wxFileName(m_databasePath))) {
    wxLogError("\"%s\" is Voraroz Patcher's own database and cannot be patched; nothing was "
               "written. Choose the file to patch.",
               path);
    return;
  }
  SetStatus("Loading: " + path, 1);
  RunPatch(CustomTableChosen(), CustomPresetNumber(), path, true);
}
