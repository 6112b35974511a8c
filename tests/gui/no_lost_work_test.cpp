// Nothing the user made is lost through the window: operations act on the preset shown, deletes
// take only what they name and ask first, unsaved edits are offered for saving before the editor
// leaves them, NULL is no value, and another program's changes are never written over.

#include "gui/frame_fixture.h"
#include "window/exchange_panel.h"
#include "window/custom_page.h"

#include "custom/custom_tables.h"
#include "items/item_slots.h"
#include "patch/build_check.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/table_lists.h"
#include "store/transaction.h"
#include "store/version_store.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

namespace voraroz::testing {
namespace {

using Names = std::vector<wxString>;

const wxString kDash = wxString::FromUTF8(" \xE2\x80\x94 ");

class NoLostWorkTest : public FrameTest {
 protected:
  wxComboBox* Versions() { return Find<wxComboBox>("ID_COMBOBOX1"); }
  wxSlider* Slider() { return Find<wxSlider>("ID_SLIDER1"); }
  /// Makes version `name` with `presets` presets, column 0 of preset n holding name + n.
  void MakeVersion(const wxString& name, int presets) {
    Db().ExecuteUpdate(wxString::Format("DROP TABLE IF EXISTS \"%s\";", name));
    Db().ExecuteUpdate(wxString::Format("DROP TABLE IF EXISTS \"%s_OFFS\";", name));
    for (int preset = 1; preset <= presets; ++preset) CreateVersion(Db(), name);
    for (int preset = 1; preset <= presets; ++preset)
      Db().ExecuteUpdate(wxString::Format("UPDATE \"%s\" SET Cell1_Storage = '%s%d' WHERE rowid = %d;",
                                          name, name, preset, preset));
    Db().ExecuteUpdate(wxString::Format("DELETE FROM \"%s_OFFS\" WHERE rowid > 1;", name));
  }
  /// Types into a cell of the Cells grid as the grid reports an edit.
  void EditCell(int row, int col, const wxString& text) { FrameTest::EditCell("ID_GRID1", row, col, text); }
  /// The bytes of the game executable at a position.
  std::string GameBytes(long position, size_t count) {
    wxFFile file(WorkFile("RezozuvE.exe"), "rb");
    std::string bytes(count, '\0');
    file.Seek(position);
    file.Read(bytes.data(), count);
    return bytes;
  }
  // A game of one byte throughout, recorded as the build of UIM06 by hand: its texts are no
  // texts, which the first patch would refuse.
  void MakeGame() {
    const std::string filler(0x110000, '\xAA');
    WriteFileBytes(WorkFile("RezozuvE.exe"), filler);
    RecordGameAsBuild(Db(), "UIM06", "RezozuvE.exe", filler);
  }
};

// ---- Operations act on what the editor shows ----

TEST_F(NoLostWorkTest, OperationsRefuseWhenTheListNamesAnotherVersionThanTheOneShown) {
  const struct {
    const char* note;
    const char* button;
  } buttons[] = {{"Save", "ID_BUTTON1"},     {"Save New", "ID_BUTTON2"},
                 {"Delete", "ID_BUTTON3"},   {"Defaults", "ID_BUTTON9"},
                 {"Patch Game", "ID_BUTTON4"}};
  StartFrame();
  MakeVersion("B", 2);
  MakeGame();
  StartFrame();
  const std::string game = GameBytes(0x1061F1, 4);
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.note);
    // Another version typed: UIM06's values must not land in B.
    LoggedMessages().clear();
    Versions()->ChangeValue("B");
    Click(button.button);
    EXPECT_TRUE(LoggedProblems().EndsWith(
        "The editor shows UIM06, preset 1. Choose \"B\" in the list to load it first.\n"))
        << LoggedProblems();
    EXPECT_EQ(RowCount("B"), 2);
    EXPECT_EQ(Value("B", 1, 0), "B1");

