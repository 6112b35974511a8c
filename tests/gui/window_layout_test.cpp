// The window on small and large screens: its minimum and first sizes, what each page shows, the
// slider's label, column widths, screenshots for people to look at, and the keyboard.

#include "gui/frame_fixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

namespace voraroz::testing {
namespace {

class WindowLayoutTest : public FrameTest {
 protected:
  wxNotebook* Notebook() { return Find<wxNotebook>("ID_NOTEBOOK1"); }

  void ShowPageOnScreen(int page) {
    Notebook()->SetSelection(page);
    ASSERT_TRUE(WaitFor([&] { return Notebook()->GetPage(page)->IsShownOnScreen(); }));
    // GTK gives a page that was hidden while the window changed size its new size only once it
    // is shown, a moment later on a busy machine: wait until it fits the window.
    wxWindow* shown = Notebook()->GetPage(page);
    ASSERT_TRUE(WaitFor([&] { return shown->GetSize().x < m_frame->GetClientSize().x; }))
        << "page " << page << " stays " << shown->GetSize().x << " wide";
    for (int round = 0; round < 5; ++round) wxYield();
  }

  void Resize(const wxSize& size) {
    // At the screen's corner, so that the whole window is on the screen.
    m_frame->SetSize(wxRect(wxPoint(0, 0), size));
    m_frame->Layout();
    ASSERT_TRUE(WaitFor([&] { return m_frame->GetSize() == size; })) << m_frame->GetSize().x
                                                                     << "x" << m_frame->GetSize().y;
    for (int round = 0; round < 5; ++round) wxYield();
  }

  /// Every shown control of a kind, walked through the whole window.
  template <typename Control>
  std::vector<Control*> ShownControls() {
    std::vector<Control*> found;
    std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
      for (wxWindow* child : window->GetChildren()) {
        if (auto* control = dynamic_cast<Control*>(child); control && control->IsShownOnScreen())
          found.push_back(control);
        walk(child);
      }
    };
    walk(m_frame);
    return found;
  }

  /// Whether the whole of a control lies in the window's client area (and so is not cut off by
  /// the window's edge, the menu or the status bar).
  bool InsideClientArea(wxWindow* control) {
    const wxRect rect(m_frame->ScreenToClient(control->GetScreenPosition()), control->GetSize());
    return m_frame->GetClientRect().Contains(rect);
  }

  /// Saves what the screen shows of the window in the build folder's "screenshots" folder.
  void SaveScreenshot(const wxString& name) {
    // GTK draws on its own clock: give it time to show the page at its new size.
    m_frame->Refresh();
    for (int round = 0; round < 40; ++round) {
      wxYield();
      wxMilliSleep(10);
    }
    m_frame->Update();
    const wxRect rect = m_frame->GetScreenRect();
    const wxString folder =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString command = wxString::Format(
        "/usr/bin/import -window root -crop %dx%d+%d+%d \"%s/%s.png\"", rect.width, rect.height,
        rect.x, rect.y, folder, name);
    EXPECT_EQ(wxExecute(command, wxEXEC_SYNC), 0) << command;
  }
};

TEST_F(WindowLayoutTest, ScreenshotsOfEveryPageOnALargeAndASmallScreen) {
  StartFrame();
  const char* pages[] = {"cells-engines", "pilot-names", "items-import-export", "custom"};
  for (const wxSize size : {wxSize(1600, 1000), wxSize(1024, 768)}) {
    Resize(size);
    for (int page = 0; page < 4; ++page) {
      ShowPageOnScreen(page);
      SaveScreenshot(wxString::Format("%s-%dx%d", pages[page], size.x, size.y));
    }
  }
}

TEST_F(WindowLayoutTest, AtItsMinimumSizeEveryPageShowsItsButtonsWhole) {
  StartFrame();
  const wxSize minimum = m_frame->GetMinSize();
  EXPECT_LE(minimum.x, 1024);
  EXPECT_LE(minimum.y, 700);

  for (const wxSize size : {wxSize(1024, 700), minimum}) {
    Resize(size);
    for (int page = 0; page < 4; ++page) {
      // Below 1024 x 700 the exchange area of the items page scrolls into view.
      if (page == 2 && size == minimum) continue;
      ShowPageOnScreen(page);
      std::vector<wxWindow*> controls;
      for (wxButton* button : ShownControls<wxButton>()) controls.push_back(button);
      // The custom page has 8 buttons of its own; the other pages show the version row's 7.
      EXPECT_GE(controls.size(), 7u) << "page " << page;
      for (wxSlider* slider : ShownControls<wxSlider>()) controls.push_back(slider);
      for (wxWindow* control : controls)
        EXPECT_TRUE(InsideClientArea(control))
            << control->GetName() << " \"" << control->GetLabel() << "\" on page " << page
            << " at " << size.x << "x" << size.y;
    }
  }
}

TEST_F(WindowLayoutTest, TheFirstSizeFitsTheScreenAndLaterStartsRememberIt) {
  StartFrame();
  int display = wxDisplay::GetFromWindow(m_frame);
  const wxRect area = wxDisplay(static_cast<unsigned>(display == wxNOT_FOUND ? 0 : display))
                          .GetClientArea();
  EXPECT_LE(m_frame->GetSize().x, area.width);
  EXPECT_LE(m_frame->GetSize().y, area.height);
  // On this large screen the first page shows whole, without scrolling.
  auto* page = Notebook()->GetPage(0);
  EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x);
  EXPECT_LE(page->GetVirtualSize().y, page->GetClientSize().y);

