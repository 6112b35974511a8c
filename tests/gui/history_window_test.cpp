// Edit › History in the real window: the entries of the shown version after saves, an entry's
// fields, restoring into the editor as one undo step, restoring a deleted preset as a new one,
// the custom page's tables, and the setting of how many entries are kept.

#include "gui/frame_fixture.h"

#include "custom/custom_tables.h"
#include "presets/editor_layout.h"
#include "presets/preset_history.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "window/custom_page.h"
#include "window/editor_grids.h"
#include "window/history_setting.h"
#include "window/history_window.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

namespace voraroz::testing {
namespace {

// Three cells of the Cells grid and the columns they show.
struct GridField {
  int row;
  int col;
};
const GridField kFirst{1, 1};
const GridField kSecond{1, 2};
const GridField kThird{2, 1};

class HistoryWindowTest : public FrameTest {
 protected:
  static int ColumnOf(GridField field) {
    return *ColumnOfCell(EditorGrid::Cells, field.row, field.col);
  }
  wxString GridText(GridField field) { return Cell("ID_GRID1", field.row, field.col); }
  void Edit(GridField field, const wxString& text) { EditCell("ID_GRID1", field.row, field.col, text); }
  bool Unsaved() { return m_frame->GetTitle().EndsWith(" *"); }

  HistoryWindow* OpenHistory() {
    Menu(Voraroz_PatcherFrame::ID_MENUHISTORY);
    HistoryWindow* window = m_frame->History();
    EXPECT_NE(window, nullptr);
    if (window) {
      EXPECT_TRUE(window->IsShown());
    }
    return window;
  }
  static wxString Text(wxListCtrl* list, long line, int column) {
    return list->GetItemText(line, column);
  }
  // The lines of a list, their columns joined by " | ".
  static std::vector<wxString> Lines(wxListCtrl* list, int firstColumn = 0) {
    std::vector<wxString> lines;
    for (long line = 0; line < list->GetItemCount(); ++line) {
      wxString text;
      for (int column = firstColumn; column < list->GetColumnCount(); ++column)
        text += (column > firstColumn ? " | " : "") + list->GetItemText(line, column);
      lines.push_back(text);
    }
    return lines;
  }
  void Press(HistoryWindow* window, long id) {
    auto* button = dynamic_cast<wxButton*>(window->FindWindow(id));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
  }
  bool Enabled(HistoryWindow* window, long id) { return window->FindWindow(id)->IsEnabled(); }

  /// Preset 2, a copy of the defaults, saved twice: first one field, then two more.
  void SaveTwice() {
    Click("ID_BUTTON2");
    Edit(kFirst, "901");
    Click("ID_BUTTON1");
    Edit(kSecond, "902");
    Edit(kThird, "903");
    Click("ID_BUTTON1");
  }
};

TEST_F(HistoryWindowTest, TwoSavesAreListedNewestFirstWithTheirFields) {
  StartFrame();
  const PresetRow defaults = *ReadPresetRow(Db(), "UIM06", 1);
  SaveTwice();
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetTitle(), "History of UIM06");
  EXPECT_EQ(Lines(window->Entries(), 2),
            (std::vector<wxString>{"Save | 2 | 2 fields changed", "Save | 2 | 1 field changed"}));
  // Newest first: the entries' numbers go down, and each says when.
  long newer = 0, older = 0;
  ASSERT_TRUE(Text(window->Entries(), 0, 0).ToLong(&newer));
  ASSERT_TRUE(Text(window->Entries(), 1, 0).ToLong(&older));
  EXPECT_GT(newer, older);
  EXPECT_EQ(Text(window->Entries(), 0, 1).length(), 19u);

  // The newest is picked: its two fields with their labels, before and after.
  const auto label = [](GridField field) { return VersionFields()[ColumnOf(field)].label; };
  EXPECT_EQ(Lines(window->Fields()),
            (std::vector<wxString>{label(kSecond) + " | " + defaults.values[ColumnOf(kSecond)] + " | 902",
                                   label(kThird) + " | " + defaults.values[ColumnOf(kThird)] + " | 903"}));
  window->PickLine(1);
  EXPECT_EQ(Lines(window->Fields()),
            (std::vector<wxString>{label(kFirst) + " | " + defaults.values[ColumnOf(kFirst)] + " | 901"}));
  EXPECT_TRUE(Enabled(window, HistoryWindow::ID_HISTORYRESTORE));
  // The columns are fitted to what they show.
  EXPECT_GE(window->Fields()->GetColumnWidth(0), window->Fields()->GetTextExtent(label(kFirst)).x);

