// The report bar's "Compare with Game" button clicked with the real mouse: the bar handles its
// buttons' clicks itself, so only a real click shows whether the comparison opens.

#include "gui/frame_fixture.h"

#include "window/comparison_window.h"
#include "window/game_actions.h"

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

}  // namespace
}  // namespace voraroz::testing
