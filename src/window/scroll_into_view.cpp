#include "window/scroll_into_view.h"

#include <wx/scrolwin.h>

#include <algorithm>
#include <cmath>

namespace voraroz {

namespace {

// How far the view must move along one axis to show [start, end) inside [0, size): the least,
// keeping the start in view when both ends cannot be.
int Shift(int start, int end, int size) {
  if (start < 0) return start;
  if (end > size) return std::min(end - size, start);
  return 0;
}

}  // namespace

void ScrollIntoView(wxScrolledWindow* page, wxWindow* inside, const wxRect& rect) {
  wxWindow* window = inside;
  while (window && window != page && !window->IsTopLevel()) window = window->GetParent();
  if (window != page) return;
  // Where the rectangle stands in the page's visible area, as the screen shows them.
  const wxPoint origin = page->ScreenToClient(inside->ClientToScreen(rect.GetTopLeft()));
  // A few pixels around, so that the frame of a cell or a field shows too.
  const int margin = page->FromDIP(4);
  const wxRect wanted = wxRect(origin, rect.GetSize()).Inflate(margin);
  const wxSize visible = page->GetClientSize();
  const int dx = Shift(wanted.GetLeft(), wanted.GetRight() + 1, visible.x);
  const int dy = Shift(wanted.GetTop(), wanted.GetBottom() + 1, visible.y);
  if (dx == 0 && dy == 0) return;
  int unitX = 0, unitY = 0, startX = 0, startY = 0;
  page->GetScrollPixelsPerUnit(&unitX, &unitY);
  page->GetViewStart(&startX, &startY);
  // Whole scroll units, rounded away from the start so that the rectangle shows whole.
  auto units = [](int pixels, int unit) {
    if (unit <= 0 || pixels == 0) return 0;
    return static_cast<int>(pixels > 0 ? std::ceil(double(pixels) / unit)
                                        : std::floor(double(pixels) / unit));
  };
  page->Scroll(std::max(0, startX + units(dx, unitX)), std::max(0, startY + units(dy, unitY)));
}

}  // namespace voraroz
