// "Save", "Save New", "Delete" and "Defaults" of the main page, through the real window: what
// lands in which column, the slider and the reloads afterwards, and failures that write nothing.

#include "gui/frame_fixture.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/table_lists.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <initializer_list>

namespace voraroz::testing {
namespace {

const char* GridName(EditorGrid grid) {
  switch (grid) {
    case EditorGrid::Cells: return "ID_GRID1";
    case EditorGrid::Engines: return "ID_GRID2";
    case EditorGrid::Moths: return "ID_GRID3";
    case EditorGrid::Pods: return "ID_GRID4";
    case EditorGrid::RandomNames: return "ID_GRID6";
    case EditorGrid::ThugNames: return "ID_GRID7";
    case EditorGrid::PilotNames: return "ID_GRID8";
  }
  return "";
}

// The seven item fields in column order.
const char* const kFieldNames[kItemFieldCount] = {"ID_TEXTCTRL1", "ID_TEXTCTRL2", "ID_TEXTCTRL3",
                                                  "ID_TEXTCTRL7", "ID_TEXTCTRL4", "ID_TEXTCTRL6",
                                                  "ID_TEXTCTRL5"};

bool IsItemColumn(int column) { return column >= kFirstItemColumn && column < kRandomNamesColumn; }

class PresetEditingTest : public FrameTest {
 protected:
  // The problems logged, without Save's note of values that will not patch: these tests fill
  // number cells with texts on purpose.
  static wxString OtherProblems() {
    wxString text;
    for (const LoggedMessage& message : LoggedMessages())
      if (message.level <= wxLOG_Warning && !message.text.Contains("Saved. "))
        text += message.text + "\n";
    return text;
  }

  // Fills UIM06 with one preset per prefix, column i of each holding the prefix followed by i,
  // and starts the window on preset 1.
  void StartWithPresets(std::initializer_list<const char*> prefixes) {
    StartFrame();
    const std::vector<wxString> names = ReadColumnNames(Db(), "UIM06");
    Db().ExecuteUpdate("DELETE FROM UIM06;");
    for (const char* prefix : prefixes) {
      std::vector<ColumnText> texts;
      for (int column = 0; column < kVersionColumnCount; ++column)
        texts.push_back({column, wxString::Format("%s%d", prefix, column)});
      WriteColumns(Db(), "UIM06", names, AppendEmptyPreset(Db(), "UIM06", names), texts);
    }
    StartFrame();
  }

  static wxString Mark(const char* prefix, int column) {
    return wxString::Format("%s%d", prefix, column);
  }

  // All columns of a stored row, NULL read as "<NULL>".
  std::vector<wxString> Row(const wxString& table, long rowid) {
    std::vector<wxString> texts;
    if (const auto row = ReadPresetRow(Db(), table, rowid))
      for (int column = 0; column < row->ColumnCount(); ++column)
        texts.push_back(row->Text(column, "<NULL>"));
    return texts;
  }

  // Every grid cell that maps to a column gets text(column).
  template <typename Text>
  void SetEditorCells(const std::vector<EditorCell>& cells, Text text) {
    for (const EditorCell& cell : cells)
      EditCell(GridName(cell.grid), cell.row, cell.col, text(cell.column));
  }

  // The item list and form are used on their page, shown first as a user shows it.
  void SelectItem(int item) {
    ShowPage(kItemsPage);
    Select("ID_LISTBOX1", item);
  }

  wxTextCtrl* Field(int field) {
    ShowPage(kItemsPage);
    return Find<wxTextCtrl>(kFieldNames[field]);
  }

  int Slider() { return Find<wxSlider>("ID_SLIDER1")->GetValue(); }

  size_t TreeRows(const wxString& table) {
    auto* tree = ShownTree("ID_TREECTRL1");
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
      if (tree->GetItemText(item) == table) return tree->GetChildrenCount(item);
    return 0;
  }

