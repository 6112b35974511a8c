#pragma once
// The program's icon for its windows: the title bar, the task bar and the window switcher.

#include <wx/iconbndl.h>

#include <cstddef>
#include <vector>

namespace voraroz {

/// The icon in every size it is drawn in (16 to 256 pixels): on Windows from the program's
/// resources (the .ico that Explorer shows too), elsewhere from the images built into it. Empty
/// when a program has none (a test program without resources).
wxIconBundle ProgramIcons();

/// One PNG image of the icon, built into the program where there are no Windows resources.
struct IconImage {
  const unsigned char* bytes;
  std::size_t size;
};
const std::vector<IconImage>& ProgramIconImages();

}  // namespace voraroz
