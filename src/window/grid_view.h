#pragma once
// Grids that sit in a scrolled page: the grid scrolls itself to its cursor, but not the page
// around it, so a cursor moved by the keyboard (arrow keys, Enter, Tab into the grid) could go
// out of sight. These keep the cursor's cell in view by scrolling the page as well.

class wxGrid;

namespace voraroz {

/// From now on, every move of `grid`'s cursor, and the grid taking the keyboard, brings the
/// cursor's cell into view in the scrolled window around the grid.
void KeepGridCursorInView(wxGrid* grid);

/// Scrolls `grid` and then the scrolled window around it (when there is one) so that cell `row`,
/// `col` is wholly in view, as little as it takes.
void ScrollCellIntoView(wxGrid* grid, int row, int col);

}  // namespace voraroz
