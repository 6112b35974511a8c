// The items page: its controls, the item list, the item form and the type boxes.

#include "window/items_page.h"

#include "items/item_slots.h"
#include "presets/edited_preset.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "window/classic_scrollbars.h"
#include "window/controls.h"
#include "window/defaults_marks.h"
#include "window/scroll_into_view.h"
#include "window/exchange_panel.h"
#include "window/page_host.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <stdexcept>

namespace voraroz {

namespace {

// Item fields have the same kind and room in every item: the first item's stand for all.
const FieldInfo& ItemFieldInfo(int itemField) {
  return VersionFields()[ItemColumn(0, static_cast<ItemField>(itemField))];
}

}  // namespace

ItemsPage::ItemsPage(wxWindow* notebook, PageHost& host, EditedPreset& editor,
                     ExchangePanel& exchange, Links links)
    : wxScrolledWindow(notebook, ID_PANEL2, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxHSCROLL | wxVSCROLL, VORAROZ_NAME(ID_PANEL2)),
      m_host(host),
      m_editor(editor),
      m_exchange(exchange),
      m_links(std::move(links)) {
  // It scrolls when the window is smaller than its contents.
  SetScrollRate(FromDIP(10), FromDIP(10));
  UseClassicScrollbars(this);
}

void ItemsPage::BuildControls() {
  if (Built()) return;
  const int border = FromDIP(kBorderDip);
  // The item list and the trees use the page's height; the exchange box takes spare width.
  auto* sizer = new wxFlexGridSizer(0, 4, 0, 0);
  sizer->AddGrowableRow(0);
  sizer->AddGrowableCol(2);

  m_list = new wxListBox(this, ID_LISTBOX1, wxDefaultPosition, FromDIP(wxSize(132, 200)), 0,
                         nullptr, wxLB_SINGLE | wxLB_ALWAYS_SB, wxDefaultValidator,
                         VORAROZ_NAME(ID_LISTBOX1));
  sizer->Add(m_list, 1, wxALL | wxEXPAND, border);

  // The item form: label and field pairs, the type flag boxes and the description.
  auto* form = new wxFlexGridSizer(0, 1, 0, 0);
  auto* fields = new wxFlexGridSizer(0, 4, 0, 0);
  // Wide enough for the longest names and model file names of the built-in items.
  const wxSize fieldDip(120, -1);
  auto addPair = [&](long labelId, const wxString& labelName, const wxString& label, long fieldId,
                     const wxString& fieldName) {
    fields->Add(MakeLabel(this, labelId, label, labelName), 1, wxALL | kCentred, border);
    wxTextCtrl* field = MakeField(this, fieldId, fieldName, 0, fieldDip);
    fields->Add(field, 1, wxALL | kCentred, border);
    return field;
  };
  // The labels are the field catalog's, so messages name a field as the form does.
  m_terminalNameText = addPair(ID_STATICTEXT3, VORAROZ_NAME(ID_STATICTEXT3), ItemFieldCaption(0),
                               ID_TEXTCTRL1, VORAROZ_NAME(ID_TEXTCTRL1));
  m_inGameNameText = addPair(ID_STATICTEXT4, VORAROZ_NAME(ID_STATICTEXT4), ItemFieldCaption(1),
                             ID_TEXTCTRL2, VORAROZ_NAME(ID_TEXTCTRL2));
  m_priceText = addPair(ID_STATICTEXT5, VORAROZ_NAME(ID_STATICTEXT5), ItemFieldCaption(2),
                        ID_TEXTCTRL3, VORAROZ_NAME(ID_TEXTCTRL3));
  m_modelText = addPair(ID_STATICTEXT6, VORAROZ_NAME(ID_STATICTEXT6), ItemFieldCaption(4),
                        ID_TEXTCTRL4, VORAROZ_NAME(ID_TEXTCTRL4));
  m_massText = addPair(ID_STATICTEXT7, VORAROZ_NAME(ID_STATICTEXT7), ItemFieldCaption(6),
                       ID_TEXTCTRL5, VORAROZ_NAME(ID_TEXTCTRL5));
  m_typeText = addPair(ID_STATICTEXT2, VORAROZ_NAME(ID_STATICTEXT2), ItemFieldCaption(3),
                       ID_TEXTCTRL7, VORAROZ_NAME(ID_TEXTCTRL7));
  form->Add(fields, 1, wxALL | kCentred, border);

  auto* flagsBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Item Type Helper");
  auto* flags = new wxFlexGridSizer(0, 4, 0, 0);
  const struct {
    long id;
    const char* name;
    const char* label;
  } flagBoxes[] = {
      {ID_CHECKBOX3, "ID_CHECKBOX3", "Tradeable"},    {ID_CHECKBOX4, "ID_CHECKBOX4", "Mountable"},
      {ID_CHECKBOX5, "ID_CHECKBOX5", "Weapon"},       {ID_CHECKBOX6, "ID_CHECKBOX6", "New Moth"},
      {ID_CHECKBOX7, "ID_CHECKBOX7", "Energy Weapon"}, {ID_CHECKBOX8, "ID_CHECKBOX8", "Pod"},
      {ID_CHECKBOX9, "ID_CHECKBOX9", "Fusion"},       {ID_CHECKBOX10, "ID_CHECKBOX10", "Building"},
  };
  for (int flag = 0; flag < 8; ++flag) {
    m_typeFlags[flag] =
        MakeCheckBox(this, flagBoxes[flag].id, flagBoxes[flag].label, flagBoxes[flag].name);
    flags->Add(m_typeFlags[flag], 1, wxALL | kCentred, border);
  }
  flagsBox->Add(flags, 1, wxALL | wxALIGN_CENTER_VERTICAL, border);
  form->Add(flagsBox, 1, wxALL | kCentred, border);

  m_descriptionText = MakeField(this, ID_TEXTCTRL6, VORAROZ_NAME(ID_TEXTCTRL6),
                                wxTE_MULTILINE | wxTE_WORDWRAP | wxVSCROLL, wxSize(343, 74));
  form->Add(Box(this, "Description (256 chars)", m_descriptionText, border, true), 1,
            wxALL | wxEXPAND, border);
  sizer->Add(form, 1, wxALL | wxALIGN_TOP | wxALIGN_CENTER_HORIZONTAL, border);

  // Exchange with another database.
  sizer->Add(m_exchange.Build(this), 1, wxALL | wxEXPAND, border);
  SetSizer(sizer);

  BindEvents();
  ClearForm();
  auto layOut = [this] {
    FitList();
    Layout();
    FitInside();
    // The controls were placed after the page came into view: it is drawn again as a whole.
    Refresh();
  };
  // The page comes up as a load leaves it: the loaded preset's names, no item in the form. A list
  // that cannot be read (the version's first row, while offsets are shown) stays empty, on a page
  // laid out all the same.
  try {
    if (m_editor.IsLoaded()) FillList();
  } catch (...) {
    layOut();
    throw;
  }
  layOut();
}

void ItemsPage::BindEvents() {
  m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
    m_host.RunGuarded("Select item", [this] { OnListSelect(); });
  });
  for (wxCheckBox* flag : m_typeFlags)
    flag->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
      m_host.RunGuarded("Item Type Helper", [this] { OnTypeFlagClick(); });
    });
  const std::array<wxTextCtrl*, kItemFieldCount> fields = Fields();
  for (int field = 0; field < kItemFieldCount; ++field) {
    fields[field]->Bind(wxEVT_TEXT, [this, field](wxCommandEvent& event) {
      // A new font puts a field's text in again, which is no typing (MarkChangedFields).
      if (m_settingFonts) return event.Skip();
      // The toolkit may still be inserting the text (a paste into the description): the marks
      // wait until it is done (MarkUnfitFields), since a new font rewrites the field's text.
      m_inTextEvent = true;
      try {
        OnFieldTyped(field);
      } catch (...) {
        m_inTextEvent = false;
        throw;
      }
      m_inTextEvent = false;
      MarkFieldsSoon();
      event.Skip();
    });
  }
  for (int field = 0; field < kItemFieldCount; ++field) {
    // Typing past a text's room is refused by the field: a beep and a word say so.
    fields[field]->Bind(wxEVT_TEXT_MAXLEN, [this, field](wxCommandEvent& event) {
      event.Skip();
      if (m_formItem < 0) return;
      wxBell();
      m_host.SetStatus(RoomMessage(VersionFields()[ItemColumn(m_formItem, static_cast<ItemField>(field))]));
    });
  }
  m_typeText->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    SyncTypeFlagsFromText();
  });
}

