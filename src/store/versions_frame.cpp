// The version list of the main window, its "Display Offsets" switch, and creating and deleting
// versions.

#include "app/voraroz_patcher_frame.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>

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
  if (offsets) {
    for (wxCheckBox* flag : m_itemTypeFlags) flag->Disable();
    for (wxCheckBox* flag : m_itemTypeFlags) flag->SetValue(false);
  }
  m_filters.ShowVersionOffsets(offsets);
  m_treesStale = true;
  ListVersions();
  LoadPreset();
}

void Voraroz_PatcherFrame::SaveNewVersion() {}
void Voraroz_PatcherFrame::DeleteVersion() {}