  Resize(wxSize(1100, 720));
  m_frame->Move(40, 30);
  StartFrame();
  // Within a few pixels: GTK may round the width the window last had by the width of a border.
  EXPECT_NEAR(m_frame->GetSize().x, 1100, 8);
  EXPECT_NEAR(m_frame->GetSize().y, 720, 8);
}

TEST_F(WindowLayoutTest, TheItemListUsesThePagesHeight) {
  StartFrame();
  Resize(wxSize(1200, 900));
  ShowPageOnScreen(2);
  auto* list = Find<wxListBox>("ID_LISTBOX1");
  const wxWindow* page = Notebook()->GetPage(2);
  // All but the borders around it.
  EXPECT_GE(list->GetSize().y, page->GetClientSize().y - page->FromDIP(30));
  // Its names are not cut: the list is wider than its longest name.
  int longest = 0;
  for (const wxString& name : list->GetStrings())
    longest = std::max(longest, list->GetTextExtent(name).x);
  EXPECT_GT(list->GetClientSize().x, longest);
}

TEST_F(WindowLayoutTest, TheCustomPageHidesTheVersionRowAndItsSlider) {
  StartFrame();
  const char* versionControls[] = {"ID_COMBOBOX1", "ID_CHECKBOX2", "ID_BUTTON1", "ID_BUTTON4",
                                   "ID_BUTTON6", "ID_SLIDER1", "PresetPosition"};
  ShowPageOnScreen(3);
  for (const char* name : versionControls)
    EXPECT_FALSE(Find<wxWindow>(name)->IsShown()) << name;
  EXPECT_TRUE(Find<wxWindow>("ID_BUTTON16")->IsShownOnScreen());
  EXPECT_TRUE(Find<wxWindow>("ID_SLIDER2")->IsShownOnScreen());
  // One "Patch Game" button and one slider are in view.
  int patchButtons = 0;
  for (wxButton* button : ShownControls<wxButton>())
    if (button->GetLabelText() == "Patch Game") ++patchButtons;
  EXPECT_EQ(patchButtons, 1);
  EXPECT_EQ(ShownControls<wxSlider>().size(), 1u);

  ShowPageOnScreen(2);
  for (const char* name : versionControls)
    EXPECT_TRUE(Find<wxWindow>(name)->IsShownOnScreen()) << name;
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON16")->IsShownOnScreen());
}

