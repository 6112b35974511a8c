#include "window/status_bar.h"

StatusBar::StatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name) {}

void StatusBar::ShowNow(const wxString& text, int field) {
  m_paintNow = true;
  SetStatusText(text, field);
  m_paintNow = false;
  Update();
}

void StatusBar::DoUpdateStatusText(int field) {
#ifdef __WXMSW__
  // The native bar keeps the text itself and repaints only its own field.
  wxStatusBar::DoUpdateStatusText(field);
#else
  if (m_paintNow) {
    wxStatusBar::DoUpdateStatusText(field);
    return;
  }
  wxRect rect;
  if (GetFieldRect(field, rect))
    RefreshRect(rect);
  else
    Refresh();
#endif
}
