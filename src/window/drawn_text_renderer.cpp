/*
 * Short values go to the stock string renderer; longer ones are cut by DrawnPart before wxWidgets
 * measures or draws their text.
 */
#include "window/drawn_text_renderer.h"

#include "store/message_text.h"

namespace voraroz {

void DrawnTextRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                             int row, int col, bool isSelected) {
  const wxString value = grid.GetCellValue(row, col);
  // A value of exactly kDrawnCharacters still goes this way, where text may overflow into empty
  // neighbouring cells.
  if (value.length() <= kDrawnCharacters) {
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    return;
  }
  // A long value is drawn inside its own cell, as far as it reaches.
  wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
  // The base Draw paints only the background, so the text's colours and font are set here.
  SetTextColoursAndFont(grid, attr, dc, isSelected);
  wxRect inside = rect;
  inside.Inflate(-1);
  grid.DrawTextRectangle(dc, DrawnPart(value), inside, attr);
}

wxSize DrawnTextRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row,
                                      int col) {
  return DoGetBestSize(attr, dc, DrawnPart(grid.GetCellValue(row, col)));
}

// The grid takes ownership of the renderer and releases it.
void DrawOnlyWhatShows(wxGrid* grid) { grid->SetDefaultRenderer(new DrawnTextRenderer); }

}  // namespace voraroz
