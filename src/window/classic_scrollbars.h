#pragma once

class wxWindow;

namespace voraroz {

/// Gives a scrolled window scrollbars that keep their own room beside the contents, as on
/// Windows, instead of GTK's overlay indicators. Those indicators fade in over the contents when
/// the window appears, and every frame of the fade repaints whatever lies under them: a grid of
/// text is drawn a dozen times over before the user has done anything. Elsewhere it does nothing.
void UseClassicScrollbars(wxWindow* scrolled);

}  // namespace voraroz
