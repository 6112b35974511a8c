// The item editor of the main window: the list of the 89 items, the form of the selected item
// and the eight item type flags.

#include "app/voraroz_patcher_frame.h"

#include "items/item_slots.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

using namespace voraroz;

void Voraroz_PatcherFrame::FillItemList() {
  // While offsets are shown, the list keeps the names of the version's first preset.
  std::optional<PresetRow> listPreset;
  const wxString table = VersionName();
  if (m_displayOffsetsCheck->GetValue() && HasOffsetsSuffix(table)) {
    const wxString version = table.Left(table.length() - wxStrlen(kOffsetsSuffix));
    if (TableExists(m_db, version)) listPreset = ReadFirstRow(m_db, version);
    if (listPreset && listPreset->ColumnCount() < kVersionColumnCount) listPreset.reset();
  }
  const PresetRow& row = listPreset ? *listPreset : *m_loadedPreset;
  wxArrayString labels;
  labels.reserve(kItemCount);
  for (int item = 0; item < kItemCount; ++item)
    labels.push_back(row.Text(ItemColumn(item, ItemField::InGameName), kNullText));
  m_itemList->Set(labels);
}

void Voraroz_PatcherFrame::ClearItemForm() {
  for (wxTextCtrl* field : {m_terminalNameText, m_inGameNameText, m_priceText, m_itemTypeText,
                            m_modelText, m_descriptionText, m_massText})
    field->ChangeValue(wxEmptyString);
  for (wxCheckBox* flag : m_itemTypeFlags) flag->SetValue(false);
  for (wxCheckBox* flag : m_itemTypeFlags) flag->Disable();
}

void Voraroz_PatcherFrame::OnItemListSelect(wxCommandEvent&) {}
void Voraroz_PatcherFrame::SaveItemForm(const wxString&, long) {}
void Voraroz_PatcherFrame::SetItemTypeFlags(std::int32_t) {}
void Voraroz_PatcherFrame::OnItemTypeFlagClick(wxCommandEvent&) {}
