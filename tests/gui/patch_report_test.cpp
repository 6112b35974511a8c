// Patch Game's report in the info bar, the comparison window and its buttons, Read into New
// Preset, and Restore Original with its question.

#include "gui/frame_fixture.h"
#include "presets/editor_layout.h"
#include "support/game_files.h"
#include "window/game_actions.h"

#include "window/comparison_window.h"

#include <wx/checkbox.h>
#include <wx/infobar.h>
#include <wx/listctrl.h>
#include <wx/slider.h>

namespace voraroz::testing {
namespace {

class PatchReportTest : public FrameTest {
 protected:
  void PutGame() { m_original = PutPatternedGame(); }
  ComparisonWindow* Window() { return m_frame->Game().GetComparisonWindow(); }
  void ClickIn(wxWindow* window, long id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
  }

  std::string m_original;
};

TEST_F(PatchReportTest, PatchGameReportsInTheInfoBar) {
  StartFrame();
  PutGame();
  Click("ID_BUTTON4");
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(Status(), "Ready");
  EXPECT_TRUE(m_frame->InfoBar()->IsShown());
  EXPECT_TRUE(m_frame->InfoBarText().StartsWith(
      "Patched preset 1 of UIM06 into RezozuvE.exe: 939 of 939 values changed ("))
      << m_frame->InfoBarText();
  EXPECT_TRUE(m_frame->InfoBarText().EndsWith("Backup: RezozuvE.exe.bak (made now)"))
      << m_frame->InfoBarText();
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe.bak")) == m_original);

  // A run that changes nothing says so.
  Click("ID_BUTTON4");
  EXPECT_TRUE(m_frame->InfoBarText().StartsWith("RezozuvE.exe already holds preset 1 of UIM06"))
      << m_frame->InfoBarText();

  // The info bar's button opens the comparison.
  wxCommandEvent compare(wxEVT_BUTTON, Voraroz_PatcherFrame::ID_INFOBARCOMPARE);
  m_frame->ProcessWindowEvent(compare);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->IsShown());
  EXPECT_EQ(Window()->SummaryText(), "0 of 939 values differ");
}

TEST_F(PatchReportTest, CompareWithGameShowsTheDifferencesAndItsPatchButtonPatches) {
  StartFrame();
  Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = '2222' WHERE rowid = 2;");
  StartFrame();
  PutGame();
  Click("ID_BUTTON20");
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->IsShown());
  EXPECT_EQ(Window()->SummaryText(), "939 of 939 values differ");
  EXPECT_EQ(Window()->ShownLines(), 939);
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == m_original);  // comparing writes nothing

  ClickIn(Window(), ComparisonWindow::ID_COMPAREPATCH);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_FALSE(ReadFileBytes(WorkFile("RezozuvE.exe")) == m_original);
  EXPECT_EQ(Window()->SummaryText(), "0 of 939 values differ");
  EXPECT_EQ(Window()->MatchText(), "The game holds preset 1 of UIM06: 939 of 939 values match");

  // Preset 2 differs from the game in one value; the switch shows that line only.
  MoveSlider("ID_SLIDER1", 2);
  Click("ID_BUTTON20");
  EXPECT_EQ(Window()->SummaryText(), "1 of 939 values differ");
  auto* only = dynamic_cast<wxCheckBox*>(
      wxWindow::FindWindowByName("ID_ONLYDIFFERENCES", Window()));
  ASSERT_NE(only, nullptr);
  only->SetValue(true);
  wxCommandEvent toggled(wxEVT_CHECKBOX, ComparisonWindow::ID_ONLYDIFFERENCES);
  toggled.SetEventObject(only);
  only->ProcessWindowEvent(toggled);
  EXPECT_EQ(Window()->ShownLines(), 1);
  ASSERT_EQ(Window()->Shown().rows[0].column, "Cell1_Storage");
  EXPECT_EQ(Window()->Shown().rows[0].gameText, "2000000");
  EXPECT_EQ(Window()->Shown().rows[0].presetText, "2222");

  // The game still holds preset 1; reading it gives a third preset equal to the first.
  ClickIn(Window(), ComparisonWindow::ID_COMPAREREAD);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(RowCount("UIM06"), 3);
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetValue(), 3);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2000000");
  // (The two model names preset 1 leaves empty read as whatever the stand-in holds there.)
  EXPECT_TRUE(Window()->SummaryText().StartsWith("0 of 94")) << Window()->SummaryText();

  ClickIn(Window(), ComparisonWindow::ID_COMPARECLOSE);
  EXPECT_FALSE(Window()->IsShown());
}