  void AddTrigger(int column) {
    const wxString name = ReadColumnNames(Db(), "UIM06")[column];
    Db().ExecuteUpdate("CREATE TRIGGER refuse BEFORE UPDATE OF \"" + name +
                       "\" ON UIM06 BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END;");
  }
};

TEST_F(PresetEditingTest, SaveWritesTheGridsTheSelectedItemAndTheNamesIntoTheShownPreset) {
  // No item, an item in the middle, the last item.
  for (int item : {-1, 24, 88}) {
    SCOPED_TRACE(item);
    StartWithPresets({"a", "b"});
    MoveSlider("ID_SLIDER1", 2);
    SetEditorCells(ValueGridCells(),
                   [](int column) { return wxString::Format("it's %d", column); });
    SetEditorCells(NameGridCells(), [](int column) { return wxString::Format("name %d", column); });
    if (item >= 0) SelectItem(item);
    // Typed into the form with or without a selection; without one it is never saved.
    for (int field = 0; field < kItemFieldCount; ++field)
      Field(field)->SetValue(wxString::Format("form \"%d\"", field));

    LoggedMessages().clear();
    Click("ID_BUTTON1");
    EXPECT_EQ(OtherProblems(), "");
    EXPECT_EQ(Status(), "Saved preset 2 of UIM06");

    const std::vector<wxString> row = Row("UIM06", 2);
    ASSERT_EQ(row.size(), static_cast<size_t>(kVersionColumnCount));
    int written = 0;
    for (int column = 0; column < kVersionColumnCount; ++column) {
      wxString expected = Mark("b", column);
      if (column < kFirstItemColumn) expected = wxString::Format("it's %d", column);
      if (column >= kRandomNamesColumn) expected = wxString::Format("name %d", column);
      const int first = item >= 0 ? ItemColumn(item, ItemField::TerminalName) : -1;
      if (item >= 0 && column >= first && column <= ItemColumn(item, ItemField::Mass))
        expected = wxString::Format("form \"%d\"", column - first);
      EXPECT_EQ(row[column], expected) << "column " << column;
      written += expected != Mark("b", column);
    }
    EXPECT_EQ(written, item >= 0 ? 325 : 318);
    EXPECT_EQ(Row("UIM06", 1)[0], "a0");

    // The window shows what was stored; the item being edited stays in the form, and a form
    // without an item is emptied.
    EXPECT_EQ(Slider(), 2);
    EXPECT_EQ(Cell("ID_GRID1", 0, 0), "it's 0");
    EXPECT_EQ(Cell("ID_GRID8", 18, 2), "name 940");
    auto* list = Find<wxListBox>("ID_LISTBOX1");
    EXPECT_EQ(list->GetSelection(), item >= 0 ? item : wxNOT_FOUND);
    if (item >= 0) {
      // Marked: the item differs from preset 1.
      EXPECT_EQ(list->GetString(item), wxString::FromUTF8("\xE2\x80\xA2 form \"1\""));
    }
    EXPECT_EQ(Field(1)->GetValue(), item >= 0 ? "form \"1\"" : "");
  }
}

TEST_F(PresetEditingTest, AnUnchangedSaveKeepsEveryValueNullsIncluded) {
  StartFrame();
  // A NULL in-game name, a quote, a two-line description and an empty value.
  Db().ExecuteUpdate(
      "UPDATE UIM06 SET Ore_Ext_Name = NULL, Cell1_Storage = 'it''s', Moth2_Name = NULL, "
      "Ore_Desc = 'Line one' || char(13, 10) || 'Line two', Ore_Mass = '';");
  const std::vector<wxString> before = Row("UIM06", 1);
  StartFrame();
  ShowPage(kItemsPage);
  // A NULL is no value: it shows as nothing.
  EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetString(0), "");
  EXPECT_EQ(Cell("ID_GRID3", 1, 1), "");
  SelectItem(0);
  EXPECT_EQ(Field(1)->GetValue(), "");

  Click("ID_BUTTON1");
  // Saved all the same; the one value that will not patch is named.
  EXPECT_NE(LoggedProblems().Find("Saved. 1 value will not patch"), wxNOT_FOUND)
      << LoggedProblems();
  EXPECT_NE(LoggedProblems().Find(wxString::FromUTF8(
                "Cells \xE2\x80\xBA Cell 1 \xE2\x80\xBA Power Capacity: \"it's\"")),
            wxNOT_FOUND)
      << LoggedProblems();
  const std::vector<wxString> after = Row("UIM06", 1);
  ASSERT_EQ(after.size(), before.size());
  for (size_t column = 0; column < before.size(); ++column)
    EXPECT_EQ(after[column], before[column]) << "column " << column;
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "it's");
}

