// Start-up: the database is created and seeded once, the window shows the built-in version, and
// a start-up that cannot open its database says so.

#include "gui/frame_fixture.h"

#include "store/builtin_data.h"
#include "store/version_store.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/treectrl.h>

namespace voraroz::testing {
namespace {

using StartupTest = FrameTest;

TEST_F(StartupTest, FirstStartCreatesAndShowsTheBuiltInVersion) {
  ASSERT_FALSE(FileExists(WorkFile("Voraroz Patcher.db")));
  StartFrame();
  ASSERT_FALSE(m_frame->StartupFailed()) << m_frame->StartupError();
  EXPECT_TRUE(FileExists(WorkFile("Voraroz Patcher.db")));
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(RowCount("UIM06_OFFS"), 1);

  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), std::vector<wxString>{"UIM06"});
  EXPECT_EQ(Find<wxNotebook>("ID_NOTEBOOK1")->GetSelection(), 0);
  auto* slider = Find<wxSlider>("ID_SLIDER1");
  EXPECT_EQ(slider->GetValue(), 1);
  EXPECT_EQ(slider->GetMin(), 1);
  // GTK cannot show a slider whose range is one value and widens it to 1..2; moving the thumb to
  // 2 must still show preset 1, the only one.
  if (slider->GetMax() == 2) {
    MoveSlider("ID_SLIDER1", 2);
    EXPECT_EQ(slider->GetValue(), 1);
  }
  EXPECT_LE(slider->GetMax(), 2);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  EXPECT_EQ(Cell("ID_GRID1", 0, 1), "410");
  EXPECT_EQ(Cell("ID_GRID1", 0, 2), "10");
  EXPECT_EQ(Cell("ID_GRID3", 1, 0), "34");
  EXPECT_EQ(Cell("ID_GRID3", 1, 1), "Silver Y");
  EXPECT_EQ(Cell("ID_GRID8", 18, 2), "Harl Cabers");
  for (int col = 1; col < 4; ++col) EXPECT_EQ(Cell("ID_GRID6", 23, col), "");

  // The items page, made when it is first shown, holds the loaded preset's items.
  EXPECT_EQ(wxWindow::FindWindowByName("ID_LISTBOX1", m_frame), nullptr);
  ShowPage(kItemsPage);
  auto* items = Find<wxListBox>("ID_LISTBOX1");
  ASSERT_EQ(items->GetCount(), 89u);
  EXPECT_EQ(items->GetString(0), "Ore");
  EXPECT_EQ(items->GetString(1), "Pure Water");
  EXPECT_EQ(items->GetString(88), "Narcotron");
  EXPECT_EQ(items->GetSelection(), wxNOT_FOUND);
  for (const char* flag : {"ID_CHECKBOX3", "ID_CHECKBOX10"}) {
    EXPECT_FALSE(Find<wxCheckBox>(flag)->IsEnabled());
    EXPECT_FALSE(Find<wxCheckBox>(flag)->GetValue());
  }

  // The "Current Database" tree lists the version with its one preset.
  auto* tree = ShownTree("ID_TREECTRL1");
  wxTreeItemIdValue cookie;
  const wxTreeItemId table = tree->GetFirstChild(tree->GetRootItem(), cookie);
  ASSERT_TRUE(table.IsOk());
  EXPECT_EQ(tree->GetItemText(table), "UIM06");
  EXPECT_EQ(tree->GetChildrenCount(table), 1u);

  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON7")->IsEnabled());
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON8")->IsEnabled());
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON11")->IsEnabled());
  EXPECT_TRUE(Find<wxWindow>("ID_BUTTON10")->IsEnabled());
  EXPECT_EQ(Status(0), "Ready");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(StartupTest, LaterStartsSeedOnlyAnEmptyBuiltInVersion) {
  StartFrame();
  // A saved preset survives the next start untouched.
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = 'kept' WHERE rowid = 1;");
  StartFrame();
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(Value("UIM06", 1, 0), "kept");
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "kept");

  // Emptied: the default row comes back; the offsets table keeps its one row.
  Db().ExecuteUpdate("DELETE FROM UIM06;");
  StartFrame();
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(Value("UIM06", 1, 0), "2000000");
  EXPECT_EQ(RowCount("UIM06_OFFS"), 1);

  // The offsets table emptied on its own is seeded again, so the version can still be patched.
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = 'kept' WHERE rowid = 1;");
  Db().ExecuteUpdate("DELETE FROM UIM06_OFFS;");
  StartFrame();
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(Value("UIM06", 1, 0), "kept");
  EXPECT_EQ(RowCount("UIM06_OFFS"), 1);
  EXPECT_EQ(Value("UIM06_OFFS", 1, 0), "0x1061F4");

  // Dropped: both tables are made and seeded again.
  Db().ExecuteUpdate("DROP TABLE UIM06;");
  Db().ExecuteUpdate("DROP TABLE UIM06_OFFS;");
  StartFrame();
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(RowCount("UIM06_OFFS"), 1);
  EXPECT_EQ(Value("UIM06_OFFS", 1, 0), "0x1061F4");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(StartupTest, AFileThatIsNotADatabaseStopsTheStartWithItsNameAndReason) {
  WriteFileBytes(WorkFile("Voraroz Patcher.db"), std::string(4096, 'x'));
  StartFrame();
  ASSERT_TRUE(m_frame->StartupFailed());
  EXPECT_NE(m_frame->StartupError().Find("Voraroz Patcher.db"), wxNOT_FOUND);
  EXPECT_NE(m_frame->StartupError().Find("not a database"), wxNOT_FOUND) << m_frame->StartupError();
  // The file is left as it was.
  EXPECT_EQ(ReadFileBytes(WorkFile("Voraroz Patcher.db")), std::string(4096, 'x'));
}

TEST_F(StartupTest, TheWindowReopensOnTheVersionAndPresetShownLast) {
  StartFrame();
  CreateVersion(Db(), "UIM07");
  CreateVersion(Db(), "UIM07");
  CreateVersion(Db(), "UIM07");
  StartFrame();
  Pick("ID_COMBOBOX1", "UIM07");
  MoveSlider("ID_SLIDER1", 3);
  ASSERT_EQ(m_frame->Editor().Preset(), 3);
  // Closed as the user closes it.
  m_frame->Close();
  m_frame = nullptr;
  wxYield();
  StartFrame();
  EXPECT_EQ(m_frame->Editor().Table(), "UIM07");
  EXPECT_EQ(m_frame->Editor().Preset(), 3);
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetValue(), 3);

  // A preset that is gone since: the first version's first preset, without a word.
  m_frame->Close();
  m_frame = nullptr;
  wxYield();
  Db().ExecuteUpdate("DELETE FROM UIM07 WHERE rowid = 3;");
  StartFrame();
  EXPECT_EQ(m_frame->Editor().Table(), "UIM06");
  EXPECT_EQ(m_frame->Editor().Preset(), 1);
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
