// The editor's grids: their pages, captions, cells and marks.

#include "window/editor_grids.h"

#include "presets/edited_preset.h"
#include "presets/pasted_text.h"
#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "window/controls.h"
#include "window/defaults_marks.h"
#include "window/grid_view.h"

#include <wx/grid.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace voraroz {

EditorGrids::EditorGrids(EditedPreset& editor, std::function<bool()> offsetsShown,
                         std::function<void(const wxString&)> say)
    : m_editor(editor), m_offsetsShown(std::move(offsetsShown)), m_say(std::move(say)) {}

wxScrolledWindow* EditorGrids::BuildCellsPage(wxWindow* notebook) {
  wxScrolledWindow* page = m_cellsPage = MakePage(notebook, ID_PANEL1, VORAROZ_NAME(ID_PANEL1));
  const int border = page->FromDIP(kBorderDip);
  auto* sizer = new wxFlexGridSizer(0, 1, 0, 0);
  auto& grids = m_grids;
  auto make = [&](EditorGrid grid, long id, int rows, int cols, const wxString& name) {
    grids[static_cast<int>(grid)] = MakeGrid(page, id, rows, cols, name);
    return grids[static_cast<int>(grid)];
  };

  auto* topRow = new wxFlexGridSizer(0, 3, 0, 0);
  // Each row of the page keeps its grids within the page's width (FitGridsToPage).
  topRow->Add(Box(page, "Cells", make(EditorGrid::Cells, ID_GRID1, 5, 3, VORAROZ_NAME(ID_GRID1)), 0),
              1, wxALL | kCentred, border);
  topRow->Add(Box(page, "Pods", make(EditorGrid::Pods, ID_GRID4, 5, 6, VORAROZ_NAME(ID_GRID4)), 0),
              1, wxALL | kCentred, border);
  m_cellsRows.push_back({sizer->Add(topRow, 1, wxALL | kCentred, border),
                         {Grid(EditorGrid::Cells), Grid(EditorGrid::Pods)}});
  wxSizerItem* moths =
      sizer->Add(Box(page, "Moths", make(EditorGrid::Moths, ID_GRID3, 8, 11, VORAROZ_NAME(ID_GRID3)), 0),
             1, wxALL | kCentred, border);
  wxSizerItem* engines = sizer->Add(
      Box(page, "Engines", make(EditorGrid::Engines, ID_GRID2, 3, 6, VORAROZ_NAME(ID_GRID2)), 0), 1,
      wxALL | kCentred, border);
  m_cellsRows.push_back({moths, {Grid(EditorGrid::Moths)}});
  m_cellsRows.push_back({engines, {Grid(EditorGrid::Engines)}});
  SetCentredContents(page, sizer);
  page->Bind(wxEVT_SIZE, [this, page](wxSizeEvent& event) {
    event.Skip();
    FitGridsToPage(page);
  });
  return page;
}

wxScrolledWindow* EditorGrids::BuildPilotNamesPage(wxWindow* notebook) {
  wxScrolledWindow* page = m_pilotNamesPage =
      MakePage(notebook, ID_PANEL4, VORAROZ_NAME(ID_PANEL4));
  const int border = page->FromDIP(kBorderDip);
  auto* sizer = new wxFlexGridSizer(0, 3, 0, 0);
  wxGrid* random = m_grids[static_cast<int>(EditorGrid::RandomNames)] =
      MakeGrid(page, ID_GRID6, 24, 4, VORAROZ_NAME(ID_GRID6));
  sizer->Add(Box(page, "Random Names (8 chars, B24, C24 and D24 are not used)", random, border), 1,
             wxALL | kCentred, border);
  wxGrid* thugs = m_grids[static_cast<int>(EditorGrid::ThugNames)] =
      MakeGrid(page, ID_GRID7, 17, 1, VORAROZ_NAME(ID_GRID7));
  sizer->Add(Box(page, "Random Thug Names (8 chars)", thugs, border), 1,
             wxTOP | wxRIGHT | wxBOTTOM | kCentred, border);
  wxGrid* pilots = m_grids[static_cast<int>(EditorGrid::PilotNames)] =
      MakeGrid(page, ID_GRID8, 19, 3, VORAROZ_NAME(ID_GRID8));
  sizer->Add(Box(page, "Starting Pilot Names (20 chars)", pilots, border), 1,
             wxTOP | wxRIGHT | wxBOTTOM | kCentred, border);
  SetCentredContents(page, sizer);
  m_pilotNamesRows.push_back({page->GetSizer()->GetItem(static_cast<size_t>(0)), {random, thugs, pilots}});
  page->Bind(wxEVT_SIZE, [this, page](wxSizeEvent& event) {
    event.Skip();
    FitGridsToPage(page);
  });
  // Both pages are made by now.
  SetCaptions();
  SetUpCells();
  return page;
}

