#pragma once
// The grids' cell renderer: it draws and measures only the part of a value that can be seen
// (DrawnPart), so that a value of megabytes, pasted or stored by another tool, costs no more to
// show than a long name. The cell keeps the whole value: editing it starts from all of it.

#include <wx/grid.h>

namespace voraroz {

class DrawnTextRenderer final : public wxGridCellStringRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override { return new DrawnTextRenderer; }
};

/// Makes `grid` draw its cells with a DrawnTextRenderer.
void DrawOnlyWhatShows(wxGrid* grid);

}  // namespace voraroz
