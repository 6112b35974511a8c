// The item editor of the main window: the list of the 89 items, the form of the selected item
// and the eight item type flags.

#include "app/voraroz_patcher_frame.h"

#include "items/item_slots.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <stdexcept>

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
  IdleItemTypeFlags();
}

void Voraroz_PatcherFrame::IdleItemTypeFlags() {
  for (wxCheckBox* flag : m_itemTypeFlags) flag->SetValue(false);
  for (wxCheckBox* flag : m_itemTypeFlags) flag->Disable();
}

void Voraroz_PatcherFrame::OnItemListSelect(wxCommandEvent&) {
  RunGuarded("Select item", [this] {
    const int item = m_itemList->GetSelection();
    if (item == wxNOT_FOUND) {
      // The fields keep what they hold; only the boxes go idle.
      IdleItemTypeFlags();
      return;
    }
    // The form reads the preset kept aside at the last load, never whatever another query left.
    if (!m_loadedPreset || item >= kItemCount ||
        m_loadedPreset->ColumnCount() < ItemColumn(kItemCount, ItemField::TerminalName))
      throw std::runtime_error("no preset is loaded");
    const PresetRow& row = *m_loadedPreset;
    auto text = [&row, item](ItemField field) {
      return row.Text(ItemColumn(item, field), kNullText);
    };
    m_terminalNameText->ChangeValue(text(ItemField::TerminalName));
    m_inGameNameText->ChangeValue(text(ItemField::InGameName));
    m_priceText->ChangeValue(text(ItemField::Price));
    m_itemTypeText->ChangeValue(text(ItemField::Type));
    // While offsets are shown the type field holds an offset, not flags: the boxes stay idle.
    if (m_displayOffsetsCheck->GetValue()) {
      IdleItemTypeFlags();
    } else {
      for (wxCheckBox* flag : m_itemTypeFlags) flag->Enable();
      SetItemTypeFlags(ParseItemType(text(ItemField::Type)));
    }
    m_modelText->ChangeValue(text(ItemField::Model));
    m_descriptionText->ChangeValue(text(ItemField::Description));
    m_massText->ChangeValue(text(ItemField::Mass));
  });
}

void Voraroz_PatcherFrame::SaveItemForm(const wxString& table, long rowid) {
  const int item = m_itemList->GetSelection();
  if (item == wxNOT_FOUND || item >= kItemCount) return;
  const std::vector<wxString> names = ReadColumnNames(m_db, table);
  // The texts go in exactly as typed: "NULL" stays those four letters.
  const std::vector<ColumnText> texts = {
      {ItemColumn(item, ItemField::TerminalName), m_terminalNameText->GetValue()},
      {ItemColumn(item, ItemField::InGameName), m_inGameNameText->GetValue()},
      {ItemColumn(item, ItemField::Price), m_priceText->GetValue()},
      {ItemColumn(item, ItemField::Type), m_itemTypeText->GetValue()},
      {ItemColumn(item, ItemField::Model), m_modelText->GetValue()},
      {ItemColumn(item, ItemField::Description), m_descriptionText->GetValue()},
      {ItemColumn(item, ItemField::Mass), m_massText->GetValue()},
  };
  WriteColumns(m_db, table, names, rowid, texts);
}

void Voraroz_PatcherFrame::SetItemTypeFlags(std::int32_t type) {
  // SetValue raises no click event, so the type field keeps its text, high bits included.
  for (int flag = 0; flag < kItemTypeFlagCount; ++flag)
    m_itemTypeFlags[flag]->SetValue(HasItemTypeFlag(type, flag));
}

void Voraroz_PatcherFrame::OnItemTypeFlagClick(wxCommandEvent&) {
  RunGuarded("Item Type Helper", [this] {
    bool checked[kItemTypeFlagCount];
    for (int flag = 0; flag < kItemTypeFlagCount; ++flag)
      checked[flag] = m_itemTypeFlags[flag]->GetValue();
    m_itemTypeText->ChangeValue(ItemTypeText(checked));
  });
}

void Voraroz_PatcherFrame::SyncItemTypeFlagsFromText() {
  // The boxes show a typed type once the text is left, as they do when an item is selected;
  // while they are idle (no item, or offsets shown) there is nothing to show.
  if (!m_itemTypeFlags[0]->IsEnabled()) return;
  SetItemTypeFlags(ParseItemType(m_itemTypeText->GetValue()));
}
