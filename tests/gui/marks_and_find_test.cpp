// The marks of changed fields in the window (bold: differs from preset 1; italic and coloured: an
// unsaved edit; pink: will not patch), their tooltips, the status bar's count and the item list's
// bullets; and the find box: label, column, item and value hits, no hit, going round, Escape,
// and Ctrl+F typed for real.

#include "gui/frame_fixture.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "store/field_catalog.h"
#include "window/controls.h"
#include "window/defaults_marks.h"
#include "window/find_bar.h"

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace voraroz::testing {
namespace {

const char* const kGridNames[] = {"ID_GRID1", "ID_GRID2", "ID_GRID3", "ID_GRID4",
                                  "ID_GRID6", "ID_GRID7", "ID_GRID8"};
const int kCell2Recharge = 4;
const int kCell3Recharge = 7;
const int kTrigger = 15;  // the item "Fusion Trigger"

const wxString kArrow = wxString::FromUTF8(" \xE2\x80\xBA ");
const wxString kDash = wxString::FromUTF8(" \xE2\x80\x94 ");

// The marks a field shows: bold, italic in the edits' colour, pink.
struct Marks {
  bool bold, italic, pink;
  bool operator==(const Marks& other) const {
    return bold == other.bold && italic == other.italic && pink == other.pink;
  }
};
std::ostream& operator<<(std::ostream& out, const Marks& marks) {
  return out << (marks.bold ? "bold " : "") << (marks.italic ? "italic " : "")
             << (marks.pink ? "pink" : "") << "|";
}

class MarksAndFindTest : public FrameTest {
 protected:
  // A preset 2 made from preset 1 with the given values, shown.
  void ShowPresetTwo(const wxString& assignments) {
    StartFrame();
    Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06 WHERE rowid = 1;");
    Db().ExecuteUpdate("UPDATE UIM06 SET " + assignments + " WHERE rowid = 2;");
    StartFrame();
    MoveSlider("ID_SLIDER1", 2);
  }

  wxGrid* GridOf(int column) {
    return Find<wxGrid>(kGridNames[static_cast<int>(CellOfColumn(column)->grid)]);
  }
  Marks CellMarks(int column) {
    const EditorCell* cell = CellOfColumn(column);
    wxGrid* grid = GridOf(column);
    const wxFont font = grid->GetCellFont(cell->row, cell->col);
    const bool italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
    EXPECT_EQ(italic, grid->GetCellTextColour(cell->row, cell->col) == EditedColour()) << column;
    return {font.GetWeight() >= wxFONTWEIGHT_BOLD, italic,
            grid->GetCellBackgroundColour(cell->row, cell->col) == UnfitColour()};
  }
  Marks FieldMarks(const char* name) {
    auto* field = Find<wxTextCtrl>(name);
    return {field->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD,
            field->GetFont().GetStyle() == wxFONTSTYLE_ITALIC,
            field->GetBackgroundColour() == UnfitColour()};
  }
  void EditColumn(int column, const wxString& text) {
    const EditorCell* cell = CellOfColumn(column);
    EditCell(kGridNames[static_cast<int>(cell->grid)], cell->row, cell->col, text);
  }
  // The tooltip the mouse finds over a column's cell.
  wxString CellTip(int column) {
    const EditorCell* cell = CellOfColumn(column);
    wxGrid* grid = GridOf(column);
    const wxRect rect = grid->CellToRect(cell->row, cell->col);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(grid->CalcScrolledPosition(rect.GetPosition() + wxPoint(3, 3)));
    motion.SetEventObject(grid->GetGridWindow());
    grid->GetGridWindow()->ProcessWindowEvent(motion);
    return grid->GetGridWindow()->GetToolTipText();
  }
  static int ColumnOf(const char* name) { return FindVersionField(name)->column; }
  wxString ItemLabel(int item) {
    return Find<wxListBox>("ID_LISTBOX1")->GetString(static_cast<unsigned>(item));
  }
};

const Marks kPlain{false, false, false};
const Marks kBold{true, false, false};
const Marks kItalic{false, true, false};

TEST_F(MarksAndFindTest, MarksFollowEditsUndoSaveDefaultsAndRevert) {
  ShowPresetTwo("Cell2_Recharge = '900', Trigger_Price = '1'");
  const wxString recharge2 = "Cells" + kArrow + "Cell 2" + kArrow + "Recharge Time";
  const wxString recharge3 = "Cells" + kArrow + "Cell 3" + kArrow + "Recharge Time";
  const wxString default3 = Cell("ID_GRID1", CellOfColumn(kCell3Recharge)->row,
                                 CellOfColumn(kCell3Recharge)->col);

  // A saved value that differs from preset 1 is bold, with the default in its tooltip.
  EXPECT_EQ(CellMarks(kCell2Recharge), kBold);
  EXPECT_EQ(CellMarks(kCell3Recharge), kPlain);
  EXPECT_EQ(CellTip(kCell2Recharge), recharge2 + kDash + "default \"810\", saved \"900\"");
  EXPECT_EQ(CellTip(kCell3Recharge), "");
  EXPECT_EQ(Status(3), "2 fields differ from preset 1");

  // An unsaved edit is italic; a value that will not patch stays pink beside the other marks.
  EditColumn(kCell3Recharge, "950");
  EXPECT_EQ(CellMarks(kCell3Recharge), kItalic);
  EXPECT_EQ(CellTip(kCell3Recharge),
            recharge3 + kDash + "default \"" + default3 + "\", saved \"" + default3 +
                "\", edited \"950\"");
  EditColumn(kCell2Recharge, "9OO");
  EXPECT_EQ(CellMarks(kCell2Recharge), (Marks{true, true, true}));
  EXPECT_EQ(CellTip(kCell2Recharge), recharge2 + kDash +
                                         "default \"810\", saved \"900\", edited \"9OO\"\n\"9OO\" is not a "
                                         "whole number");
  // The count is of the values shown, and says how many are not saved.
  EXPECT_EQ(Status(3), "3 fields differ from preset 1, 2 unsaved");
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(CellMarks(kCell2Recharge), kBold);
  EXPECT_EQ(CellMarks(kCell3Recharge), kItalic);

  // The item list marks the item with a changed field; its form marks the field.
  ShowPage(kItemsPage);
  EXPECT_EQ(ItemLabel(kTrigger), wxString::FromUTF8("\xE2\x80\xA2 Fusion Trigger"));
  EXPECT_EQ(ItemLabel(kTrigger + 1).Left(1), ItemLabel(kTrigger + 1).Left(1).Upper());
  EXPECT_FALSE(ItemLabel(kTrigger + 1).StartsWith(wxString::FromUTF8("\xE2\x80\xA2")));
  Select("ID_LISTBOX1", kTrigger);
  EXPECT_EQ(FieldMarks("ID_TEXTCTRL3"), kBold);
  EXPECT_EQ(FieldMarks("ID_TEXTCTRL1"), kPlain);
  EXPECT_TRUE(Find<wxTextCtrl>("ID_TEXTCTRL3")->GetToolTipText().EndsWith("saved \"1\""));
  Find<wxTextCtrl>("ID_TEXTCTRL1")->SetValue("Trigger X");
  EXPECT_EQ(FieldMarks("ID_TEXTCTRL1"), kItalic);

  // Saved, the edits are bold: they differ from preset 1 now.
  Click("ID_BUTTON1");
  EXPECT_EQ(CellMarks(kCell3Recharge), kBold);
  EXPECT_EQ(Status(3), "4 fields differ from preset 1");
  EXPECT_EQ(ItemLabel(kTrigger), wxString::FromUTF8("\xE2\x80\xA2 Fusion Trigger"));

  // Defaults: nothing differs; its undo brings the values back as unsaved edits.
  Answer({0});
  Click("ID_BUTTON9");
  EXPECT_EQ(CellMarks(kCell2Recharge), kPlain);
  EXPECT_EQ(CellMarks(kCell3Recharge), kPlain);
  EXPECT_EQ(Status(3), "No field differs from preset 1");
  EXPECT_EQ(ItemLabel(kTrigger), "Fusion Trigger");
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(CellMarks(kCell2Recharge), kItalic);
  EXPECT_EQ(CellTip(kCell2Recharge), recharge2 + kDash + "default \"810\", saved \"810\", edited \"900\"");
  Answer({0});
  Menu(Voraroz_PatcherFrame::ID_MENUREVERT);
  EXPECT_EQ(CellMarks(kCell2Recharge), kPlain);

  // Preset 1 is the defaults: it shows no bold, only its own edits.
  Click("ID_BUTTON1");
  MoveSlider("ID_SLIDER1", 1);
  EXPECT_EQ(Status(3), "No field differs from preset 1");
  EditColumn(kCell2Recharge, "1");
  EXPECT_EQ(CellMarks(kCell2Recharge), kItalic);
  EXPECT_EQ(Status(3), "1 field differs from preset 1, 1 unsaved");
  // Saved, preset 1 is the new defaults: preset 2 (810) now differs there.
  Click("ID_BUTTON1");
  EXPECT_EQ(CellMarks(kCell2Recharge), kPlain);
  MoveSlider("ID_SLIDER1", 2);
  EXPECT_EQ(CellMarks(kCell2Recharge), kBold);
  EXPECT_EQ(Status(3), "1 field differs from preset 1");
  // Display Offsets shows offsets, which are not compared.
  Toggle("ID_CHECKBOX2");
  EXPECT_EQ(CellMarks(kCell2Recharge), kPlain);
  EXPECT_EQ(Status(3), "");
  EXPECT_EQ(LoggedProblems(), "");
}

// A change of the table lists (a custom patch table made) makes the marks read preset 1 again:
// they are compared anew at once, so the tooltip under the mouse and the typing into an item
// field that follow find them whole.
TEST_F(MarksAndFindTest, MarksHoldAfterTheTableListsChange) {
  ShowPresetTwo("Cell2_Recharge = '900', Trigger_Price = '1'");
  ShowPage("Custom");
  Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue("Mine");
  ASSERT_TRUE(ClickWithMouse(Find<wxWindow>("ID_BUTTON17")));
  ASSERT_TRUE(WaitFor([&] { return Find<wxComboBox>("ID_COMBOBOX2")->FindString("Mine_CUST") != wxNOT_FOUND; }));
  ShowPage("Cells/Engines");
  EXPECT_EQ(CellMarks(kCell2Recharge), kBold);
  EXPECT_EQ(Status(3), "2 fields differ from preset 1");

  // The mouse rests on the bold cell.
  const EditorCell* cell = CellOfColumn(kCell2Recharge);
  wxGrid* grid = GridOf(kCell2Recharge);
  const wxRect rect = grid->CellToRect(cell->row, cell->col);
  wxUIActionSimulator input;
  m_frame->Raise();
  input.MouseMove(grid->GetGridWindow()->ClientToScreen(
      grid->CalcScrolledPosition(rect.GetPosition()) + wxPoint(rect.width / 2, rect.height / 2)));
  const wxString tip =
      "Cells" + kArrow + "Cell 2" + kArrow + "Recharge Time" + kDash + "default \"810\", saved \"900\"";
  EXPECT_TRUE(WaitFor([&] { return grid->GetGridWindow()->GetToolTipText() == tip; }))
      << grid->GetGridWindow()->GetToolTipText();

  // Typing into an item field marks it.
  ShowPage(kItemsPage);
  Select("ID_LISTBOX1", kTrigger);
  auto* price = Find<wxTextCtrl>("ID_TEXTCTRL3");
  ASSERT_TRUE(ClickWithMouse(price));
  ASSERT_TRUE(WaitFor([&] { return price->HasFocus(); }));
  input.Char(WXK_END);
  input.Text("5");
  ASSERT_TRUE(WaitFor([&] { return price->GetValue() == "15"; })) << price->GetValue();
  EXPECT_EQ(FieldMarks("ID_TEXTCTRL3"), (Marks{true, true, false}));
  EXPECT_TRUE(price->GetToolTipText().EndsWith("saved \"1\", edited \"15\"")) << price->GetToolTipText();
  EXPECT_EQ(LoggedProblems(), "");
}

// Typing past a text's room, in a cell or an item field, is cut with a beep and a word in the
// status bar; the tooltip quotes the text kept, so that its blanks show.
TEST_F(MarksAndFindTest, TypingPastTheRoomSaysSo) {
  const int moth1Name = ColumnOf("Moth1_Name");
  StartFrame();
  m_frame->Raise();
  const EditorCell* cell = CellOfColumn(moth1Name);
  ASSERT_TRUE(TypeIntoCell(GridOf(moth1Name), cell->row, cell->col,
                           "Silver Yacht of the Long Long Name of Old"));
  ASSERT_TRUE(WaitFor([&] { return m_frame->Editor().IsEdited(moth1Name); }));
  EXPECT_EQ(m_frame->Editor().Text(moth1Name), "Silver Yacht of the Long Long Na");
  EXPECT_EQ(Status(), "Moths" + kArrow + "Moon Moth" + kArrow + "Name holds at most 32 characters");
  EXPECT_TRUE(CellTip(moth1Name).EndsWith(", edited \"Silver Yacht of the Long Long Na\""))
      << CellTip(moth1Name);

  ShowPage(kItemsPage);
  Select("ID_LISTBOX1", kTrigger);
  auto* model = Find<wxTextCtrl>("ID_TEXTCTRL4");
  ASSERT_TRUE(ClickWithMouse(model));
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == model; }));
  model->SelectAll();
  wxUIActionSimulator input;
  input.Text("TRIGGER_MODEL_01.SHP");
  ASSERT_TRUE(WaitFor([&] { return model->GetValue() == "TRIGGER_MODEL_01"; })) << model->GetValue();
  EXPECT_TRUE(WaitFor([&] {
    return Status() == "Items" + kArrow + "Fusion Trigger" + kArrow + "Model holds at most 16 characters";
  })) << Status();
  EXPECT_EQ(LoggedProblems(), "");
}