    // A refused load emptied the editor; the version typed afterwards is not what it shows.
    Versions()->ChangeValue("NOPE");
    Pick("ID_COMBOBOX1", "UIM06");
    Versions()->ChangeValue("NOPE");
    wxCommandEvent picked(wxEVT_COMBOBOX, Versions()->GetId());
    Versions()->ProcessWindowEvent(picked);
    ASSERT_EQ(Cell("ID_GRID1", 0, 0), "");
    LoggedMessages().clear();
    Versions()->ChangeValue("UIM06");
    Click(button.button);
    EXPECT_TRUE(LoggedProblems().EndsWith(
        "The editor shows no version. Choose \"UIM06\" in the list to load it first.\n"))
        << LoggedProblems();
    EXPECT_EQ(Value("UIM06", 1, 0), "2000000");
    EXPECT_EQ(RowCount("UIM06"), 1);
    EXPECT_EQ(GameBytes(0x1061F1, 4), game);
    Pick("ID_COMBOBOX1", "UIM06");
  }
  // Save New Version still takes the typed text as the new name.
  Versions()->ChangeValue("C");
  Click("ID_BUTTON5");
  EXPECT_EQ(RowCount("C"), 1);
  EXPECT_EQ(m_frame->GetTitle(), "Voraroz Patcher" + kDash + "C, preset 1");
}

TEST_F(NoLostWorkTest, TheCustomPageActsOnTheTableItShows) {
  StartFrame();
  CreateCustomTable(Db(), "T");
  CreateCustomTable(Db(), "Other");
  StartFrame();
  FrameTest::EditCell("ID_GRID5", 0, 0, "typed");
  const struct {
    const char* note;
    const char* button;
  } buttons[] = {{"Save", "ID_BUTTON12"}, {"Save New", "ID_BUTTON13"}, {"Delete", "ID_BUTTON14"},
                 {"Defaults", "ID_BUTTON15"}, {"Patch Game", "ID_BUTTON16"},
                 {"Patch File", "ID_BUTTON19"}};
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.note);
    LoggedMessages().clear();
    Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue("Other_CUST");
    Click(button.button);
    EXPECT_TRUE(LoggedProblems().EndsWith("The custom page shows T_CUST, preset 1. Choose "
                                          "\"Other_CUST\" in the list to load it first.\n"))
        << LoggedProblems();
    EXPECT_EQ(RowCount("Other_CUST"), 1);
    EXPECT_EQ(Value("Other_CUST", 1, 0), "<NULL>");
  }
  EXPECT_EQ(Cell("ID_GRID5", 0, 0), "typed");
}

// ---- Deleting only what the button names ----

TEST_F(NoLostWorkTest, DeletesNeverReachTheLoadedDatabase) {
  StartFrame();
  CreateCustomTable(Db(), "Mine");
  const wxString loaded = WorkFile("loaded.db");
  {
    wxSQLite3Database other;
    other.Open(loaded);
    CreateVersion(other, "Theirs");
    CreateCustomTable(other, "Theirs");
  }
  StartFrame();
  m_frame->Exchange().LoadDatabase(loaded);
  // Names that only the loaded database holds: refused, and its tables stay.
  Versions()->ChangeValue("Theirs");
  Click("ID_BUTTON6");
  Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue("Theirs_CUST");
  Click("ID_BUTTON18");
  EXPECT_TRUE(m_questions.empty());
  EXPECT_NE(LoggedProblems().Find("holds no version \"Theirs\""), wxNOT_FOUND) << LoggedProblems();
  EXPECT_NE(LoggedProblems().Find("no custom patch table \"Theirs_CUST\""), wxNOT_FOUND);
  EXPECT_EQ(ListTables(m_frame->Database(), wxString(), Schema::External),
            (Names{"Theirs", "Theirs_OFFS", "Theirs_CUST", "Theirs_CUST_OFFS"}));
}

TEST_F(NoLostWorkTest, SaveNewVersionIsRefusedWhileOffsetsTablesAreListed) {
  StartFrame();
  Toggle("ID_CHECKBOX2");
  Click("ID_BUTTON5");
  EXPECT_EQ(ListTables(Db(), wxString()), (Names{"UIM06", "UIM06_OFFS"}));
  EXPECT_EQ(RowCount("UIM06_OFFS"), 1);
  EXPECT_NE(LoggedProblems().Find("No version was saved"), wxNOT_FOUND) << LoggedProblems();
}

