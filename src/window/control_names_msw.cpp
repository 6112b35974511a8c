// The controls' names for screen readers on Windows, through wxAccessible: the name is the
// control's own, everything else (role, value, state, parts) is what Windows gives the control.

#include "window/control_names.h"

#include <wx/access.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace voraroz {

namespace {

#if wxUSE_ACCESSIBILITY
class NamedAccessible final : public wxAccessible {
 public:
  NamedAccessible(wxWindow* control, const wxString& name) : wxAccessible(control), m_name(name) {}

  wxAccStatus GetName(int childId, wxString* name) override {
    if (childId != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    *name = m_name;
    return wxACC_OK;
  }

 private:
  wxString m_name;
};
#endif

}  // namespace

void NameForScreenReaders(wxWindow* control, const wxString& name) {
#if wxUSE_ACCESSIBILITY
  control->SetAccessible(new NamedAccessible(control, name));
#else
  // Without the toolkit's accessibility, Windows names a field after the label made before it.
  (void)control;
  (void)name;
#endif
}

void TieLabel(wxStaticText* label, wxWindow* field) {
  wxString name = label->GetLabelText();
  name.Trim();
  if (name.EndsWith(":")) name.RemoveLast();
  NameForScreenReaders(field, name);
}

}  // namespace voraroz