class FindTest : public MarksAndFindTest {
 protected:
  FindBar& Bar() { return m_frame->FieldFinder(); }
  void Query(const wxString& text) { Find<wxTextCtrl>("ID_FINDTEXT")->SetValue(text); }
  // A key pressed in the find box, as the toolkit hands it over.
  void Key(int key, int modifiers = wxMOD_NONE) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    auto* box = Find<wxTextCtrl>("ID_FINDTEXT");
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
  }
  wxString PageShown() {
    auto* notebook = Find<wxNotebook>("ID_NOTEBOOK1");
    return notebook->GetPageText(static_cast<size_t>(notebook->GetSelection()));
  }
  // The grid cell of `column` is the cursor's and selected, and shows whole in its page.
  void ExpectCellShown(int column) {
    SCOPED_TRACE(column);
    const EditorCell* cell = CellOfColumn(column);
    wxGrid* grid = GridOf(column);
    EXPECT_EQ(grid->GetGridCursorRow(), cell->row);
    EXPECT_EQ(grid->GetGridCursorCol(), cell->col);
    EXPECT_TRUE(grid->IsInSelection(cell->row, cell->col));
    auto* notebook = Find<wxNotebook>("ID_NOTEBOOK1");
    wxWindow* page = notebook->GetCurrentPage();
    EXPECT_TRUE(page->IsDescendant(grid));
    const wxRect rect = grid->CellToRect(cell->row, cell->col);
    const wxPoint at = page->ScreenToClient(
        grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(rect.GetPosition())));
    EXPECT_TRUE(wxRect(page->GetClientSize()).Contains(wxRect(at, rect.GetSize())))
        << at.x << "," << at.y << " in " << page->GetClientSize().x << "x"
        << page->GetClientSize().y;
  }
};

