#pragma once
// The "Items/Import/Export" page: the list of the 89 items, the form of the selected item with
// its eight type boxes, and the Import/Export box. The form shows the main editor's preset, its
// edits included, and sends each edit to it. The page's controls are made when it is first shown:
// many users never open it, and its sizes never decide the window's.

#include "window/window_ids.h"

#include <wx/font.h>
#include <wx/scrolwin.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class wxCheckBox;
class wxListBox;
class wxTextCtrl;

namespace voraroz {

class DefaultsMarks;
class EditedPreset;
class ExchangePanel;
class PageHost;
struct PresetRow;

class ItemsPage final : public wxScrolledWindow, private WindowIds {
 public:
  /// What the page needs of the version row.
  struct Links {
    /// True while "Display Offsets" is checked: the fields hold offsets, not values.
    std::function<bool()> offsetsShown;
    /// The row whose names the list shows while offsets are shown (the version's first preset),
    /// or nothing for the editor's own.
    std::function<std::optional<PresetRow>()> namesWhileOffsetsShown;
  };

  ItemsPage(wxWindow* notebook, PageHost& host, EditedPreset& editor, ExchangePanel& exchange,
            Links links);

  /// Makes the list, the form and the Import/Export box, once.
  void BuildControls();
  bool Built() const { return m_list != nullptr; }

  /// After a load or a save: the preset's names in the list, and the item the form held still
  /// picked, shown from the preset now loaded.
  void ShowPreset();
  /// The editor shows nothing: the list and the form are emptied.
  void Clear();
  /// Selects item `item` and shows it in the form.
  void ShowItem(int item);
  /// The item the form holds; -1 while none is picked (its fields are disabled then).
  int FormItem() const { return m_formItem; }
  /// The editor changed column `column`: the form shows it when it holds its item.
  void ShowColumn(int column);
  /// Marks the fields: pink when their text will not patch, and as the defaults marks say.
  void MarkUnfitFields();
  /// Puts the eight type boxes into their idle state: unchecked, then disabled.
  void IdleTypeFlags();

  /// Marks fields and items as `marks` tells, from now on: the form's fields like the grids'
  /// cells, and the items with a field that differs from preset 1 by a bullet before their name.
  void UseDefaultsMarks(const DefaultsMarks* marks);
  /// The list's items marked anew, after the saved preset changed.
  void MarkChangedItems();
  /// Picks the item of `column` in the list, scrolls its field into view and gives it the
  /// keyboard; returns the field, or nullptr for a column of no item.
  wxWindow* RevealField(int column);

 private:
  void BindEvents();
  void FillList();
  void FitList();
  /// Empties the form and disables its fields: no item is picked.
  void ClearForm();
  /// MarkUnfitFields, at once, or once the toolkit is done with the text being put into a field.
  void MarkFieldsSoon();
  void ShowItemInForm(int item);
  void OnListSelect();
  void OnFieldTyped(int field);
  void OnTypeFlagClick();
  /// Sets the type boxes from the "Item Type" text, as typed; called when the text is left.
  void SyncTypeFlagsFromText();
  void SetTypeFlags(std::int32_t type);
  /// Fills a field with `value`: typing is limited to the field's room, but a stored value that
  /// is longer is shown whole (and marked), never cut.
  void SetFieldValue(wxTextCtrl* control, int itemField, const wxString& value);
  /// The form's seven fields, in column order (the place of each is its item field).
  std::array<wxTextCtrl*, 7> Fields() const;
  /// The name the list shows for `item` of `row`, marked when the item has a changed field.
  wxString ListLabel(int item, const PresetRow& row) const;
  /// Bold, italic, colour and tooltip of the form's fields, as the marks say.
  void MarkChangedFields();

  PageHost& m_host;
  EditedPreset& m_editor;
  ExchangePanel& m_exchange;
  Links m_links;
  int m_formItem = -1;

  wxListBox* m_list = nullptr;
  wxTextCtrl* m_terminalNameText = nullptr;
  wxTextCtrl* m_inGameNameText = nullptr;
  wxTextCtrl* m_priceText = nullptr;
  wxTextCtrl* m_modelText = nullptr;
  wxTextCtrl* m_massText = nullptr;
  wxTextCtrl* m_typeText = nullptr;
  wxTextCtrl* m_descriptionText = nullptr;
  wxCheckBox* m_typeFlags[8] = {};
  const DefaultsMarks* m_marks = nullptr;
  /// The marks each field shows (ChangeMark bits), and the fields' own font.
  std::array<unsigned char, 7> m_fieldMarks = {};
  wxFont m_fieldFont;
  /// True while a field's font is set: the toolkit then sends its text again as if typed.
  bool m_settingFonts = false;
  /// True while a field's text event is handled: the toolkit may be inserting text into it still.
  bool m_inTextEvent = false;
  /// The fields are to be marked once the text event is done.
  bool m_marksPending = false;
};

}  // namespace voraroz