void EditorGrids::SetCaptions() {
  // The captions are the field catalog's, so messages name a cell as the grid does.
  auto label = [](wxGrid* grid, const GridCaptions& captions) {
    for (size_t index = 0; index < captions.rows.size(); ++index)
      grid->SetRowLabelValue(static_cast<int>(index), captions.rows[index]);
    for (size_t index = 0; index < captions.columns.size(); ++index)
      grid->SetColLabelValue(static_cast<int>(index), captions.columns[index]);
  };
  label(Grid(EditorGrid::Cells), CellsCaptions());
  label(Grid(EditorGrid::Engines), EnginesCaptions());
  label(Grid(EditorGrid::Moths), MothsCaptions());
  label(Grid(EditorGrid::Pods), PodsCaptions());
  for (EditorGrid grid : {EditorGrid::Cells, EditorGrid::Engines, EditorGrid::Moths, EditorGrid::Pods})
    Grid(grid)->SetRowLabelSize(wxGRID_AUTOSIZE);
}

void EditorGrids::SetUpCells() {
  // Text cells take no more characters than their room.
  for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()}) {
    for (const EditorCell& cell : *cells) {
      const FieldInfo& field = VersionFields()[cell.column];
      if (field.kind == FieldKind::Text)
        Grid(cell.grid)->SetCellEditor(cell.row, cell.col, new wxGridCellTextEditor(field.room));
    }
  }
  // A cell that holds no field (the last row of "Random Names" has one name part only) takes no
  // typing, and looks inactive.
  const wxColour inactive = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  for (int index = 0; index < static_cast<int>(m_grids.size()); ++index) {
    wxGrid* grid = m_grids[index];
    for (int row = 0; row < grid->GetNumberRows(); ++row)
      for (int col = 0; col < grid->GetNumberCols(); ++col)
        if (!ColumnOfCell(static_cast<EditorGrid>(index), row, col)) {
          grid->SetReadOnly(row, col);
          grid->SetCellBackgroundColour(row, col, inactive);
        }
  }
  // A cell typed into becomes a step of the editor, which tells ShowColumn; so does a paste.
  for (int index = 0; index < static_cast<int>(m_grids.size()); ++index) {
    const auto grid = static_cast<EditorGrid>(index);
    wxGrid* control = m_grids[index];
    BindPaste(control, [this, grid](int row, int col, const wxString& text) {
      Paste(grid, row, col, text);
    });
    // Typing past a text's room is refused by the cell's editor: a beep and a word say so.
    control->Bind(wxEVT_TEXT_MAXLEN, [this, grid, control](wxCommandEvent& event) {
      event.Skip();
      if (const std::optional<int> column =
              ColumnOfCell(grid, control->GetGridCursorRow(), control->GetGridCursorCol())) {
        wxBell();
        m_say(RoomMessage(VersionFields()[*column]));
      }
    });
    control->Bind(wxEVT_GRID_CELL_CHANGED, [this, grid, control](wxGridEvent& event) {
      event.Skip();
      const int row = event.GetRow();
      const int col = event.GetCol();
      if (const std::optional<int> column = ColumnOfCell(grid, row, col))
        m_editor.Edit(*column, control->GetCellValue(row, col));
    });
  }
}

void EditorGrids::Fill(const std::vector<EditorCell>& cells) {
  SizeColumnsForTable();
  wxGrid* batched = nullptr;
  for (const EditorCell& cell : cells) {
    wxGrid* grid = Grid(cell.grid);
    if (grid != batched) {
      if (batched) batched->EndBatch();
      grid->BeginBatch();
      batched = grid;
    }
    const wxString shown = m_editor.Text(cell.column);
    if (grid->GetCellValue(cell.row, cell.col) != shown) ShowText(cell, shown);
  }
  if (batched) batched->EndBatch();
  FitChangedColumns();
}

void EditorGrids::ShowText(const EditorCell& cell, const wxString& text) {
  wxGrid* grid = Grid(cell.grid);
  if (grid->GetCellValue(cell.row, cell.col) != text) grid->SetCellValue(cell.row, cell.col, text);
  if (!m_columnsFitted) return;
  // A text wider than its column widens it, for as long as the version is shown.
  ColumnFit& fit = m_columnFits[static_cast<int>(cell.grid)][cell.col];
  const int width = TextWidth(grid, text) + m_cellsPage->FromDIP(kColumnMarginDip);
  if (width <= fit.width) return;
  fit.width = width;
  if (!fit.changed) {
    fit.changed = true;
    m_changedColumns.emplace_back(static_cast<int>(cell.grid), cell.col);
  }
}

