// The 37 bindings that tie each user action to its operation. Every action runs through the
// guard, so a failure is reported and never ends the program.

#include "app/voraroz_patcher_frame.h"

#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

// Connects controls to operations, mostly by identifier. Button, checkbox, list, menu and slider
// events climb from a control to its parents, so binding on the frame also reaches controls inside
// the notebook pages. Lambdas hand a caption and an operation to RunGuarded, while other actions
// go straight to a handler method. m_notebook and m_itemTypeText are used directly, so the
// controls must have been built before this runs.
void Voraroz_PatcherFrame::BindEvents() {
  // An action that runs the given operations in order, under the guard.
  auto guarded = [this](const wxString& what, std::function<void()> action) {
    // The caption and the action are captured by value because the handler outlives this call;
    // references to them would dangle by the time an event arrives.
    return [this, what, action](wxCommandEvent&) { RunGuarded(what, action); };
  };

  Bind(wxEVT_LISTBOX, &Voraroz_PatcherFrame::OnItemListSelect, this, ID_LISTBOX1);
  for (long id : {ID_CHECKBOX3, ID_CHECKBOX4, ID_CHECKBOX5, ID_CHECKBOX6, ID_CHECKBOX7,
                  ID_CHECKBOX8, ID_CHECKBOX9, ID_CHECKBOX10})
    Bind(wxEVT_CHECKBOX, &Voraroz_PatcherFrame::OnItemTypeFlagClick, this, id);
  Bind(wxEVT_BUTTON, &Voraroz_PatcherFrame::OnLoadDatabaseClick, this, ID_BUTTON10);
  Bind(wxEVT_BUTTON, &Voraroz_PatcherFrame::OnImportClick, this, ID_BUTTON7);
  Bind(wxEVT_BUTTON, &Voraroz_PatcherFrame::OnExportClick, this, ID_BUTTON8);
  Bind(wxEVT_BUTTON, &Voraroz_PatcherFrame::OnUnloadDatabaseClick, this, ID_BUTTON11);
  // The flag is raised before the load, so it is already set while LoadPreset runs.
  Bind(wxEVT_CHECKBOX, guarded("Custom", [this] {
         m_treesStale = true;
         LoadPreset();
       }),
       ID_CHECKBOX11);
  // This event comes once the slider has settled, so dragging across several positions does not
  // load the ones passed over.
  Bind(wxEVT_SCROLL_CHANGED,
       [this](wxScrollEvent&) { RunGuarded("Load custom preset", [this] { LoadCustomTable(); }); },
       ID_SLIDER2);
  Bind(wxEVT_COMBOBOX, guarded("Load custom table", [this] { LoadCustomTable(); }), ID_COMBOBOX2);
  Bind(wxEVT_CHECKBOX, guarded("Display Offsets", [this] { ToggleCustomOffsets(); }), ID_CHECKBOX1);
  // Saving and reloading form one guarded action: if the save throws, the reload is skipped.
  Bind(wxEVT_BUTTON, guarded("Save", [this] {
         SaveCustomPreset();
         LoadCustomTable();
       }),
       ID_BUTTON12);
  Bind(wxEVT_BUTTON, guarded("Save New", [this] {
         SaveNewCustomPreset();
         LoadCustomTable();
       }),
       ID_BUTTON13);
  Bind(wxEVT_BUTTON, guarded("Delete", [this] {
         DeleteCustomPreset();
         LoadCustomTable();
       }),
       ID_BUTTON14);
  Bind(wxEVT_BUTTON, guarded("Defaults", [this] { ResetCustomPreset(); }), ID_BUTTON15);
  Bind(wxEVT_BUTTON, guarded("Patch Game", [this] { PatchCustomGame(); }), ID_BUTTON16);
  Bind(wxEVT_BUTTON, guarded("Patch File", [this] { PatchCustomFile(); }), ID_BUTTON19);
  Bind(wxEVT_BUTTON, guarded("Save New Version", [this] { SaveNewCustomTable(); }), ID_BUTTON17);
  Bind(wxEVT_BUTTON, guarded("Delete Version", [this] { DeleteCustomTable(); }), ID_BUTTON18);
  Bind(wxEVT_COMBOBOX, guarded("Load preset", [this] { LoadPreset(); }), ID_COMBOBOX1);
  Bind(wxEVT_CHECKBOX, guarded("Display Offsets", [this] { ToggleDisplayOffsets(); }), ID_CHECKBOX2);
  Bind(wxEVT_BUTTON, guarded("Save", [this] {
         SavePreset();
         LoadPreset();
       }),
       ID_BUTTON1);
  Bind(wxEVT_BUTTON, guarded("Save New", [this] {
         SaveNewPreset();
         LoadPreset();
       }),
       ID_BUTTON2);
  Bind(wxEVT_BUTTON, guarded("Delete", [this] {
         DeletePreset();
         LoadPreset();
       }),
       ID_BUTTON3);
  Bind(wxEVT_BUTTON, guarded("Defaults", [this] { ResetPreset(); }), ID_BUTTON9);
  Bind(wxEVT_BUTTON, guarded("Patch Game", [this] { PatchGame(); }), ID_BUTTON4);
  Bind(wxEVT_BUTTON, guarded("Save New Version", [this] { SaveNewVersion(); }), ID_BUTTON5);
  Bind(wxEVT_BUTTON, guarded("Delete Version", [this] { DeleteVersion(); }), ID_BUTTON6);
  Bind(wxEVT_SCROLL_CHANGED,
       [this](wxScrollEvent&) { RunGuarded("Load preset", [this] { LoadPreset(); }); }, ID_SLIDER1);
  Bind(wxEVT_MENU, &Voraroz_PatcherFrame::OnQuit, this, ID_MENUQUIT);
  Bind(wxEVT_MENU, &Voraroz_PatcherFrame::OnAbout, this, ID_MENUABOUT);

  // Beside the actions: the window's own behaviour, which changes nothing stored.
  m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    // Skip lets the notebook's own handling of the page change go on.
    event.Skip();
    ShowControlsOfPage();
  });
  // The frame gets a key here before the focused control does, so a key that OnCharHook does not
  // skip is kept from that control.
  Bind(wxEVT_CHAR_HOOK, &Voraroz_PatcherFrame::OnCharHook, this);
  // Focus events do not climb to parent windows, so this is bound on the text field itself.
  m_itemTypeText->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    // The native text control needs the focus event too, so it is passed on before the flags are
    // updated.
    event.Skip();
    SyncItemTypeFlagsFromText();
  });
}