TEST_F(PatchReportTest, RestoreOriginalAsksFirstAndPutsTheBackupBack) {
  StartFrame();
  PutGame();
  std::vector<wxString> questions;
  int answer = 1;
  m_frame->SetUserAnswerer(
      [&](const wxString& question, const std::vector<wxString>& answers, int safe) {
        questions.push_back(question);
        EXPECT_EQ(answers, (std::vector<wxString>{"Restore", "Cancel"}));
        EXPECT_EQ(safe, 1);
        return answer;
      });

  // No backup yet: nothing to ask.
  Menu(Voraroz_PatcherFrame::ID_MENURESTORE);
  EXPECT_TRUE(questions.empty());
  EXPECT_NE(LoggedProblems().Find("There is no backup \"RezozuvE.exe.bak\""), wxNOT_FOUND)
      << LoggedProblems();

  Click("ID_BUTTON4");
  const std::string patched = ReadFileBytes(WorkFile("RezozuvE.exe"));
  ASSERT_FALSE(patched == m_original);

  LoggedMessages().clear();
  Menu(Voraroz_PatcherFrame::ID_MENURESTORE);  // answered "Cancel"
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].Find("\"RezozuvE.exe.bak\""), wxNOT_FOUND) << questions[0];
  EXPECT_NE(questions[0].Find("in place of \"RezozuvE.exe\""), wxNOT_FOUND) << questions[0];
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == patched);

  answer = 0;
  Menu(Voraroz_PatcherFrame::ID_MENURESTORE);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == m_original);
  EXPECT_TRUE(m_frame->InfoBarText().StartsWith("Restored RezozuvE.exe")) << m_frame->InfoBarText();

  // A backup of another size belongs to another build: refused.
  WriteFileBytes(WorkFile("RezozuvE.exe"), patched + "x");
  Menu(Voraroz_PatcherFrame::ID_MENURESTORE);
  EXPECT_NE(LoggedProblems().Find("differ in size"), wxNOT_FOUND) << LoggedProblems();
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == patched + "x");
}

TEST_F(PatchReportTest, RefusedRunsKeepTheirMessageAndTouchNothing) {
  StartFrame();
  PutGame();
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell2_Recharge = '9OO';");
  Click("ID_BUTTON4");
  EXPECT_NE(LoggedProblems().Find(wxString::FromUTF8(
                "Cells \xE2\x80\xBA Cell 2 \xE2\x80\xBA Recharge Time: \"9OO\" is not a whole "
                "number (Cell2_Recharge)")),
            wxNOT_FOUND)
      << LoggedProblems();
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == m_original);
  EXPECT_FALSE(FileExists(WorkFile("RezozuvE.exe.bak")));
  EXPECT_EQ(Status(), "Ready");
}

// The number the game holds at Cell 1's storage (0x1061F4), little-endian.
std::uint32_t GameStorage1(const std::string& game) {
  std::uint32_t value = 0;
  for (int byte = 3; byte >= 0; --byte)
    value = value << 8 | static_cast<unsigned char>(game[0x1061F4 + byte]);
  return value;
}

