// The version list of the main window, its "Display Offsets" switch, and creating and deleting
// versions.

#include "window/voraroz_patcher_frame.h"

#include "window/exchange_panel.h"
#include "window/items_page.h"

#include "window/preset_slider.h"

#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/version_store.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/slider.h>

#include <algorithm>
#include <memory>

using namespace voraroz;

namespace {

// Files up to this size compact in well under half a second: no progress dialog for them.
constexpr long long kQuickCompactionBytes = 32LL * 1024 * 1024;

}  // namespace

void Voraroz_PatcherFrame::ListVersions() {
  SetStatus("Loading");
  m_versionList->Clear();
  m_versionList->ChangeValue(wxEmptyString);
  std::vector<wxString> tables = ListTables(m_db, m_filters.version);
  for (const wxString& name : tables) m_versionList->Append(name);
  m_exchange->HandOverVersionList(std::move(tables), m_filters.version);
  if (m_versionList->GetCount() > 0) m_versionList->SetSelection(0);
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::OnDisplayOffsetsClicked() {
  if (!ConfirmLeavingPreset()) {
    m_displayOffsetsCheck->SetValue(!m_displayOffsetsCheck->GetValue());
    return;
  }
  ToggleDisplayOffsets();
}

void Voraroz_PatcherFrame::ToggleDisplayOffsets() {
  const bool offsets = m_displayOffsetsCheck->GetValue();
  // Checked: show the offsets of the version shown, and remember where the editor was. Cleared:
  // return there, not to the first preset of the first version.
  wxString choose;
  long preset = 1;
  if (offsets) {
    m_itemsPage->IdleTypeFlags();
    m_tableBeforeOffsets = m_editor.Table();
    m_presetBeforeOffsets = m_editor.Preset();
    if (!m_editor.Table().empty()) choose = m_editor.Table() + kOffsetsSuffix;
  } else {
    choose = m_tableBeforeOffsets;
    preset = std::max(1L, m_presetBeforeOffsets);
  }
  m_filters.ShowVersionOffsets(offsets);
  m_exchange->MarkStale();
  ListVersions();
  const int entry = choose.empty() ? wxNOT_FOUND : m_versionList->FindString(choose, false);
  if (entry != wxNOT_FOUND) {
    m_versionList->SetSelection(entry);
    const long presets = CountPresets(m_db, m_versionList->GetString(entry));
    m_presetSlider->SetRange(1, std::max(1L, presets));
    m_presetSlider->SetValue(std::clamp(preset, 1L, std::max(1L, presets)));
  }
  LoadPreset();
}

void Voraroz_PatcherFrame::SaveNewVersion() {
  SetStatus("Loading");
  const wxString name = VersionName();
  if (m_displayOffsetsCheck->GetValue()) {
    // The list names offsets tables now: a new "version" would be an offsets table with an
    // offsets table of its own.
    wxLogWarning("No version was saved: versions are made while \"Display Offsets\" is cleared. "
                 "Clear it, type the new version's name into the version list and press \"Save "
                 "New Version\" again.");
    SetStatus("Ready");
    return;
  }
  if (name.empty()) {
    wxLogWarning("No version was saved: type the new version's name into the version list first.");
    SetStatus("Ready");
    return;
  }
  // The editor moves to the new version: edits not saved are offered for saving first.
  if (!ConfirmLeavingPreset()) {
    SetStatus("Ready");
    return;
  }
  // Both tables and both rows, or nothing.
  CreateVersion(m_db, name);
  m_exchange->MarkStale();
  ListVersions();
  SelectSavedVersion(name);
  LoadPreset();
}

void Voraroz_PatcherFrame::SelectSavedVersion(const wxString& name) {
  // Table names compare without regard to case, as the database compares them.
  const int entry = m_versionList->FindString(name, false);
  if (entry != wxNOT_FOUND) {
    m_versionList->SetSelection(entry);
    // The preset just added is the table's last one.
    const long presets = CountPresets(m_db, m_versionList->GetString(entry));
    if (presets > 0) m_presetPosition->ShowCount(presets, presets);
    return;
  }
  wxLogWarning("Version \"%s\" was saved, but the version list does not show tables named like it.",
               name);
  const unsigned count = m_versionList->GetCount();
  if (count > 0) m_versionList->SetSelection(static_cast<int>(count - 1));
}

void Voraroz_PatcherFrame::DeleteVersion() {
  SetStatus("Deleteing Version");
  const wxString name = VersionName();
  auto refuse = [this](const wxString& message) {
    wxLogWarning("%s", message);
    SetStatus("Ready");
  };
  if (m_displayOffsetsCheck->GetValue())
    return refuse("No version was deleted: \"Display Offsets\" lists offsets tables, which go only "
                  "with their version. Clear it and choose the version to delete.");
  if (name.empty())
    return refuse(
        "No version was deleted: choose the version to delete in the version list first.");
  // Only a version of the program's own database, never an offsets table on its own, a custom
  // patch table, or a table of the loaded database.
  if (!IsVersionTable(m_db, name))
    return refuse(wxString::Format(
        "No version was deleted: the program's database holds no version \"%s\".", name));

  const long presets = CountTablePresets(m_db, name);
  const bool withOffsets = TableExists(m_db, name + kOffsetsSuffix);
  const wxString question = wxString::Format(
      "Delete version \"%s\" with its %ld %s%s? This cannot be undone.", name, presets,
      presets == 1 ? "preset" : "presets", withOffsets ? " and its offsets" : "");
  if (AskUser(question, {"Delete", "Cancel"}, 1) != 0) {
    SetStatus("Ready");
    return;
  }

  const bool deletesShown = m_editor.IsLoaded() && name.CmpNoCase(m_editor.Table()) == 0;
  DropTablePair(m_db, name);
  m_exchange->MarkStale();
  CompactAfterDeletion();
  ListVersions();
  if (!deletesShown) {
    // The editor keeps the preset it shows, edits included; only the lists change.
    const int entry = m_versionList->FindString(m_editor.Table(), true);
    if (entry != wxNOT_FOUND) {
      m_versionList->SetSelection(entry);
      m_exchange->FillTrees();
      SetStatus("Ready");
      return;
    }
  }
  LoadPreset();
}

void Voraroz_PatcherFrame::CompactAfterDeletion() {
  // Compacting rebuilds the whole file: only when a good part of it is unused.
  if (!CompactionWorthwhile(m_db)) return;
  ShowStatusNow("Reorganizeing");
  // A large file takes a while to rebuild; the window says what it is doing meanwhile.
  std::unique_ptr<wxProgressDialog> busy;
  if (DatabaseFileSize(m_db) > kQuickCompactionBytes) {
    busy = std::make_unique<wxProgressDialog>("Reorganizeing",
                                              "Compacting the database file...", 1, this,
                                              wxPD_APP_MODAL | wxPD_ELAPSED_TIME);
    busy->Pulse();
  }
  try {
    CompactDatabase(m_db);
  } catch (const wxSQLite3Exception& error) {
    // What was deleted is gone and the rows are numbered without a gap; only the file keeps its
    // unused space until the next compaction.
    wxLogWarning("The database file could not be compacted: %s", DatabaseErrorReason(error));
  }
}
