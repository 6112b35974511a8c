// Keeping a grid's cursor in view inside a scrolled page.

#include "window/grid_view.h"

#include <wx/grid.h>
#include <wx/scrolwin.h>

#include <algorithm>

namespace voraroz {

namespace {

// The scrolled window that holds `window`, or nullptr.
wxScrolledWindow* ScrolledAround(wxWindow* window) {
  for (wxWindow* parent = window->GetParent(); parent && !parent->IsTopLevel();
       parent = parent->GetParent())
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent)) return scrolled;
  return nullptr;
}

// How far a view of `viewLength` pixels, with the cell `from` to `to` in its coordinates, must
// move for the cell to be wholly in it: negative back, positive on. A cell longer than the view
// shows its start.
int ShiftToShow(int from, int to, int viewLength) {
  if (from < 0) return from;
  if (to > viewLength) return std::min(from, to - viewLength);
  return 0;
}

// The scroll position, in the window's units, after a shift of `pixels` from `units`.
int UnitsAfter(int units, int pixels, int pixelsPerUnit) {
  if (pixels == 0 || pixelsPerUnit <= 0) return units;
  const int whole = pixels / pixelsPerUnit;
  const bool part = pixels % pixelsPerUnit != 0;
  return units + whole + (part ? (pixels > 0 ? 1 : -1) : 0);
}

}  // namespace

void ScrollCellIntoView(wxGrid* grid, int row, int col) {
  wxScrolledWindow* page = ScrolledAround(grid);
  if (!page || row < 0 || col < 0 || row >= grid->GetNumberRows() || col >= grid->GetNumberCols())
    return;
  // The grid's own scrolling comes first (a grid narrower than its cells scrolls sideways
  // itself): the cell's place in the grid's window follows it.
  grid->MakeCellVisible(row, col);
  const wxRect cell = grid->CellToRect(row, col);
  const wxPoint inGrid = grid->CalcScrolledPosition(cell.GetTopLeft());
  const wxPoint inPage = page->ScreenToClient(grid->GetGridWindow()->ClientToScreen(inGrid));
  const wxSize view = page->GetClientSize();
  const int dx = ShiftToShow(inPage.x, inPage.x + cell.width, view.x);
  const int dy = ShiftToShow(inPage.y, inPage.y + cell.height, view.y);
  if (dx == 0 && dy == 0) return;
  int unitX = 0, unitY = 0;
  page->GetScrollPixelsPerUnit(&unitX, &unitY);
  const wxPoint start = page->GetViewStart();
  page->Scroll(UnitsAfter(start.x, dx, unitX), UnitsAfter(start.y, dy, unitY));
}

void KeepGridCursorInView(wxGrid* grid) {
  grid->Bind(wxEVT_GRID_SELECT_CELL, [grid](wxGridEvent& event) {
    event.Skip();
    // The grid scrolls itself to its new cursor once this event is handled: the page follows,
    // for what the grid's own scrolling could not bring into view.
    const int row = event.GetRow();
    const int col = event.GetCol();
    grid->CallAfter([grid, row, col] {
      if (grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == col)
        ScrollCellIntoView(grid, row, col);
    });
  });
  // Tab brings the keyboard into a grid at its cursor. The page's own scrolling to the grid
  // (when the grid fits its view) has run by then.
  // The keyboard may land on the grid itself or on the window of its cells.
  for (wxWindow* part : {static_cast<wxWindow*>(grid), grid->GetGridWindow()})
    part->Bind(wxEVT_SET_FOCUS, [grid](wxFocusEvent& event) {
      event.Skip();
      ScrollCellIntoView(grid, grid->GetGridCursorRow(), grid->GetGridCursorCol());
    });
}

}  // namespace voraroz
