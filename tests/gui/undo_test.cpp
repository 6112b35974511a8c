// Undo and Redo through the real window: real keys after typing into a cell, the Edit menu's
// labels and enabled states, the item form and the custom page, and saves in between.

#include "gui/frame_fixture.h"
#include "window/custom_page.h"

#include "items/item_slots.h"
#include "presets/preset_history.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "custom/custom_tables.h"
#include "window/custom_page.h"
#include "window/editor_grids.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace voraroz::testing {
namespace {

class UndoTest : public FrameTest {
 protected:
  wxMenuItem* MenuItem(long id) { return m_frame->GetMenuBar()->FindItem(id); }
  wxString MenuLabel(long id) { return MenuItem(id)->GetItemLabelText(); }
  bool MenuEnabled(long id) { return MenuItem(id)->IsEnabled(); }
  bool Unsaved() { return m_frame->GetTitle().EndsWith(" *"); }
};

TEST_F(UndoTest, CtrlZAndCtrlYAfterTypingIntoACell) {
  StartFrame();
  m_frame->Raise();
  auto* grid = Find<wxGrid>("ID_GRID1");
  const wxString before = grid->GetCellValue(1, 1);
  ASSERT_TRUE(TypeIntoCell(grid, 1, 1, "777"));
  ASSERT_TRUE(WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
  ASSERT_EQ(grid->GetCellValue(1, 1), "777");
  EXPECT_TRUE(Unsaved());

  wxUIActionSimulator input;
  input.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(WaitFor([&] { return grid->GetCellValue(1, 1) == before; }));
  EXPECT_FALSE(Unsaved());
  input.Char('y', wxMOD_CONTROL);
  EXPECT_TRUE(WaitFor([&] { return grid->GetCellValue(1, 1) == "777"; }));
  input.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(WaitFor([&] { return grid->GetCellValue(1, 1) == before; }));
  input.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_TRUE(WaitFor([&] { return grid->GetCellValue(1, 1) == "777"; }));
  EXPECT_TRUE(Unsaved());

  // Inside a cell being edited, Ctrl+Z takes back the typing there first, and the preset's own
  // history is left as it was.
  ASSERT_TRUE(WaitFor([&] { return grid->HasFocus() || grid->GetGridWindow()->HasFocus(); }));
  grid->SetGridCursor(2, 1);
  const wxString third = grid->GetCellValue(2, 1);
  input.Text("12");
  ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlEnabled(); }));
  input.Char('z', wxMOD_CONTROL);
  for (int round = 0; round < 20; ++round) wxYield();
  input.Char(WXK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
  EXPECT_EQ(grid->GetCellValue(2, 1), third);
  EXPECT_EQ(grid->GetCellValue(1, 1), "777");
}

