#pragma once
// Scrolling a page so that a part of a control on it shows.

#include <wx/gdicmn.h>

class wxScrolledWindow;
class wxWindow;

namespace voraroz {

/// Scrolls `page` the least that shows `rect` (in the client coordinates of `inside`, a window on
/// the page or the page itself) whole, or its top left corner when it is larger than the page.
/// Nothing moves when it shows already, or when `inside` is not on `page`.
void ScrollIntoView(wxScrolledWindow* page, wxWindow* inside, const wxRect& rect);

}  // namespace voraroz