// ---- Unsaved edits ----

TEST_F(NoLostWorkTest, TheTitleAndTheStatusBarSayWhenEditsAreNotSaved) {
  StartFrame();
  MakeVersion("UIM06", 3);
  StartFrame();
  MoveSlider("ID_SLIDER1", 3);
  EXPECT_EQ(m_frame->GetTitle(), "Voraroz Patcher" + kDash + "UIM06, preset 3");
  EXPECT_TRUE(Status(1).StartsWith("Game: ")) << Status(1);
  EditCell(0, 0, "typed");
  EXPECT_EQ(m_frame->GetTitle(), "Voraroz Patcher" + kDash + "UIM06, preset 3 *");
  // The mark has its own field: the game's stays.
  EXPECT_EQ(Status(2), "Unsaved changes");
  EXPECT_TRUE(Status(1).StartsWith("Game: ")) << Status(1);
  // Typed back to what was loaded: nothing to save.
  EditCell(0, 0, "UIM063");
  EXPECT_EQ(m_frame->GetTitle(), "Voraroz Patcher" + kDash + "UIM06, preset 3");
  EXPECT_EQ(Status(2), "");
  // A field of the item form counts too; Save clears the mark.
  ShowPage(kItemsPage);
  Select("ID_LISTBOX1", 0);
  Find<wxTextCtrl>("ID_TEXTCTRL3")->SetValue("999");
  EXPECT_EQ(Status(2), "Unsaved changes");
  Click("ID_BUTTON1");
  EXPECT_EQ(m_frame->GetTitle(), "Voraroz Patcher" + kDash + "UIM06, preset 3");
  EXPECT_TRUE(Status(1).StartsWith("Game: ")) << Status(1);
  EXPECT_EQ(Value("UIM06", 3, ItemColumn(0, ItemField::Price)), "999");
}