TEST_F(PatchReportTest, PatchGameAsksAboutUnsavedEditsFirst) {
  const EditorCell* storage1 = CellOfColumn(0);
  ASSERT_NE(storage1, nullptr);
  // The answer, and what the game and the database hold after it.
  const struct {
    int answer;
    std::uint32_t game;  // 0: the game is not written
    const char* stored;
    bool unsavedAfter;
    bool saysLeftOut;
  } cases[] = {
      {2, 0, "2000000", true, false},         // Cancel
      {1, 2000000, "2000000", true, true},    // Patch Saved Values
      {0, 2222, "2222", false, false},        // Save and Patch
  };
  for (const auto& run : cases) {
    SCOPED_TRACE(run.answer);
    StartFrame();
    PutGame();
    EditCell("ID_GRID1", storage1->row, storage1->col, "2222");
    m_questions.clear();
    Answer({run.answer});
    Click("ID_BUTTON4");
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0], "Preset 1 of UIM06 has 1 field not saved yet. A patch writes the "
                              "saved values: save the edits first, or patch the saved values "
                              "without them?");
    const std::string game = ReadFileBytes(WorkFile("RezozuvE.exe"));
    if (run.game == 0)
      EXPECT_TRUE(game == m_original);
    else
      EXPECT_EQ(GameStorage1(game), run.game);
    EXPECT_EQ(Value("UIM06", 1, 0), run.stored);
    EXPECT_EQ(m_frame->Editor().HasUnsavedEdits(), run.unsavedAfter);
    EXPECT_EQ(m_frame->Editor().Text(0), "2222");
    EXPECT_EQ(m_frame->InfoBarText().Contains("The edit of 1 field not saved was left out: the "
                                              "game holds the saved values"),
              run.saysLeftOut)
        << m_frame->InfoBarText();
    EXPECT_EQ(LoggedProblems(), "");
  }
  // The comparison says that it compares the saved values, and which it leaves out.
  Click("ID_BUTTON20");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->TitleText(), "Preset 1 of UIM06 as saved, beside RezozuvE.exe");
  EditCell("ID_GRID1", storage1->row, storage1->col, "3333");
  Click("ID_BUTTON20");
  EXPECT_EQ(Window()->TitleText(),
            "Preset 1 of UIM06 as saved, beside RezozuvE.exe (the edit of 1 field not saved is "
            "not compared: save to compare the values shown)");
}

TEST_F(PatchReportTest, AGameThatHoldsAPresetSaysSo) {
  StartFrame();
  PutGame();
  Click("ID_BUTTON4");
  Click("ID_BUTTON20");
  ASSERT_NE(Window(), nullptr);
  // The game holds preset 1 now: only its differences are none, said in words.
  auto* only =
      dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName("ID_ONLYDIFFERENCES", Window()));
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(Window()->NothingText(), "");
  only->SetValue(true);
  wxCommandEvent toggled(wxEVT_CHECKBOX, ComparisonWindow::ID_ONLYDIFFERENCES);
  toggled.SetEventObject(only);
  only->ProcessWindowEvent(toggled);
  EXPECT_EQ(Window()->ShownLines(), 0);
  EXPECT_EQ(Window()->NothingText(), "No differences");
  EXPECT_FALSE(Window()->List()->IsShown());

  // Read into New Preset says when the new preset is a copy of one the version has. (Preset 1
  // leaves two fields empty, which the game holds other bytes in.)
  m_frame->Game().ReadIntoNewPreset();
  EXPECT_EQ(m_frame->InfoBarText(), "Read RezozuvE.exe into preset 2 of UIM06.");
  m_frame->Game().ReadIntoNewPreset();
  EXPECT_EQ(m_frame->InfoBarText(),
            "Read RezozuvE.exe into preset 3 of UIM06.\nIt holds the same values as preset 2.");

  // A differing line stands out in bold; an equal one does not.
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = '2222' WHERE rowid = 2;");
  StartFrame();
  MoveSlider("ID_SLIDER1", 2);
  Click("ID_BUTTON20");
  ASSERT_NE(Window(), nullptr);
  const wxListCtrl* list = Window()->List();
  EXPECT_EQ(Window()->NothingText(), "");
  ASSERT_GT(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 4), "differs");
  EXPECT_EQ(list->GetItemFont(0).GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_FALSE(list->GetItemFont(1).IsOk() &&
               list->GetItemFont(1).GetWeight() == wxFONTWEIGHT_BOLD);
}

}  // namespace
}  // namespace voraroz::testing
