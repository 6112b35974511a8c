// The grids in their scrolled pages: a cursor moved by the keyboard past the view scrolls the
// page to it, and columns fit the values loaded or typed later, never narrower than their labels.

#include "gui/frame_fixture.h"

#include <wx/grid.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

namespace voraroz::testing {
namespace {

class GridView : public FrameTest {
 protected:
  // The window at its smallest, so that the pages scroll.
  void StartSmall() {
    StartFrame();
    m_frame->SetSize(m_frame->GetMinSize());
    m_frame->Raise();
    for (int round = 0; round < 20; ++round) wxYield();
  }
  static wxScrolledWindow* PageOf(wxGrid* grid) {
    return dynamic_cast<wxScrolledWindow*>(grid->GetParent());
  }
  // Whether the whole cell is in the visible part of its page.
  static bool CellInView(wxGrid* grid, int row, int col) {
    wxScrolledWindow* page = PageOf(grid);
    const wxRect cell = grid->CellToRect(row, col);
    const wxPoint at = page->ScreenToClient(
        grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetTopLeft())));
    return wxRect(wxPoint(0, 0), page->GetClientSize()).Contains(wxRect(at, cell.GetSize()));
  }
  bool GridHasKeyboard(wxGrid* grid) {
    for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent())
      if (window == grid) return true;
    return false;
  }
  // A column's width needed for `text` in the cells' font.
  static int TextWidth(wxGrid* grid, const wxString& text, const wxFont& font) {
    int width = 0;
    int height = 0;
    grid->GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return width;
  }
  static void ExpectColumnsNotNarrowerThanLabels(wxGrid* grid) {
    for (int col = 0; col < grid->GetNumberCols(); ++col)
      EXPECT_GE(grid->GetColSize(col),
                TextWidth(grid, grid->GetColLabelValue(col), grid->GetLabelFont()))
          << grid->GetName().ToStdString() << " column " << col;
  }
};