std::array<wxTextCtrl*, kItemFieldCount> ItemsPage::Fields() const {
  return {m_terminalNameText, m_inGameNameText, m_priceText,     m_typeText,
          m_modelText,        m_descriptionText, m_massText};
}

void ItemsPage::ShowPreset() {
  if (!Built()) return;
  const int item = m_formItem;
  FillList();
  if (item < 0 || item >= kItemCount) {
    ClearForm();
    return;
  }
  // The item picked stays picked, shown from the preset loaded now.
  m_list->SetSelection(item);
  ShowItemInForm(item);
}

void ItemsPage::Clear() {
  m_formItem = -1;
  if (!Built()) return;
  m_list->Clear();
  ClearForm();
}

void ItemsPage::FillList() {
  // While offsets are shown, the list keeps the names of the version's first preset.
  const std::optional<PresetRow> names = m_links.namesWhileOffsetsShown();
  const PresetRow& row = names ? *names : m_editor.Loaded();
  // Refilling the whole list costs more than loading the rest of a preset: only the names that
  // differ are replaced. No item stays selected either way.
  if (m_list->GetCount() != static_cast<unsigned>(kItemCount)) {
    wxArrayString labels;
    labels.reserve(kItemCount);
    for (int item = 0; item < kItemCount; ++item)
      labels.push_back(ListLabel(item, row));
    m_list->Set(labels);
    return;
  }
  m_list->SetSelection(wxNOT_FOUND);
  for (int item = 0; item < kItemCount; ++item) {
    const wxString label = ListLabel(item, row);
    if (m_list->GetString(static_cast<unsigned>(item)) != label)
      m_list->SetString(static_cast<unsigned>(item), label);
  }
}

