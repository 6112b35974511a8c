#include "presets/preset_rows.h"

#include "store/sql_names.h"
#include "store/stored_text.h"

#include <wx/wxsqlite3.h>

namespace voraroz {
namespace {

// The value's own bytes, by their length, read as UTF-8 or, failing that, as Windows-1252. A
// number is read as the text the engine gives it.
wxString StoredText(wxSQLite3ResultSet& rows, int column) {
  if (rows.GetColumnType(column) != WXSQLITE_TEXT && rows.GetColumnType(column) != WXSQLITE_BLOB)
    return rows.GetAsString(column);
  int length = 0;
  const unsigned char* bytes = rows.GetBlob(column, length);
  return DecodeStoredText(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::optional<PresetRow> ReadOneRow(wxSQLite3ResultSet& rows) {
  if (!rows.NextRow()) return std::nullopt;
  PresetRow row;
  const int count = rows.GetColumnCount();
  row.names.reserve(count);
  row.values.reserve(count);
  row.nulls.reserve(count);
  for (int column = 0; column < count; ++column) {
    row.names.push_back(rows.GetColumnName(column));
    const bool isNull = rows.IsNull(column);
    row.nulls.push_back(isNull);
    row.values.push_back(isNull ? wxString() : StoredText(rows, column));
  }
  return row;
}

}  // namespace

bool PresetRow::SameValues(const PresetRow& other) const {
  return nulls == other.nulls && values == other.values;
}

std::vector<wxString> PresetRow::Texts(const wxString& nullText) const {
  std::vector<wxString> texts;
  texts.reserve(values.size());
  for (int column = 0; column < ColumnCount(); ++column) texts.push_back(Text(column, nullText));
  return texts;
}

std::optional<PresetRow> ReadPresetRow(wxSQLite3Database& db, const wxString& table, long rowid,
                                       Schema schema) {
  wxSQLite3Statement statement =
      db.PrepareStatement("SELECT * FROM " + QuoteTable(table, schema) + " WHERE rowid = ?;");
  statement.Bind(1, wxLongLong(rowid));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  return ReadOneRow(rows);
}

std::optional<PresetRow> ReadFirstRow(wxSQLite3Database& db, const wxString& table) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT * FROM " + QuoteMain(table) + " ORDER BY rowid LIMIT 1;");
  return ReadOneRow(rows);
}

std::vector<wxString> ReadColumnNames(wxSQLite3Database& db, const wxString& table,
                                      Schema schema) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT * FROM " + QuoteTable(table, schema) + " LIMIT 0;");
  std::vector<wxString> names;
  for (int column = 0; column < rows.GetColumnCount(); ++column)
    names.push_back(rows.GetColumnName(column));
  return names;
}

}  // namespace voraroz
