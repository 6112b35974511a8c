// Tab through a grid's cells and out of it.

#include "window/grid_keys.h"

#include <wx/grid.h>

namespace voraroz {

void WalkCellsWithTab(wxGrid* grid) {
  // The keyboard goes to the grid's window of cells, never to the frame around it: GTK's own
  // walk would otherwise stop there between the cells and the next control.
  grid->SetCanFocus(false);
  // The grid asks before it moves on Tab; the answer here replaces its own walk.
  grid->SetTabBehaviour(wxGrid::Tab_Leave);
  grid->Bind(wxEVT_GRID_TABBING, [grid](wxGridEvent& event) {
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
    const bool back = event.ShiftDown();
    const int rows = grid->GetNumberRows();
    const int cols = grid->GetNumberCols();
    // Cells count row by row: the one after the cursor's, or the one before it.
    const int at = grid->GetGridCursorRow() * cols + grid->GetGridCursorCol();
    const int next = back ? at - 1 : at + 1;
    if (event.ControlDown() || cols == 0 || next < 0 || next >= rows * cols) {
      grid->Navigate(back ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
      return;
    }
    grid->GoToCell(next / cols, next % cols);
  });
}

}  // namespace voraroz