TEST_F(GridView, ACursorMovedPastTheViewScrollsThePage) {
  struct Case {
    const char* page;
    const char* grid;
    int row, col;     // where the cursor starts
    int key, presses;
    int toRow, toCol;  // where it ends
  };
  const Case cases[] = {
      {"Pilot Names", "ID_GRID6", 0, 0, WXK_DOWN, 23, 23, 0},
      {"Pilot Names", "ID_GRID6", 0, 1, WXK_RETURN, 22, 22, 1},
      {"Pilot Names", "ID_GRID8", 18, 0, WXK_UP, 18, 0, 0},
      {"Cells/Engines", "ID_GRID3", 0, 0, WXK_RIGHT, 10, 0, 10},
      {"Cells/Engines", "ID_GRID2", 0, 5, WXK_LEFT, 5, 0, 0},
  };
  StartSmall();
  wxUIActionSimulator input;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid + std::string(" to ") + std::to_string(c.toRow) + "," +
                 std::to_string(c.toCol));
    ShowPage(c.page);
    auto* grid = Find<wxGrid>(c.grid);
    grid->SetFocus();
    grid->SetGridCursor(c.row, c.col);
    ASSERT_TRUE(WaitFor([&] { return GridHasKeyboard(grid); }));
    ASSERT_TRUE(CellInView(grid, c.row, c.col));
    ASSERT_FALSE(CellInView(grid, c.toRow, c.toCol)) << "the window shows the whole grid";
    for (int press = 0; press < c.presses; ++press) input.Char(c.key);
    ASSERT_TRUE(WaitFor([&] {
      return grid->GetGridCursorRow() == c.toRow && grid->GetGridCursorCol() == c.toCol;
    }));
    EXPECT_TRUE(CellInView(grid, c.toRow, c.toCol));
  }

  // Tab brings the keyboard into the next grid at its cursor, which comes into view.
  ShowPage("Pilot Names");
  auto* thugs = Find<wxGrid>("ID_GRID7");
  thugs->SetGridCursor(16, 0);
  PageOf(thugs)->Scroll(0, 0);
  auto* names = Find<wxGrid>("ID_GRID6");
  names->SetGridCursor(0, 0);
  // A click into the grid, as a user gives it the keyboard.
  const wxRect cell = names->CellToRect(1, 0);
  input.MouseMove(names->GetGridWindow()->ClientToScreen(
      names->CalcScrolledPosition(cell.GetTopLeft()) + wxPoint(cell.width / 2, cell.height / 2)));
  wxYield();
  input.MouseClick();
  ASSERT_TRUE(WaitFor([&] { return GridHasKeyboard(names) && names->GetGridCursorRow() == 1; }));
  ASSERT_FALSE(CellInView(thugs, 16, 0));
  // The first Tab may stop at the grid itself, around its cells.
  for (int press = 0; press < 3 && !GridHasKeyboard(thugs); ++press) {
    wxWindow* before = wxWindow::FindFocus();
    input.Char(WXK_TAB);
    WaitFor([&] { return wxWindow::FindFocus() != before; });
  }
  ASSERT_TRUE(GridHasKeyboard(thugs));
  EXPECT_TRUE(WaitFor([&] { return CellInView(thugs, 16, 0); }));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(GridView, ColumnsFitValuesLoadedOrTypedLater) {
  const wxString longName = wxString::FromUTF8("Mondmotte \xC3\x9C \xC3\xA9 der langen N\xC3\xA4""chte");
  StartFrame();
  Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
  wxSQLite3Statement update = Db().PrepareStatement("UPDATE UIM06 SET Moth1_Name = ? WHERE rowid = 2;");
  update.Bind(1, longName);
  update.ExecuteUpdate();
  StartFrame();
  auto* moths = Find<wxGrid>("ID_GRID3");
  const wxFont font = moths->GetDefaultCellFont();
  const int before = moths->GetColSize(1);
  ASSERT_LT(before, TextWidth(moths, longName, font)) << "the name fits already";

  MoveSlider("ID_SLIDER1", 2);
  ASSERT_EQ(Cell("ID_GRID3", 0, 1), longName);
  EXPECT_GT(moths->GetColSize(1), TextWidth(moths, longName, font));
  // Back at preset 1 the column fits its values again.
  MoveSlider("ID_SLIDER1", 1);
  EXPECT_EQ(moths->GetColSize(1), before);

  // A value typed in widens its column; an empty column keeps its label whole.
  const wxString typed = "Ein sehr langer Name, Cell 1 x";
  EditCell("ID_GRID1", 0, 0, typed);
  auto* cells = Find<wxGrid>("ID_GRID1");
  EXPECT_GT(cells->GetColSize(0), TextWidth(cells, typed, cells->GetDefaultCellFont()));
  for (int row = 0; row < moths->GetNumberRows(); ++row) EditCell("ID_GRID3", row, 1, "");
  for (wxGrid* grid : {cells, moths}) ExpectColumnsNotNarrowerThanLabels(grid);
  EXPECT_EQ(LoggedProblems(), "");
}

// The cells of "Random Names" that hold no field (B24, C24 and D24) take no typing and look
// inactive; the cell beside them (A24) is a field like any other.
TEST_F(GridView, CellsThatHoldNoFieldTakeNoTyping) {
  StartFrame();
  m_frame->Raise();
  ShowPage("Pilot Names");
  auto* names = Find<wxGrid>("ID_GRID6");
  for (int col = 1; col < 4; ++col) {
    EXPECT_TRUE(names->IsReadOnly(23, col)) << col;
    EXPECT_NE(names->GetCellBackgroundColour(23, col), names->GetDefaultCellBackgroundColour());
  }
  EXPECT_FALSE(names->IsReadOnly(23, 0));
  EXPECT_FALSE(TypeIntoCell(names, 23, 2, "Zed"));
  EXPECT_EQ(Cell("ID_GRID6", 23, 2), "");
  EXPECT_FALSE(m_frame->Editor().CanUndo());
  EXPECT_TRUE(TypeIntoCell(names, 23, 0, "Zed"));
  EXPECT_TRUE(WaitFor([&] { return m_frame->Editor().CanUndo(); }));
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
