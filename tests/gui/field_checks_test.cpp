// The editors' checks: values that will not patch are marked where they stand and named by Save;
// text fields take no more characters than their room, and never cut a stored text.

#include "gui/frame_fixture.h"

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
