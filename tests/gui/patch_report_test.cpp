// Patch Game's report in the info bar, the comparison window and its buttons, Read into New
// Preset, and Restore Original with its question.

#include "gui/frame_fixture.h"
#include "window/game_actions.h"

#include "window/comparison_window.h"

#include <wx/checkbox.h>
#include <wx/infobar.h>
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

}  // namespace
}  // namespace voraroz::testing
