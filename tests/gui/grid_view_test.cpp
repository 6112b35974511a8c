// The grids in their scrolled pages: a cursor moved by the keyboard past the view scrolls the
// page or the grid to it, row labels stay in view, and columns keep their widths across presets,
// showing bold values whole, never narrower than their labels.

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
    const wxPoint inGrid = grid->CalcScrolledPosition(cell.GetTopLeft());
    return wxRect(wxPoint(0, 0), page->GetClientSize()).Contains(wxRect(at, cell.GetSize())) &&
           wxRect(grid->GetGridWindow()->GetClientSize()).Contains(wxRect(inGrid, cell.GetSize()));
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
    ASSERT_TRUE(WaitFor([&] { return CellInView(grid, c.row, c.col); }));
    ASSERT_FALSE(CellInView(grid, c.toRow, c.toCol)) << "the window shows the whole grid";
    for (int press = 0; press < c.presses; ++press) input.Char(c.key);
    ASSERT_TRUE(WaitFor([&] {
      return grid->GetGridCursorRow() == c.toRow && grid->GetGridCursorCol() == c.toCol;
    }));
    EXPECT_TRUE(WaitFor([&] { return CellInView(grid, c.toRow, c.toCol); }))
        << grid->CalcScrolledPosition(grid->CellToRect(c.toRow, c.toCol).GetPosition()).x << " "
        << PageOf(grid)->GetViewStart().x;
  }

  // Tab brings the keyboard into the next grid at its cursor, which comes into view.
  ShowPage("Pilot Names");
  auto* thugs = Find<wxGrid>("ID_GRID7");
  // The page follows a grid's cursor once the grid has scrolled itself: after these events.
  auto settle = [] {
    for (int round = 0; round < 10; ++round) wxYield();
  };
  thugs->SetGridCursor(16, 0);
  settle();
  PageOf(thugs)->Scroll(0, 0);
  auto* names = Find<wxGrid>("ID_GRID6");
  names->SetGridCursor(0, 0);
  settle();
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

TEST_F(GridView, ColumnsStayPutAcrossPresetsAndShowBoldValuesWhole) {
  const char* const gridNames[] = {"ID_GRID1", "ID_GRID2", "ID_GRID3", "ID_GRID4",
                                   "ID_GRID6", "ID_GRID7", "ID_GRID8"};
  StartFrame();
  Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
  Db().ExecuteUpdate(
      "UPDATE UIM06 SET Engine1_Idle = '-2000000000', Cell2_Recharge = '900', "
      "Moth1_Name = 'Silver Yacht of the Long Long Na', Moth1_Price = '2000000000' "
      "WHERE rowid = 2;");
  StartFrame();
  auto widths = [&] {
    std::vector<int> all;
    for (const char* name : gridNames) {
      auto* grid = Find<wxGrid>(name);
      for (int col = 0; col < grid->GetNumberCols(); ++col) all.push_back(grid->GetColSize(col));
    }
    return all;
  };
  // Where "Engine 1 › Idle" is on the screen.
  auto* engines = Find<wxGrid>("ID_GRID2");
  auto idleAt = [&] {
    return engines->GetGridWindow()->ClientToScreen(
        engines->CalcScrolledPosition(engines->CellToRect(0, 2).GetPosition()));
  };
  // Every value is whole in its column, in bold as the marks show it.
  auto expectBoldValuesWhole = [&] {
    for (const char* name : gridNames) {
      auto* grid = Find<wxGrid>(name);
      const wxFont bold = grid->GetDefaultCellFont().Bold();
      for (int row = 0; row < grid->GetNumberRows(); ++row)
        for (int col = 0; col < grid->GetNumberCols(); ++col)
          EXPECT_LT(TextWidth(grid, grid->GetCellValue(row, col), bold), grid->GetColSize(col))
              << name << " " << row << "," << col << " " << grid->GetCellValue(row, col);
    }
  };
  const std::vector<int> before = widths();
  const wxPoint idle = idleAt();
  expectBoldValuesWhole();
  MoveSlider("ID_SLIDER1", 2);
  ASSERT_EQ(Cell("ID_GRID3", 0, 1), "Silver Yacht of the Long Long Na");
  EXPECT_EQ(widths(), before);
  EXPECT_EQ(idleAt(), idle);
  expectBoldValuesWhole();

  // A text of wide letters widens its column, which stays so while the version is shown.
  auto* names = Find<wxGrid>("ID_GRID6");
  const wxString wide = "WWWWWWWW";
  ASSERT_GE(TextWidth(names, wide, names->GetDefaultCellFont().Bold()), names->GetColSize(0));
  EditCell("ID_GRID6", 0, 0, wide);
  EXPECT_GT(names->GetColSize(0), TextWidth(names, wide, names->GetDefaultCellFont().Bold()));
  const int widened = names->GetColSize(0);
  Click("ID_BUTTON1");
  MoveSlider("ID_SLIDER1", 1);
  EXPECT_EQ(names->GetColSize(0), widened);
  for (const char* name : gridNames) ExpectColumnsNotNarrowerThanLabels(Find<wxGrid>(name));
  EXPECT_EQ(LoggedProblems(), "");
}

// A grid wider than its page scrolls sideways itself: a click on its far right and the arrow
// keys to its last column keep the row labels ("Moon Moth") in view.
TEST_F(GridView, RowLabelsStayInViewWhileAGridScrollsSideways) {
  StartSmall();
  ShowPage("Cells/Engines");
  auto* moths = Find<wxGrid>("ID_GRID3");
  wxScrolledWindow* page = PageOf(moths);
  wxWindow* cells = moths->GetGridWindow();
  ASSERT_TRUE(WaitFor([&] { return cells->GetClientSize().x < moths->CellToRect(0, 10).GetRight(); }))
      << "the window shows the whole grid";
  EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x);
  // The grid takes the keyboard, and the page shows its first row.
  moths->SetGridCursor(0, 0);
  moths->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return GridHasKeyboard(moths) && CellInView(moths, 0, 0); }));
  auto labelsInView = [&] {
    const int left = page->ClientToScreen(wxPoint(0, 0)).x;
    const wxRect labels = moths->GetGridRowLabelWindow()->GetScreenRect();
    return labels.GetLeft() >= left && labels.GetRight() < left + page->GetClientSize().x;
  };
  ASSERT_TRUE(labelsInView());

  wxUIActionSimulator input;
  input.MouseMove(cells->ClientToScreen(wxPoint(cells->GetClientSize().x - 4, moths->GetRowSize(0) / 2)));
  wxYield();
  input.MouseClick();
  ASSERT_TRUE(WaitFor([&] { return GridHasKeyboard(moths) && moths->GetGridCursorRow() == 0; }));
  for (int round = 0; round < 10; ++round) wxYield();
  EXPECT_TRUE(labelsInView());
  const int clicked = moths->GetGridCursorCol();
  for (int press = clicked; press < 10; ++press) input.Char(WXK_RIGHT);
  ASSERT_TRUE(WaitFor([&] { return moths->GetGridCursorCol() == 10; }));
  for (int round = 0; round < 10; ++round) wxYield();
  EXPECT_TRUE(CellInView(moths, 0, 10));
  EXPECT_TRUE(labelsInView());
  EXPECT_EQ(moths->GetRowLabelValue(0), "Moon Moth");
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
