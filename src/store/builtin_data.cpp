#include "store/builtin_data.h"

#include <wx/tokenzr.h>

#include <stdexcept>

namespace voraroz {

extern const char kBuiltinColumnsTsv[];  // generated from data/builtin_columns.tsv

namespace {

std::vector<BuiltinColumn> ParseBuiltinColumns() {
  std::vector<BuiltinColumn> columns;
  wxStringTokenizer lines(wxString::FromUTF8(kBuiltinColumnsTsv), "\n", wxTOKEN_STRTOK);
  while (lines.HasMoreTokens()) {
    wxString line = lines.GetNextToken();
    if (line.EndsWith("\r")) line.RemoveLast();
    if (line.empty() || line.StartsWith("#")) continue;
    wxArrayString fields = wxSplit(line, '\t', '\0');
    unsigned long room = 0;
    if (fields.size() != 5 || (fields[3] != "number" && fields[3] != "text") ||
        !fields[4].ToULong(&room) || room == 0)
      throw std::logic_error("malformed line in the built-in data set");
    columns.push_back({fields[0], fields[1], fields[2],
                       fields[3] == "text" ? FieldKind::Text : FieldKind::Number,
                       static_cast<std::uint32_t>(room)});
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
    if (!text.empty()) text += separator;
    text += piece(column);
  }
  return text;
}

}  // namespace

const std::vector<BuiltinColumn>& BuiltinColumns() {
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
        schema += wxString::Format("'%d_%d' char", row, column);
      }
    return schema;
  }();
  return text;
}

}  // namespace voraroz
