// The item editor of the main window: the list of the 89 items, the form of the selected item
// and the eight item type flags.

#include "window/voraroz_patcher_frame.h"

#include "items/item_slots.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <stdexcept>

using namespace voraroz;

void Voraroz_PatcherFrame::FillItemList() {
  // An items page not yet shown has no list; it is filled when the page is made.
  if (!ItemsPageBuilt()) return;
  // While offsets are shown, the list keeps the names of the version's first preset.
  std::optional<PresetRow> listPreset;
  const wxString table = VersionName();
  if (m_displayOffsetsCheck->GetValue() && HasOffsetsSuffix(table)) {
    const wxString version = table.Left(table.length() - wxStrlen(kOffsetsSuffix));
    if (TableExists(m_db, version)) listPreset = ReadFirstRow(m_db, version);
    if (listPreset && listPreset->ColumnCount() < kVersionColumnCount) listPreset.reset();
  }
  const PresetRow& row = listPreset ? *listPreset : m_editor.Loaded();
  // Refilling the whole list costs more than loading the rest of a preset: only the names that
  // differ are replaced. No item stays selected either way.
  if (m_itemList->GetCount() != static_cast<unsigned>(kItemCount)) {
    wxArrayString labels;
    labels.reserve(kItemCount);
    for (int item = 0; item < kItemCount; ++item)
      labels.push_back(row.Shown(ItemColumn(item, ItemField::InGameName)));
    m_itemList->Set(labels);
    return;
  }
  m_itemList->SetSelection(wxNOT_FOUND);
  for (int item = 0; item < kItemCount; ++item) {
    const wxString label = row.Shown(ItemColumn(item, ItemField::InGameName));
    if (m_itemList->GetString(static_cast<unsigned>(item)) != label)
      m_itemList->SetString(static_cast<unsigned>(item), label);
  }
}

void Voraroz_PatcherFrame::ClearItemForm() {
  if (!ItemsPageBuilt()) return;
  for (wxTextCtrl* field : ItemFormFields()) field->ChangeValue(wxEmptyString);
  MarkUnfitItemFields();
  IdleItemTypeFlags();
}

void Voraroz_PatcherFrame::IdleItemTypeFlags() {
  if (!ItemsPageBuilt()) return;
  for (wxCheckBox* flag : m_itemTypeFlags) flag->SetValue(false);
  for (wxCheckBox* flag : m_itemTypeFlags) flag->Disable();
}

std::array<wxTextCtrl*, kItemFieldCount> Voraroz_PatcherFrame::ItemFormFields() const {
  return {m_terminalNameText, m_inGameNameText, m_priceText,     m_itemTypeText,
          m_modelText,        m_descriptionText, m_massText};
}

void Voraroz_PatcherFrame::OnItemListSelect(wxCommandEvent&) {
  RunGuarded("Select item", [this] {
    const int item = m_itemList->GetSelection();
    if (item == wxNOT_FOUND) {
      // The fields keep what they hold; only the boxes go idle.
      IdleItemTypeFlags();
      return;
    }
    // The form shows the editor's preset, its edits included, never whatever another query left.
    if (!m_editor.IsLoaded() || item >= kItemCount ||
        m_editor.ColumnCount() < ItemColumn(kItemCount, ItemField::TerminalName))
      throw std::runtime_error("no preset is loaded");
    ShowItemInForm(item);
    UpdateUnsavedMark();
  });
}

void Voraroz_PatcherFrame::ShowItemInForm(int item) {
  m_formItem = item;
  // Text fields take no more characters than their room (a longer stored text is shown whole).
  const std::array<wxTextCtrl*, kItemFieldCount> fields = ItemFormFields();
  for (int field = 0; field < kItemFieldCount; ++field)
    SetItemFieldValue(fields[field], field,
                      m_editor.Text(ItemColumn(item, static_cast<ItemField>(field))));
  // While offsets are shown the type field holds an offset, not flags: the boxes stay idle.
  if (m_displayOffsetsCheck->GetValue()) {
    IdleItemTypeFlags();
  } else {
    for (wxCheckBox* flag : m_itemTypeFlags) flag->Enable();
    SetItemTypeFlags(ParseItemType(m_itemTypeText->GetValue()));
  }
  MarkUnfitItemFields();
}

void Voraroz_PatcherFrame::OnItemFieldTyped(int field) {
  if (m_formItem < 0 || !m_editor.IsLoaded()) return;
  // Typing into one field is one step of the editor's history until another field is edited.
  m_editor.Edit(ItemColumn(m_formItem, static_cast<ItemField>(field)),
                ItemFormFields()[field]->GetValue(), true);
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
    if (m_formItem >= 0 && m_editor.IsLoaded())
      m_editor.Edit(ItemColumn(m_formItem, ItemField::Type), m_itemTypeText->GetValue());
    UpdateUnsavedMark();
  });
}

void Voraroz_PatcherFrame::SyncItemTypeFlagsFromText() {
  // The boxes show a typed type once the text is left, as they do when an item is selected;
  // while they are idle (no item, or offsets shown) there is nothing to show.
  if (!m_itemTypeFlags[0]->IsEnabled()) return;
  SetItemTypeFlags(ParseItemType(m_itemTypeText->GetValue()));
}
