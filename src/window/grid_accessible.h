#pragma once
// The grids as a screen reader reads them: each grid is a table whose cells are named by the
// field they hold ("Cells › Cell 2 › Recharge Time"), whose value is the cell's text and whose
// state says whether it can be edited; the cell under the grid's cursor is the focused one, so
// moving with the arrow keys speaks each field. The toolkit draws its grid itself and gives it
// no such table, so each platform has its own file: grid_accessible_gtk.cpp (ATK) and
// grid_accessible_msw.cpp (wxAccessible). The rest of the window knows only this header.

#include <wx/string.h>

#include <functional>

class wxGrid;

namespace voraroz {

/// What a grid's table says about one cell beyond its text.
struct GridCellWords {
  /// The cell's name: the field's label, or where it stands on a grid without labels.
  std::function<wxString(int row, int col)> name;
  /// More about the cell, read after its value: its marks ("edited", the default), or nothing.
  std::function<wxString(int row, int col)> description;
};

/// From now on `grid` is read as a table named `name`, its cells as `words` say.
void MakeGridAccessible(wxGrid* grid, const wxString& name, GridCellWords words);

}  // namespace voraroz
