#include "window/classic_scrollbars.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace voraroz {

void UseClassicScrollbars(wxWindow* scrolled) {
#ifdef __WXGTK__
  // GTK is already loaded by the toolkit; its functions are looked up there rather than compiled
  // against, so that building needs no GTK headers. A scrolled wxWindow's handle is its
  // GtkScrolledWindow. Without the function (a GTK older than 3.16) nothing changes.
  using SetOverlayScrolling = void (*)(void* scrolledWindow, int overlay);
  static const auto setOverlayScrolling = reinterpret_cast<SetOverlayScrolling>(
      dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
  if (setOverlayScrolling && scrolled->GetHandle()) setOverlayScrolling(scrolled->GetHandle(), 0);
#else
  (void)scrolled;
#endif
}

}  // namespace voraroz
