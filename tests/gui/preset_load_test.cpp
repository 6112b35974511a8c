// Loading presets into the editor through the real events, "Display Offsets", and "Patch Game".

#include "gui/frame_fixture.h"
#include "patch/build_check.h"

#include "store/builtin_data.h"

#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/slider.h>

namespace voraroz::testing {
namespace {

class PresetLoadTest : public FrameTest {
 protected:
  // A second preset of UIM06 that differs in cell 1's capacity and the first item's name, and a
  // second version "B" with the built-in values.
  void AddPresetAndVersion() {
    StartFrame();
    Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
    Db().ExecuteUpdate(
        "UPDATE UIM06 SET Cell1_Storage = '2222', Ore_Ext_Name = 'Rock' WHERE rowid = 2;");
    Db().ExecuteUpdate("CREATE TABLE B (" + VersionSchema() + ");");
    Db().ExecuteUpdate("INSERT INTO B VALUES (" + DefaultValues() + ");");
    Db().ExecuteUpdate("UPDATE B SET Cell1_Storage = 'from B';");
    StartFrame();
    ShowPage(kItemsPage);
  }
  wxString FirstItem() { return Find<wxListBox>("ID_LISTBOX1")->GetString(0); }
};

TEST_F(PresetLoadTest, SliderAndVersionListLoadThroughTheirEvents) {
  AddPresetAndVersion();
  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), (std::vector<wxString>{"UIM06", "B"}));
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetMax(), 2);

  MoveSlider("ID_SLIDER1", 2);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2222");
  // Marked in the list: the item differs from preset 1.
  EXPECT_EQ(FirstItem(), wxString::FromUTF8("\xE2\x80\xA2 Rock"));
  MoveSlider("ID_SLIDER1", 1);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  EXPECT_EQ(FirstItem(), "Ore");

  // Typing a name loads nothing; picking it from the list does.
  MoveSlider("ID_SLIDER1", 2);
  Find<wxComboBox>("ID_COMBOBOX1")->ChangeValue("B");
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2222");
  Pick("ID_COMBOBOX1", "B");
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "from B");
  // B has one preset: the slider comes back to 1.
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetValue(), 1);
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(PresetLoadTest, DisplayOffsetsShowsOffsetsWithTheItemNamesOfTheVersion) {
  StartFrame();
  Db().ExecuteUpdate("CREATE TABLE TAKEOFFS (a char);");
  StartFrame();
  Toggle("ID_CHECKBOX2");
  // The item list, made when its page is first shown, names the version's items all the same.
  ShowPage(kItemsPage);
  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), (std::vector<wxString>{"UIM06_OFFS", "TAKEOFFS"}));
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "0x1061F4");
  EXPECT_EQ(Cell("ID_GRID1", 0, 1), "0x1061F8");
  EXPECT_EQ(Cell("ID_GRID3", 0, 1), "0x105D04");
  EXPECT_EQ(FirstItem(), "Ore");
  Toggle("ID_CHECKBOX2");
  EXPECT_EQ(ComboEntries("ID_COMBOBOX1"), (std::vector<wxString>{"UIM06"}));
  EXPECT_EQ(Find<wxComboBox>("ID_COMBOBOX1")->GetValue(), "UIM06");
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(PresetLoadTest, ANameThatCannotBeShownEmptiesTheEditorAndChangesNothing) {
  StartFrame();
  Db().ExecuteUpdate("CREATE TABLE Empty (" + VersionSchema() + ");");
  Db().ExecuteUpdate("CREATE TABLE Small (a char);");
  Db().ExecuteUpdate("INSERT INTO Small VALUES ('x');");
  StartFrame();
  ShowPage(kItemsPage);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"Nowhere", "no table"}, {"Empty", "no presets"}, {"Small", "1 columns"}};
  for (const auto& kase : cases) {
    SCOPED_TRACE(kase.name);
    LoggedMessages().clear();
    Find<wxComboBox>("ID_COMBOBOX1")->ChangeValue(kase.name);
    MoveSlider("ID_SLIDER1", 1);
    EXPECT_NE(LoggedProblems().Find(kase.name), wxNOT_FOUND) << LoggedProblems();
    EXPECT_NE(LoggedProblems().Find(kase.reason), wxNOT_FOUND) << LoggedProblems();
    EXPECT_EQ(Cell("ID_GRID1", 0, 0), "");
    EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetCount(), 0u);
    EXPECT_EQ(Status(), "Ready");
  }
  EXPECT_EQ(RowCount("Empty"), 0);
  EXPECT_EQ(RowCount("Small"), 1);
  EXPECT_EQ(Value("UIM06", 1, 0), "2000000");
}

TEST_F(PresetLoadTest, PatchGameWritesTheShownPresetIntoTheGame) {
  AddPresetAndVersion();
  const std::string original(0x110000, '\x5A');
  WriteFileBytes(WorkFile("RezozuvE.exe"), original);
  RecordGameAsBuild(Db(), "UIM06", "RezozuvE.exe", original);
  MoveSlider("ID_SLIDER1", 2);
  Click("ID_BUTTON4");
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(Status(), "Ready");
  const std::string patched = ReadFileBytes(WorkFile("RezozuvE.exe"));
  ASSERT_EQ(patched.size(), original.size());
  EXPECT_EQ(patched.substr(0x1061F4, 4), std::string("\xAE\x08\x00\x00", 4));  // 2222
  // A text fills its room: no tail of the old bytes stays after it.
  EXPECT_EQ(patched.substr(0xF2608 + 0x20, 32), "Rock" + std::string(28, '\0'));
  EXPECT_EQ(patched.substr(0, 0x1000), original.substr(0, 0x1000));
}

TEST_F(PresetLoadTest, PatchGameRefusesWithoutTouchingAnything) {
  StartFrame();
  // No game in the folder: reported by name, nothing created.
  Click("ID_BUTTON4");
  EXPECT_NE(LoggedProblems().Find("RezozuvE.exe"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_FALSE(FileExists(WorkFile("RezozuvE.exe")));
  EXPECT_EQ(Status(), "Ready");

  // An unreadable offset: the run writes nothing and names the column.
  const std::string original(0x110000, '\0');
  WriteFileBytes(WorkFile("RezozuvE.exe"), original);
  RecordGameAsBuild(Db(), "UIM06", "RezozuvE.exe", original);
  Db().ExecuteUpdate("UPDATE UIM06_OFFS SET Moth2_Name = '~0x105D80';");
  LoggedMessages().clear();
  Click("ID_BUTTON4");
  EXPECT_NE(LoggedProblems().Find("Moth2_Name"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == original);

  // While offsets are shown, the list names offsets tables, which have no offsets of their own.
  Toggle("ID_CHECKBOX2");
  LoggedMessages().clear();
  Click("ID_BUTTON4");
  EXPECT_NE(LoggedProblems().Find("UIM06_OFFS_OFFS"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == original);
  EXPECT_EQ(Status(), "Ready");
}

}  // namespace
}  // namespace voraroz::testing
