#pragma once
// The window "Apply Mod Files": the preview of applying several preset files to the preset the
// editor shows. One line per field a file sets: its label, the base's text, the new text, the
// file it comes from, and conflicts marked; a conflict's line offers a choice of its values.
// "Apply Into Editor" lays the new texts over the editor as one undo step; "Apply as New Preset"
// appends the base (as the editor shows it) with them as a new preset. The plan and its rules
// are the core's (exchange/mod_merge).

#include "exchange/mod_merge.h"
#include "presets/edited_preset.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxChoice;
class wxListCtrl;
class wxStaticText;

namespace voraroz {

class PageHost;

class ApplyModsWindow final : public wxDialog {
 public:
  struct Target {
    wxString version;
    EditedPreset* editor = nullptr;
    /// After "Apply Into Editor": the columns it changed, to bring into view.
    std::function<void(const std::vector<int>& columns)> applied;
    /// After "Apply as New Preset": the preset appended.
    std::function<void(long preset)> appended;
  };

  ApplyModsWindow(wxWindow* parent, PageHost& host);

  /// Plans applying the files at `paths`, in order, to the preset the editor shows, and shows the
  /// preview. Files that cannot be applied are reported and the preview is not shown (false); a
  /// file of another build is asked about first.
  bool ShowFor(Target target, const std::vector<wxString>& paths);

  /// Picks line `line`; the choice below the list offers its values when it is a conflict.
  void PickLine(long line);
  /// Decides the conflict of line `line`: 0 keeps the base's text, n takes the n-th file's
  /// setting of it (in the order of the choice).
  void Decide(long line, int option);
  void ApplyIntoEditor();
  void ApplyAsNewPreset();

  const ModMerge& Merge() const { return m_merge; }
  wxListCtrl* Lines() const { return m_list; }
  wxChoice* Choice() const { return m_choice; }
  wxString Message() const { return m_messageText; }

  static const long ID_MODLIST, ID_MODCHOICE, ID_MODMESSAGE, ID_MODAPPLY, ID_MODAPPLYNEW,
      ID_MODCLOSE;

 private:
  void BindEvents();
  void FillLines();
  void ShowLine(long line);
  void DescribeState();
  void SetMessage(const wxString& text);
  /// True when the editor still shows the preset and texts the preview was made for; otherwise
  /// says so.
  bool EditorUnchanged();

  PageHost& m_host;
  Target m_target;
  std::vector<wxString> m_names;
  std::vector<wxString> m_base;
  long m_basePreset = 0;
  bool m_baseEdited = false;
  ModMerge m_merge;
  wxStaticText* m_heading = nullptr;
  wxListCtrl* m_list = nullptr;
  wxStaticText* m_choiceLabel = nullptr;
  wxChoice* m_choice = nullptr;
  wxStaticText* m_message = nullptr;
  wxString m_messageText;
};

}  // namespace voraroz
