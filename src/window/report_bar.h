#pragma once
// Reports after a run: a bar at the top of the window instead of a modal box, with a button that
// opens the comparison when the run touched the game.

#include <wx/string.h>

#include <wx/infobar.h>  // declares the base of the generic bar
#include <wx/generic/infobar.h>

class wxSizer;
class wxWindow;

namespace voraroz {

class ReportBar final {
 public:
  /// The bar goes at the top of `sizer`, on `parent`, once there is a first report.
  ReportBar(wxWindow* parent, wxSizer* sizer) : m_parent(parent), m_sizer(sizer) {}

  /// Shows `text`; with `offerComparison` the bar has a "Compare with Game" button, whose click
  /// reaches the window as a button event of ID_INFOBARCOMPARE.
  void Show(const wxString& text, bool offerComparison);
  /// The text the bar shows (or showed last).
  const wxString& Text() const { return m_text; }
  /// The bar, once made.
  wxInfoBarGeneric* Bar() const { return m_bar; }

 private:
  void WrapText();

  wxWindow* m_parent;
  wxSizer* m_sizer;
  wxInfoBarGeneric* m_bar = nullptr;
  wxString m_text;
  int m_wrappedTo = 0;  ///< the width the text was last wrapped to
};

}  // namespace voraroz
