#pragma once
// The keyboard in the grids, as in a form: Tab goes to the next cell, row after row, and on to
// the next control after the last cell; Shift+Tab goes back the same way and leaves before the
// first cell. Ctrl+Tab (Ctrl+Shift+Tab) leaves the grid at once, so a large grid is never a trap.

class wxGrid;

namespace voraroz {

/// From now on Tab, Shift+Tab and Ctrl+Tab in `grid` move as above, ending an edit in progress
/// as Enter does.
void WalkCellsWithTab(wxGrid* grid);

}  // namespace voraroz