TEST_F(FindTest, FindsByLabelColumnItemAndValueAndGoesRound) {
  StartFrame();
  EditColumn(40, "7654321");
  EXPECT_FALSE(Bar().IsOpen());
  Menu(Voraroz_PatcherFrame::ID_MENUFIND);
  ASSERT_TRUE(Bar().IsOpen());

  struct Case {
    const char* query;
    const char* found;  // before Enter
    int column;         // the first field Enter shows
  };
  const Case cases[] = {
      {"cell 2 recharge", "1 found", kCell2Recharge},  // label
      {"Cell2_Recharge", "1 found", kCell2Recharge},   // column name
      {"7654321", "1 found", 40},                      // value, an unsaved edit
      {"Engine3_Mass", "1 found", 32},                 // the last cell of the Engines grid
      {"Random Names", "110 found", 774},              // on the Pilot Names page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Query(c.query);
    EXPECT_EQ(Bar().Position(), c.found);
    Key(WXK_RETURN);
    EXPECT_TRUE(Bar().Position().StartsWith("1 of "));
    ExpectCellShown(c.column);
  }

  // An item's name finds its seven fields: the item is picked and its field given the keyboard.
  Query("fusion trigger");
  EXPECT_EQ(Bar().Position(), "7 found");
  Key(WXK_RETURN);
  EXPECT_EQ(Bar().Position(), "1 of 7");
  EXPECT_EQ(PageShown(), kItemsPage);
  EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetSelection(), kTrigger);
  EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Find<wxWindow>("ID_TEXTCTRL1"); }));
  Bar().GoToNextHit();
  EXPECT_EQ(Bar().Position(), "2 of 7");
  EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Find<wxWindow>("ID_TEXTCTRL2"); }));

  // Going round, both ways: five labels, then three items' descriptions.
  Query("recharge");
  EXPECT_EQ(Bar().Position(), "8 found");
  Key(WXK_RETURN, wxMOD_SHIFT);
  EXPECT_EQ(Bar().Position(), "8 of 8");
  EXPECT_EQ(PageShown(), kItemsPage);
  Key(WXK_RETURN);
  EXPECT_EQ(Bar().Position(), "1 of 8");
  EXPECT_EQ(PageShown(), "Cells/Engines");
  for (int step = 0; step < 7; ++step) Key(WXK_RETURN);
  EXPECT_EQ(Bar().Position(), "8 of 8");
  Key(WXK_RETURN);
  EXPECT_EQ(Bar().Position(), "1 of 8");
  ExpectCellShown(1);

  // No hit says so, and Enter changes nothing.
  Query("no such field anywhere");
  EXPECT_EQ(Bar().Position(), "No field found");
  Key(WXK_RETURN);
  EXPECT_EQ(Bar().Position(), "No field found");
  Query("");
  EXPECT_EQ(Bar().Position(), "");

  // Escape closes it; Ctrl+F opens it again with the query kept.
  Query("recharge");
  Key(WXK_RETURN);
  Key(WXK_ESCAPE);
  EXPECT_FALSE(Bar().IsOpen());
  Menu(Voraroz_PatcherFrame::ID_MENUFIND);
  EXPECT_TRUE(Bar().IsOpen());
  EXPECT_EQ(Find<wxTextCtrl>("ID_FINDTEXT")->GetValue(), "recharge");
  EXPECT_EQ(LoggedProblems(), "");
}

