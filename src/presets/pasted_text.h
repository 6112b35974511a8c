#pragma once
// Text pasted into a grid: rows on lines, cells between tabs, as spreadsheets and the grids
// themselves put them on the clipboard.

#include <wx/string.h>

#include <vector>

namespace voraroz {

/// The rows and cells of a pasted text. Line ends may be "\n" or "\r\n"; one line end at the
/// very end closes the last row and adds none. An empty text gives no row.
std::vector<std::vector<wxString>> SplitPastedText(const wxString& text);

}  // namespace voraroz
