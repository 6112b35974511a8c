// The controls' names for screen readers on GTK, through ATK.

#include "window/control_names.h"

#include <wx/stattext.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <string>

namespace voraroz {

namespace {

// The widget that takes the keyboard for `control`: a combo box's entry, the text view of a
// multi-line field, the drawn list inside a scrolled window; else the control's own widget.
GtkWidget* KeyboardWidget(wxWindow* control) {
  GtkWidget* widget = control->GetHandle();
  if (widget && (GTK_IS_SCROLLED_WINDOW(widget) || GTK_IS_COMBO_BOX(widget)))
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget))) return child;
  return widget;
}

void Name(GtkWidget* widget, const std::string& name) {
  if (widget) atk_object_set_name(gtk_widget_get_accessible(widget), name.c_str());
}

}  // namespace

void NameForScreenReaders(wxWindow* control, const wxString& name) {
  const std::string text(name.utf8_str());
  Name(control->GetHandle(), text);
  Name(KeyboardWidget(control), text);
  // Lists and trees drawn by the toolkit take the keyboard in a window of their own inside.
  for (wxWindow* part : control->GetChildren())
    if (part->AcceptsFocus()) Name(part->GetHandle(), text);
}

void TieLabel(wxStaticText* label, wxWindow* field) {
  if (GTK_IS_LABEL(label->GetHandle()))
    gtk_label_set_mnemonic_widget(GTK_LABEL(label->GetHandle()), KeyboardWidget(field));
  wxString name = label->GetLabelText();
  name.Trim();
  if (name.EndsWith(":")) name.RemoveLast();
  NameForScreenReaders(field, name);
}

}  // namespace voraroz