int EditorGrids::TextWidth(wxGrid* grid, const wxString& text) const {
  if (text.empty()) return 0;
  // Measured in bold, the widest font a mark uses, so that a marked value is never cut off.
  // Measuring a text costs as much as showing it; presets mostly hold the same texts, so each is
  // measured once for the grids' font.
  const wxFont font = grid->GetDefaultCellFont();
  if (font != m_measuredFont) {
    m_measuredWidths.clear();
    m_measuredFont = font;
    m_boldFont = MarkedFont(font, kDiffersMark);
    m_boldItalicFont = MarkedFont(font, kDiffersMark | kEditedMark);
  }
  const auto measured = m_measuredWidths.find(text);
  if (measured != m_measuredWidths.end()) return measured->second;
  int width = 0;
  int height = 0;
  grid->GetTextExtent(text, &width, &height, nullptr, nullptr, &m_boldFont);
  // Bold and italic together may lean out a little further.
  int leaning = 0;
  grid->GetTextExtent(text, &leaning, &height, nullptr, nullptr, &m_boldItalicFont);
  width = std::max(width, leaning);
  constexpr std::size_t kMostMeasuredTexts = 20000;
  if (m_measuredWidths.size() >= kMostMeasuredTexts) m_measuredWidths.clear();
  m_measuredWidths.emplace(text, width);
  return width;
}

int EditorGrids::RoomWidth(wxGrid* grid, int column) const {
  // A number field holds at most eleven characters; a text field as many letters as its room,
  // measured as a letter of middle width (a text of wider letters widens its column when shown).
  const FieldInfo& field = VersionFields()[column];
  return TextWidth(grid, field.kind == FieldKind::Number
                             ? wxString("-2147483648")
                             : wxString('n', static_cast<size_t>(field.room)));
}

void EditorGrids::SizeColumnsForTable() {
  const wxString table = m_editor.IsLoaded() ? m_editor.Table() : wxString();
  if (!m_columnsFitted || table == m_sizedTable) return;
  m_sizedTable = table;
  // Another version (or its offsets): each column goes back to its own width.
  for (int index = 0; index < static_cast<int>(m_grids.size()); ++index)
    for (int col = 0; col < static_cast<int>(m_columnFits[index].size()); ++col) {
      ColumnFit& fit = m_columnFits[index][col];
      if (fit.width == fit.baseWidth) continue;
      fit.width = fit.baseWidth;
      if (!fit.changed) {
        fit.changed = true;
        m_changedColumns.emplace_back(index, col);
      }
    }
}

void EditorGrids::FitChangedColumns() {
  if (m_changedColumns.empty()) return;
  std::vector<wxScrolledWindow*> pages;
  for (const auto& [gridIndex, col] : m_changedColumns) {
    ColumnFit& fit = m_columnFits[gridIndex][col];
    fit.changed = false;
    wxGrid* grid = m_grids[gridIndex];
    if (fit.width == grid->GetColSize(col)) continue;
    grid->SetColSize(col, fit.width);
    wxScrolledWindow* page = PageOf(static_cast<EditorGrid>(gridIndex));
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
  }
  m_changedColumns.clear();
  for (wxScrolledWindow* page : pages) FitGridsToPage(page);
}

wxScrolledWindow* EditorGrids::PageOf(EditorGrid grid) const {
  return grid == EditorGrid::RandomNames || grid == EditorGrid::ThugNames ||
                 grid == EditorGrid::PilotNames
             ? m_pilotNamesPage
             : m_cellsPage;
}

namespace {

// The size a grid needs to show all of its cells without scrolling.
wxSize WholeGridSize(wxGrid* grid) {
  wxSize size(grid->GetRowLabelSize(), grid->GetColLabelSize());
  for (int col = 0; col < grid->GetNumberCols(); ++col) size.x += grid->GetColSize(col);
  for (int row = 0; row < grid->GetNumberRows(); ++row) size.y += grid->GetRowSize(row);
  return size + grid->GetWindowBorderSize();
}

}  // namespace