TEST_F(NoLostWorkTest, LeavingThePresetAsksAndCancelLeavesEverythingAsItWas) {
  struct Case {
    const char* note;
    std::function<void()> leave;
    std::function<bool()> stayed;  // the control shows the preset still
  };
  const wxString loaded = WorkFile("loaded.db");
  const Case cases[] = {
      {"slider", [this] { MoveSlider("ID_SLIDER1", 1); },
       [this] { return Slider()->GetValue() == 2; }},
      {"version list", [this] { Pick("ID_COMBOBOX1", "B"); },
       [this] { return Versions()->GetValue() == "UIM06"; }},
      {"Display Offsets", [this] { Toggle("ID_CHECKBOX2"); },
       [this] { return !Find<wxCheckBox>("ID_CHECKBOX2")->GetValue(); }},
      {"Load DataBase",
       [this, loaded] {
         ShowPage(kItemsPage);
         m_frame->Exchange().LoadDatabase(loaded);
       },
       [this] { return Find<wxWindow>("ID_BUTTON10")->IsEnabled(); }},
      {"Save New Version", [this] {
         Versions()->ChangeValue("C");
         Click("ID_BUTTON5");
         Versions()->ChangeValue("UIM06");
       },
       [this] { return !TableExists(Db(), "C"); }},
      {"Quit", [this] { Menu(Voraroz_PatcherFrame::ID_MENUQUIT); },
       [this] { return !wxTheApp->IsScheduledForDestruction(m_frame); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    StartFrame();
    MakeVersion("UIM06", 2);
    MakeVersion("B", 1);
    Db().ExecuteUpdate("DROP TABLE IF EXISTS C;");
    Db().ExecuteUpdate("DROP TABLE IF EXISTS C_OFFS;");
    StartFrame();
    Pick("ID_COMBOBOX1", "UIM06");
    MoveSlider("ID_SLIDER1", 2);
    EditCell(0, 0, "4242");

    // Cancel: nothing happens.
    m_questions.clear();
    Answer({2});
    c.leave();
    EXPECT_EQ(m_questions, (Names{"Save changes to preset 2 of UIM06?"}));
    EXPECT_TRUE(c.stayed());
    EXPECT_EQ(Cell("ID_GRID1", 0, 0), "4242");
    EXPECT_EQ(m_frame->GetTitle(), "Voraroz Patcher" + kDash + "UIM06, preset 2 *");
    EXPECT_EQ(Value("UIM06", 2, 0), "UIM062");

    // Save: the edit goes into the preset it was made in, then the editor leaves.
    Answer({0});
    c.leave();
    EXPECT_EQ(Value("UIM06", 2, 0), "4242");
    EXPECT_EQ(Value("UIM06", 1, 0), "UIM061");
    EXPECT_EQ(Value("B", 1, 0), "B1");
    EXPECT_FALSE(c.stayed());
    if (wxString(c.note) == "Quit") {
      wxYield();
      m_frame = nullptr;  // closed and destroyed
    }
    EXPECT_EQ(LoggedProblems(), "");
  }
}

TEST_F(NoLostWorkTest, DiscardLeavesWithoutSavingAndTheCloseBoxAsksToo) {
  StartFrame();
  MakeVersion("UIM06", 2);
  StartFrame();
  EditCell(0, 0, "typed");
  Answer({1});
  MoveSlider("ID_SLIDER1", 2);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "UIM062");
  EXPECT_EQ(Value("UIM06", 1, 0), "UIM061");

  // The close box: Cancel keeps the window open, Discard closes it.
  EditCell(0, 0, "typed");
  Answer({2});
  EXPECT_FALSE(m_frame->Close());
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(m_frame));
  Answer({1});
  EXPECT_TRUE(m_frame->Close());
  wxYield();
  m_frame = nullptr;
  EXPECT_EQ(Value("UIM06", 2, 0), "UIM062");
}

TEST_F(NoLostWorkTest, ImportAndTheCustomPageAskBeforeLeavingToo) {
  StartFrame();
  CreateCustomTable(Db(), "T");
  const wxString loaded = WorkFile("loaded.db");
  {
    wxSQLite3Database other;
    other.Open(loaded);
    CreateVersion(other, "UIM06_ext");
  }
  StartFrame();
  m_frame->Exchange().LoadDatabase(loaded);
  auto* tree = ShownTree("ID_TREECTRL2");
  wxTreeItemIdValue cookie;
  const wxTreeItemId table = tree->GetFirstChild(tree->GetRootItem(), cookie);
  ASSERT_EQ(tree->GetItemText(table), "UIM06_ext");
  const wxTreeItemId row = tree->GetFirstChild(table, cookie);

  // Import reloads the editor: Cancel imports nothing, Discard imports and drops the edit.
  EditCell(0, 0, "typed");
  tree->SelectItem(row);
  Answer({2});
  Click("ID_BUTTON7");
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "typed");
  Answer({1});
  Click("ID_BUTTON7");
  EXPECT_EQ(RowCount("UIM06"), 2);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  EXPECT_EQ(Value("UIM06", 1, 0), "2000000");

  // The custom slider: Cancel puts it back with the grid as it was.
  CreateCustomTable(Db(), "T");
  m_frame->Custom().ListTables();
  auto* grid = Find<wxGrid>("ID_GRID5");
  grid->SetCellValue(0, 0, "cell");
  wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 0, 0);
  grid->ProcessWindowEvent(changed);
  m_questions.clear();
  Answer({2});
  MoveSlider("ID_SLIDER2", 2);
  EXPECT_EQ(m_questions, (Names{"Save changes to preset 1 of T_CUST?"}));
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER2")->GetValue(), 1);
  EXPECT_EQ(grid->GetCellValue(0, 0), "cell");
  EXPECT_EQ(Status(2), "Unsaved changes");
  Answer({0});
  MoveSlider("ID_SLIDER2", 2);
  EXPECT_EQ(Value("T_CUST", 1, 0), "cell");
  EXPECT_EQ(grid->GetCellValue(0, 0), "");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(NoLostWorkTest, EditsOfEveryItemPickedAreKeptAndSavedTogether) {
  StartFrame();
  ShowPage(kItemsPage);
  Select("ID_LISTBOX1", 0);
  Find<wxTextCtrl>("ID_TEXTCTRL2")->SetValue("Rocks");
  Select("ID_LISTBOX1", 24);
  Find<wxTextCtrl>("ID_TEXTCTRL3")->SetValue("1");
  Select("ID_LISTBOX1", 88);
  Select("ID_LISTBOX1", 0);
  EXPECT_EQ(Find<wxTextCtrl>("ID_TEXTCTRL2")->GetValue(), "Rocks");
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 1, ItemColumn(0, ItemField::InGameName)), "Rocks");
  EXPECT_EQ(Value("UIM06", 1, ItemColumn(24, ItemField::Price)), "1");
  EXPECT_EQ(Value("UIM06", 1, ItemColumn(88, ItemField::Price)), BuiltinColumns()[ItemColumn(88, ItemField::Price)].value);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(NoLostWorkTest, DisplayOffsetsOnAndOffReturnsToThePresetShown) {
  StartFrame();
  MakeVersion("B", 3);
  StartFrame();
  Pick("ID_COMBOBOX1", "B");
  MoveSlider("ID_SLIDER1", 2);
  Toggle("ID_CHECKBOX2");
  EXPECT_EQ(Versions()->GetValue(), "B_OFFS");
  Toggle("ID_CHECKBOX2");
  EXPECT_EQ(Versions()->GetValue(), "B");
  EXPECT_EQ(Slider()->GetValue(), 2);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "B2");
}

