// The "Custom" page: its table list, its grid and slider, its presets and tables, and patching
// from it into the game or a chosen file.

#include "gui/frame_fixture.h"
#include "window/defaults_marks.h"
#include "window/game_actions.h"

#include "custom/custom_tables.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/table_lists.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <functional>

namespace voraroz::testing {
namespace {

using Names = std::vector<wxString>;

// The controls enabled only while a table is chosen, and those always enabled.
const char* const kCustomControls[] = {"ID_SLIDER2",  "ID_BUTTON12", "ID_BUTTON13",
                                       "ID_BUTTON14", "ID_BUTTON15", "ID_BUTTON16",
                                       "ID_BUTTON18", "ID_BUTTON19", "ID_GRID5"};
const char* const kAlwaysEnabled[] = {"ID_COMBOBOX2", "ID_CHECKBOX1", "ID_BUTTON17"};

class CustomPageTest : public FrameTest {
 protected:
  wxComboBox* Tables() { return Find<wxComboBox>("ID_COMBOBOX2"); }
  wxSlider* Slider() { return Find<wxSlider>("ID_SLIDER2"); }
  wxGrid* Grid() { return Find<wxGrid>("ID_GRID5"); }
  wxString GridCell(int row, int col) { return Cell("ID_GRID5", row, col); }
  void SetGridCell(int row, int col, const wxString& text) { EditCell("ID_GRID5", row, col, text); }