// In a small window the grids do not fit their page: the page scrolls to the cell found.
TEST_F(FindTest, ScrollsThePageToTheCellFound) {
  StartFrame();
  m_frame->SetSize(m_frame->GetMinSize());
  auto* page = Find<wxScrolledWindow>("ID_PANEL1");
  ASSERT_TRUE(WaitFor([&] { return page->GetVirtualSize().y > page->GetClientSize().y; }));
  Menu(Voraroz_PatcherFrame::ID_MENUFIND);
  const struct {
    const char* query;
    int column;
  } cases[] = {{"Engine3_Mass", 32}, {"Cell1_Storage", 0}, {"Engine3_Mass", 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    Query(c.query);
    Key(WXK_RETURN);
    ExpectCellShown(c.column);
  }
  EXPECT_EQ(LoggedProblems(), "");
}

// Ctrl+F, typing and Enter as a user does, then Escape back to the cell found.
TEST_F(FindTest, CtrlFTypingAndEnterForReal) {
  StartFrame();
  m_frame->Raise();
  Find<wxGrid>("ID_GRID1")->SetFocus();
  wxUIActionSimulator input;
  input.Char('f', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return Bar().IsOpen() && wxWindow::FindFocus() == Find<wxWindow>("ID_FINDTEXT"); }));
  input.Text("cell2_recharge");
  ASSERT_TRUE(WaitFor([&] { return Bar().Position() == "1 found"; }));
  input.Char(WXK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return Bar().Position() == "1 of 1"; }));
  ExpectCellShown(kCell2Recharge);
  input.Char(WXK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !Bar().IsOpen(); }));
  wxGrid* grid = Find<wxGrid>("ID_GRID1");
  EXPECT_TRUE(WaitFor([&] { return grid->HasFocus() || grid->GetGridWindow()->HasFocus(); }));
  EXPECT_EQ(LoggedProblems(), "");
}

// Shift+Enter and the bar's buttons, clicked with the mouse.
TEST_F(FindTest, ShiftEnterAndTheButtonsForReal) {
  StartFrame();
  m_frame->Raise();
  Menu(Voraroz_PatcherFrame::ID_MENUFIND);
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Find<wxWindow>("ID_FINDTEXT"); }));
  wxUIActionSimulator input;
  input.Text("recharge");
  ASSERT_TRUE(WaitFor([&] { return Bar().Position() == "8 found"; }));
  input.Char(WXK_RETURN, wxMOD_SHIFT);
  EXPECT_TRUE(WaitFor([&] { return Bar().Position() == "8 of 8"; }));
  auto click = [&](const char* name) { ASSERT_TRUE(ClickWithMouse(Find<wxWindow>(name))); };
  click("ID_FINDNEXT");
  EXPECT_TRUE(WaitFor([&] { return Bar().Position() == "1 of 8"; }));
  click("ID_FINDPREVIOUS");
  EXPECT_TRUE(WaitFor([&] { return Bar().Position() == "8 of 8"; }));
  click("ID_FINDCLOSE");
  EXPECT_TRUE(WaitFor([&] { return !Bar().IsOpen(); }));
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