TEST_F(NoLostWorkTest, CtrlSSavesThePageShown) {
  StartFrame();
  CreateCustomTable(Db(), "T");
  StartFrame();
  EditCell(0, 0, "12345");
  FrameTest::EditCell("ID_GRID5", 0, 0, "custom");
  Menu(Voraroz_PatcherFrame::ID_MENUSAVE);
  EXPECT_EQ(Value("UIM06", 1, 0), "12345");
  EXPECT_EQ(Value("T_CUST", 1, 0), "<NULL>");
  Find<wxNotebook>("ID_NOTEBOOK1")->SetSelection(3);
  Menu(Voraroz_PatcherFrame::ID_MENUSAVE);
  EXPECT_EQ(Value("T_CUST", 1, 0), "custom");
  EXPECT_TRUE(Status(1).StartsWith("Game: ")) << Status(1);
  EXPECT_EQ(LoggedProblems(), "");
}

// Real input: a cell typed with the keyboard marks the title, and Ctrl+S saves it.
TEST_F(NoLostWorkTest, ATypedCellIsMarkedAndSavedByCtrlS) {
  StartFrame();
  m_frame->Raise();
  wxUIActionSimulator input;
  ASSERT_TRUE(TypeIntoCell(Find<wxGrid>("ID_GRID1"), 1, 1, "777"));
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetTitle().EndsWith(" *"); })) << m_frame->GetTitle();
  EXPECT_EQ(Status(2), "Unsaved changes");

  input.Char('s', wxMOD_CONTROL);
  // Cell (1, 1) of the Cells grid is column 4.
  ASSERT_TRUE(WaitFor([&] { return Value("UIM06", 1, 4) == "777"; })) << Value("UIM06", 1, 4);
  EXPECT_TRUE(WaitFor([&] { return !m_frame->GetTitle().EndsWith(" *"); }));
  EXPECT_TRUE(Status(1).StartsWith("Game: ")) << Status(1);
  EXPECT_EQ(LoggedProblems(), "");
}

// ---- NULL is no value, and text in the older code page ----

