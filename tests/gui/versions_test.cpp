// "Save New Version" and "Delete Version" of the main window.

#include "gui/frame_fixture.h"

#include "store/builtin_data.h"
#include "store/table_lists.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/treectrl.h>

namespace voraroz::testing {
namespace {

using Names = std::vector<wxString>;

class VersionsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartFrame();
  }
  wxComboBox* Versions() { return Find<wxComboBox>("ID_COMBOBOX1"); }
  /// Types a name into the version list and presses "Save New Version".
  void SaveNewVersion(const wxString& name) {
    Versions()->ChangeValue(name);
    Click("ID_BUTTON5");
  }
  void DeleteVersion(const wxString& name) {
    Versions()->ChangeValue(name);
    Click("ID_BUTTON6");
  }
  Names Tables() { return ListTables(Db(), wxString()); }
  Names TreeTables() {
    Names names;
    auto* tree = ShownTree("ID_TREECTRL1");
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
      names.push_back(tree->GetItemText(item));
    return names;
  }
};

TEST_F(VersionsTest, ANewVersionIsListedChosenAndShownWithTheBuiltInValues) {
  // A new version comes from the built-in data set, never from the version being edited.
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = 'edited';");
  SaveNewVersion("B");
  EXPECT_EQ(Tables(), (Names{"UIM06", "UIM06_OFFS", "B", "B_OFFS"}));
  EXPECT_EQ(RowCount("B"), 1);
  EXPECT_EQ(RowCount("B_OFFS"), 1);
  EXPECT_EQ(Value("B_OFFS", 1, 0), "0x1061F4");
  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), (Names{"UIM06", "B"}));
  EXPECT_EQ(Versions()->GetValue(), "B");
  EXPECT_EQ(Versions()->GetSelection(), 1);
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetValue(), 1);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  EXPECT_EQ(Cell("ID_GRID1", 0, 1), "410");
  EXPECT_EQ(Cell("ID_GRID3", 1, 1), "Silver Y");
  // The trees list the new version.
  EXPECT_EQ(TreeTables(), (Names{"UIM06", "B"}));
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(LoggedProblems(), "");

  // A name with blanks and quotes is a name like any other.
  const wxString odd = "Build 2 \"x\" it's";
  SaveNewVersion(odd);
  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), (Names{"UIM06", "B", odd}));
  EXPECT_EQ(Versions()->GetValue(), odd);
  EXPECT_EQ(RowCount(odd + "_OFFS"), 1);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VersionsTest, TreesOutOfSightCatchUpWhenTheirPageIsShown) {
  EXPECT_EQ(TreeTables(), Names{"UIM06"});
  auto* notebook = Find<wxNotebook>("ID_NOTEBOOK1");
  const int treesPage = notebook->GetSelection();
  // Versions made while another page is shown.
  notebook->SetSelection(0);
  SaveNewVersion("B");
  SaveNewVersion("B");
  SaveNewVersion("C");
  EXPECT_EQ(TreeTables(), (Names{"UIM06", "B", "C"}));
  EXPECT_EQ(notebook->GetSelection(), treesPage);
  auto* tree = ShownTree("ID_TREECTRL1");
  wxTreeItemIdValue cookie;
  tree->GetFirstChild(tree->GetRootItem(), cookie);  // UIM06
  const wxTreeItemId b = tree->GetNextChild(tree->GetRootItem(), cookie);
  ASSERT_TRUE(b.IsOk());
  EXPECT_EQ(tree->GetChildrenCount(b), 2u);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VersionsTest, SavingUnderAnExistingNameAddsAPresetAndShowsIt) {
  SaveNewVersion("B");
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = 'first';");
  SaveNewVersion("uim06");  // names compare without regard to case
  EXPECT_EQ(Tables(), (Names{"UIM06", "UIM06_OFFS", "B", "B_OFFS"}));
  EXPECT_EQ(RowCount("UIM06"), 2);
  EXPECT_EQ(RowCount("UIM06_OFFS"), 2);
  EXPECT_EQ(Value("UIM06", 1, 0), "first");
  EXPECT_EQ(Value("UIM06", 2, 0), "2000000");
  // The version it was saved under is chosen, on the new preset.
  EXPECT_EQ(Versions()->GetValue(), "UIM06");
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetValue(), 2);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  EXPECT_EQ(TreeTables(), (Names{"UIM06", "B"}));
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(VersionsTest, ANameTheListHidesIsSavedAndSaidSo) {
  SaveNewVersion("B");
  SaveNewVersion("Hidden_CUST");
  EXPECT_EQ(RowCount("Hidden_CUST"), 1);
  EXPECT_EQ(RowCount("Hidden_CUST_OFFS"), 1);
  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), (Names{"UIM06", "B"}));
  // The last listed version is chosen instead.
  EXPECT_EQ(Versions()->GetValue(), "B");
  EXPECT_NE(LoggedProblems().Find("Hidden_CUST"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_EQ(Status(), "Ready");
}

TEST_F(VersionsTest, AnEmptyNameOrAFailedSaveMakesNothing) {
  SaveNewVersion("");
  EXPECT_EQ(Tables(), (Names{"UIM06", "UIM06_OFFS"}));
  EXPECT_NE(LoggedProblems().Find("No version was saved"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_EQ(Status(), "Ready");

  // The offsets name belongs to an unrelated table: the version table, made and seeded first,
  // goes again with the failed transaction.
  Db().ExecuteUpdate("CREATE TABLE \"C_OFFS\" (a char);");
  LoggedMessages().clear();
  SaveNewVersion("C");
  EXPECT_EQ(Tables(), (Names{"UIM06", "UIM06_OFFS", "C_OFFS"}));
  EXPECT_NE(LoggedProblems().Find("Save New Version: "), wxNOT_FOUND) << LoggedProblems();
  EXPECT_TRUE(m_frame->Database().GetAutoCommit()) << "a transaction was left open";
  EXPECT_EQ(Status(), "Ready");
}

TEST_F(VersionsTest, DeletingAVersionDropsItsTwoTablesAndNothingElse) {
  const Names all = {"UIM06", "UIM06_OFFS", "B", "B_OFFS", "TAK", "TAK_OFFS", "TAKEOFFS"};
  const Names withoutB = {"UIM06", "UIM06_OFFS", "TAK", "TAK_OFFS", "TAKEOFFS"};
  const struct {
    const char* note;
    bool offsetsShown;
    const char* chosen;
    int answer;  ///< -1: refused before any question
    Names left;
    const char* question;
  } cases[] = {
      {"version table", false, "B", 0, withoutB,
       "Delete version \"B\" with its 1 preset and its offsets? This cannot be undone."},
      {"cancelled", false, "B", 1, all,
       "Delete version \"B\" with its 1 preset and its offsets? This cannot be undone."},
      // An offsets table alone would leave its version unpatchable for good.
      {"offsets table typed", false, "UIM06_OFFS", -1, all, ""},
      {"TAKEOFFS typed", false, "TAKEOFFS", -1, all, ""},
      {"offsets tables listed", true, "B_OFFS", -1, all, ""},
      // An offsets table already gone is no error.
      {"missing offsets", false, "B", 0, withoutB,
       "Delete version \"B\" with its 1 preset? This cannot be undone."},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.note);
    for (const char* name : {"B", "TAK"}) SaveNewVersion(name);
    Db().ExecuteUpdate("CREATE TABLE IF NOT EXISTS TAKEOFFS (" + VersionSchema() + ");");
    Db().ExecuteUpdate("INSERT INTO TAKEOFFS VALUES (" + DefaultOffsets() + ");");
    if (wxString(test.note) == "missing offsets") Db().ExecuteUpdate("DROP TABLE B_OFFS;");
    if (Find<wxCheckBox>("ID_CHECKBOX2")->GetValue() != test.offsetsShown) Toggle("ID_CHECKBOX2");
    LoggedMessages().clear();
    m_questions.clear();

    if (test.answer >= 0) Answer({test.answer});
    DeleteVersion(test.chosen);
    EXPECT_EQ(Tables(), test.left);
    if (test.answer >= 0) {
      EXPECT_EQ(m_questions, Names{test.question});
      EXPECT_EQ(LoggedProblems(), "");
    } else {
      EXPECT_TRUE(m_questions.empty());
      EXPECT_NE(LoggedProblems().Find("No version was deleted"), wxNOT_FOUND) << LoggedProblems();
    }
    EXPECT_EQ(Status(), "Ready");

    // Back to the start for the next case.
    if (Find<wxCheckBox>("ID_CHECKBOX2")->GetValue()) Toggle("ID_CHECKBOX2");
    for (const char* name : {"B", "B_OFFS", "TAK", "TAK_OFFS", "TAKEOFFS"})
      Db().ExecuteUpdate(wxString::Format("DROP TABLE IF EXISTS %s;", name));
  }
}

TEST_F(VersionsTest, DeletingCompactsSoThatPresetsAreNumberedAgain) {
  SaveNewVersion("B");
  SaveNewVersion("B");
  SaveNewVersion("B");
  Db().ExecuteUpdate("UPDATE B SET Cell1_Storage = 'third' WHERE rowid = 3;");
  Db().ExecuteUpdate("DELETE FROM B WHERE rowid = 2;");
  // Deleting a version keeps its presets in the history: it frees enough of the file to be
  // worth compacting when it held several.
  for (int preset = 0; preset < 3; ++preset) SaveNewVersion("C");
  Answer({0, 0, 0});
  DeleteVersion("C");
  EXPECT_EQ(Value("B", 2, 0), "third");
  EXPECT_EQ(RowCount("B"), 2);

  // Deleting every version leaves an empty list and an empty editor, and says why.
  DeleteVersion("B");
  DeleteVersion("UIM06");
  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), Names{});
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "");
  EXPECT_EQ(Tables(), Names{});
  // With the list empty there is nothing to delete.
  LoggedMessages().clear();
  DeleteVersion("");
  EXPECT_NE(LoggedProblems().Find("No version was deleted"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_EQ(Status(), "Ready");
}

}  // namespace
}  // namespace voraroz::testing
