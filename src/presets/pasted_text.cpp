#include "presets/pasted_text.h"

#include <wx/tokenzr.h>

namespace voraroz {

std::vector<std::vector<wxString>> SplitPastedText(const wxString& text) {
  std::vector<std::vector<wxString>> rows;
  wxString rest = text;
  rest.Replace("\r\n", "\n");
  if (rest.EndsWith("\n")) rest.RemoveLast();
  if (rest.empty()) return rows;
  for (const wxString& line : wxSplit(rest, '\n', '\0')) {
    // An empty line is one empty cell, as a spreadsheet copies an empty cell.
    std::vector<wxString> cells;
    for (const wxString& cell : wxSplit(line, '\t', '\0')) cells.push_back(cell);
    if (cells.empty()) cells.emplace_back();
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace voraroz
