/*
 * Builds two fixed lists of grid cells, each cell with the table column it shows, and indexes them
 * both ways for the lookups. The lists and the index are function statics, built at first use and
 * not changed afterwards, so the pointers CellOfColumn returns stay valid while the program runs.
 * Within a grid, columns are numbered row by row from a first column.
 */
#include "presets/editor_layout.h"

#include "store/builtin_data.h"

#include <map>
#include <tuple>

namespace voraroz {
namespace {

// Columns run along a row first: in a grid 6 wide, row 1, col 2 shows firstColumn + 8.
void AddGrid(std::vector<EditorCell>& cells, EditorGrid grid, int rows, int cols, int firstColumn) {
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      cells.push_back({grid, row, col, firstColumn + row * cols + col});
}

}  // namespace

const std::vector<EditorCell>& ValueGridCells() {
  static const std::vector<EditorCell> cells = [] {
    std::vector<EditorCell> list;
    AddGrid(list, EditorGrid::Cells, 5, 3, kCellsColumn);
    AddGrid(list, EditorGrid::Engines, 3, 6, kEnginesColumn);
    AddGrid(list, EditorGrid::Moths, 8, 11, kMothsColumn);
    AddGrid(list, EditorGrid::Pods, 5, 6, kPodsColumn);
    return list;
  }();
  return cells;
}

const std::vector<EditorCell>& NameGridCells() {
  static const std::vector<EditorCell> cells = [] {
    std::vector<EditorCell> list;
    AddGrid(list, EditorGrid::RandomNames, 23, 4, kRandomNamesColumn);
    // The 23 full rows take 92 columns; this 93rd name sits alone in row 23, in the column just
    // before the thug names.
    list.push_back({EditorGrid::RandomNames, 23, 0, kThugNamesColumn - 1});
    AddGrid(list, EditorGrid::ThugNames, 17, 1, kThugNamesColumn);
    AddGrid(list, EditorGrid::PilotNames, 19, 3, kPilotNamesColumn);
    return list;
  }();
  return cells;
}

namespace {

// Every grid cell that shows a column, by grid, row and column of the grid; and by column.
struct CellIndex final {
  std::map<std::tuple<EditorGrid, int, int>, int> columnOfCell;
  std::map<int, const EditorCell*> cellOfColumn;
};

const CellIndex& Index() {
  static const CellIndex index = [] {
    CellIndex built;
    for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()})
      for (const EditorCell& cell : *cells) {
        built.columnOfCell[{cell.grid, cell.row, cell.col}] = cell.column;
        // Points into the static list itself, hence the loop over references; a pointer to a
        // copied cell would dangle.
        built.cellOfColumn[cell.column] = &cell;
      }
    return built;
  }();
  return index;
}

}  // namespace

std::optional<int> ColumnOfCell(EditorGrid grid, int row, int col) {
  const auto found = Index().columnOfCell.find({grid, row, col});
  if (found == Index().columnOfCell.end()) return std::nullopt;
  return found->second;
}

const EditorCell* CellOfColumn(int column) {
  const auto found = Index().cellOfColumn.find(column);
  return found == Index().cellOfColumn.end() ? nullptr : found->second;
}

}  // namespace voraroz
