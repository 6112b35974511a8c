// The editors' checks: values that will not patch are marked where they stand and named by Save;
// text fields take no more characters than their room, and never cut a stored text.

#include "gui/frame_fixture.h"
#include "presets/editor_layout.h"
#include "store/field_catalog.h"
#include "window/editor_grids.h"

#include <wx/grid.h>
#include <wx/textctrl.h>

namespace voraroz::testing {
namespace {

class FieldChecksTest : public FrameTest {
 protected:
  bool Marked(const char* gridName, int row, int col) {
    wxGrid* grid = Find<wxGrid>(gridName);
    return grid->GetCellBackgroundColour(row, col) != grid->GetDefaultCellBackgroundColour();
  }
  bool Marked(const char* fieldName) {
    wxTextCtrl* field = Find<wxTextCtrl>(fieldName);
    return field->GetBackgroundColour() == wxColour(255, 204, 204);
  }
};

TEST_F(FieldChecksTest, UnfitValuesAreMarkedAndSaveNamesThem) {
  StartFrame();
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell2_Recharge = '9OO', Arden = 'Maximilian';");
  StartFrame();
  EXPECT_TRUE(Marked("ID_GRID1", 1, 1));
  EXPECT_FALSE(Marked("ID_GRID1", 1, 0));
  EXPECT_TRUE(Marked("ID_GRID6", 0, 1));
  EXPECT_EQ(Cell("ID_GRID6", 0, 1), "Maximilian");  // shown whole

  // Mending a cell clears its mark; a new typo sets one.
  EditCell("ID_GRID1", 1, 1, " 900 ");
  EXPECT_FALSE(Marked("ID_GRID1", 1, 1));
  EditCell("ID_GRID2", 0, 0, "1.5");
  EXPECT_TRUE(Marked("ID_GRID2", 0, 0));
  EditCell("ID_GRID3", 0, 1, "123");  // a text field takes a number-looking text
  EXPECT_FALSE(Marked("ID_GRID3", 0, 1));

  // Save stores everything and names what will not patch.
  LoggedMessages().clear();
  Click("ID_BUTTON1");
  const wxString problems = LoggedProblems();
  EXPECT_NE(problems.Find("Saved. 2 values will not patch"), wxNOT_FOUND) << problems;
  EXPECT_NE(problems.Find(wxString::FromUTF8(
                "Engines \xE2\x80\xBA Engine 1 \xE2\x80\xBA Max Thrust: \"1.5\" is not a whole number")),
            wxNOT_FOUND)
      << problems;
  EXPECT_NE(problems.Find(wxString::FromUTF8("Random Names \xE2\x80\xBA B1")), wxNOT_FOUND)
      << problems;
  EXPECT_EQ(Value("UIM06", 1, 15), "1.5");
  EXPECT_EQ(Value("UIM06", 1, 4), " 900 ");

  // While offsets are shown nothing is marked: the cells hold offsets.
  Toggle("ID_CHECKBOX2");
  EXPECT_FALSE(Marked("ID_GRID2", 0, 0));
}

// A paste keeps to the grid and to each field's room. A million cells are read no further than
// the grid reaches; a text of megabytes is cut to its field's room, with the status bar naming the
// field; a number cell keeps a long value whole but its column is sized to what is drawn; a zero
// character is kept written out ("\0") rather than ending the text, and Save stores all of it.
TEST_F(FieldChecksTest, PastesKeepToTheGridAndToEachFieldsRoom) {
  StartFrame();
  auto* cells = Find<wxGrid>("ID_GRID1");
  auto* moths = Find<wxGrid>("ID_GRID3");

  wxString row;
  for (int cell = 0; cell < 1000; ++cell) row += "7\t";
  wxString million;
  for (int line = 0; line < 1000; ++line) million += row + "\n";
  EXPECT_EQ(m_frame->Grids().Paste(EditorGrid::Cells, 0, 0, million), "");
  for (int r = 0; r < cells->GetNumberRows(); ++r)
    for (int c = 0; c < cells->GetNumberCols(); ++c) EXPECT_EQ(cells->GetCellValue(r, c), "7");

  const wxString longLine(10 * 1000 * 1000, 'M');
  const wxString said = m_frame->Grids().Paste(EditorGrid::Moths, 0, 1, longLine);
  EXPECT_EQ(said, VersionFields()[*ColumnOfCell(EditorGrid::Moths, 0, 1)].label +
                      " holds at most 32 characters");
  EXPECT_EQ(moths->GetCellValue(0, 1), wxString(32, 'M'));

  const wxString longNumber(1000 * 1000, '9');
  m_frame->Grids().Paste(EditorGrid::Cells, 0, 0, longNumber);
  EXPECT_EQ(cells->GetCellValue(0, 0), longNumber);
  EXPECT_LT(cells->GetColSize(0), cells->GetTextExtent(wxString(400, '9')).x);

  const wxString zero("X\0Y", 3);
  EXPECT_NE(m_frame->Grids().Paste(EditorGrid::Moths, 1, 1, zero).Find("zero character"),
            wxNOT_FOUND);
  EXPECT_EQ(moths->GetCellValue(1, 1), "X\\0Y");
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 1, *ColumnOfCell(EditorGrid::Moths, 1, 1)), "X\\0Y");
  EXPECT_EQ(Value("UIM06", 1, *ColumnOfCell(EditorGrid::Moths, 0, 1)), wxString(32, 'M'));
  EXPECT_EQ(Value("UIM06", 1, *ColumnOfCell(EditorGrid::Cells, 0, 0)), longNumber);
}

TEST_F(FieldChecksTest, ItemFieldsKeepToTheirRoom) {
  StartFrame();
  const wxString longName(40, 'n');
  Db().ExecuteUpdate("UPDATE UIM06 SET Pure_Water_Term_Name = '" + longName + "';");
  StartFrame();
  ShowPage(kItemsPage);

  Select("ID_LISTBOX1", 0);
  auto* terminalName = Find<wxTextCtrl>("ID_TEXTCTRL1");
  EXPECT_FALSE(Marked("ID_TEXTCTRL1"));
  for (int typed = 0; typed < 40; ++typed) terminalName->AppendText("x");
  EXPECT_EQ(terminalName->GetValue().length(), 32u);  // "ore" and 29 of the 40 typed

  // A stored text longer than its room is shown whole, and marked.
  Select("ID_LISTBOX1", 1);
  EXPECT_EQ(terminalName->GetValue(), longName);
  EXPECT_TRUE(Marked("ID_TEXTCTRL1"));

  // A price that is no whole number is marked as it is typed.
  auto* price = Find<wxTextCtrl>("ID_TEXTCTRL3");
  price->SetValue("12a");
  EXPECT_TRUE(Marked("ID_TEXTCTRL3"));
  price->SetValue("12");
  EXPECT_FALSE(Marked("ID_TEXTCTRL3"));
}

}  // namespace
}  // namespace voraroz::testing