void EditorGrids::FitGridsToPage(wxScrolledWindow* page) {
  if (!m_columnsFitted || m_fittingPage) return;
  m_fittingPage = true;
  const std::vector<GridRow>& rows = page == m_cellsPage ? m_cellsRows : m_pilotNamesRows;
  // A grid wider than the page's view scrolls sideways itself, with its row labels in view,
  // instead of the page scrolling them away; the widest grid of a row gives way first, down to
  // its labels and its widest column, so that any one cell can be seen whole.
  const int bar = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, page);
  for (int round = 0; round < 2; ++round) {
    const int available = page->GetClientSize().x;
    for (const GridRow& row : rows) {
      for (wxGrid* grid : row.grids) grid->SetMinSize(WholeGridSize(grid));
      row.item->CalcMin();
      int excess = row.item->GetMinSizeWithBorder().x - available;
      std::vector<wxGrid*> widestFirst = row.grids;
      std::sort(widestFirst.begin(), widestFirst.end(), [](wxGrid* a, wxGrid* b) {
        return WholeGridSize(a).x > WholeGridSize(b).x;
      });
      for (wxGrid* grid : widestFirst) {
        if (excess <= 0) break;
        const wxSize whole = WholeGridSize(grid);
        int widest = 0;
        for (int col = 0; col < grid->GetNumberCols(); ++col)
          widest = std::max(widest, grid->GetColSize(col));
        const int least = grid->GetRowLabelSize() + widest + grid->GetWindowBorderSize().x;
        const int give = std::min(excess, whole.x - least);
        if (give <= 0) continue;
        grid->SetMinSize(wxSize(whole.x - give, whole.y + bar));
        excess -= give;
      }
    }
    page->Layout();
    page->FitInside();
    // A vertical scrollbar that came or went changes the width in view: once more.
    if (page->GetClientSize().x == available) break;
  }
  m_fittingPage = false;
}

void EditorGrids::Paste(EditorGrid grid, int row, int col, const wxString& text) {
  std::vector<std::pair<int, wxString>> texts;
  const std::vector<std::vector<wxString>> rows = SplitPastedText(text);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (const std::optional<int> column =
              ColumnOfCell(grid, row + static_cast<int>(r), col + static_cast<int>(c)))
        texts.emplace_back(*column, rows[r][c]);
  m_editor.Edit(texts, "Paste");
}

void EditorGrids::ShowValues() { Fill(ValueGridCells()); }

void EditorGrids::ShowNames() { Fill(NameGridCells()); }

void EditorGrids::Clear() {
  for (wxGrid* grid : m_grids) grid->ClearGrid();
}

void EditorGrids::CommitEdits() {
  for (wxGrid* grid : m_grids)
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
}

void EditorGrids::ShowColumns(const std::vector<int>& columns) {
  for (int column : columns) {
    const EditorCell* cell = CellOfColumn(column);
    if (!cell) continue;
    // A cell typed into shows its text already; its width is measured all the same.
    ShowText(*cell, m_editor.Text(column));
    MarkUnfitCell(*cell);
  }
  // Once for all of them: an undo of a paste or of "Defaults" changes many cells.
  FitChangedColumns();
}

wxWindow* EditorGrids::RevealColumn(int column) {
  const EditorCell* cell = CellOfColumn(column);
  if (!cell) return nullptr;
  Grid(cell->grid)->MakeCellVisible(cell->row, cell->col);
  ScrollCellIntoView(Grid(cell->grid), cell->row, cell->col);
  const bool values = cell->grid == EditorGrid::Cells || cell->grid == EditorGrid::Engines ||
                      cell->grid == EditorGrid::Moths || cell->grid == EditorGrid::Pods;
  return values ? m_cellsPage : m_pilotNamesPage;
}

void EditorGrids::MarkUnfitCell(const EditorCell& cell) {
  wxGrid* grid = Grid(cell.grid);
  // While offsets are shown, the cells hold offsets, which are not the fields' values.
  const bool unfit =
      !m_offsetsShown() &&
      CheckFieldValue(VersionFields()[cell.column], grid->GetCellValue(cell.row, cell.col))
          .has_value();
  const wxColour colour = unfit ? UnfitColour() : grid->GetDefaultCellBackgroundColour();
  if (grid->GetCellBackgroundColour(cell.row, cell.col) != colour) {
    grid->SetCellBackgroundColour(cell.row, cell.col, colour);
    grid->RefreshBlock(cell.row, cell.col, cell.row, cell.col);
  }
  MarkChange(cell);
}

void EditorGrids::MarkUnfitCells() {
  for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()}) {
    wxGrid* batched = nullptr;
    for (const EditorCell& cell : *cells) {
      wxGrid* grid = Grid(cell.grid);
      if (grid != batched) {
        if (batched) batched->EndBatch();
        grid->BeginBatch();
        batched = grid;
      }
      MarkUnfitCell(cell);
    }
    if (batched) batched->EndBatch();
  }
}

