// The File menu's preset files: exporting the shown preset and importing a file as a new preset
// of the shown version. The dialogs belong to the click handlers; the work takes the path.

#include "window/voraroz_patcher_frame.h"

#include "window/version_editor.h"

#include "window/exchange_panel.h"

#include "window/problem_list.h"

#include "exchange/preset_file.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/slider.h>

using namespace voraroz;

namespace {

const char kPresetFileWildcard[] = "Preset files (*.json)|*.json|All files|*";

}  // namespace

void Voraroz_PatcherFrame::OnExportPresetClick(wxCommandEvent&) {
  bool shown = false;
  RunGuarded("Export Preset", [&] { shown = m_versions->RequireShownVersion(); });
  if (!shown) return;
  const wxString version = m_versions->Editor().Table();
  const long preset = m_versions->Editor().Preset();
  // Preset 1 is what the changes are counted against: it is exported whole, without asking.
  bool changesOnly = false;
  if (preset != 1) {
    const int answer = AskUser(
        wxString::Format("Export preset %ld of \"%s\" as \"Changes Only\", the values that differ "
                         "from preset 1 (a mod to share), or as \"Whole Preset\", every value?",
                         preset, version),
        {"Changes Only", "Whole Preset", "Cancel"}, 2);
    if (answer == 2) return;
    changesOnly = answer == 0;
  }

  wxFileDialog dialog(this, "Export Preset", wxGetCwd(),
                      wxString::Format("%s preset %ld%s.json", version, preset,
                                       changesOnly ? " changes" : ""),
                      kPresetFileWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return;
  ExportPresetTo(dialog.GetPath(), changesOnly);
}

void Voraroz_PatcherFrame::ExportPresetTo(const wxString& path, bool changesOnly) {
  RunGuarded("Export Preset", [&] {
    if (!m_versions->RequireShownVersion()) return;
    SetStatus("Exporting");
    // The preset as stored: edits not saved yet are not part of it.
    const long preset = m_versions->Editor().Preset();
    const PresetFileContent content =
        ExportPresetFile(m_db, m_versions->Editor().Table(), preset, path, changesOnly ? 1 : 0);
    m_reportBar->Show(wxString::Format("Exported preset %ld of %s to %s: %s.", preset,
                                       m_versions->Editor().Table(),
                                       wxFileName(path).GetFullName(), content.DescribeValues()),
                      false, m_versions->Editor().Table(), preset, true);
    SetStatus("Ready");
  });
}

void Voraroz_PatcherFrame::OnImportPresetClick(wxCommandEvent&) {
  wxFileDialog dialog(this, "Import Preset", wxGetCwd(), wxEmptyString, kPresetFileWildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  ImportPresetFrom(dialog.GetPath());
}

void Voraroz_PatcherFrame::ImportPresetFrom(const wxString& path) {
  RunGuarded("Import Preset", [&] {
    // The new preset is shown next: the edits of the one shown now are offered for saving first.
    if (!m_versions->RequireShownVersion() || !m_versions->ConfirmLeavingPreset()) return;
    const wxString version = m_versions->Editor().Table();
    SetStatus("Importing");
    const wxString name = wxFileName(path).GetFullName();
    PresetImport imported = ImportPresetFile(m_db, version, path);
    // A file of another build may still be what the user wants (the same values in a build whose
    // offsets moved): asked, with keeping the version as it is the default.
    if (imported.otherBuild) {
      // The reason reads "it was exported from another build ...": the file takes the "it".
      wxString reason = imported.problems.empty() ? wxString() : imported.problems.front();
      if (reason.StartsWith("it ")) reason = reason.Mid(3);
      const wxString question = wxString::Format(
          "\"%s\" %s.\n\nIts values were chosen for that build's offsets and may mean other "
          "things in %s. Import it anyway?",
          name, reason, version);
      if (AskUser(question, {"Import Anyway", "Cancel"}, 1) != 0) {
        SetStatus("Ready");
        return;
      }
      imported = ImportPresetFile(m_db, version, path, true);
    }
    if (!imported.Imported()) {
      wxLogError("%s", ListProblems(wxString::Format("\"%s\" was not imported into \"%s\":",
                                                     wxFileName(path).GetFullName(), version),
                                    imported.problems));
      SetStatus("Ready");
      return;
    }
    // Show the new preset: it is the last one.
    m_exchange->MarkStale();
    m_versions->LoadPresetAt(imported.preset, imported.preset);
    m_reportBar->Show(wxString::Format("Imported %s into %s as preset %ld.%s", name, version,
                                       imported.preset,
                                       imported.otherBuildAccepted
                                           ? "\nThe build check was overridden (Import Anyway): "
                                             "the file comes from another build of the game."
                                           : ""),
                      false, version, imported.preset, true);
  });
}
