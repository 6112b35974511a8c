#pragma once
// The main window's status bar.

#include <wx/statusbr.h>

/// A status bar whose texts are painted with the rest of the window when the running handler
/// returns. The toolkit's own bar paints a new text at once, and on some platforms the whole
/// window with it: every grid a load has just filled, in the middle of the load. Most operations
/// end long before their status word could be read; ShowNow() is for work long enough to see.
class StatusBar final : public wxStatusBar {
 public:
  StatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name);

  /// Sets the text of a field and paints it at once.
  void ShowNow(const wxString& text, int field = 0);

 protected:
  void DoUpdateStatusText(int field) override;

 private:
  bool m_paintNow = false;
};
