#pragma once
// The window "Compare Presets": two states of one version's presets side by side, one line per
// field, with its label, the text in A and in B, and which of them differs from preset 1. A and
// B are picked among the version's presets; B may also be a preset file (checked as Import
// checks it), and the History window adds the state an entry kept. "Only differences" (on at
// first) and a filter box choose the lines; the count says how many fields differ. A double
// click shows the field in the editor; "Copy A → editor" and "Copy B → editor" lay the picked
// lines' texts (all lines shown, when none is picked) over the editor as one undo step. The
// comparison itself is the core's (exchange/preset_diff).

#include "exchange/preset_diff.h"
#include "presets/edited_preset.h"

#include <wx/dialog.h>

#include <functional>
#include <optional>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

namespace voraroz {

class PageHost;
class ComparisonList;
class PresetRowReader;

class ComparePresetsWindow final : public wxDialog {
 public:
  /// The version compared, and the editor that shows its presets.
  struct Target {
    wxString version;
    EditedPreset* editor = nullptr;
    /// Shows field `column` in the editor (a double click).
    std::function<void(int column)> showField;
    /// After a copy into the editor: the columns it changed, to bring into view.
    std::function<void(const std::vector<int>& columns)> copied;
  };

  ComparePresetsWindow(wxWindow* parent, PageHost& host);

  /// Shows `target`'s version with presets `a` and `b` (each within the version's presets).
  void ShowFor(Target target, long a, long b);
  /// Adds a side that is no preset of the version (a history entry's state, a file) and picks
  /// it for A or B.
  void AddSide(bool forA, const wxString& name, std::vector<wxString> texts);
  /// Picks preset `preset` for A or B.
  void PickPreset(bool forA, long preset);
  /// B becomes the preset file at `path`, as Import would store it; a file that is not one, or
  /// of another build when the user does not take it, is refused with the reason (false).
  bool CompareWithFile(const wxString& path);

  void SetOnlyDifferences(bool only);
  void SetFilter(const wxString& text);
  /// Selects line `line` (adding to the selection).
  void SelectLine(long line);
  /// Shows the field of line `line` in the editor, as a double click does.
  void GoToLine(long line);
  /// Lays A's or B's texts of the picked lines (or of every line shown) over the editor.
  void CopyIntoEditor(bool fromA);

  const PresetComparison& Comparison() const { return m_comparison; }
  /// The fields of the lines shown, by index into Comparison().fields.
  const std::vector<int>& ShownFields() const { return m_lines; }
  wxString CountText() const;
  wxString Message() const;
  /// The names of A and B as their lists show them.
  wxString SideName(bool a) const;
  const wxString& Version() const { return m_target.version; }

  static const long ID_COMPAREA, ID_COMPAREB, ID_COMPAREFILE, ID_COMPAREONLY, ID_COMPAREFILTER,
      ID_COMPARECOUNT, ID_COMPAREFIELDS, ID_COMPAREMESSAGE, ID_COMPARECOPYA, ID_COMPARECOPYB,
      ID_COMPARECLOSE;

 private:
  struct Side {
    wxString name;
    std::vector<wxString> texts;
  };
  void BindEvents();
  /// Fills the two lists of sides: the version's presets, then the sides added.
  void FillSideLists(int pickA, int pickB);
  /// The texts of the side picked in a list, read from the database for a preset.
  std::vector<wxString> SideTexts(PresetRowReader& rows, const wxChoice* list) const;
  /// Compares the sides picked and, with `fill`, shows the lines.
  void Recompare(bool fill = true);
  /// Reads the presets again after writes made meanwhile, keeping the sides picked.
  void Reread();
  void FillLines();
  void SetMessage(const wxString& text);

  PageHost& m_host;
  Target m_target;
  std::vector<wxString> m_names;
  long m_presets = 0;
  std::vector<Side> m_extraSides;
  PresetComparison m_comparison;
  std::vector<int> m_lines;
  wxChoice* m_a = nullptr;
  wxChoice* m_b = nullptr;
  wxCheckBox* m_only = nullptr;
  wxTextCtrl* m_filter = nullptr;
  wxStaticText* m_count = nullptr;
  ComparisonList* m_list = nullptr;
  wxStaticText* m_message = nullptr;
  wxString m_messageText;
};

}  // namespace voraroz