TEST_F(PresetEditingTest, AfterSaveTheEditorHoldsWhatTheRowStores) {
  StartFrame();
  // A version made by another tool, whose first column holds numbers: "007" is stored as 7.
  wxString schema = VersionSchema();
  schema.Replace("Cell1_Storage char", "Cell1_Storage integer", false);
  Db().ExecuteUpdate("CREATE TABLE Ints (" + schema + ");");
  Db().ExecuteUpdate("INSERT INTO Ints VALUES (" + DefaultValues() + ");");
  StartFrame();
  Pick("ID_COMBOBOX1", "Ints");
  EditCell("ID_GRID1", 0, 0, "007");
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("Ints", 1, 0), "7");
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "7");

  // The next Save finds the row as the editor holds it: no "changed by another program".
  EditCell("ID_GRID1", 0, 1, "411");
  Click("ID_BUTTON1");
  EXPECT_EQ(OtherProblems(), "");
  EXPECT_EQ(Value("Ints", 1, 1), "411");
  EXPECT_FALSE(m_frame->GetTitle().EndsWith("*")) << m_frame->GetTitle();
}

TEST_F(PresetEditingTest, ACellStillBeingEditedIsSavedAsTyped) {
  StartFrame();
  auto* grid = Find<wxGrid>("ID_GRID3");
  grid->SetGridCursor(1, 1);
  grid->EnableCellEditControl();
  ASSERT_TRUE(grid->IsCellEditControlShown());
  wxGridCellEditor* editor = grid->GetCellEditor(1, 1);
  dynamic_cast<wxTextCtrl*>(editor->GetControl())->ChangeValue("Silver Z");
  editor->DecRef();

  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 1, 33 + 11 + 1), "Silver Z");
  EXPECT_EQ(Cell("ID_GRID3", 1, 1), "Silver Z");
  EXPECT_EQ(OtherProblems(), "");
}

TEST_F(PresetEditingTest, SaveNewAppendsThePresetShownWithTheItemsOfTheLastOne) {
  StartWithPresets({"a", "b", "c"});
  ASSERT_EQ(Slider(), 1);
  EditCell("ID_GRID1", 0, 0, "edited");
  SelectItem(5);
  Field(1)->SetValue("new name");

  Click("ID_BUTTON2");
  EXPECT_EQ(OtherProblems(), "");
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(RowCount("UIM06"), 4);
  const std::vector<wxString> row = Row("UIM06", 4);
  ASSERT_EQ(row.size(), static_cast<size_t>(kVersionColumnCount));
  for (int column = 0; column < kVersionColumnCount; ++column) {
    // Grids and names from the editor (preset 1), items from preset 3, and item 5 from the form,
    // which was filled from preset 1.
    wxString expected = Mark(IsItemColumn(column) ? "c" : "a", column);
    if (column >= ItemColumn(5, ItemField::TerminalName) &&
        column <= ItemColumn(5, ItemField::Mass))
      expected = Mark("a", column);
    if (column == 0) expected = "edited";
    if (column == ItemColumn(5, ItemField::InGameName)) expected = "new name";
    EXPECT_EQ(row[column], expected) << "column " << column;
  }
  for (long rowid = 1; rowid <= 3; ++rowid)
    EXPECT_EQ(Row("UIM06", rowid)[0], Mark(rowid == 1 ? "a" : rowid == 2 ? "b" : "c", 0));

  // The slider and the editor show the new preset, and the tree lists it.
  EXPECT_EQ(Slider(), 4);
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetMax(), 4);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "edited");
  EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetString(5),
            wxString::FromUTF8("\xE2\x80\xA2 new name"));  // marked: it differs from preset 1
  EXPECT_EQ(TreeRows("UIM06"), 4u);
}

