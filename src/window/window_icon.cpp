#include "window/window_icon.h"

#ifdef __WXMSW__
#include <windows.h>
#else
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#endif

namespace voraroz {

wxIconBundle ProgramIcons() {
  wxIconBundle icons;
#ifdef __WXMSW__
  // The icon group that voraroz_patcher.rc names first; looked for first, since the toolkit
  // reports a missing one as an error.
  const wchar_t* const kIconGroup = L"aaaa_voraroz_icon";
  if (FindResourceW(GetModuleHandleW(nullptr), kIconGroup, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */))
    icons.AddIcon(kIconGroup, GetModuleHandleW(nullptr));
#else
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  for (const IconImage& image : ProgramIconImages()) {
    wxMemoryInputStream stream(image.bytes, image.size);
    const wxImage decoded(stream, wxBITMAP_TYPE_PNG);
    if (!decoded.IsOk()) continue;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(decoded));
    icons.AddIcon(icon);
  }
#endif
  return icons;
}

}  // namespace voraroz
