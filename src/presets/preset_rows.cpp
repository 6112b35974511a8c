#include "presets/preset_rows.h"

#include "store/sql_names.h"

#include <wx/wxsqlite3.h>

namespace voraroz {
namespace {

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
    row.values.push_back(isNull ? wxString() : rows.GetAsString(column));
  }
  return row;
}

}  // namespace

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
  wxSQLite3ResultSet rows =
      db.ExecuteQuery("SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY rowid LIMIT 1;");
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
