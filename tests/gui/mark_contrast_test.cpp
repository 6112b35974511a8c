// The marks read under any theme: each marked cell of a grid (a value that differs from preset 1,
// an unsaved edit, a value that will not patch, the cell Find reached while the find box keeps
// the keyboard) is measured on a screenshot of the real window, its text's darkest or lightest
// pixel against its background, and keeps a contrast of at least 4.5:1. CTest runs this under
// the default theme and again under GTK's dark one (GTK_THEME=Adwaita:dark).

#include "gui/frame_fixture.h"

#include "presets/editor_layout.h"
#include "store/field_catalog.h"
#include "window/mark_colours.h"
#include "window/find_bar.h"

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>

namespace voraroz::testing {
namespace {

// Relative luminance and contrast as WCAG 2 defines them, written out here so that the test
// does not lean on the program's own arithmetic.
double Luminance(unsigned char r, unsigned char g, unsigned char b) {
  auto linear = [](unsigned char channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

#ifdef __WXGTK__
// Screenshots through ImageMagick and GTK's themes: Linux only.
struct Measured {
  wxColour background;  // the colour most pixels of the cell have
  wxColour ink;         // the pixel that differs most from it: the core of the text's strokes
  double contrast = 1;
};

// The cell's inside (its border and the cursor's frame left out), as the screen shows it.
Measured Measure(const wxImage& shot, const wxRect& cell) {
  std::map<unsigned long, int> counts;
  const wxRect inside = wxRect(cell).Deflate(3).Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
  auto colourAt = [&](int x, int y) {
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
  };
  for (int y = inside.y; y < inside.GetBottom(); ++y)
    for (int x = inside.x; x < inside.GetRight(); ++x) ++counts[colourAt(x, y).GetRGB()];
  Measured measured;
  int most = 0;
  for (const auto& [rgb, count] : counts)
    if (count > most) {
      most = count;
      measured.background.SetRGB(static_cast<wxUint32>(rgb));
    }
  const double background =
      Luminance(measured.background.Red(), measured.background.Green(), measured.background.Blue());
  for (const auto& [rgb, count] : counts) {
    wxColour colour;
    colour.SetRGB(static_cast<wxUint32>(rgb));
    const double contrast = Contrast(background, Luminance(colour.Red(), colour.Green(), colour.Blue()));
    if (contrast > measured.contrast) {
      measured.contrast = contrast;
      measured.ink = colour;
    }
  }
  return measured;
}

class MarkContrast : public FrameTest {
 protected:
  // What the screen shows of `grid`, taken as the user sees it.
  wxImage Screenshot(wxGrid* grid) {
    m_frame->Raise();
    m_frame->Refresh();
    for (int round = 0; round < 40; ++round) {
      wxYield();
      wxMilliSleep(10);
    }
    m_frame->Update();
    const wxRect rect = grid->GetGridWindow()->GetScreenRect();
    const wxString file = WorkFile("grid.png");
    const wxString command = wxString::Format("/usr/bin/import -window root -crop %dx%d+%d+%d \"%s\"",
                                              rect.width, rect.height, rect.x, rect.y, file);
    EXPECT_EQ(wxExecute(command, wxEXEC_SYNC), 0) << command;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    return wxImage(file, wxBITMAP_TYPE_PNG);
  }
  static wxRect CellOnShot(wxGrid* grid, int row, int col) {
    const wxRect cell = grid->CellToRect(row, col);
    return wxRect(grid->CalcScrolledPosition(cell.GetTopLeft()), cell.GetSize());
  }
  static wxString ColumnName(int row, int col) {
    return VersionFields()[*ColumnOfCell(EditorGrid::Cells, row, col)].name;
  }
};

TEST_F(MarkContrast, MarkedCellsKeepTheirContrast) {
  // Preset 2 differs from preset 1 in the Cells grid's first cell.
  StartFrame();
  Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
  Db().ExecuteUpdate("UPDATE UIM06 SET \"" + ColumnName(0, 0) + "\" = '12345' WHERE rowid = 2;");
  StartFrame();
  MoveSlider("ID_SLIDER1", 2);
  auto* grid = Find<wxGrid>("ID_GRID1");
  EditCell("ID_GRID1", 1, 0, "777");  // an unsaved edit
  EditCell("ID_GRID1", 2, 0, "9OO");  // an edit that will not patch
  // Find reaches a cell and the keyboard stays in the find box.
  FindBar& finder = m_frame->FieldFinder();
  finder.Open();
  Find<wxTextCtrl>("ID_FINDTEXT")->SetValue(ColumnName(3, 1));
  finder.GoToNextHit();
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Find<wxWindow>("ID_FINDTEXT"); }));
  ASSERT_TRUE(grid->IsInSelection(3, 1));

