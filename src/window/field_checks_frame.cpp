// The editors' checks: a value that will not patch (a number cell that holds no whole number, a
// text longer than its room) is marked where it stands, and Save names it. Text cells and item
// fields take no more characters than their room.

#include "window/voraroz_patcher_frame.h"

#include "window/controls.h"
#include "window/items_page.h"

#include "window/problem_list.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "store/field_catalog.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>

using namespace voraroz;

namespace {


// The field a grid cell shows, or nullptr for cells that hold no column.
const FieldInfo* FieldOfCell(EditorGrid grid, int row, int col) {
  for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()})
    for (const EditorCell& cell : *cells)
      if (cell.grid == grid && cell.row == row && cell.col == col)
        return &VersionFields()[cell.column];
  return nullptr;
}

}  // namespace

void Voraroz_PatcherFrame::SetUpFieldChecks() {
  for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()}) {
    for (const EditorCell& cell : *cells) {
      const FieldInfo& field = VersionFields()[cell.column];
      if (field.kind == FieldKind::Text)
        GridOf(cell.grid)->SetCellEditor(cell.row, cell.col, new wxGridCellTextEditor(field.room));
    }
  }
  for (EditorGrid grid : {EditorGrid::Cells, EditorGrid::Engines, EditorGrid::Moths,
                          EditorGrid::Pods, EditorGrid::RandomNames, EditorGrid::ThugNames,
                          EditorGrid::PilotNames}) {
    wxGrid* control = GridOf(grid);
    // A cell typed into becomes a step of the editor, which marks it (OnEditorChanged).
    control->Bind(wxEVT_GRID_CELL_CHANGED, [this, grid, control](wxGridEvent& event) {
      const int row = event.GetRow();
      const int col = event.GetCol();
      if (const std::optional<int> column = ColumnOfCell(grid, row, col))
        m_editor.Edit(*column, control->GetCellValue(row, col));
      MarkUnfitCell(control, row, col);
      event.Skip();
    });
  }
}

void Voraroz_PatcherFrame::MarkUnfitCell(wxGrid* grid, int row, int col) {
  EditorGrid which = EditorGrid::Cells;
  for (EditorGrid candidate : {EditorGrid::Cells, EditorGrid::Engines, EditorGrid::Moths,
                               EditorGrid::Pods, EditorGrid::RandomNames, EditorGrid::ThugNames,
                               EditorGrid::PilotNames})
    if (GridOf(candidate) == grid) which = candidate;
  const FieldInfo* field = FieldOfCell(which, row, col);
  if (!field) return;
  // While offsets are shown, the cells hold offsets, which are not the fields' values.
  const bool unfit = !m_displayOffsetsCheck->GetValue() &&
                     CheckFieldValue(*field, grid->GetCellValue(row, col)).has_value();
  const wxColour colour = unfit ? UnfitColour() : grid->GetDefaultCellBackgroundColour();
  if (grid->GetCellBackgroundColour(row, col) != colour) {
    grid->SetCellBackgroundColour(row, col, colour);
    grid->RefreshBlock(row, col, row, col);
  }
}

void Voraroz_PatcherFrame::MarkUnfitValues() {
  for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()}) {
    wxGrid* batched = nullptr;
    for (const EditorCell& cell : *cells) {
      wxGrid* grid = GridOf(cell.grid);
      if (grid != batched) {
        if (batched) batched->EndBatch();
        grid->BeginBatch();
        batched = grid;
      }
      MarkUnfitCell(grid, cell.row, cell.col);
    }
    if (batched) batched->EndBatch();
  }
  m_itemsPage->MarkUnfitFields();
}

std::vector<wxString> Voraroz_PatcherFrame::UnfitValues() { return m_editor.Problems(); }

void Voraroz_PatcherFrame::WarnOfUnfitValues() {
  const std::vector<wxString> unfit = UnfitValues();
  if (unfit.empty()) return;
  wxLogWarning("%s", ListProblems(wxString::Format(
                         "Saved. %lu value%s will not patch into the game until corrected:",
                         static_cast<unsigned long>(unfit.size()), unfit.size() == 1 ? "" : "s"),
                     unfit));
}
