#pragma once
// The window "Compare with Game": one line per value of the shown preset beside what the game
// file holds, with the summaries, a switch for the differences only, and the buttons "Patch",
// "Read into New Preset" and "Close". It only shows what the core computed; its buttons call back
// into the main window.

#include "patch/patch_compare.h"

#include <wx/dialog.h>

#include <functional>
#include <optional>

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxStaticText;

namespace voraroz {

class ComparisonWindow final : public wxDialog {
 public:
  /// `onPatch` runs the patch and `onRead` reads the game into a new preset; both are the main
  /// window's, which then shows the comparison again.
  ComparisonWindow(wxWindow* parent, std::function<void()> onPatch, std::function<void()> onRead);

  /// Shows a comparison: `title` says what is compared with what; `build` which build the game
  /// is, on the top line (empty for custom tables); `match` is the best-matching preset's
  /// summary, when there is one to give; reading is offered for version tables only.
  void Show(const wxString& title, const wxString& build, const Comparison& comparison,
            const wxString& match, bool offerRead);

  /// Offers "Compare with…" (the preset beside another in the Compare Presets window) while
  /// `compareWith` is set; an empty function hides the button.
  void OfferCompareWith(std::function<void()> compareWith);

  const Comparison& Shown() const { return m_comparison; }
  /// The lines the list shows now (all of them, or the differing ones).
  int ShownLines() const;
  wxString SummaryText() const;
  wxString MatchText() const;
  /// What shows in place of an empty list ("No differences"), or nothing while the list shows.
  wxString NothingText() const;
  /// What is compared with what, and what the comparison leaves out.
  wxString TitleText() const;
  /// The top line: which build the game is.
  wxString BuildText() const { return m_buildText; }
  /// The list, for looking at its columns.
  const wxListCtrl* List() const { return m_list; }

  static const long ID_COMPARELIST, ID_ONLYDIFFERENCES, ID_COMPAREPATCH, ID_COMPAREREAD,
      ID_COMPARECLOSE, ID_COMPAREWITHPRESET;

 private:
  void FillList();
  /// Each column as wide as its widest line or its heading, the values up to a limit.
  void FitColumns();
  /// `size`, made no larger than the screen's area for windows.
  wxSize FitToScreen(wxSize size) const;

  Comparison m_comparison;
  wxString m_buildText;  ///< the build line as given, before it was wrapped to the window
  wxStaticText* m_build = nullptr;
  wxStaticText* m_title = nullptr;
  wxStaticText* m_summary = nullptr;
  wxStaticText* m_match = nullptr;
  wxStaticText* m_problems = nullptr;
  wxCheckBox* m_onlyDifferences = nullptr;
  wxListCtrl* m_list = nullptr;
  wxStaticText* m_nothing = nullptr;
  wxButton* m_readButton = nullptr;
  wxButton* m_compareWithButton = nullptr;
  std::function<void()> m_compareWith;
};

}  // namespace voraroz