  /// Types a base name and presses "Save New Version".
  void SaveNewTable(const wxString& base) {
    Tables()->ChangeValue(base);
    Click("ID_BUTTON17");
  }
  void DeleteTable(const wxString& name) {
    Tables()->ChangeValue(name);
    Click("ID_BUTTON18");
  }
  /// Makes "<base>_CUST" with presets whose cell 0 holds "<base>1", "<base>2", ..., straight in
  /// the database; the window sees them at its next start.
  void MakeTable(const wxString& base, int presets) {
    CreateCustomTable(Db(), base);
    for (int preset = 1; preset <= presets; ++preset) {
      std::vector<wxString> cells(kCustomColumnCount);
      cells[0] = wxString::Format("%s%d", base, preset);
      cells[1] = wxString::Format("second %d", preset);
      if (preset == 1)
        WriteCustomPreset(Db(), base + "_CUST", 1, cells);
      else
        AppendCustomPreset(Db(), base + "_CUST", cells);
    }
  }
  bool Enabled(const char* name) { return Find<wxWindow>(name)->IsEnabled(); }
  void ExpectCustomControlsEnabled(bool enabled) {
    // The slider of a table with one preset cannot move, whatever the other controls do.
    const bool onePreset =
        Find<wxStaticText>("CustomPresetPosition")->GetLabel() == "Preset 1 of 1";
    for (const char* name : kCustomControls)
      EXPECT_EQ(Enabled(name), enabled && !(onePreset && wxString(name) == "ID_SLIDER2")) << name;
    for (const char* name : kAlwaysEnabled) EXPECT_TRUE(Enabled(name)) << name;
  }
  Names AllTables() { return ListTables(Db(), wxString()); }
};

TEST_F(CustomPageTest, WithoutCustomTablesOnlyMakingOneIsPossible) {
  StartFrame();
  EXPECT_EQ(ComboEntries("ID_COMBOBOX2"), Names{});
  EXPECT_EQ(Tables()->GetValue(), "");
  ExpectCustomControlsEnabled(false);

  // "Display Offsets" still works: there are no offsets tables either.
  Toggle("ID_CHECKBOX1");
  EXPECT_EQ(ComboEntries("ID_COMBOBOX2"), Names{});
  ExpectCustomControlsEnabled(false);
  Toggle("ID_CHECKBOX1");

  SaveNewTable("Engines");
  EXPECT_EQ(AllTables(), (Names{"UIM06", "UIM06_OFFS", "Engines_CUST", "Engines_CUST_OFFS"}));
  for (const char* table : {"Engines_CUST", "Engines_CUST_OFFS"}) {
    EXPECT_EQ(RowCount(table), 1);
    EXPECT_EQ(Value(table, 1, 0), "<NULL>");
    EXPECT_EQ(Value(table, 1, 230), "<NULL>");
  }
  EXPECT_EQ(ComboEntries("ID_COMBOBOX2"), Names{"Engines_CUST"});
  EXPECT_EQ(Tables()->GetValue(), "Engines_CUST");
  ExpectCustomControlsEnabled(true);
  EXPECT_EQ(GridCell(0, 0), "");
  EXPECT_EQ(Status(), "Made custom patch table Engines_CUST");

  Toggle("ID_CHECKBOX1");
  EXPECT_EQ(ComboEntries("ID_COMBOBOX2"), Names{"Engines_CUST_OFFS"});
  EXPECT_EQ(Tables()->GetValue(), "Engines_CUST_OFFS");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(CustomPageTest, TheGridShowsThePresetTheSliderChoosesWithinItsTable) {
  StartFrame();
  MakeTable("A", 5);
  MakeTable("B", 3);
  Db().ExecuteUpdate("UPDATE A_CUST SET \"2_1\" = 'row 3, column B' WHERE rowid = 4;");
  StartFrame();
  EXPECT_EQ(ComboEntries("ID_COMBOBOX2"), (Names{"A_CUST", "B_CUST"}));
  EXPECT_EQ(Tables()->GetValue(), "A_CUST");
  EXPECT_EQ(Slider()->GetMax(), 5);
  EXPECT_EQ(GridCell(0, 0), "A1");
  EXPECT_EQ(GridCell(1, 0), "");  // NULL shows as an empty cell

  // Grid cell (row label 3, column label B) is column '2_1', the 24th column.
  MoveSlider("ID_SLIDER2", 4);
  EXPECT_EQ(Grid()->GetRowLabelValue(2), "3");
  EXPECT_EQ(Grid()->GetColLabelValue(1), "B");
  EXPECT_EQ(GridCell(2, 1), "row 3, column B");
  EXPECT_EQ(GridCell(0, 0), "A4");

  // From preset 5 of 5 to a table of 3: the slider is limited to 3 and shows the third preset.
  MoveSlider("ID_SLIDER2", 5);
  EXPECT_EQ(GridCell(0, 0), "A5");
  Pick("ID_COMBOBOX2", "B_CUST");
  EXPECT_EQ(Slider()->GetValue(), 3);
  EXPECT_EQ(Slider()->GetMax(), 3);
  EXPECT_EQ(GridCell(0, 0), "B3");
  EXPECT_EQ(GridCell(2, 1), "");
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(CustomPageTest, SaveSaveNewDeleteAndDefaultsWorkOnTheShownPreset) {
  StartFrame();
  MakeTable("T", 3);
  Db().ExecuteUpdate("UPDATE T_CUST SET \"20_10\" = NULL;");
  StartFrame();

  // Save: the cells changed go into the shown preset; a cell emptied is stored as empty text,
  // a cell left as it was keeps its value.
  MoveSlider("ID_SLIDER2", 2);
  SetGridCell(2, 1, "it's");
  SetGridCell(0, 1, "");
  Click("ID_BUTTON12");
  EXPECT_EQ(Value("T_CUST", 2, 23), "it's");
  EXPECT_EQ(Value("T_CUST", 2, 1), "");
  EXPECT_EQ(Value("T_CUST", 2, 0), "T2");
  EXPECT_EQ(Value("T_CUST", 2, 230), "<NULL>");  // shown empty, unchanged: still NULL
  EXPECT_EQ(Value("T_CUST", 1, 230), "<NULL>");
  EXPECT_EQ(Value("T_CUST", 3, 1), "second 3");
  EXPECT_EQ(GridCell(2, 1), "it's");

  // Save New on preset 2 of 3: preset 4 holds the grid as it stands.
  SetGridCell(0, 0, "fourth");
  Click("ID_BUTTON13");
  EXPECT_EQ(RowCount("T_CUST"), 4);
  EXPECT_EQ(Value("T_CUST", 4, 0), "fourth");
  EXPECT_EQ(Value("T_CUST", 4, 23), "it's");
  EXPECT_EQ(Value("T_CUST", 2, 0), "T2");
  EXPECT_EQ(Slider()->GetValue(), 4);
  EXPECT_EQ(Slider()->GetMax(), 4);
  EXPECT_EQ(GridCell(0, 0), "fourth");

  // Delete preset 2 of 4, once confirmed: presets 3 and 4 become 2 and 3, in order.
  MoveSlider("ID_SLIDER2", 2);
  Answer({1});
  Click("ID_BUTTON14");
  EXPECT_EQ(RowCount("T_CUST"), 4);
  Answer({0});
  Click("ID_BUTTON14");
  EXPECT_EQ(m_questions.back(),
            wxString::FromUTF8("Delete preset 2 of \"T_CUST\"? The presets after it move down "
                               "by one. Should you want it back, Edit \xE2\x80\xBA History keeps "
                               "it: \"Restore as New Preset\" adds it again as the last preset."));
  EXPECT_EQ(RowCount("T_CUST"), 3);
  EXPECT_EQ(Value("T_CUST", 1, 0), "T1");
  EXPECT_EQ(Value("T_CUST", 2, 0), "T3");
  EXPECT_EQ(Value("T_CUST", 3, 0), "fourth");
  EXPECT_EQ(Slider()->GetMax(), 3);
  EXPECT_EQ(Slider()->GetValue(), 2);
  EXPECT_EQ(GridCell(0, 0), "T3");

  // Defaults on preset 3: it becomes preset 1 (a NULL stays NULL).
  Db().ExecuteUpdate("UPDATE T_CUST SET \"20_10\" = 'x' WHERE rowid = 3;");
  MoveSlider("ID_SLIDER2", 3);
  Answer({0});
  Click("ID_BUTTON15");
  EXPECT_EQ(Value("T_CUST", 3, 0), "T1");
  EXPECT_EQ(Value("T_CUST", 3, 23), "");
  EXPECT_EQ(Value("T_CUST", 3, 230), "<NULL>");
  EXPECT_EQ(Value("T_CUST", 1, 230), "<NULL>");
  EXPECT_EQ(GridCell(0, 0), "T1");
  EXPECT_EQ(Value("T_CUST", 2, 0), "T3");
  // On preset 1 it changes nothing stored; an unsaved edit is gone.
  MoveSlider("ID_SLIDER2", 1);
  SetGridCell(0, 0, "unsaved");
  Answer({0});
  Click("ID_BUTTON15");
  EXPECT_EQ(Value("T_CUST", 1, 0), "T1");
  EXPECT_EQ(GridCell(0, 0), "T1");
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(CustomPageTest, TheOnlyPresetOfATableIsNotDeleted) {
  StartFrame();
  MakeTable("One", 1);
  StartFrame();
  Click("ID_BUTTON14");
  EXPECT_EQ(RowCount("One_CUST"), 1);
  EXPECT_EQ(Value("One_CUST", 1, 0), "One1");
  EXPECT_EQ(GridCell(0, 0), "One1");
  EXPECT_NE(LoggedProblems().Find("only preset"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_EQ(Status(), "Ready");
}

TEST_F(CustomPageTest, AFailedWriteChangesNothingAndKeepsTheGrid) {
  StartFrame();
  MakeTable("T", 1);
  Db().ExecuteUpdate("CREATE TABLE Narrow_CUST (a char);");
  Db().ExecuteUpdate("INSERT INTO Narrow_CUST VALUES ('kept');");
  StartFrame();
  SetGridCell(0, 0, "typed");
  // A typed name of a table without the cell columns, and one of no table. Each button stops
  // before its reload, so the typed cell is still there.
  for (const char* name : {"Narrow_CUST", "Nothing_CUST"}) {
    for (const char* button : {"ID_BUTTON12", "ID_BUTTON13", "ID_BUTTON15"}) {
      LoggedMessages().clear();
      Tables()->ChangeValue(name);
      Click(button);
      EXPECT_NE(LoggedProblems(), "") << name << " " << button;
      EXPECT_TRUE(m_frame->Database().GetAutoCommit()) << "a transaction was left open";
      EXPECT_EQ(Status(), "Ready");
      EXPECT_EQ(GridCell(0, 0), "typed") << name << " " << button;
    }
  }
  EXPECT_EQ(RowCount("Narrow_CUST"), 1);
  EXPECT_EQ(Value("Narrow_CUST", 1, 0), "kept");
  EXPECT_EQ(Value("T_CUST", 1, 0), "T1");
}

TEST_F(CustomPageTest, SaveNewVersionChoosesTheTableItMade) {
  StartFrame();
  SaveNewTable("Alpha");
  SaveNewTable("Zeta");
  EXPECT_EQ(ComboEntries("ID_COMBOBOX2"), (Names{"Alpha_CUST", "Zeta_CUST"}));
  EXPECT_EQ(Tables()->GetValue(), "Zeta_CUST");

  // An existing name adds an empty row to both tables; the new row is shown.
  SetGridCell(0, 0, "first");
  Click("ID_BUTTON12");
  Pick("ID_COMBOBOX2", "Zeta_CUST");
  SaveNewTable("zeta");
  EXPECT_EQ(RowCount("Zeta_CUST"), 2);
  EXPECT_EQ(RowCount("Zeta_CUST_OFFS"), 2);
  EXPECT_EQ(Tables()->GetValue(), "Zeta_CUST");
  EXPECT_EQ(Slider()->GetValue(), 2);
  EXPECT_EQ(GridCell(0, 0), "");

  // The name of the table chosen gets no second suffix: it gains a row.
  Pick("ID_COMBOBOX2", "Alpha_CUST");
  Click("ID_BUTTON17");
  EXPECT_EQ(RowCount("Alpha_CUST"), 2);
  EXPECT_EQ(Tables()->GetValue(), "Alpha_CUST");
  EXPECT_EQ(LoggedProblems(), "");

  // While offsets tables are listed, nothing is made: it would be an offsets table with offsets.
  Toggle("ID_CHECKBOX1");
  const size_t before = AllTables().size();
  Click("ID_BUTTON17");
  SaveNewTable("Mid");
  EXPECT_EQ(AllTables().size(), before);
  EXPECT_NE(LoggedProblems().Find("while the custom page's \"Display Offsets\" is cleared"),
            wxNOT_FOUND);
  Toggle("ID_CHECKBOX1");
  LoggedMessages().clear();

  // No name: nothing is made.
  const size_t tables = AllTables().size();
  SaveNewTable("");
  EXPECT_EQ(AllTables().size(), tables);
  EXPECT_NE(LoggedProblems().Find("No custom patch table was saved"), wxNOT_FOUND);
  EXPECT_EQ(Status(), "Ready");
}

TEST_F(CustomPageTest, DeleteVersionDropsOnlyACustomPatchTableWithItsOffsets) {
  const Names all = {"UIM06", "UIM06_OFFS", "Engines_CUST", "Engines_CUST_OFFS", "TAK_CUST"};
  const struct {
    const char* note;
    bool offsetsShown;
    const char* chosen;
    int answer;  ///< -1: no question is asked
    Names left;
  } cases[] = {
      {"custom table", false, "Engines_CUST", 0, {"UIM06", "UIM06_OFFS", "TAK_CUST"}},
      {"cancelled", false, "Engines_CUST", 1, all},
      // A version typed into the list, once dropped with every preset: refused.
      {"version", false, "UIM06", -1, all},
      {"offsets table typed", false, "Engines_CUST_OFFS", -1, all},
      {"offsets tables listed", true, "Engines_CUST_OFFS", -1, all},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.note);
    StartFrame();
    CreateCustomTable(Db(), "Engines");
    Db().ExecuteUpdate("CREATE TABLE TAK_CUST (" + CustomSchema() + ");");
    Db().ExecuteUpdate("INSERT INTO TAK_CUST DEFAULT VALUES;");
    StartFrame();
    if (test.offsetsShown) Toggle("ID_CHECKBOX1");
    LoggedMessages().clear();
    m_questions.clear();
    if (test.answer >= 0) Answer({test.answer});
    DeleteTable(test.chosen);
    EXPECT_EQ(AllTables(), test.left);
    if (test.answer >= 0) {
      EXPECT_EQ(m_questions, (Names{"Delete custom patch table \"Engines_CUST\" with its 1 preset "
                                    "and its offsets? This cannot be undone."}));
    }
    EXPECT_EQ(LoggedProblems().empty(), test.answer >= 0) << LoggedProblems();
    EXPECT_EQ(Status(), "Ready");
    for (const char* name : {"Engines_CUST", "Engines_CUST_OFFS", "TAK_CUST"})
      Db().ExecuteUpdate(wxString::Format("DROP TABLE IF EXISTS %s;", name));
  }
}

TEST_F(CustomPageTest, DeletingTheLastTableDisablesThePageAndKeepsTheGrid) {
  StartFrame();
  MakeTable("Last", 2);
  StartFrame();
  MoveSlider("ID_SLIDER2", 2);
  Answer({0});
  DeleteTable("Last_CUST");
  EXPECT_EQ(AllTables(), (Names{"UIM06", "UIM06_OFFS"}));
  EXPECT_EQ(ComboEntries("ID_COMBOBOX2"), Names{});
  ExpectCustomControlsEnabled(false);
  EXPECT_EQ(GridCell(0, 0), "Last2");
  EXPECT_EQ(LoggedProblems(), "");

  LoggedMessages().clear();
  DeleteTable("");
  EXPECT_NE(LoggedProblems().Find("No custom patch table was deleted"), wxNOT_FOUND);
}

// Real input: a cell typed with the keyboard and still open in its editor when "Save" arrives.
TEST_F(CustomPageTest, ACellStillBeingTypedIsSaved) {
  StartFrame();
  MakeTable("T", 1);
  StartFrame();
  m_frame->Raise();
  Find<wxNotebook>("ID_NOTEBOOK1")->SetSelection(3);
  wxUIActionSimulator input;
  wxGrid* grid = Grid();
  ASSERT_TRUE(WaitFor([&] { return grid->IsShownOnScreen(); }));
  const wxRect cell = grid->CellToRect(2, 1);
  input.MouseMove(grid->GetGridWindow()->ClientToScreen(
      grid->CalcScrolledPosition(cell.GetPosition()) + wxPoint(cell.width / 2, cell.height / 2)));
  wxYield();
  input.MouseClick();
  ASSERT_TRUE(WaitFor([&] {
    wxWindow* focus = wxWindow::FindFocus();
    return (focus == grid || focus == grid->GetGridWindow()) && grid->GetGridCursorRow() == 2 &&
           grid->GetGridCursorCol() == 1;
  }));
  input.Text("42");
  ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlEnabled(); }));
  wxYield();

  Click("ID_BUTTON12");
  EXPECT_EQ(Value("T_CUST", 1, 23), "42");
  EXPECT_EQ(GridCell(2, 1), "42");
  EXPECT_EQ(LoggedProblems(), "");
}

// ---- Patching from custom patch tables ----

/// Answers the next file dialogs without showing them: OK with a path, or Cancel.
class FileDialogAnswer final : public wxModalDialogHook {
 public:
  explicit FileDialogAnswer(int answer, const wxString& path = wxString())
      : m_answer(answer), m_path(path) {
    Register();
  }
  ~FileDialogAnswer() override { Unregister(); }
  int shown = 0;
  wxString message;

 protected:
  int Enter(wxDialog* dialog) override {
    ++shown;
    if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
      message = files->GetMessage();
      // The last filter is "All files", which lets the chooser take any file.
      files->SetFilterIndex(static_cast<int>(files->GetWildcard().Freq('|')) / 2);
      if (m_answer == wxID_OK) {
        files->SetPath(m_path);
        // GTK's chooser opens its folder in the background and takes the file after that.
        for (int round = 0; round < 200 && files->GetPath() != m_path; ++round) {
          wxYield();
          wxMilliSleep(10);
        }
      }
    }
    return m_answer;
  }
  void Exit(wxDialog*) override {}

 private:
  int m_answer;
  wxString m_path;
};

class CustomPatchTest : public CustomPageTest {
 protected:
  void SetUp() override {
    CustomPageTest::SetUp();
    StartFrame();
    // Cells 0 to 3 of preset 1 and their offsets: forced text, number, no offset, NULL offset.
    CreateCustomTable(Db(), "P");
    Db().ExecuteUpdate(
        "UPDATE P_CUST SET \"0_0\" = '1234', \"0_1\" = '1234', \"0_2\" = 'skip', \"0_3\" = 'null';");
    Db().ExecuteUpdate("UPDATE P_CUST_OFFS SET \"0_0\" = '~0x10', \"0_1\" = '0x20', \"0_2\" = '';");
    WriteFileBytes(WorkFile("RezozuvE.exe"), kOriginal);
    WriteFileBytes(WorkFile("other.bin"), kOriginal);
    StartFrame();
  }
  /// The original bytes with `bytes` put at `position`.
  static std::string With(std::string file, size_t position, const std::string& bytes) {
    return file.replace(position, bytes.size(), bytes);
  }
  std::string Patched() {
    return With(With(kOriginal, 0x10, "1234"), 0x20, std::string("\xD2\x04\x00\x00", 4));
  }
  const std::string kOriginal = std::string(64, '\xEE');
};

TEST_F(CustomPatchTest, PatchGameWritesTheShownPresetWithTheTextMarker) {
  // Unsaved grid edits are not written: asked about them, "Patch Saved Values" patches the
  // preset as the database holds it.
  SetGridCell(0, 0, "9999");
  Answer({1});
  Click("ID_BUTTON16");
  EXPECT_EQ(ReadFileBytes(WorkFile("RezozuvE.exe")), Patched());
  EXPECT_EQ(ReadFileBytes(WorkFile("other.bin")), kOriginal);
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(CustomPatchTest, ANewTableWritesNothingAtAll) {
  SaveNewTable("New");
  SetGridCell(0, 0, "77");
  Click("ID_BUTTON12");
  ASSERT_EQ(Value("New_CUST", 1, 0), "77");
  Click("ID_BUTTON16");
  EXPECT_EQ(ReadFileBytes(WorkFile("RezozuvE.exe")), kOriginal);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(CustomPatchTest, PatchFileWritesTheChosenFileAndNamesItInTheStatusBar) {
  const wxString path = WorkFile("other.bin");
  m_frame->Game().PatchCustomFileAt(path);
  EXPECT_EQ(ReadFileBytes(path), Patched());
  EXPECT_EQ(ReadFileBytes(WorkFile("RezozuvE.exe")), kOriginal);
  EXPECT_EQ(Status(1), "Loading: " + path);
  EXPECT_EQ(Status(0), "Ready");
  EXPECT_EQ(LoggedProblems(), "");

  // Through the button: the file chosen in the dialog is patched.
  WriteFileBytes(path, kOriginal);
  {
    FileDialogAnswer choose(wxID_OK, path);
    Click("ID_BUTTON19");
    EXPECT_EQ(choose.shown, 1);
  }
  EXPECT_EQ(ReadFileBytes(path), Patched());
  EXPECT_EQ(Status(1), "Loading: " + path);
  EXPECT_EQ(ReadFileBytes(WorkFile("RezozuvE.exe")), kOriginal);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(CustomPatchTest, ACancelledFileDialogChangesNothing) {
  m_frame->GetStatusBar()->SetStatusText("before", 1);
  {
    FileDialogAnswer cancel(wxID_CANCEL);
    Click("ID_BUTTON19");
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(cancel.message, "Select file to patch");
  }
  EXPECT_EQ(Status(1), "before");
  EXPECT_EQ(ReadFileBytes(WorkFile("RezozuvE.exe")), kOriginal);
  EXPECT_EQ(ReadFileBytes(WorkFile("other.bin")), kOriginal);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(CustomPatchTest, AnOffsetsTableHasNoOffsetsOfItsOwnToPatchWith) {
  Toggle("ID_CHECKBOX1");
  ASSERT_EQ(Tables()->GetValue(), "P_CUST_OFFS");
  Click("ID_BUTTON16");
  EXPECT_NE(LoggedProblems().Find("P_CUST_OFFS_OFFS"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_EQ(ReadFileBytes(WorkFile("RezozuvE.exe")), kOriginal);
  EXPECT_EQ(Status(), "Ready");
}

TEST_F(CustomPageTest, ANewcomerIsToldHowToStartAndWhatHappened) {
  StartFrame();
  ShowPage("Custom");
  // The empty list says how a table is made.
  EXPECT_EQ(Tables()->GetHint(), "type a name, then Save New Version");
  // The name stored is said, with the "_CUST" that marks custom patch tables.
  SaveNewTable("Moths");
  EXPECT_EQ(Status(), "Made custom patch table Moths_CUST");
  Db().ExecuteUpdate("UPDATE Moths_CUST_OFFS SET \"0_0\" = '0x105D04', \"0_1\" = '~0x105D10';");

  // The grid's tooltips say where a value is patched, and what an offset is.
  wxGrid* grid = Grid();
  auto tipAt = [&](int row, int col) {
    const wxRect rect = grid->CellToRect(row, col);
    wxMouseEvent motion(wxEVT_MOTION);
    const wxPoint at = grid->CalcScrolledPosition(rect.GetPosition()) + wxPoint(2, 2);
    motion.SetPosition(at);
    motion.m_x = at.x;
    motion.m_y = at.y;
    motion.SetEventObject(grid->GetGridWindow());
    grid->GetGridWindow()->ProcessWindowEvent(motion);
    return grid->GetGridWindow()->GetToolTipText();
  };
  EXPECT_EQ(tipAt(0, 0), "A1: patched at 0x105D04 (from Moths_CUST_OFFS)");
  EXPECT_EQ(tipAt(0, 1), "B1: patched at ~0x105D10 as text (from Moths_CUST_OFFS)");
  EXPECT_EQ(tipAt(1, 0), "A2: not patched, its offset in Moths_CUST_OFFS is empty");

  // An edit is marked as on the main pages until it is saved, and Save says so.
  SetGridCell(0, 0, "7");
  EXPECT_TRUE(grid->GetCellFont(0, 0).GetStyle() == wxFONTSTYLE_ITALIC);
  EXPECT_EQ(grid->GetCellTextColour(0, 0), EditedColour());
  EXPECT_EQ(tipAt(0, 0), "A1: patched at 0x105D04 (from Moths_CUST_OFFS)\nedited \"7\", saved \"\"");
  EXPECT_FALSE(grid->GetCellFont(0, 1).GetStyle() == wxFONTSTYLE_ITALIC);
  Click("ID_BUTTON12");
  EXPECT_EQ(Status(), "Saved preset 1 of Moths_CUST");
  EXPECT_FALSE(grid->GetCellFont(0, 0).GetStyle() == wxFONTSTYLE_ITALIC);
  EXPECT_EQ(grid->GetCellTextColour(0, 0), grid->GetDefaultCellTextColour());

  // With "Display Offsets" the tooltips are about offsets.
  Toggle("ID_CHECKBOX1");
  ASSERT_EQ(Tables()->GetValue(), "Moths_CUST_OFFS");
  EXPECT_TRUE(tipAt(0, 0).StartsWith("A1: where the value of cell A1 is patched, a file position"))
      << tipAt(0, 0);
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