void ItemsPage::FitList() {
  // The item list is as wide as its longest name.
  int itemWidth = 0;
  for (const wxString& name : m_list->GetStrings())
    itemWidth = std::max(itemWidth, m_list->GetTextExtent(name).x);
  wxSize listSize = m_list->GetMinSize();
  listSize.IncTo(wxSize(
      itemWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list) + FromDIP(16), -1));
  m_list->SetMinSize(listSize);
}

void ItemsPage::ClearForm() {
  if (!Built()) return;
  m_formItem = -1;
  // A form without an item takes no typing: there would be nothing to keep it in.
  for (wxTextCtrl* field : Fields()) {
    field->ChangeValue(wxEmptyString);
    field->Disable();
  }
  MarkUnfitFields();
  IdleTypeFlags();
}

void ItemsPage::IdleTypeFlags() {
  if (!Built()) return;
  for (wxCheckBox* flag : m_typeFlags) flag->SetValue(false);
  for (wxCheckBox* flag : m_typeFlags) flag->Disable();
}

void ItemsPage::OnListSelect() {
  const int item = m_list->GetSelection();
  if (item == wxNOT_FOUND) {
    // The fields keep what they hold; only the boxes go idle.
    IdleTypeFlags();
    return;
  }
  // The form shows the editor's preset, its edits included, never whatever another query left.
  if (!m_editor.IsLoaded() || item >= kItemCount ||
      m_editor.ColumnCount() < ItemColumn(kItemCount, ItemField::TerminalName))
    throw std::runtime_error("no preset is loaded");
  ShowItemInForm(item);
}

