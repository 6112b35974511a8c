// The marks' colours, from the system's palette, with their contrast kept.

#include "window/mark_colours.h"

#include "window/controls.h"
#include "window/defaults_marks.h"

#include <wx/grid.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace voraroz {

namespace {

double Linear(unsigned char channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const wxColour& colour) {
  return 0.2126 * Linear(colour.Red()) + 0.7152 * Linear(colour.Green()) +
         0.0722 * Linear(colour.Blue());
}

struct Hsl {
  double h, s, l;
};

Hsl ToHsl(const wxColour& colour) {
  const double r = colour.Red() / 255.0, g = colour.Green() / 255.0, b = colour.Blue() / 255.0;
  const double most = std::max({r, g, b}), least = std::min({r, g, b});
  Hsl hsl{0, 0, (most + least) / 2};
  const double range = most - least;
  if (range <= 0) return hsl;
  hsl.s = range / (1 - std::fabs(2 * hsl.l - 1));
  if (most == r)
    hsl.h = std::fmod((g - b) / range + 6, 6);
  else if (most == g)
    hsl.h = (b - r) / range + 2;
  else
    hsl.h = (r - g) / range + 4;
  return hsl;
}

wxColour FromHsl(const Hsl& hsl) {
  const double chroma = (1 - std::fabs(2 * hsl.l - 1)) * hsl.s;
  const double x = chroma * (1 - std::fabs(std::fmod(hsl.h, 2) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hsl.h) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  const double m = hsl.l - chroma / 2;
  auto channel = [m](double v) {
    return static_cast<unsigned char>(std::clamp(std::lround((v + m) * 255), 0L, 255L));
  };
  return wxColour(channel(r), channel(g), channel(b));
}

double LeastContrast(const wxColour& colour, const std::vector<wxColour>& backgrounds) {
  double least = 21;
  for (const wxColour& background : backgrounds)
    least = std::min(least, ContrastRatio(colour, background));
  return least;
}

// `base` with a share of `tint` mixed in.
wxColour Mix(const wxColour& base, const wxColour& tint, double share) {
  auto channel = [share](unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * share));
  };
  return wxColour(channel(base.Red(), tint.Red()), channel(base.Green(), tint.Green()),
                  channel(base.Blue(), tint.Blue()));
}

// Draws selected cells in the selection colours whether or not the grid has the keyboard.
class SelectionRenderer final : public wxGridCellStringRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    if (!isSelected || !grid.IsThisEnabled()) {
      wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
      return;
    }
    // The cell's own font (its marks) stays; its colours are the selection's.
    wxGridCellAttr* selected = attr.Clone();
    selected->SetBackgroundColour(grid.GetSelectionBackground());
    selected->SetTextColour(grid.GetSelectionForeground());
    wxGridCellStringRenderer::Draw(grid, *selected, dc, rect, row, col, false);
    selected->DecRef();
  }
  wxGridCellRenderer* Clone() const override { return new SelectionRenderer; }
};

}  // namespace

double ContrastRatio(const wxColour& a, const wxColour& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour WithContrast(const wxColour& colour, const std::vector<wxColour>& backgrounds,
                      double ratio) {
  if (backgrounds.empty() || LeastContrast(colour, backgrounds) >= ratio) return colour;
  // Away from the backgrounds: lighter on dark ones, darker on light ones; the other way when
  // that way cannot reach the ratio (a background of middle lightness).
  double lightness = 0;
  for (const wxColour& background : backgrounds) lightness += Luminance(background);
  const bool darkBackgrounds = lightness / backgrounds.size() < 0.18;
  const Hsl hsl = ToHsl(colour);
  wxColour best = colour;
  for (bool lighter : {darkBackgrounds, !darkBackgrounds}) {
    for (int step = 1; step <= 100; ++step) {
      Hsl moved = hsl;
      moved.l = lighter ? hsl.l + (1 - hsl.l) * step / 100.0 : hsl.l * (1 - step / 100.0);
      const wxColour candidate = FromHsl(moved);
      if (LeastContrast(candidate, backgrounds) > LeastContrast(best, backgrounds))
        best = candidate;
      if (LeastContrast(candidate, backgrounds) >= ratio) return candidate;
    }
  }
  return best;
}

MarkPalette MakeMarkPalette(const wxColour& text, const wxColour& background,
                            const wxColour& selectionText, const wxColour& selectionBackground) {
  MarkPalette palette;
  // The pink of a value that will not patch: a fifth of red over the background (on white,
  // 255, 204, 204), kept far enough from the text's lightness for the text to read on it.
  palette.unfitBackground = WithContrast(Mix(background, wxColour(255, 0, 0), 0.2), {text});
  // The edit's blue reads on both backgrounds a field can have.
  palette.edited = WithContrast(wxColour(0, 64, 176), {background, palette.unfitBackground});
  palette.selectionText = selectionText;
  palette.selectionBackground = WithContrast(selectionBackground, {selectionText});
  return palette;
}

const MarkPalette& SystemMarkPalette() {
  static const MarkPalette palette = MakeMarkPalette(
      wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT),
      wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
      wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT),
      wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  return palette;
}

const wxColour& UnfitColour() { return SystemMarkPalette().unfitBackground; }

const wxColour& EditedColour() { return SystemMarkPalette().edited; }

void UseSelectionColours(wxGrid* grid) {
  grid->SetSelectionBackground(SystemMarkPalette().selectionBackground);
  grid->SetSelectionForeground(SystemMarkPalette().selectionText);
  grid->SetDefaultRenderer(new SelectionRenderer);
}

}  // namespace voraroz
