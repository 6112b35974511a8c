#pragma once
// Reports after a run: a bar at the top of the window instead of a modal box, with a button that
// opens the comparison when the run touched the game.

#include <wx/string.h>

#include <functional>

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
  /// reaches the window as a button event of ID_INFOBARCOMPARE. Every report can be closed: by
  /// its close box, its "Close" button beside another, or Escape (Dismiss).
  void Show(const wxString& text, bool offerComparison);
  /// The same for a report on preset `preset` of `table`: it is closed once it no longer holds
  /// (PresetDeleted, TableShown, TablesChanged). `versionTable` tells a version's table, which
  /// the main pages show, from a custom patch table.
  void Show(const wxString& text, bool offerComparison, const wxString& table, long preset,
            bool versionTable);
  /// Closes the bar.
  void Dismiss();
  bool IsShown() const;
  /// A preset of `table` was deleted: a report on it, or on a later one (whose number moved
  /// down), is closed.
  void PresetDeleted(const wxString& table, long preset);
  /// The main pages show `table` now: a report on a preset of another version is closed.
  void TableShown(const wxString& table);
  /// Tables were made or dropped: a report on a table that `exists` no longer is closed.
  void TablesChanged(const std::function<bool(const wxString& table)>& exists);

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
  // What the report shown is on: a preset of a table, or nothing.
  wxString m_table;
  long m_preset = 0;
  bool m_versionTable = false;
};

}  // namespace voraroz
