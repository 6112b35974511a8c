#pragma once
// Alt+letter presses the button (or toggles the check box) whose label underlines that letter,
// from anywhere in the window: also while the keyboard is inside a page, in a grid cell being
// edited or an item field, where the toolkit's own mnemonics do not reach the version row. The
// keys are accelerators of the frame, so they reach it before any control can take them.

#include <wx/string.h>

#include <vector>

class wxCommandEvent;
class wxControl;
class wxFrame;

namespace voraroz {

class MnemonicKeys final {
 public:
  /// Makes Alt+letter an accelerator of `frame` for every letter that one of its buttons or
  /// check boxes underlines, except those of its menu bar's titles.
  explicit MnemonicKeys(wxFrame* frame);

  /// Looks at the frame's controls again: a page that makes its controls when first shown adds
  /// its letters.
  void Update();

  /// The button or check box that Alt+`letter` presses now: the one in view (on the page shown,
  /// or in a row that is shown) whose label underlines `letter`; nullptr when there is none.
  wxControl* ControlFor(wxChar letter) const;

 private:
  void OnKey(wxCommandEvent& event);

  wxFrame* m_frame;
  /// The letters (upper case) that have an accelerator, and each one's command identifier.
  std::vector<wxChar> m_letters;
  std::vector<int> m_commands;
};

}  // namespace voraroz
