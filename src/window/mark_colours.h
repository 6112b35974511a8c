#pragma once
// The colours of the marks, taken from the system's palette so that they read under any theme:
// the text of an unsaved edit, the background of a value that will not patch, and the cell that
// Find reached (the system's selection colours, also while the find box has the keyboard).
// Where a fixed hue is wanted (the edit's blue, the pink), its lightness is moved against the
// background it is drawn on until the text keeps a contrast of at least 4.5:1 (WCAG AA). Bold
// and italic stay beside the colours, so no mark depends on colour alone.

#include <wx/colour.h>

#include <vector>

class wxGrid;

namespace voraroz {

/// The least contrast between a marked text and its background.
constexpr double kLeastContrast = 4.5;

/// The contrast of two colours as WCAG 2 measures it: from 1 (the same) to 21 (black on white).
double ContrastRatio(const wxColour& a, const wxColour& b);

/// `colour` with its hue kept and its lightness moved away from the backgrounds' until it has at
/// least `ratio` against each of `backgrounds`; `colour` itself when it has already.
wxColour WithContrast(const wxColour& colour, const std::vector<wxColour>& backgrounds,
                      double ratio = kLeastContrast);

/// The marks' colours for a theme whose fields show `text` on `background` and whose selection
/// shows `selectionText` on `selectionBackground`.
struct MarkPalette {
  wxColour edited;               ///< text of an unsaved edit, on the background or the unfit one
  wxColour unfitBackground;      ///< behind a value that will not patch
  wxColour selectionText;        ///< the cell Find reached (and any selected cell)
  wxColour selectionBackground;
};
MarkPalette MakeMarkPalette(const wxColour& text, const wxColour& background,
                            const wxColour& selectionText, const wxColour& selectionBackground);

/// The palette of the system's colours, as the window started with them.
const MarkPalette& SystemMarkPalette();

/// Selected cells of `grid` show the system's selection colours whether or not the grid has the
/// keyboard (the toolkit would draw them light grey while another control has it).
void UseSelectionColours(wxGrid* grid);

}  // namespace voraroz
