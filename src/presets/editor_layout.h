#pragma once
// Which grid cell of the editor shows which column of a version table.

#include <optional>
#include <vector>

namespace voraroz {

/// The seven grids of the preset editor, in the order they are filled and saved.
enum class EditorGrid { Cells, Engines, Moths, Pods, RandomNames, ThugNames, PilotNames };

struct EditorCell final {
  EditorGrid grid;
  int row;
  int col;
  int column;  ///< column of the version table
};

/// Cells of the Cells, Engines, Moths and Pods grids, row by row: columns 0 to 150 in order.
const std::vector<EditorCell>& ValueGridCells();

/// Cells of the three name grids: columns 774 to 940 in order. The random-names grid has four
/// cells per row, but its last row holds one name only, so cells (23, 1) to (23, 3) belong to no
/// column.
const std::vector<EditorCell>& NameGridCells();

/// The column a grid cell shows, or nothing for a cell that holds no column.
std::optional<int> ColumnOfCell(EditorGrid grid, int row, int col);

/// The grid cell that shows a column, or nothing for a column the grids do not show (the items').
const EditorCell* CellOfColumn(int column);

}  // namespace voraroz
