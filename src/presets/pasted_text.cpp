#include "presets/pasted_text.h"

#include <algorithm>
#include <string_view>

namespace voraroz {
namespace {

// A cell's text, its zero characters written out.
wxString CellText(std::wstring_view text, bool& zeroCharacters) {
  if (text.find(L'\0') == std::wstring_view::npos)
    return wxString(text.data(), text.size());
  zeroCharacters = true;
  wxString cell;
  for (const wchar_t c : text) {
    if (c == L'\0')
      cell += "\\0";
    else
      cell += c;
  }
  return cell;
}

}  // namespace

PastedCells ReadPastedText(const wxString& pasted, std::size_t rowLimit, std::size_t cellLimit) {
  PastedCells result;
  const std::wstring wide = pasted.ToStdWstring();
  std::wstring_view text(wide);
  // One line end at the very end closes the last row.
  if (!text.empty() && text.back() == L'\n') {
    text.remove_suffix(1);
    if (!text.empty() && text.back() == L'\r') text.remove_suffix(1);
  }
  if (text.empty() || rowLimit == 0 || cellLimit == 0) return result;
  std::size_t lineStart = 0;
  while (result.rows.size() < rowLimit) {
    std::size_t lineEnd = text.find(L'\n', lineStart);
    const bool lastLine = lineEnd == std::wstring_view::npos;
    if (lastLine) lineEnd = text.size();
    std::wstring_view line = text.substr(lineStart, lineEnd - lineStart);
    if (!lastLine && !line.empty() && line.back() == L'\r') line.remove_suffix(1);
    // The cells of the line, up to the grid's edge; an empty line is one empty cell, as a
    // spreadsheet copies an empty cell.
    std::vector<wxString> cells;
    std::size_t cellStart = 0;
    while (cells.size() < cellLimit) {
      const std::size_t tab = std::min(line.find(L'\t', cellStart), line.size());
      cells.push_back(CellText(line.substr(cellStart, tab - cellStart), result.zeroCharacters));
      if (tab == line.size()) break;
      cellStart = tab + 1;
    }
    result.rows.push_back(std::move(cells));
    if (lastLine) break;
    lineStart = lineEnd + 1;
  }
  return result;
}

std::vector<std::vector<wxString>> SplitPastedText(const wxString& text) {
  return ReadPastedText(text).rows;
}

}  // namespace voraroz
