#pragma once
// Text pasted into a grid: rows on lines, cells between tabs, as spreadsheets and the grids
// themselves put them on the clipboard.

#include <wx/string.h>

#include <cstddef>
#include <limits>
#include <vector>

namespace voraroz {

/// What a paste lays into a grid.
struct PastedCells final {
  std::vector<std::vector<wxString>> rows;
  /// The text held zero characters, which no field can hold (and which would end the value where
  /// it is stored): each is kept written out as the two characters "\0".
  bool zeroCharacters = false;
};

/// The rows and cells of a pasted text, as far as a grid reaches: no more than `rowLimit` rows of
/// `cellLimit` cells each. What lies beyond them is skipped unread, so a paste of a million cells
/// costs no more than the grid's own. Line ends may be "\n" or "\r\n"; one line end at the very end
/// closes the last row and adds none. An empty text gives no row; an empty line, one empty cell.
PastedCells ReadPastedText(const wxString& text,
                           std::size_t rowLimit = std::numeric_limits<std::size_t>::max(),
                           std::size_t cellLimit = std::numeric_limits<std::size_t>::max());

/// ReadPastedText's rows alone.
std::vector<std::vector<wxString>> SplitPastedText(const wxString& text);

}  // namespace voraroz
