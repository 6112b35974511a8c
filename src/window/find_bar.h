#pragma once
// The find box above the pages (Ctrl+F, Edit › "Find Field…"): a field's label, column name,
// item name or value typed into it, Enter goes to the next field found (Shift+Enter to the one
// before), going round; "2 of 7" says where, and Escape closes it.

#include "presets/field_find.h"
#include "window/window_ids.h"

#include <wx/panel.h>
#include <wx/weakref.h>

#include <functional>
#include <optional>
#include <vector>

class wxKeyEvent;
class wxStaticText;
class wxTextCtrl;

namespace voraroz {

class FindBar final : public wxPanel, private WindowIds {
 public:
  /// What the bar needs of the window.
  struct Links {
    /// The fields `query` finds in the preset shown, in the order of the pages.
    std::function<std::vector<FieldHit>(const wxString& query)> find;
    /// Shows the field of `column` (its page, its cell selected or its item picked); returns
    /// the control that took the keyboard to it, or nullptr when the keyboard stays in the box.
    std::function<wxWindow*(int column)> show;
    /// Gives the keyboard to the field of `column` when the bar closes.
    std::function<void(int column)> focus;
    /// The bar was shown or hidden: the window lays itself out again.
    std::function<void()> layout;
  };

  FindBar(wxWindow* parent, Links links);

  /// Shows the bar with its text selected and the keyboard in it.
  void Open();
  /// Hides the bar; the keyboard goes to the field shown last, else back where it was.
  void Close();
  bool IsOpen() const { return IsShown(); }
  /// Goes to the next field found (the one before with `backwards`), going round.
  void GoToNextHit(bool backwards = false);
  /// What the box says: "2 of 7", "7 found", "No field found", or nothing.
  wxString Position() const;
  /// Another preset is shown: the count and the place among the fields found are told anew.
  void PresetChanged();
  /// Enter or Escape in a field the bar gave the keyboard to acts as in the box: true when the
  /// key was taken.
  bool TakeKey(const wxKeyEvent& event);

 private:
  void OnQueryChanged();
  void ShowPosition(const wxString& text);

  Links m_links;
  wxTextCtrl* m_query = nullptr;
  wxStaticText* m_position = nullptr;
  /// The field shown last: the place Enter goes on from.
  std::optional<int> m_shownColumn;
  /// Where the keyboard was before the bar opened, and the control it gave the keyboard to.
  wxWeakRef<wxWindow> m_focusBefore;
  wxWeakRef<wxWindow> m_focusedField;
};

}  // namespace voraroz
