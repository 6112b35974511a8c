// The version list of the main window, its "Display Offsets" switch, and creating and deleting
// versions.

#include "app/voraroz_patcher_frame.h"

#include "store/sql_names.h"
#include "store/version_store.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/slider.h>

using namespace voraroz;

void Voraroz_PatcherFrame::ListVersions() {
  SetStatus("Loading");
  m_versionList->Clear();
  m_versionList->ChangeValue(wxEmptyString);
  for (const wxString& name : ListTables(m_db, m_filters.version)) m_versionList->Append(name);
  if (m_versionList->GetCount() > 0) m_versionList->SetSelection(0);
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::ToggleDisplayOffsets() {
  const bool offsets = m_displayOffsetsCheck->GetValue();
  if (offsets) IdleItemTypeFlags();
  m_filters.ShowVersionOffsets(offsets);
  m_treesStale = true;
  ListVersions();
  LoadPreset();
}

void Voraroz_PatcherFrame::SaveNewVersion() {
  SetStatus("Loading");
  const wxString name = VersionName();
  if (name.empty()) {
    wxLogWarning("No version was saved: type the new version's name into the version list first.");
    SetStatus("Ready");
    return;
  }
  // Both tables and both rows, or nothing.
  CreateVersion(m_db, name);
  m_treesStale = true;
  ListVersions();
  SelectSavedVersion(name);
  LoadPreset();
}

void Voraroz_PatcherFrame::SelectSavedVersion(const wxString& name) {
  // Table names compare without regard to case, as the database compares them. While "Display
  // Offsets" is checked the list shows the offsets table of the version.
  int entry = m_versionList->FindString(name, false);
  if (entry == wxNOT_FOUND && m_displayOffsetsCheck->GetValue())
    entry = m_versionList->FindString(name + kOffsetsSuffix, false);
  if (entry != wxNOT_FOUND) {
    m_versionList->SetSelection(entry);
    // The preset just added is the table's last one.
    const long presets = CountPresets(m_db, m_versionList->GetString(entry));
    if (presets > 0) ShowPresetCount(m_presetSlider, presets, presets);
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
  if (name.empty()) {
    wxLogWarning("No version was deleted: choose the version to delete in the version list first.");
    SetStatus("Ready");
    return;
  }
  // With "Display Offsets" checked the list names an offsets table; its version table goes too.
  DropTableWithCompanion(m_db, name, m_displayOffsetsCheck->GetValue());
  m_treesStale = true;
  CompactAfterDeletion();
  ListVersions();
  LoadPreset();
}

void Voraroz_PatcherFrame::CompactAfterDeletion() {
  SetStatus("Reorganizeing");
  try {
    CompactDatabase(m_db);
  } catch (const wxSQLite3Exception& error) {
    // What was deleted is gone and the rows are numbered without a gap; only the file keeps its
    // unused space until the next compaction.
    wxLogWarning("The database file could not be compacted: %s", DatabaseErrorReason(error));
  }
}