void ItemsPage::ShowItem(int item) {
  if (!Built() || item == m_formItem) return;
  m_list->SetSelection(item);
  ShowItemInForm(item);
}

void ItemsPage::ShowItemInForm(int item) {
  m_formItem = item;
  // Text fields take no more characters than their room (a longer stored text is shown whole).
  const std::array<wxTextCtrl*, kItemFieldCount> fields = Fields();
  for (int field = 0; field < kItemFieldCount; ++field) {
    SetFieldValue(fields[field], field,
                  m_editor.Text(ItemColumn(item, static_cast<ItemField>(field))));
    fields[field]->Enable();
  }
  // While offsets are shown the type field holds an offset, not flags: the boxes stay idle.
  if (m_links.offsetsShown()) {
    IdleTypeFlags();
  } else {
    for (wxCheckBox* flag : m_typeFlags) flag->Enable();
    SetTypeFlags(ParseItemType(m_typeText->GetValue()));
  }
  MarkUnfitFields();
}

void ItemsPage::ShowColumn(int column) {
  const int item = ItemOfColumn(column);
  if (item < 0 || item != m_formItem || !Built()) return;
  const int field = column - ItemColumn(item, ItemField::TerminalName);
  const wxString text = m_editor.Text(column);
  wxTextCtrl* control = Fields()[field];
  // A field typed into or set by the type boxes shows its text already; its marks follow all
  // the same.
  if (control->GetValue() != text) {
    SetFieldValue(control, field, text);
    if (field == static_cast<int>(ItemField::Type) && m_typeFlags[0]->IsEnabled())
      SetTypeFlags(ParseItemType(text));
  }
  MarkFieldsSoon();
}

void ItemsPage::OnFieldTyped(int field) {
  if (m_formItem < 0 || !m_editor.IsLoaded()) return;
  // Typing into one field is one step of the editor's history until another field is edited.
  m_editor.Edit(ItemColumn(m_formItem, static_cast<ItemField>(field)), Fields()[field]->GetValue(),
                true);
}

void ItemsPage::SetTypeFlags(std::int32_t type) {
  // SetValue raises no click event, so the type field keeps its text, high bits included.
  for (int flag = 0; flag < kItemTypeFlagCount; ++flag)
    m_typeFlags[flag]->SetValue(HasItemTypeFlag(type, flag));
}

void ItemsPage::OnTypeFlagClick() {
  bool checked[kItemTypeFlagCount];
  for (int flag = 0; flag < kItemTypeFlagCount; ++flag) checked[flag] = m_typeFlags[flag]->GetValue();
  m_typeText->ChangeValue(ItemTypeText(checked));
  if (m_formItem >= 0 && m_editor.IsLoaded())
    m_editor.Edit(ItemColumn(m_formItem, ItemField::Type), m_typeText->GetValue());
}

void ItemsPage::SyncTypeFlagsFromText() {
  // The boxes show a typed type once the text is left, as they do when an item is selected;
  // while they are idle (no item, or offsets shown) there is nothing to show.
  if (!m_typeFlags[0]->IsEnabled()) return;
  SetTypeFlags(ParseItemType(m_typeText->GetValue()));
}

void ItemsPage::MarkFieldsSoon() {
  if (!m_inTextEvent) {
    MarkUnfitFields();
    return;
  }
  if (m_marksPending) return;
  m_marksPending = true;
  CallAfter([this] {
    m_marksPending = false;
    MarkUnfitFields();
  });
}

void ItemsPage::MarkUnfitFields() {
  if (!Built()) return;
  const std::array<wxTextCtrl*, kItemFieldCount> fields = Fields();
  const bool offsets = m_links.offsetsShown();
  for (int field = 0; field < kItemFieldCount; ++field) {
    wxTextCtrl* control = fields[field];
    const bool unfit =
        !offsets && CheckFieldValue(ItemFieldInfo(field), control->GetValue()).has_value();
    const bool marked = control->GetBackgroundColour() == UnfitColour();
    if (unfit == marked) continue;
    control->SetBackgroundColour(unfit ? UnfitColour() : wxNullColour);
    control->Refresh();
  }
  MarkChangedFields();
}