TEST_F(PresetEditingTest, DeleteRemovesTheShownPresetAndRenumbersTheRest) {
  struct Case {
    int deleted;
    std::vector<const char*> left;
    int slider;
  };
  const Case cases[] = {
      {2, {"a", "c"}, 2},  // the next preset moves into its place
      {3, {"a", "b"}, 2},  // the last: the slider moves to the new last
      {1, {"b", "c"}, 1},
  };
  auto pragma = [this](const char* name) {
    wxSQLite3ResultSet rows = Db().ExecuteQuery(wxString::Format("PRAGMA %s;", name));
    return rows.NextRow() ? rows.GetInt(0) : -1;
  };
  // The file is compacted only when much of it is unused: here when a large table was dropped
  // before. The presets are numbered 1..N either way.
  for (const bool compacted : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "preset " << c.deleted << (compacted ? ", compacted" : ""));
      StartWithPresets({"a", "b", "c"});
      // A large table dropped before leaves much of the file unused. Kept, it leaves the few
      // pages the deleted preset frees a small part of the file, which only a compaction would
      // take away (the history entry goes to the companion file, not into these pages). Its name
      // keeps it off the version list.
      Db().ExecuteUpdate(wxString::Format(
          "CREATE TABLE IF NOT EXISTS %s AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
          "i + 1 FROM n WHERE i < %d) SELECT randomblob(4000) FROM n;",
          compacted ? "Filler_OFFS" : "Kept_OFFS", compacted ? 300 : 60));
      if (compacted) Db().ExecuteUpdate("DROP TABLE Filler_OFFS;");
      MoveSlider("ID_SLIDER1", c.deleted);
      LoggedMessages().clear();
      Answer({0});
      Click("ID_BUTTON3");
      EXPECT_EQ(OtherProblems(), "");
      EXPECT_EQ(Status(), "Ready");
      ASSERT_EQ(RowCount("UIM06"), 2);
      wxSQLite3ResultSet rowids = Db().ExecuteQuery("SELECT group_concat(rowid) FROM UIM06;");
      ASSERT_TRUE(rowids.NextRow());
      EXPECT_EQ(rowids.GetAsString(0), "1,2");
      EXPECT_EQ(Row("UIM06", 1)[0], Mark(c.left[0], 0));
      EXPECT_EQ(Row("UIM06", 2)[940], Mark(c.left[1], 940));
      EXPECT_EQ(Slider(), c.slider);
      EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetMax(), 2);
      EXPECT_EQ(Cell("ID_GRID1", 0, 0), Mark(c.left[c.slider - 1], 0));
      EXPECT_EQ(TreeRows("UIM06"), 2u);
      if (compacted)
        EXPECT_EQ(pragma("freelist_count"), 0);
      else
        EXPECT_GT(pragma("freelist_count"), 0) << "the file was compacted for one preset";
    }
  }
}

TEST_F(PresetEditingTest, TheOnlyPresetOfAVersionIsNotDeleted) {
  StartFrame();
  EditCell("ID_GRID1", 0, 0, "typed");
  Click("ID_BUTTON3");
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(Value("UIM06", 1, 0), "2000000");
  EXPECT_TRUE(LoggedProblems().Contains("only preset")) << LoggedProblems();
  EXPECT_EQ(Status(), "Ready");
  // Nothing reloaded: what the user typed is still there.
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "typed");
}

TEST_F(PresetEditingTest, DefaultsCopiesTheFirstPresetAndShowsIt) {
  for (int preset : {1, 3}) {
    SCOPED_TRACE(preset);
    StartWithPresets({"a", "b", "c"});
    Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Recharge = NULL WHERE rowid = 1;");
    MoveSlider("ID_SLIDER1", preset);
    // Asked first where fields change; preset 1 changes none.
    if (preset != 1) Answer({0});
    Click("ID_BUTTON9");
    EXPECT_EQ(OtherProblems(), "");
    const std::vector<wxString> first = Row("UIM06", 1);
    EXPECT_EQ(first[1], "<NULL>");
    EXPECT_EQ(Row("UIM06", preset), first);
    EXPECT_EQ(Row("UIM06", 2)[0], "b0");
    // The editor shows the copy, so a save right after keeps it.
    EXPECT_EQ(Slider(), preset);
    EXPECT_EQ(Cell("ID_GRID1", 0, 0), "a0");
    EXPECT_EQ(Cell("ID_GRID1", 0, 1), "");
    Click("ID_BUTTON1");
    EXPECT_EQ(Row("UIM06", preset), first);
  }
}

