#pragma once
// The names a screen reader says for the window's controls. A field is named by the label before
// it ("Price"), a list or a slider by what it chooses ("Version", "Preset"), never by its value.
// Each platform has its own file: control_names_gtk.cpp (ATK names, and a label tied to its
// field as its mnemonic widget) and control_names_msw.cpp (wxAccessible where the toolkit has
// it; else Windows takes a field's name from the label made before it).

#include <wx/string.h>

class wxStaticText;
class wxWindow;

namespace voraroz {

/// From now on a screen reader calls `control` `name`.
void NameForScreenReaders(wxWindow* control, const wxString& name);

/// `label` names `field`: a screen reader reads the label's text as the field's name, and finds
/// the label from the field.
void TieLabel(wxStaticText* label, wxWindow* field);

}  // namespace voraroz
