// Help › Keyboard.

#include "window/keyboard_help.h"

#include <wx/msgdlg.h>

namespace voraroz {

// Composes the keyboard help as one fixed string and shows it in a message box; ShowKeyboardHelp
// asks KeyboardHelpText for it on each call, so no state is kept between calls.
wxString KeyboardHelpText() {
  // The shortcuts are written out by hand, not read from the menus, so a changed key or button
  // letter must be changed here too. The adjacent literals join into one string: a piece that
  // breaks mid-sentence needs its trailing space, and "\n\n" leaves a blank line between topics.
  // FromUTF8 yields an empty string for malformed UTF-8.
  return wxString::FromUTF8(
      "Pages: Ctrl+Page Down and Ctrl+Page Up turn to the next and the previous page "
      "(Cells/Engines, Pilot Names, Items/Import/Export, Custom). On a page's tab, the arrow keys "
      "do the same.\n\n"
      "Controls: Tab goes to the next control and Shift+Tab to the one before. Alt and a button's "
      "underlined letter press it from anywhere (Alt+S Save, Alt+G Patch Game, Alt+M Compare with "
      "Game); Alt+F, Alt+E and Alt+H open the menus.\n\n"
      "Grids: the arrow keys move between cells; Tab goes to the next cell, row after row, and "
      "on to the next control after the last cell (Shift+Tab goes back the same way); Ctrl+Tab "
      "leaves the grid at once (Ctrl+Shift+Tab backwards). Typing or F2 edits the cell, Enter "
      "keeps the edit and Escape drops it. Ctrl+V pastes cells copied from a spreadsheet.\n\n"
      "Any field at once: Ctrl+F opens Find Field. Type part of its label (\"cell 2 recharge\"), "
      "its column name, an item's name or a value; Enter goes to the next field found and "
      "Escape closes the box with the keyboard on the field.\n\n"
      "Items: in the item list, the arrow keys pick an item; Tab goes on to its fields (Terminal "
      "Name, In Game Name, Price, Model, Mass, Item Type), its type boxes (Space ticks one) and "
      "its Description.\n\n"
      "Version and preset: Tab reaches the version list (Alt+Down opens it) and the preset "
      "slider below the buttons, which the arrow keys, Page Up, Page Down, Home and End move.\n\n"
      "Ctrl+S saves, Ctrl+Z and Ctrl+Y undo and redo, Ctrl+H shows the history, Ctrl+Q quits. "
      "F1 shows these keys.");
}

void ShowKeyboardHelp(wxWindow* parent) {
  // Modal: the call returns once the box is closed. OK is its one button, so the result is
  // ignored.
  wxMessageBox(KeyboardHelpText(), "Keyboard", wxOK | wxCENTRE, parent);
}

}  // namespace voraroz