TEST_F(UndoTest, TheEditMenuNamesItsStepsAndGreysWhatCannotBeDone) {
  StartFrame();
  // Preset 2, a copy of the defaults, is shown.
  Click("ID_BUTTON2");
  EXPECT_EQ(m_frame->GetMenuBar()->GetMenuLabelText(1), "Edit");
  EXPECT_EQ(MenuLabel(Voraroz_PatcherFrame::ID_MENUUNDO), "Undo");
  EXPECT_FALSE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUUNDO));
  EXPECT_FALSE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUREDO));
  EXPECT_FALSE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUREVERT));

  const FieldInfo& field = VersionFields()[kCellsColumn + 4];  // Cells, row 2, column 2
  EditCell("ID_GRID1", 1, 1, "900");
  EXPECT_EQ(MenuLabel(Voraroz_PatcherFrame::ID_MENUUNDO), "Undo " + field.label);
  EXPECT_TRUE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUUNDO));
  EXPECT_TRUE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUREVERT));
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(MenuLabel(Voraroz_PatcherFrame::ID_MENUREDO), "Redo " + field.label);
  EXPECT_FALSE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUUNDO));
  EXPECT_TRUE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUREDO));
  Menu(Voraroz_PatcherFrame::ID_MENUREDO);

  // A save keeps the history: undoing after it brings the "*" back; Defaults is a step.
  Click("ID_BUTTON1");
  EXPECT_FALSE(Unsaved());
  EXPECT_EQ(Value("UIM06", 2, kCellsColumn + 4), "900");
  Answer({0});
  Click("ID_BUTTON9");
  EXPECT_EQ(MenuLabel(Voraroz_PatcherFrame::ID_MENUUNDO), "Undo Defaults");
  EXPECT_NE(Cell("ID_GRID1", 1, 1), "900");
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(Cell("ID_GRID1", 1, 1), "900");
  EXPECT_TRUE(Unsaved());

  // Revert to Saved asks first; its answer Cancel keeps the edits.
  Answer({1});
  Menu(Voraroz_PatcherFrame::ID_MENUREVERT);
  EXPECT_EQ(Cell("ID_GRID1", 1, 1), "900");
  Answer({0});
  Menu(Voraroz_PatcherFrame::ID_MENUREVERT);
  EXPECT_NE(Cell("ID_GRID1", 1, 1), "900");
  EXPECT_FALSE(Unsaved());
  EXPECT_EQ(MenuLabel(Voraroz_PatcherFrame::ID_MENUUNDO), "Undo Revert to Saved");

  // Through the menu with the keyboard, as a user opens it: Alt+E, then V for "Revert to Saved".
  EditCell("ID_GRID1", 1, 1, "901");
  m_frame->Raise();
  Answer({0});
  wxUIActionSimulator input;
  input.Char('e', wxMOD_ALT);
  for (int round = 0; round < 20; ++round) wxYield();
  input.Char('v');
  EXPECT_TRUE(WaitFor([&] { return Cell("ID_GRID1", 1, 1) != "901"; }));
  EXPECT_FALSE(Unsaved());

  // Another preset starts a new history.
  MoveSlider("ID_SLIDER1", 1);
  EXPECT_FALSE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUUNDO));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(UndoTest, APasteOfSeveralCellsIsOneStep) {
  StartFrame();
  m_frame->Raise();
  auto* grid = Find<wxGrid>("ID_GRID1");
  const wxString before[2][2] = {{grid->GetCellValue(1, 1), grid->GetCellValue(1, 2)},
                                 {grid->GetCellValue(2, 1), grid->GetCellValue(2, 2)}};
  // Ctrl+V with the clipboard of a spreadsheet: two rows of two cells, from the cursor on.
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("11\t12\n21\t22\n"));
  wxTheClipboard->Close();
  grid->SetFocus();
  grid->SetGridCursor(1, 1);
  ASSERT_TRUE(WaitFor([&] { return grid->HasFocus() || grid->GetGridWindow()->HasFocus(); }));
  wxUIActionSimulator input;
  input.Char('v', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return grid->GetCellValue(2, 2) == "22"; }));
  EXPECT_EQ(grid->GetCellValue(1, 1), "11");
  EXPECT_EQ(grid->GetCellValue(2, 1), "21");
  EXPECT_EQ(MenuLabel(Voraroz_PatcherFrame::ID_MENUUNDO), "Undo Paste");
  EXPECT_TRUE(Unsaved());
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      EXPECT_EQ(grid->GetCellValue(1 + row, 1 + col), before[row][col]);
  EXPECT_FALSE(Unsaved());

  // What falls outside the grid is left out; the custom grid pastes the same way.
  m_frame->Grids().Paste(EditorGrid::Cells, 4, 2, "5\t6\n7");
  EXPECT_EQ(grid->GetCellValue(4, 2), "5");
  CreateCustomTable(Db(), "T");
  m_frame->Custom().ListTables();
  m_frame->Custom().Paste(0, 10, "0x1\t9");
  EXPECT_EQ(Cell("ID_GRID5", 0, 10), "0x1");
  EXPECT_EQ(m_frame->Custom().Editor().UndoLabel(), "Paste");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(UndoTest, SaveDefaultsAndDeleteKeepWhatTheyReplaceInTheHistory) {
  StartFrame();
  Click("ID_BUTTON2");  // preset 2, a copy of the defaults
  EditCell("ID_GRID1", 1, 1, "900");
  Click("ID_BUTTON1");
  Answer({0});
  Click("ID_BUTTON9");
  Answer({0});
  Click("ID_BUTTON3");
  const std::vector<HistoryEntry> entries = ListPresetHistory(Db(), "UIM06");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].action, "Delete");
  EXPECT_EQ(entries[1].action, "Defaults");
  EXPECT_EQ(entries[2].action, "Save");
  EXPECT_EQ(entries[2].fields, 1);
  EXPECT_EQ(entries[2].preset, 2);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(UndoTest, AnUndoOfAnItemFieldShowsItsPageAndItem) {
  StartFrame();
  ShowPage("Items/Import/Export");
  Select("ID_LISTBOX1", 4);
  auto* price = Find<wxTextCtrl>("ID_TEXTCTRL3");
  const wxString before = price->GetValue();
  // Typing into one field is one step.
  price->SetValue("1");
  price->SetValue("12");
  Select("ID_LISTBOX1", 7);
  ShowPage("Cells/Engines");

  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(Find<wxNotebook>("ID_NOTEBOOK1")->GetSelection(), 2);
  EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetSelection(), 4);
  EXPECT_EQ(price->GetValue(), before);
  EXPECT_FALSE(Unsaved());
  Menu(Voraroz_PatcherFrame::ID_MENUREDO);
  EXPECT_EQ(price->GetValue(), "12");
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 1, ItemColumn(4, ItemField::Price)), "12");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(UndoTest, TheCustomPageHasAHistoryOfItsOwn) {
  CreateCustomTable(Db(), "T");
  StartFrame();
  EditCell("ID_GRID1", 0, 0, "1");
  ShowPage("Custom");
  EXPECT_FALSE(MenuEnabled(Voraroz_PatcherFrame::ID_MENUUNDO));
  EditCell("ID_GRID5", 0, 0, "0x10");
  EditCell("ID_GRID5", 0, 1, "5");
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(Cell("ID_GRID5", 0, 1), "");
  EXPECT_EQ(Cell("ID_GRID5", 0, 0), "0x10");
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "1");
  Click("ID_BUTTON12");
  EXPECT_EQ(Value("T_CUST", 1, 0), "0x10");
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(Cell("ID_GRID5", 0, 0), "");
  EXPECT_TRUE(m_frame->Custom().HasUnsavedEdits());
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