TEST_F(NoLostWorkTest, NullAndEightBitTextSurviveAnUnchangedSaveAndPatchAsThemselves) {
  StartFrame();
  // Cell2_Storage (column 3, at 0x106204) NULL; Moth1_Name (column 34, at 0x105D04) written by
  // an older tool as Windows-1252 bytes.
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell2_Storage = NULL, "
                     "Moth1_Name = CAST(X'4D6F6F6EE9' AS TEXT);");
  MakeGame();
  StartFrame();
  EXPECT_EQ(Cell("ID_GRID1", 1, 0), "");
  EXPECT_EQ(Cell("ID_GRID3", 0, 1), wxString::FromUTF8("Moon\xC3\xA9"));
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 1, 3), "<NULL>");
  wxSQLite3ResultSet bytes = Db().ExecuteQuery("SELECT hex(Moth1_Name) FROM UIM06;");
  ASSERT_TRUE(bytes.NextRow());
  EXPECT_EQ(bytes.GetAsString(0), "4D6F6F6EE9");

  Click("ID_BUTTON4");
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(GameBytes(0x106204, 4), std::string(4, '\xAA'));
  // A text fills its field: zero bytes follow it.
  EXPECT_EQ(GameBytes(0x105D04, 6), std::string("Moon\xE9\0", 6));
}

// ---- Another program changed the preset ----

TEST_F(NoLostWorkTest, AnotherProgramsChangeIsNeverWrittenOverAndCanBeReloaded) {
  const struct {
    const char* note;
    const char* button;
    std::vector<int> answers;  // the delete's or defaults' confirmation, then the reload offer
  } cases[] = {
      {"Save", "ID_BUTTON1", {0}},
      {"Delete", "ID_BUTTON3", {0, 0}},
      {"Defaults", "ID_BUTTON9", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    StartFrame();
    MakeVersion("UIM06", 6);
    StartFrame();
    MoveSlider("ID_SLIDER1", 5);
    EditCell(0, 0, "mine");
    // The other copy deletes preset 3: the old preset 6 becomes preset 5.
    {
      Transaction deletion(Db());
      DeleteRowAndRenumber(Db(), "UIM06", 3);
      deletion.Commit();
    }
    m_questions.clear();
    for (int answer : c.answers) m_answers.push_back(answer);
    Click(c.button);
    EXPECT_TRUE(m_questions.back().StartsWith(
        "Preset 5 of \"UIM06\" was changed by another program since it was loaded"))
        << m_questions.back();
    EXPECT_EQ(RowCount("UIM06"), 5);
    EXPECT_EQ(Value("UIM06", 5, 0), "UIM066");
    EXPECT_EQ(Value("UIM06", 4, 0), "UIM065");
    // Reloaded: the editor shows what preset 5 holds now.
    EXPECT_EQ(Cell("ID_GRID1", 0, 0), "UIM066");
    EXPECT_EQ(LoggedProblems(), "");
  }
}

// Save knows the row it wrote without reading it again; a change by another program after that
// Save is still found by the next one, and one by this window's own other writes too.
TEST_F(NoLostWorkTest, AChangeAfterASaveIsFoundByTheNextSave) {
  StartFrame();
  MakeVersion("UIM06", 3);
  StartFrame();
  MoveSlider("ID_SLIDER1", 2);
  EditCell(0, 0, "111");
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 2, 0), "111");
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Mass = 'theirs' WHERE rowid = 2;");
  EditCell(0, 0, "112");
  m_questions.clear();
  m_answers.push_back(0);  // reload
  Click("ID_BUTTON1");
  ASSERT_FALSE(m_questions.empty());
  EXPECT_TRUE(m_questions.back().StartsWith(
      "Preset 2 of \"UIM06\" was changed by another program since it was loaded"))
      << m_questions.back();
  EXPECT_EQ(Value("UIM06", 2, 0), "111");
  EXPECT_EQ(Value("UIM06", 2, 2), "theirs");

  // Saved twice in a row with nothing between, the second Save writes as the first did.
  MoveSlider("ID_SLIDER1", 3);
  EditCell(0, 0, "121");
  Click("ID_BUTTON1");
  EditCell(0, 0, "122");
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 3, 0), "122");
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