void EditorGrids::FitColumns(const PresetRow* offsets) {
  // Each column is as wide as its label, the room of each field it shows and, as the same
  // columns show offsets while "Display Offsets" is checked, the version's offsets: moving
  // between presets moves no column. Values are measured in bold, as marks show them.
  const int margin = m_cellsPage->FromDIP(kColumnMarginDip);
  for (int index = 0; index < static_cast<int>(m_grids.size()); ++index) {
    wxGrid* grid = m_grids[index];
    const wxFont labelFont = grid->GetLabelFont();
    m_columnFits[index].assign(static_cast<size_t>(grid->GetNumberCols()), ColumnFit());
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
      int width = 0;
      int height = 0;
      grid->GetTextExtent(grid->GetColLabelValue(col), &width, &height, nullptr, nullptr,
                          &labelFont);
      m_columnFits[index][col].baseWidth = width + margin;
    }
  }
  for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()})
    for (const EditorCell& cell : *cells) {
      wxGrid* grid = Grid(cell.grid);
      ColumnFit& fit = m_columnFits[static_cast<int>(cell.grid)][cell.col];
      int width = RoomWidth(grid, cell.column);
      if (offsets) width = std::max(width, TextWidth(grid, offsets->Text(cell.column, wxEmptyString)));
      fit.baseWidth = std::max(fit.baseWidth, width + margin);
    }
  m_changedColumns.clear();
  for (int index = 0; index < static_cast<int>(m_grids.size()); ++index)
    for (int col = 0; col < static_cast<int>(m_columnFits[index].size()); ++col) {
      ColumnFit& fit = m_columnFits[index][col];
      fit.width = fit.baseWidth;
      fit.changed = true;
      m_changedColumns.emplace_back(index, col);
    }
  m_columnsFitted = true;
  m_sizedTable = m_editor.IsLoaded() ? m_editor.Table() : wxString();
  // The values shown now, when one is wider still.
  for (const std::vector<EditorCell>* cells : {&ValueGridCells(), &NameGridCells()})
    for (const EditorCell& cell : *cells)
      ShowText(cell, Grid(cell.grid)->GetCellValue(cell.row, cell.col));
  FitChangedColumns();
  for (wxScrolledWindow* page : {m_cellsPage, m_pilotNamesPage}) FitGridsToPage(page);
}

void EditorGrids::UseDefaultsMarks(const DefaultsMarks* marks) {
  m_marks = marks;
  m_changeMarks.assign(VersionFields().size(), 0);
  for (int index = 0; index < static_cast<int>(m_grids.size()); ++index) {
    wxWindow* window = m_grids[index]->GetGridWindow();
    window->Bind(wxEVT_MOTION, [this, index](wxMouseEvent& event) {
      event.Skip();
      ShowTipAt(index, event.GetPosition());
    });
  }
}

void EditorGrids::MarkChange(const EditorCell& cell) {
  if (!m_marks || cell.column >= static_cast<int>(m_changeMarks.size())) return;
  const unsigned char mark = ChangeMark(m_marks->Differs(cell.column), m_editor.IsEdited(cell.column));
  if (m_changeMarks[cell.column] == mark) return;
  m_changeMarks[cell.column] = mark;
  wxGrid* grid = Grid(cell.grid);
  grid->SetCellFont(cell.row, cell.col, MarkedFont(grid->GetDefaultCellFont(), mark));
  grid->SetCellTextColour(cell.row, cell.col,
                          mark & kEditedMark ? EditedColour() : grid->GetDefaultCellTextColour());
  grid->RefreshBlock(cell.row, cell.col, cell.row, cell.col);
}

void EditorGrids::ShowTipAt(int index, const wxPoint& position) {
  wxGrid* grid = m_grids[index];
  wxWindow* window = grid->GetGridWindow();
  const wxPoint at = grid->CalcUnscrolledPosition(position);
  const int row = grid->YToRow(at.y);
  const int col = grid->XToCol(at.x);
  wxString tip;
  if (row != wxNOT_FOUND && col != wxNOT_FOUND)
    if (const std::optional<int> column = ColumnOfCell(static_cast<EditorGrid>(index), row, col))
      tip = m_marks->Tip(*column);
  if (window->GetToolTipText() == tip) return;
  if (tip.empty())
    window->UnsetToolTip();
  else
    window->SetToolTip(tip);
}

}  // namespace voraroz