  const wxImage shot = Screenshot(grid);
  ASSERT_TRUE(shot.IsOk());
  const struct {
    const char* mark;
    int row, col;
  } cells[] = {{"plain", 4, 2}, {"differs (bold)", 0, 0}, {"edited (italic)", 1, 0},
               {"will not patch", 2, 0}, {"found", 3, 1}};
  std::map<std::string, Measured> measured;
  const char* theme = std::getenv("GTK_THEME");
  for (const auto& cell : cells) {
    const Measured m = Measure(shot, CellOnShot(grid, cell.row, cell.col));
    measured[cell.mark] = m;
    std::cout << "[ contrast ] " << (theme ? theme : "default theme") << ", " << cell.mark << ": "
              << m.ink.GetAsString(wxC2S_HTML_SYNTAX) << " on "
              << m.background.GetAsString(wxC2S_HTML_SYNTAX) << ", "
              << std::round(m.contrast * 10) / 10 << ":1\n";
    EXPECT_GE(m.contrast, 4.5) << cell.mark;
  }
  // The marks show: each stands apart from a plain cell.
  const Measured& plain = measured["plain"];
  EXPECT_NE(measured["edited (italic)"].ink, plain.ink);
  EXPECT_NE(measured["will not patch"].background, plain.background);
  EXPECT_NE(measured["found"].background, plain.background);
  // Under the dark theme the cells are dark indeed.
  if (theme && wxString(theme).Contains("dark")) {
    EXPECT_LT(Luminance(plain.background.Red(), plain.background.Green(), plain.background.Blue()),
              0.2);
  }
  EXPECT_EQ(LoggedProblems(), "");
}

#endif  // __WXGTK__

// The same promise for themes this machine cannot show: Windows' high-contrast themes among
// them. The palette is made from a theme's four colours alone.
TEST(MarkPalette, EveryThemeKeepsTheContrastAndTheHues) {
  auto contrast = [](const wxColour& a, const wxColour& b) {
    return Contrast(Luminance(a.Red(), a.Green(), a.Blue()), Luminance(b.Red(), b.Green(), b.Blue()));
  };
  const struct {
    const char* theme;
    wxColour text, background, selectionText, selectionBackground;
  } themes[] = {
      {"GTK default", *wxBLACK, *wxWHITE, *wxWHITE, wxColour(0x35, 0x84, 0xE4)},
      {"GTK dark", *wxWHITE, wxColour(0x2D, 0x2D, 0x2D), *wxWHITE, wxColour(0x15, 0x53, 0x9E)},
      {"Windows", *wxBLACK, *wxWHITE, *wxWHITE, wxColour(0x00, 0x78, 0xD7)},
      {"High contrast black", *wxWHITE, *wxBLACK, *wxBLACK, wxColour(0x1A, 0xEB, 0xFF)},
      {"High contrast white", *wxBLACK, *wxWHITE, *wxWHITE, wxColour(0x37, 0x00, 0x6E)},
      {"High contrast, yellow on black", wxColour(0xFF, 0xFF, 0x00), *wxBLACK, *wxBLACK,
       wxColour(0x00, 0xFF, 0x00)},
      // A grey in the middle: neither lighter nor darker text reads on it at 4.5:1 by a wide margin.
      {"middle grey", *wxBLACK, wxColour(0x80, 0x80, 0x80), *wxWHITE, wxColour(0x80, 0x80, 0x80)},
  };
  for (const auto& t : themes) {
    SCOPED_TRACE(t.theme);
    const voraroz::MarkPalette palette =
        voraroz::MakeMarkPalette(t.text, t.background, t.selectionText, t.selectionBackground);
    EXPECT_GE(contrast(palette.edited, t.background), 4.5);
    EXPECT_GE(contrast(palette.edited, palette.unfitBackground), 4.5);
    EXPECT_GE(contrast(t.text, palette.unfitBackground), 4.5);
    EXPECT_GE(contrast(palette.selectionText, palette.selectionBackground), 4.5);
    // The edit stays blue and the unfit background reddish, so the marks keep their meaning.
    EXPECT_GT(palette.edited.Blue(), palette.edited.Red());
    EXPECT_GE(palette.unfitBackground.Red(), palette.unfitBackground.Green());
    EXPECT_NE(palette.unfitBackground, t.background);
  }
}

}  // namespace
}  // namespace voraroz::testing
