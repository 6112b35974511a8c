#pragma once
// Help › Keyboard: how to reach every page and field with the keyboard alone.

#include <wx/string.h>

class wxWindow;

namespace voraroz {

/// The keys of the window, as the Help shows them.
wxString KeyboardHelpText();

/// Shows KeyboardHelpText() in a box over `parent`, which a screen reader reads as it opens.
void ShowKeyboardHelp(wxWindow* parent);

}  // namespace voraroz
