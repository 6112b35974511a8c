// The report bar's "Compare with Game" button clicked with the real mouse: the bar handles its
// buttons' clicks itself, so only a real click shows whether the comparison opens.

#include "gui/frame_fixture.h"

#include <functional>

#include "window/comparison_window.h"
#include "window/game_actions.h"

#include <wx/uiaction.h>
#include <wx/infobar.h>  // declares the base of the generic bar
#include <wx/generic/infobar.h>

namespace voraroz::testing {
namespace {

using ReportBarClick = FrameTest;

TEST_F(ReportBarClick, ARealClickOnCompareWithGameOpensTheComparison) {
  StartFrame();
  WriteFileBytes(WorkFile("RezozuvE.exe"), std::string(0x110000, '\x5A'));
  Click("ID_BUTTON4");
  ASSERT_EQ(LoggedProblems(), "");
  wxInfoBarGeneric* bar = m_frame->InfoBar();
  ASSERT_NE(bar, nullptr);
  wxWindow* button = bar->FindWindow(Voraroz_PatcherFrame::ID_INFOBARCOMPARE);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(ClickWithMouse(button));
  EXPECT_TRUE(WaitFor([&] {
    ComparisonWindow* window = m_frame->Game().GetComparisonWindow();
    return window && window->IsShown();
  })) << "the click did not open the comparison";
  ComparisonWindow* window = m_frame->Game().GetComparisonWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->SummaryText(), "0 of 939 values differ");
  // The report stays for reading after the comparison.
  EXPECT_TRUE(bar->IsShown());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ReportBarClick, TheReportClosesByItsCloseButtonAndByEscape) {
  StartFrame();
  PutPatternedGame();
  Click("ID_BUTTON4");
  ASSERT_EQ(LoggedProblems(), "");
  wxInfoBarGeneric* bar = m_frame->InfoBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsShown());
  // Beside "Compare with Game" the bar has no close box of its own: a "Close" button.
  ASSERT_TRUE(ClickWithMouse(bar->FindWindow(wxID_CLOSE)));
  EXPECT_TRUE(WaitFor([&] { return !bar->IsShown(); })) << "the click did not close the report";

  // Escape typed anywhere in the window closes it too.
  Click("ID_BUTTON4");
  ASSERT_TRUE(bar->IsShown());
  m_frame->Raise();
  wxWindow* grid = Find<wxWindow>("ID_GRID1");
  grid->SetFocus();
  ASSERT_TRUE(WaitFor([&] {
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
      if (focus == grid) return true;
    return false;
  }));
  wxUIActionSimulator input;
  input.Char(WXK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !bar->IsShown(); })) << "Escape did not close the report";
}

TEST_F(ReportBarClick, AReportThatNoLongerHoldsCloses) {
  // What happens after "Read into New Preset" read preset 3, and whether the report stays.
  const struct {
    const char* what;
    std::function<void()> then;
    bool stays;
  } cases[] = {
      {"preset 3 deleted",
       [this] {
         Answer({0});
         Click("ID_BUTTON3");
       },
       false},
      {"preset 2 deleted, preset 3 moved down",
       [this] {
         MoveSlider("ID_SLIDER1", 2);
         Answer({0});
         Click("ID_BUTTON3");
       },
       false},
      {"another preset of the version shown",
       [this] { MoveSlider("ID_SLIDER1", 1); }, true},
      {"another version shown", [this] { Pick("ID_COMBOBOX1", "Other"); },
       false},
  };
  for (const auto& run : cases) {
    SCOPED_TRACE(run.what);
    StartFrame();
    Db().ExecuteUpdate("DELETE FROM UIM06 WHERE rowid > 1;");
    Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
    Db().ExecuteUpdate("DROP TABLE IF EXISTS Other;");
    Db().ExecuteUpdate("CREATE TABLE Other AS SELECT * FROM UIM06;");
    Db().ExecuteUpdate("DROP TABLE IF EXISTS Other_OFFS;");
    Db().ExecuteUpdate("CREATE TABLE Other_OFFS AS SELECT * FROM UIM06_OFFS;");
    StartFrame();
    PutPatternedGame();
    m_frame->Game().ReadIntoNewPreset();
    ASSERT_EQ(m_frame->InfoBarText().BeforeFirst('\n'),
              "Read RezozuvE.exe into preset 3 of UIM06.");
    run.then();
    EXPECT_EQ(m_frame->InfoBar()->IsShown(), run.stays);
    EXPECT_EQ(LoggedProblems(), "");
  }
}

}  // namespace
}  // namespace voraroz::testing
