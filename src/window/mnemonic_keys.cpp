// Alt+letter for the window's buttons and check boxes, as accelerators of the frame.

#include "window/mnemonic_keys.h"

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <array>

namespace voraroz {

namespace {

// The letter a label underlines, in upper case; 0 when it underlines none.
wxChar MnemonicOf(const wxString& label) {
  wxString plain;
  const int index = wxControl::FindAccelIndex(label, &plain);
  if (index == wxNOT_FOUND || static_cast<size_t>(index) >= plain.length()) return 0;
  return static_cast<wxChar>(wxToupper(plain[static_cast<size_t>(index)]));
}

// One command identifier per letter A to Z, shared by every window.
int CommandOf(wxChar letter) {
  static const std::array<int, 26> commands = [] {
    std::array<int, 26> made{};
    for (int& command : made) command = static_cast<int>(wxNewId());
    return made;
  }();
  return commands[static_cast<size_t>(letter - 'A')];
}

// The buttons and check boxes inside `window`, at any depth; other top-level windows (dialogs,
// the comparison window) keep their own keys.
void CollectControls(wxWindow* window, std::vector<wxControl*>& controls) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child))
      controls.push_back(static_cast<wxControl*>(child));
    CollectControls(child, controls);
  }
}

// Shown, as is every window around it, and on the page its notebook shows.
bool InView(wxWindow* window) {
  for (wxWindow* shown = window; shown && !shown->IsTopLevel(); shown = shown->GetParent()) {
    if (!shown->IsShown()) return false;
    auto* book = dynamic_cast<wxBookCtrlBase*>(shown->GetParent());
    if (book && book->GetCurrentPage() != shown) return false;
  }
  return true;
}

}  // namespace

MnemonicKeys::MnemonicKeys(wxFrame* frame) : m_frame(frame) { Update(); }

void MnemonicKeys::Update() {
  // The menu bar's titles keep their letters: Alt+F opens the File menu.
  std::vector<wxChar> menuLetters;
  if (wxMenuBar* bar = m_frame->GetMenuBar())
    for (size_t menu = 0; menu < bar->GetMenuCount(); ++menu)
      menuLetters.push_back(MnemonicOf(bar->GetMenuLabel(menu)));

  std::vector<wxControl*> controls;
  CollectControls(m_frame, controls);
  bool added = false;
  for (wxControl* control : controls) {
    const wxChar letter = MnemonicOf(control->GetLabel());
    if (letter < 'A' || letter > 'Z') continue;
    if (std::find(menuLetters.begin(), menuLetters.end(), letter) != menuLetters.end()) continue;
    if (std::find(m_letters.begin(), m_letters.end(), letter) != m_letters.end()) continue;
    m_letters.push_back(letter);
    m_frame->Bind(wxEVT_MENU, &MnemonicKeys::OnKey, this, CommandOf(letter));
    added = true;
  }
  if (!added) return;
  // The frame has no table of its own besides these (the menus' shortcuts belong to the menu
  // bar), so this one replaces the last.
  std::vector<wxAcceleratorEntry> entries;
  for (wxChar letter : m_letters)
    entries.emplace_back(wxACCEL_ALT, static_cast<int>(letter), CommandOf(letter));
  m_frame->SetAcceleratorTable(
      wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

wxControl* MnemonicKeys::ControlFor(wxChar letter) const {
  std::vector<wxControl*> controls;
  CollectControls(m_frame, controls);
  for (wxControl* control : controls)
    if (MnemonicOf(control->GetLabel()) == letter && InView(control)) return control;
  return nullptr;
}

void MnemonicKeys::OnKey(wxCommandEvent& event) {
  wxChar letter = 0;
  for (wxChar known : m_letters)
    if (CommandOf(known) == event.GetId()) letter = known;
  wxControl* control = letter ? ControlFor(letter) : nullptr;
  if (!control || !control->IsEnabled()) return;
  // The press runs once the key's own handling is over: an action may close a cell editor, the
  // control the key came from, or ask a question in a modal box.
  wxWeakRef<wxControl> target(control);
  m_frame->CallAfter([target] {
    if (!target || !target->IsEnabled()) return;
    if (auto* box = dynamic_cast<wxCheckBox*>(target.get())) {
      box->SetValue(!box->GetValue());
      wxCommandEvent toggled(wxEVT_CHECKBOX, box->GetId());
      toggled.SetEventObject(box);
      toggled.SetInt(box->GetValue() ? 1 : 0);
      box->ProcessWindowEvent(toggled);
      return;
    }
    wxCommandEvent pressed(wxEVT_BUTTON, target->GetId());
    pressed.SetEventObject(target.get());
    target->ProcessWindowEvent(pressed);
  });
}

}  // namespace voraroz