TEST_F(WindowLayoutTest, TheSliderSaysWhereItStands) {
  StartFrame();
  auto* slider = Find<wxSlider>("ID_SLIDER1");
  auto* label = Find<wxStaticText>("PresetPosition");
  // One preset: nothing to choose, so the slider cannot move.
  EXPECT_EQ(label->GetLabel(), "Preset 1 of 1");
  EXPECT_FALSE(slider->IsEnabled());

  Click("ID_BUTTON2");
  Click("ID_BUTTON2");
  EXPECT_EQ(label->GetLabel(), "Preset 3 of 3");
  EXPECT_TRUE(slider->IsEnabled());
  MoveSlider("ID_SLIDER1", 2);
  EXPECT_EQ(label->GetLabel(), "Preset 2 of 3");
  Answer({0});  // "Delete preset 2?"
  Click("ID_BUTTON3");
  EXPECT_EQ(label->GetLabel(), "Preset 2 of 2");
  Answer({0});
  Click("ID_BUTTON3");
  EXPECT_EQ(label->GetLabel(), "Preset 1 of 1");
  EXPECT_FALSE(slider->IsEnabled());

  // The custom page's slider says the same of custom patch tables, and is off without one.
  auto* customLabel = Find<wxStaticText>("CustomPresetPosition");
  EXPECT_FALSE(Find<wxSlider>("ID_SLIDER2")->IsEnabled());
  Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue("Tweaks");
  Click("ID_BUTTON17");
  EXPECT_EQ(customLabel->GetLabel(), "Preset 1 of 1");
  EXPECT_FALSE(Find<wxSlider>("ID_SLIDER2")->IsEnabled());
  Click("ID_BUTTON13");
  EXPECT_EQ(customLabel->GetLabel(), "Preset 2 of 2");
  EXPECT_TRUE(Find<wxSlider>("ID_SLIDER2")->IsEnabled());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(WindowLayoutTest, ColumnsFitLabelsValuesAndOffsets) {
  StartFrame();
  // Every cell's text fits its column, with values shown and with offsets shown.
  auto checkWidths = [&](const char* mode) {
    for (const char* name : {"ID_GRID1", "ID_GRID2", "ID_GRID3", "ID_GRID4", "ID_GRID6",
                             "ID_GRID7", "ID_GRID8"}) {
      auto* grid = Find<wxGrid>(name);
      for (int col = 0; col < grid->GetNumberCols(); ++col) {
        const int width = grid->GetColSize(col);
        EXPECT_LT(grid->GetTextExtent(grid->GetColLabelValue(col)).x, width) << name << mode;
        for (int row = 0; row < grid->GetNumberRows(); ++row)
          EXPECT_LT(grid->GetTextExtent(grid->GetCellValue(row, col)).x, width)
              << name << " cell " << row << "," << col << " \"" << grid->GetCellValue(row, col)
              << "\"" << mode;
      }
    }
  };
  checkWidths(" with values");
  Toggle("ID_CHECKBOX2");
  ASSERT_EQ(Cell("ID_GRID1", 0, 0), "0x1061F4");
  checkWidths(" with offsets");
  EXPECT_EQ(LoggedProblems(), "");
}

// Real keys: Tab (Ctrl+Tab out of a grid) walks from the first grid through the page and the
// version row to the buttons.
TEST_F(WindowLayoutTest, TabWalksThroughTheMainPageToTheButtons) {
  StartFrame();
  m_frame->Raise();
  auto* grid = Find<wxGrid>("ID_GRID1");
  grid->SetFocus();
  ASSERT_TRUE(WaitFor([&] {
    wxWindow* focus = wxWindow::FindFocus();
    return focus == grid || focus == grid->GetGridWindow();
  }));

  wxUIActionSimulator input;
  std::vector<wxString> visited;
  for (int step = 0; step < 18; ++step) {
    wxWindow* before = wxWindow::FindFocus();
    const bool inGrid = before && (dynamic_cast<wxGrid*>(before) ||
                                   dynamic_cast<wxGrid*>(before->GetParent()));
    input.Char(WXK_TAB, inGrid ? wxMOD_CONTROL : wxMOD_NONE);
    WaitFor([&] { return wxWindow::FindFocus() != before; });
    wxWindow* focus = wxWindow::FindFocus();
    // A grid's focus lies in its cell window; a combo box's in its text entry.
    while (focus && focus->GetName().Left(3) != "ID_") focus = focus->GetParent();
    if (focus && (visited.empty() || visited.back() != focus->GetName()))
      visited.push_back(focus->GetName());
  }
  auto position = [&](const char* name) {
    return std::find(visited.begin(), visited.end(), name) - visited.begin();
  };
  wxString walk;
  for (const wxString& name : visited) walk += name + " ";
  const auto end = static_cast<long>(visited.size());
  // The other grids of the page, then the version row in order, up to its last button.
  for (const char* name : {"ID_GRID4", "ID_GRID3", "ID_GRID2", "ID_COMBOBOX1", "ID_CHECKBOX2",
                           "ID_BUTTON1", "ID_BUTTON2", "ID_BUTTON3", "ID_BUTTON9", "ID_BUTTON4",
                           "ID_BUTTON5", "ID_BUTTON6"})
    EXPECT_LT(position(name), end) << name << " not reached: " << walk;
  EXPECT_LT(position("ID_GRID2"), position("ID_COMBOBOX1")) << walk;
  EXPECT_LT(position("ID_BUTTON1"), position("ID_BUTTON4")) << walk;
  EXPECT_LT(position("ID_BUTTON4"), position("ID_BUTTON6")) << walk;
}

// Real keys: Enter ends a cell's edit, Ctrl+Page Down and Ctrl+Page Up turn the pages.
TEST_F(WindowLayoutTest, EnterCommitsACellAndCtrlPageKeysTurnThePages) {
  StartFrame();
  m_frame->Raise();
  auto* grid = Find<wxGrid>("ID_GRID1");
  grid->SetFocus();
  grid->SetGridCursor(0, 1);
  wxUIActionSimulator input;
  ASSERT_TRUE(WaitFor([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
  input.Text("555");
  ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlEnabled(); }));
  input.Char(WXK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
  EXPECT_EQ(grid->GetCellValue(0, 1), "555");

  // From inside a grid, which pages with Page Down on its own.
  input.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
  EXPECT_TRUE(WaitFor([&] { return Notebook()->GetSelection() == 1; }));
  input.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
  input.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
  EXPECT_TRUE(WaitFor([&] { return Notebook()->GetSelection() == 3; }));
  // The custom page has its own row: the version row goes out of sight.
  EXPECT_FALSE(Find<wxWindow>("ID_BUTTON1")->IsShown());
  input.Char(WXK_PAGEUP, wxMOD_CONTROL);
  EXPECT_TRUE(WaitFor([&] { return Notebook()->GetSelection() == 2; }));
  EXPECT_TRUE(Find<wxWindow>("ID_BUTTON1")->IsShown());
}

TEST_F(WindowLayoutTest, ButtonsHaveMnemonics) {
  StartFrame();
  const struct {
    const char* name;
    const char* label;
  } cases[] = {{"ID_BUTTON1", "&Save"}, {"ID_BUTTON4", "Patch &Game"},
               {"ID_BUTTON12", "&Save"}, {"ID_BUTTON16", "Patch &Game"}};
  for (const auto& c : cases) EXPECT_EQ(Find<wxWindow>(c.name)->GetLabel(), c.label);

  // No two controls in view at once share a mnemonic, and none takes Alt+F of the File menu.
  for (int page = 0; page < 4; ++page) {
    ShowPageOnScreen(page);
    std::vector<wxChar> keys = {'F'};
    std::vector<wxWindow*> controls;
    for (wxButton* button : ShownControls<wxButton>()) controls.push_back(button);
    for (wxCheckBox* box : ShownControls<wxCheckBox>()) controls.push_back(box);
    for (wxWindow* control : controls) {
      const wxString label = control->GetLabel();
      const int amp = label.Find('&');
      if (amp == wxNOT_FOUND) continue;
      const wxChar key = wxToupper(label[amp + 1]);
      EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << label << " on page " << page;
      keys.push_back(key);
    }
  }
}

}  // namespace
}  // namespace voraroz::testing