  // A later Save shows when the window is opened again, the entry picked staying picked.
  Edit(kFirst, "911");
  Click("ID_BUTTON1");
  window = OpenHistory();
  EXPECT_EQ(window->Entries()->GetItemCount(), 3);
  EXPECT_EQ(Lines(window->Fields()),
            (std::vector<wxString>{label(kFirst) + " | " + defaults.values[ColumnOf(kFirst)] + " | 901"}));
  EXPECT_EQ(LoggedProblems(), "");
}

// A value of megabytes is listed by the part that is drawn: the window opens at once and shows
// what fits in a column, not a black bar.
TEST_F(HistoryWindowTest, AHugeValueIsListedByItsDrawnPart) {
  StartFrame();
  Click("ID_BUTTON2");
  const wxString huge(1000 * 1000, '9');
  m_frame->Grids().Paste(EditorGrid::Cells, kFirst.row, kFirst.col, huge);
  Click("ID_BUTTON1");
  Edit(kFirst, "5");
  Click("ID_BUTTON1");
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  const wxString before = Text(window->Fields(), 0, 1);
  EXPECT_EQ(before, wxString(300, '9') + wxString::FromUTF8("\xE2\x80\xA6"));
  EXPECT_EQ(Text(window->Fields(), 0, 2), "5");
}

TEST_F(HistoryWindowTest, RestoreIntoEditorIsOneUnsavedStep) {
  StartFrame();
  const PresetRow defaults = *ReadPresetRow(Db(), "UIM06", 1);
  SaveTwice();
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  // The older entry kept preset 2 as it was before both saves: the defaults.
  window->PickLine(1);
  // Clicked with the real mouse.
  ASSERT_TRUE(ClickWithMouse(window->FindWindow(HistoryWindow::ID_HISTORYRESTORE)));
  ASSERT_TRUE(WaitFor([&] { return Unsaved(); })) << "the click restored nothing";
  for (GridField field : {kFirst, kSecond, kThird})
    EXPECT_EQ(GridText(field), defaults.values[ColumnOf(field)]);
  EXPECT_TRUE(Unsaved());
  EXPECT_EQ(m_frame->Editor().Changes().size(), 3u);
  EXPECT_EQ(Value("UIM06", 2, ColumnOf(kFirst)), "901");  // nothing saved
  EXPECT_TRUE(window->Message().Contains("3 fields")) << window->Message();
  EXPECT_EQ(m_frame->GetMenuBar()->FindItem(Voraroz_PatcherFrame::ID_MENUUNDO)->GetItemLabelText(),
            "Undo Restore from History");

  // One Undo takes all three back.
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(GridText(kFirst), "901");
  EXPECT_EQ(GridText(kSecond), "902");
  EXPECT_EQ(GridText(kThird), "903");
  EXPECT_FALSE(Unsaved());

  // An entry of another preset than the one shown loads it first, after the usual question.
  MoveSlider("ID_SLIDER1", 1);
  Edit(kFirst, "1");
  window->PickLine(0);
  Answer({2});  // Cancel: the editor stays, and nothing is restored
  Press(window, HistoryWindow::ID_HISTORYRESTORE);
  EXPECT_EQ(m_frame->Editor().Preset(), 1);
  EXPECT_EQ(GridText(kFirst), "1");
  EXPECT_EQ(window->Message(), "Nothing was restored.");
  Answer({1});  // Discard
  Press(window, HistoryWindow::ID_HISTORYRESTORE);
  EXPECT_EQ(m_frame->Editor().Preset(), 2);
  EXPECT_EQ(GridText(kFirst), "901");
  EXPECT_EQ(GridText(kSecond), defaults.values[ColumnOf(kSecond)]);
  EXPECT_TRUE(Unsaved());
  // Saved only when the user saves: then it is an entry of its own.
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 2, ColumnOf(kSecond)), defaults.values[ColumnOf(kSecond)]);
  EXPECT_EQ(ListPresetHistory(Db(), "UIM06").size(), 3u);
  EXPECT_EQ(Value("UIM06", 1, ColumnOf(kFirst)), defaults.values[ColumnOf(kFirst)]);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(HistoryWindowTest, ADeletedPresetIsRestoredAsANewOne) {
  StartFrame();
  SaveTwice();
  const PresetRow saved = *ReadPresetRow(Db(), "UIM06", 2);
  Click("ID_BUTTON2");  // preset 3
  MoveSlider("ID_SLIDER1", 2);
  Answer({0});
  Click("ID_BUTTON3");  // preset 2 deleted; preset 3 moves down
  ASSERT_EQ(RowCount("UIM06"), 2);

  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Lines(window->Entries(), 2),
            (std::vector<wxString>{"Delete | 2 | 941 fields kept",
                                   "Save | 2 (deleted since) | 2 fields changed",
                                   "Save | 2 (deleted since) | 1 field changed"}));
  // Neither the deletion nor the saves of the deleted preset go into the editor.
  for (long line = 0; line < 3; ++line) {
    window->PickLine(line);
    EXPECT_FALSE(Enabled(window, HistoryWindow::ID_HISTORYRESTORE)) << line;
    EXPECT_TRUE(Enabled(window, HistoryWindow::ID_HISTORYRESTORENEW)) << line;
  }
  window->PickLine(0);
  EXPECT_EQ(window->Fields()->GetItemCount(), kVersionColumnCount);
  // Clicked with the real mouse.
  ASSERT_TRUE(ClickWithMouse(window->FindWindow(HistoryWindow::ID_HISTORYRESTORENEW)));
  ASSERT_TRUE(WaitFor([&] { return RowCount("UIM06") == 3; })) << "the click appended nothing";
  EXPECT_TRUE(ReadPresetRow(Db(), "UIM06", 3)->SameValues(saved));
  EXPECT_TRUE(window->Message().Contains("as preset 3")) << window->Message();
  // The editor keeps what it shows; its slider counts the new preset.
  EXPECT_EQ(m_frame->Editor().Preset(), 2);
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetMax(), 3);
  EXPECT_EQ(window->Entries()->GetItemCount(), 3);  // a restore overwrites nothing: no entry
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(HistoryWindowTest, TheCustomPageShowsItsTablesHistory) {
  CreateCustomTable(Db(), "Mod");
  StartFrame();
  ShowPage("Custom");
  EditCell("ID_GRID5", 0, 3, "0x10");
  Click("ID_BUTTON12");
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Table(), "Mod_CUST");
  EXPECT_EQ(Lines(window->Entries(), 2),
            (std::vector<wxString>{"Save | 1 | 1 field changed"}));
  EXPECT_EQ(Lines(window->Fields()),
            (std::vector<wxString>{"Row 1, column D (0_3) | NULL | 0x10"}));
  // Restored from the main pages, the custom page comes back into view.
  ShowPage("Cells/Engines");
  Press(window, HistoryWindow::ID_HISTORYRESTORE);
  EXPECT_EQ(Cell("ID_GRID5", 0, 3), "");
  EXPECT_TRUE(m_frame->Custom().HasUnsavedEdits());
  EXPECT_EQ(Find<wxNotebook>("ID_NOTEBOOK1")->GetCurrentPage(), &m_frame->Custom());
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(Cell("ID_GRID5", 0, 3), "0x10");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(HistoryWindowTest, TheLimitSettingPrunesTheOldestEntries) {
  CreateCustomTable(Db(), "Mod");
  StartFrame();
  HistoryWindow* window = OpenHistory();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->LimitField()->GetValue(), kDefaultHistoryLimit);
  EXPECT_EQ(window->Entries()->GetItemCount(), 0);
  EXPECT_TRUE(window->Message().StartsWith("No states")) << window->Message();

  // Set in the window, the limit is kept as a setting.
  window->LimitField()->SetValue(2);
  wxSpinEvent changed(wxEVT_SPINCTRL, HistoryWindow::ID_HISTORYLIMIT);
  changed.SetEventObject(window->LimitField());
  changed.SetPosition(2);
  window->LimitField()->ProcessWindowEvent(changed);
  EXPECT_EQ(HistoryLimitSetting(), 2);
  EXPECT_EQ(wxConfigBase::Get()->ReadLong("/History/EntriesPerVersion", 0), 2);

  // Each write keeps an entry and prunes to the limit: the version's and the custom table's.
  Click("ID_BUTTON2");
  for (const char* text : {"1", "2", "3"}) {
    Edit(kFirst, text);
    Click("ID_BUTTON1");
  }
  std::vector<HistoryEntry> entries = ListPresetHistory(Db(), "UIM06");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ReadHistoryEntry(Db(), entries[1].id).fields[0].after, "2");
  ShowPage("Custom");
  for (const char* text : {"a", "b", "c"}) {
    EditCell("ID_GRID5", 0, 0, text);
    Click("ID_BUTTON12");
  }
  EXPECT_EQ(ListPresetHistory(Db(), "Mod_CUST").size(), 2u);
  // Deleting a whole table keeps its preset, and prunes the older entries down to the limit.
  Answer({0});
  Click("ID_BUTTON18");
  entries = ListPresetHistory(Db(), "Mod_CUST");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].action, "Delete Table");
  EXPECT_EQ(ReadHistoryEntry(Db(), entries[1].id).fields[0].after, "c");

  // A setting out of range (edited by hand) falls back to the default.
  wxConfigBase::Get()->Write("/History/EntriesPerVersion", 0L);
  EXPECT_EQ(HistoryLimitSetting(), kDefaultHistoryLimit);
  EXPECT_EQ(LoggedProblems(), "");
}

// Real keys: Ctrl+H opens the window from the grid.
TEST_F(HistoryWindowTest, CtrlHOpensTheHistory) {
  StartFrame();
  SaveTwice();
  m_frame->Raise();
  // A click into the grid gives the window the keyboard.
  auto* grid = Find<wxGrid>("ID_GRID1");
  wxUIActionSimulator input;
  const wxRect cell = grid->CellToRect(1, 1);
  input.MouseMove(grid->GetGridWindow()->ClientToScreen(
      grid->CalcScrolledPosition(cell.GetPosition()) + wxPoint(cell.width / 2, cell.height / 2)));
  wxYield();
  input.MouseClick();
  ASSERT_TRUE(WaitFor([&] { return grid->HasFocus() || grid->GetGridWindow()->HasFocus(); }));
  input.Char('h', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return m_frame->History() && m_frame->History()->IsShown(); }));
  EXPECT_EQ(m_frame->History()->Entries()->GetItemCount(), 2);
  // The grid did not take it for Backspace.
  EXPECT_FALSE(grid->IsCellEditControlEnabled());
  EXPECT_EQ(grid->GetCellValue(1, 1), "901");
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
