// The "Custom" page: custom patch tables, their presets and their offsets.

#include "app/voraroz_patcher_frame.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/slider.h>

using namespace voraroz;

void Voraroz_PatcherFrame::ListCustomTables() {
  SetStatus("Loading");
  m_customList->Clear();
  m_customList->ChangeValue(wxEmptyString);
  for (const wxString& name : ListTables(m_db, m_filters.custom)) m_customList->Append(name);
  if (m_customList->GetCount() > 0) m_customList->SetSelection(0);
  const bool chosen = !m_customList->GetValue().empty();
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           m_customSlider, m_customSaveButton, m_customSaveNewButton, m_customDeleteButton,
           m_customDefaultsButton, m_customPatchGameButton, m_customDeleteVersionButton,
           m_customPatchFileButton, m_customGrid})
    control->Enable(chosen);
  if (chosen) LoadCustomTable();
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::LoadCustomTable() {}
void Voraroz_PatcherFrame::SaveCustomPreset() {}
void Voraroz_PatcherFrame::SaveNewCustomPreset() {}
void Voraroz_PatcherFrame::DeleteCustomPreset() {}
void Voraroz_PatcherFrame::ResetCustomPreset() {}
void Voraroz_PatcherFrame::SaveNewCustomTable() {}
void Voraroz_PatcherFrame::DeleteCustomTable() {}
void Voraroz_PatcherFrame::ToggleCustomOffsets() {}
