/*
 * Parses the built-in, tab-separated column table once and builds SQL fragments from it: column
 * definitions for a version, and quoted lists of default values and offsets. Each text is made at
 * its first use and kept for the rest of the run, so the returned references stay valid. The
 * fragments follow the order of the data's lines, which is what keeps definitions, values and
 * offsets matched by position. CustomSchema needs no data and is built from the grid's dimensions
 * alone.
 */
#include "store/builtin_data.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace voraroz {

extern const char kBuiltinColumnsTsv[];  // generated from data/builtin_columns.tsv

namespace {

// The data set is read at every start, so it is split in place rather than through wxString's
// tokenizers, which cost as much as the rest of the start-up's database work.
std::vector<BuiltinColumn> ParseBuiltinColumns() {
  std::vector<BuiltinColumn> columns;
  columns.reserve(kVersionColumnCount);
  const auto malformed = [] { return std::logic_error("malformed line in the built-in data set"); };
  std::string_view rest(kBuiltinColumnsTsv);
  while (!rest.empty()) {
    // A last line without a newline makes find() return npos, which the minimum turns into the
    // rest of the text.
    const size_t lineEnd = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, lineEnd);
    // Skips the newline too, without passing the end: for a final "abc", lineEnd + 1 is 4 and the
    // minimum keeps it at 3.
    rest.remove_prefix(std::min(lineEnd + 1, rest.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    std::string_view fields[5];
    size_t count = 0;
    for (;;) {
      const size_t tab = line.find('\t');
      // Refuses a sixth field before it could be written past the array. Too few fields are caught
      // by the count check below.
      if (count == 5) throw malformed();
      fields[count++] = line.substr(0, tab);
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    std::uint32_t room = 0;
    const std::string_view roomText = fields[4];
    // The number has to fill the field: "12x" stops at the x and is refused, as are an empty
    // field, a zero and a value too large for 32 bits.
    const auto parsed = std::from_chars(roomText.data(), roomText.data() + roomText.size(), room);
    if (count != 5 || (fields[3] != "number" && fields[3] != "text") || parsed.ec != std::errc() ||
        parsed.ptr != roomText.data() + roomText.size() || room == 0)
      throw malformed();
    const auto text = [](std::string_view field) {
      return wxString::FromUTF8(field.data(), field.size());
    };
    columns.push_back({text(fields[0]), text(fields[1]), text(fields[2]),
                       fields[3] == "text" ? FieldKind::Text : FieldKind::Number, room});
  }
  if (columns.size() != static_cast<size_t>(kVersionColumnCount))
    throw std::logic_error("the built-in data set does not hold 941 columns");
  return columns;
}

// Joins one text per column with a separator.
template <typename Piece>
wxString JoinColumns(const wxString& separator, Piece piece) {
  wxString text;
  for (const BuiltinColumn& column : BuiltinColumns()) {
    // An empty text marks the first piece. This works because the pieces passed in are not empty
    // themselves: even an empty value comes as two quotes.
    if (!text.empty()) text += separator;
    text += piece(column);
  }
  return text;
}

}  // namespace

const std::vector<BuiltinColumn>& BuiltinColumns() {
  // If parsing throws, the static stays uninitialized and the next call parses again.
  static const std::vector<BuiltinColumn> columns = ParseBuiltinColumns();
  return columns;
}

const wxString& VersionSchema() {
  static const wxString text =
      JoinColumns(", ", [](const BuiltinColumn& column) { return column.name + " char"; });
  return text;
}

const wxString& DefaultValues() {
  static const wxString text =
      JoinColumns(",", [](const BuiltinColumn& column) { return "'" + column.value + "'"; });
  return text;
}

const wxString& DefaultOffsets() {
  static const wxString text =
      JoinColumns(",", [](const BuiltinColumn& column) { return "'" + column.offset + "'"; });
  return text;
}

const wxString& CustomSchema() {
  static const wxString text = [] {
    wxString schema;
    for (int row = 0; row < kCustomGridRows; ++row)
      for (int column = 0; column < kCustomGridColumns; ++column) {
        if (!schema.empty()) schema += ", ";
        // Names run row by row: '0_0', '0_1' and so on. They are quoted because a bare SQL name
        // cannot begin with a digit.
        schema += wxString::Format("'%d_%d' char", row, column);
      }
    return schema;
  }();
  return text;
}

}  // namespace voraroz
