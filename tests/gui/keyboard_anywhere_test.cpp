// The window's keys work from anywhere in it: Alt and a button's underlined letter press the
// button while the keyboard is inside a page (a grid after an edit, a cell being edited, an item
// field, the Custom page's grid), and the menus open with their letters. Real keys throughout;
// nothing here depends on one platform's toolkit.

#include "gui/frame_fixture.h"

#include "custom/custom_tables.h"
#include "window/comparison_window.h"
#include "window/custom_page.h"
#include "window/game_actions.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <set>

namespace voraroz::testing {
namespace {

class KeyboardAnywhere : public FrameTest {
 protected:
  void PutGame() { m_original = PutPatternedGame(); }
  bool GridHasKeyboard(wxGrid* grid) {
    wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* window = focus; window; window = window->GetParent())
      if (window == grid) return true;
    return false;
  }
  /// Clicks into a field as a user does, and waits until it has the keyboard.
  bool ClickInto(wxWindow* field) {
    wxUIActionSimulator input;
    input.MouseMove(field->GetScreenRect().GetPosition() + field->GetSize() / 2);
    wxYield();
    input.MouseClick();
    return WaitFor([&] { return wxWindow::FindFocus() == field; });
  }
  bool Unsaved() { return m_frame->GetTitle().EndsWith(" *"); }

  std::string m_original;
  wxUIActionSimulator m_input;
};

TEST_F(KeyboardAnywhere, AltGInAGridAfterAnEditPatchesTheGame) {
  StartFrame();
  PutGame();
  m_frame->Raise();
  auto* grid = Find<wxGrid>("ID_GRID1");
  ASSERT_TRUE(TypeIntoCell(grid, 1, 1, "777"));
  ASSERT_TRUE(WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
  ASSERT_TRUE(GridHasKeyboard(grid));

  // Patch Game writes the saved preset: asked about the cell's edit, it leaves it out.
  Answer({1});
  m_input.Char('g', wxMOD_ALT);
  ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(WorkFile("RezozuvE.exe")) != m_original; }));
  EXPECT_TRUE(m_frame->InfoBarText().StartsWith("Patched preset 1 of UIM06 into RezozuvE.exe"))
      << m_frame->InfoBarText();
  EXPECT_EQ(grid->GetCellValue(1, 1), "777");
  EXPECT_TRUE(Unsaved());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(KeyboardAnywhere, AltMAndAltSWhileACellIsBeingEdited) {
  StartFrame();
  PutGame();
  m_frame->Raise();
  // A click on the cursor's own cell would open it at once: another cell is clicked.
  auto* grid = Find<wxGrid>("ID_GRID3");
  ASSERT_TRUE(TypeIntoCell(grid, 0, 1, "5"));
  ASSERT_TRUE(WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
  // A cell left open with typing in it.
  m_input.Text("42");
  ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlEnabled(); }));

  m_input.Char('m', wxMOD_ALT);
  ASSERT_TRUE(WaitFor([&] {
    ComparisonWindow* window = m_frame->Game().GetComparisonWindow();
    return window && window->IsShown();
  }));
  m_frame->Game().GetComparisonWindow()->Hide();
  m_frame->Raise();

  // Save takes the open cell with it.
  if (!grid->IsCellEditControlEnabled()) {
    grid->SetFocus();
    m_input.Text("42");
    ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlEnabled(); }));
  }
  m_input.Char('s', wxMOD_ALT);
  ASSERT_TRUE(WaitFor([&] { return !Unsaved(); }));
  EXPECT_EQ(grid->GetCellValue(1, 1), "42");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(KeyboardAnywhere, AltSInAnItemFieldSavesAndKeepsTheItem) {
  StartFrame();
  m_frame->Raise();
  ShowPage(kItemsPage);
  Select("ID_LISTBOX1", 4);
  auto* price = Find<wxTextCtrl>("ID_TEXTCTRL3");
  ASSERT_TRUE(ClickInto(price));
  price->SelectAll();
  m_input.Text("1234");
  ASSERT_TRUE(WaitFor([&] { return price->GetValue() == "1234" && Unsaved(); }));

  m_input.Char('s', wxMOD_ALT);
  ASSERT_TRUE(WaitFor([&] { return !Unsaved(); }));
  EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetSelection(), 4);
  EXPECT_EQ(price->GetValue(), "1234");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(KeyboardAnywhere, OnTheCustomPageTheKeysPressItsOwnButtons) {
  CreateCustomTable(Db(), "T");
  StartFrame();
  m_frame->Raise();
  ShowPage("Custom");
  auto* grid = Find<wxGrid>("ID_GRID5");
  ASSERT_TRUE(TypeIntoCell(grid, 0, 1, "0x10"));
  ASSERT_TRUE(WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));

  // "Display Offsets" of the Custom page, not the hidden one of the version row.
  auto* customOffsets = Find<wxCheckBox>("ID_CHECKBOX1");
  auto* versionOffsets = Find<wxCheckBox>("ID_CHECKBOX2");
  const bool before = customOffsets->GetValue();
  m_input.Char('s', wxMOD_ALT);
  ASSERT_TRUE(WaitFor([&] { return !m_frame->Custom().HasUnsavedEdits(); }));
  EXPECT_EQ(Value("T_CUST", 1, 1), "0x10");
  m_input.Char('o', wxMOD_ALT);
  EXPECT_TRUE(WaitFor([&] { return customOffsets->GetValue() != before; }));
  EXPECT_FALSE(versionOffsets->GetValue());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(KeyboardAnywhere, TheMenusOpenWithTheirLetters) {
  StartFrame();
  // Every item of the File menu underlines a letter of its own.
  wxMenu* file = m_frame->GetMenuBar()->GetMenu(0);
  std::set<wxChar> letters;
  for (wxMenuItem* item : file->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    wxString plain;
    const int index = wxControl::FindAccelIndex(item->GetItemLabel().BeforeFirst('\t'), &plain);
    ASSERT_NE(index, wxNOT_FOUND) << item->GetItemLabelText();
    EXPECT_TRUE(letters.insert(static_cast<wxChar>(wxToupper(plain[index]))).second)
        << item->GetItemLabelText();
  }

  // Alt+F, E: Export Preset, whose file dialog (preset 1 is exported whole) is cancelled.
  m_frame->Raise();
  Find<wxGrid>("ID_GRID1")->SetFocus();
  {
    DialogAnswer cancel(wxID_CANCEL);
    m_input.Char('f', wxMOD_ALT);
    for (int round = 0; round < 20; ++round) wxYield();
    m_input.Char('e');
    EXPECT_TRUE(WaitFor([&] { return cancel.shown == 1; }));
  }

  // Alt+H, A: the About box.
  DialogAnswer about(wxID_OK);
  m_input.Char('h', wxMOD_ALT);
  for (int round = 0; round < 20; ++round) wxYield();
  m_input.Char('a');
  EXPECT_TRUE(WaitFor([&] { return about.shown == 1; }));
}

}  // namespace
}  // namespace voraroz::testing