TEST_F(PresetEditingTest, AFailedOperationWritesNothingAndSaysWhy) {
  // Each failure arrives after part of the work was done inside the transaction, or before it.
  struct Case {
    const char* what;
    const char* button;
    int slider;
    std::function<void()> breakIt;
    const char* reason;  // the message begins with the button's label
    bool asks = false;   // the reason comes as a question that offers to reload
  };
  const Case cases[] = {
      {"save stopped at the edited cell", "ID_BUTTON1", 2,
       [this] { AddTrigger(0); }, "refused by a trigger"},
      {"save of a preset deleted meanwhile", "ID_BUTTON1", 3,
       [this] { Db().ExecuteUpdate("DELETE FROM UIM06 WHERE rowid = 3;"); },
       "Preset 3 of \"UIM06\" was deleted by another program since it was loaded", true},
      {"save of a preset changed meanwhile", "ID_BUTTON1", 2,
       [this] { Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Mass = 'other' WHERE rowid = 2;"); },
       "Preset 2 of \"UIM06\" was changed by another program since it was loaded", true},
      {"save into a renamed version", "ID_BUTTON1", 2,
       [this] { Db().ExecuteUpdate("ALTER TABLE UIM06 RENAME TO Other;"); },
       "there is no table \"UIM06\""},
      {"save new stopped at the item copy", "ID_BUTTON2", 2,
       [this] { AddTrigger(ItemColumn(88, ItemField::Mass)); },
       "refused by a trigger"},
      {"save new stopped at the last name", "ID_BUTTON2", 2,
       [this] { AddTrigger(940); }, "refused by a trigger"},
      {"defaults stopped at the last column", "ID_BUTTON9", 2,
       [this] { AddTrigger(940); }, "refused by a trigger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithPresets({"a", "b", "c"});
    MoveSlider("ID_SLIDER1", c.slider);
    c.breakIt();
    const wxString table = TableExists(Db(), "UIM06") ? "UIM06" : "Other";
    const long rows = RowCount(table);
    const std::vector<wxString> before = Row(table, 2);
    EditCell("ID_GRID1", 0, 0, "typed");

    LoggedMessages().clear();
    m_questions.clear();
    if (c.asks) Answer({1});
    // Defaults asks first how many fields it changes.
    if (wxString(c.button) == "ID_BUTTON9") Answer({0});
    Click(c.button);
    const wxString label = Find<wxControl>(c.button)->GetLabelText();
    if (c.asks) {
      ASSERT_EQ(m_questions.size(), 1u);
      EXPECT_TRUE(m_questions[0].Contains(c.reason)) << m_questions[0];
    } else {
      // A message of its own that begins with the button's label.
      EXPECT_TRUE(("\n" + LoggedProblems()).Contains("\n" + label + ": ")) << LoggedProblems();
      EXPECT_TRUE(LoggedProblems().Contains(c.reason)) << LoggedProblems();
    }
    EXPECT_EQ(Status(), "Ready");
    EXPECT_EQ(RowCount(table), rows);
    if (!c.asks) {
      EXPECT_EQ(Row(table, 2), before);
    }
    EXPECT_TRUE(Db().GetAutoCommit()) << "a transaction was left open";
    EXPECT_TRUE(m_frame->Database().GetAutoCommit()) << "a transaction was left open";
    // The editor keeps the user's edit, and the slider its place.
    EXPECT_EQ(Cell("ID_GRID1", 0, 0), "typed");
    EXPECT_EQ(Slider(), c.slider);

    Db().ExecuteUpdate("DROP TRIGGER IF EXISTS refuse;");
    if (table == "Other") Db().ExecuteUpdate("ALTER TABLE Other RENAME TO UIM06;");
  }
}

TEST_F(PresetEditingTest, WithDisplayOffsetsTheOperationsActOnTheOffsetsTable) {
  StartFrame();
  Toggle("ID_CHECKBOX2");
  ASSERT_EQ(Find<wxComboBox>("ID_COMBOBOX1")->GetValue(), "UIM06_OFFS");
  const std::vector<wxString> version = Row("UIM06", 1);
  EditCell("ID_GRID1", 0, 0, "0xABC");
  SelectItem(0);
  EXPECT_EQ(Field(0)->GetValue(), "0xf2608");
  Field(0)->SetValue("0x1");

  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06_OFFS", 1, 0), "0xABC");
  EXPECT_EQ(Value("UIM06_OFFS", 1, ItemColumn(0, ItemField::TerminalName)), "0x1");
  EXPECT_EQ(Value("UIM06_OFFS", 1, ItemColumn(0, ItemField::InGameName)), "0xf2628");
  EXPECT_EQ(Row("UIM06", 1), version);

  Click("ID_BUTTON2");
  EXPECT_EQ(RowCount("UIM06_OFFS"), 2);
  EXPECT_EQ(Slider(), 2);
  EXPECT_EQ(Row("UIM06_OFFS", 2), Row("UIM06_OFFS", 1));
  EditCell("ID_GRID1", 0, 0, "0xDEF");
  Click("ID_BUTTON1");
  Answer({0});
  Click("ID_BUTTON9");
  EXPECT_EQ(Value("UIM06_OFFS", 2, 0), "0xABC");
  Answer({0});
  Click("ID_BUTTON3");
  EXPECT_EQ(RowCount("UIM06_OFFS"), 1);
  EXPECT_EQ(Row("UIM06", 1), version);
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(OtherProblems(), "");
}

// Real input: a grid cell and a form field typed with the keyboard, "Save" pressed with the mouse.
TEST_F(PresetEditingTest, ACellAndAFieldTypedByHandAreSavedByAClickOnSave) {
  StartFrame();
  m_frame->Raise();
  wxUIActionSimulator input;
  auto clickAt = [&](wxWindow* window, const wxPoint& point) {
    input.MouseMove(window->ClientToScreen(point));
    wxYield();
    input.MouseClick();
  };

  auto* grid = Find<wxGrid>("ID_GRID1");
  ASSERT_TRUE(TypeIntoCell(grid, 1, 1, "777"));
  ASSERT_TRUE(WaitFor([&] { return grid->GetCellValue(1, 1) == "777"; }))
      << grid->GetCellValue(1, 1);

  Find<wxNotebook>("ID_NOTEBOOK1")->SetSelection(2);
  auto* list = Find<wxListBox>("ID_LISTBOX1");
  ASSERT_TRUE(WaitFor([&] { return list->IsShownOnScreen(); }));
  SelectItem(0);
  auto* field = Find<wxTextCtrl>("ID_TEXTCTRL2");
  ASSERT_EQ(field->GetValue(), "Ore");
  clickAt(field, wxPoint(field->GetSize().x / 2, field->GetSize().y / 2));
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field; }));
  field->SelectAll();
  input.Text("Iron");
  ASSERT_TRUE(WaitFor([&] { return field->GetValue() == "Iron"; })) << field->GetValue();

  auto* save = Find<wxWindow>("ID_BUTTON1");
  clickAt(save, wxPoint(save->GetSize().x / 2, save->GetSize().y / 2));
  // Cell (1, 1) of the Cells grid is column 4, the second cell's recharge time.
  ASSERT_TRUE(WaitFor([&] { return Value("UIM06", 1, 4) == "777"; })) << Value("UIM06", 1, 4);
  EXPECT_EQ(Value("UIM06", 1, ItemColumn(0, ItemField::InGameName)), "Iron");
  EXPECT_EQ(Value("UIM06", 1, ItemColumn(0, ItemField::Price)), "200");
  EXPECT_TRUE(WaitFor([&] { return list->GetString(0) == "Iron"; }));
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(field->GetValue(), "Iron");
  EXPECT_EQ(OtherProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