void ItemsPage::SetFieldValue(wxTextCtrl* control, int itemField, const wxString& value) {
  const FieldInfo& field = ItemFieldInfo(itemField);
  // The multi-line description cannot be limited on every platform; its marking says enough.
  if (field.kind == FieldKind::Text && !control->IsMultiLine())
    control->SetMaxLength(std::max<unsigned long>(field.room, value.length()));
  // A field that shows the value already keeps its caret and selection (the user may be typing
  // in it, as after a save).
  if (control->GetValue() != value) control->ChangeValue(value);
}

void ItemsPage::UseDefaultsMarks(const DefaultsMarks* marks) { m_marks = marks; }

wxString ItemsPage::ListLabel(int item, const PresetRow& row) const {
  const wxString name = row.Shown(ItemColumn(item, ItemField::InGameName));
  // While offsets are shown the list names the first preset's items, and nothing is compared.
  if (!m_marks || !m_marks->ItemDiffers(item) || m_links.offsetsShown()) return name;
  return wxString::FromUTF8("\xE2\x80\xA2 ") + name;
}

void ItemsPage::MarkChangedItems() {
  if (!Built() || !m_editor.IsLoaded() || m_list->GetCount() != static_cast<unsigned>(kItemCount) ||
      m_links.offsetsShown())
    return;
  for (int item = 0; item < kItemCount; ++item) {
    const wxString label = ListLabel(item, m_editor.Loaded());
    if (m_list->GetString(static_cast<unsigned>(item)) != label)
      m_list->SetString(static_cast<unsigned>(item), label);
  }
}

void ItemsPage::MarkChangedFields() {
  if (!Built() || !m_marks) return;
  if (!m_fieldFont.IsOk()) m_fieldFont = m_priceText->GetFont();
  const std::array<wxTextCtrl*, kItemFieldCount> fields = Fields();
  for (int field = 0; field < kItemFieldCount; ++field) {
    wxTextCtrl* control = fields[field];
    const int column =
        m_formItem >= 0 ? ItemColumn(m_formItem, static_cast<ItemField>(field)) : -1;
    const unsigned char mark =
        column >= 0 ? ChangeMark(m_marks->Differs(column), m_editor.IsEdited(column)) : 0;
    if (m_fieldMarks[field] != mark) {
      m_fieldMarks[field] = mark;
      // The caret and the selection stay where the user has them.
      long from = 0, to = 0;
      control->GetSelection(&from, &to);
      const long caret = control->GetInsertionPoint();
      m_settingFonts = true;
      control->SetFont(MarkedFont(m_fieldFont, mark));
      m_settingFonts = false;
      if (from != to)
        control->SetSelection(from, to);
      else
        control->SetInsertionPoint(caret);
      control->SetForegroundColour(mark & kEditedMark ? EditedColour() : wxNullColour);
      control->Refresh();
    }
    const wxString tip = column >= 0 ? m_marks->Tip(column) : wxString();
    if (control->GetToolTipText() == tip) continue;
    if (tip.empty())
      control->UnsetToolTip();
    else
      control->SetToolTip(tip);
  }
}

wxWindow* ItemsPage::RevealField(int column) {
  const int item = ItemOfColumn(column);
  if (!Built() || item < 0) return nullptr;
  ShowItem(item);
  if (m_list->GetSelection() != item) m_list->SetSelection(item);
  m_list->EnsureVisible(item);
  wxTextCtrl* field = Fields()[column - ItemColumn(item, ItemField::TerminalName)];
  field->SetFocus();
  field->SelectAll();
  ScrollIntoView(this, field, wxRect(wxPoint(0, 0), field->GetSize()));
  return field;
}

}  // namespace voraroz
