// What the window shows of itself beyond its controls: its icon, and a comparison whose columns
// show every offset, value and heading whole.

#include "gui/frame_fixture.h"

#include "window/comparison_window.h"
#include "window/game_actions.h"

#include <wx/iconbndl.h>
#include <wx/listctrl.h>

namespace voraroz::testing {
namespace {

using WindowLook = FrameTest;

TEST_F(WindowLook, TheWindowCarriesTheProgramsIconInEverySize) {
  StartFrame();
  const wxIconBundle& icons = m_frame->GetIcons();
  ASSERT_EQ(icons.GetIconCount(), 4u);
  for (int size : {16, 32, 48, 256}) {
    const wxIcon icon = icons.GetIconOfExactSize(wxSize(size, size));
    EXPECT_TRUE(icon.IsOk()) << "no icon of " << size << " pixels";
  }
}

TEST_F(WindowLook, TheComparisonsColumnsShowTheirLongestTextWhole) {
  StartFrame();
  WriteFileBytes(WorkFile("RezozuvE.exe"), std::string(0x110000, '\0'));
  Click("ID_BUTTON20");
  ComparisonWindow* window = m_frame->Game().GetComparisonWindow();
  ASSERT_NE(window, nullptr);
  const wxListCtrl* list = window->List();
  ASSERT_GT(list->GetItemCount(), 900);
  for (int column = 0; column < list->GetColumnCount(); ++column) {
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, heading);
    int widest = list->GetTextExtent(heading.GetText()).x;
    // Values (a description) may stop at a limit; names, offsets ("0x1061F4") and the mark
    // never do.
    if (column != 2 && column != 3)
      for (long line = 0; line < list->GetItemCount(); ++line)
        widest = std::max(widest, list->GetTextExtent(list->GetItemText(line, column)).x);
    EXPECT_GT(list->GetColumnWidth(column), widest) << "column " << heading.GetText();
  }
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
