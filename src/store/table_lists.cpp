#include "store/table_lists.h"

#include "store/history_tables.h"
#include "store/sql_names.h"
#include "store/version_builds.h"

#include <wx/wxsqlite3.h>

namespace voraroz {

void TableFilters::ShowVersionOffsets(bool offsets) {
  if (offsets) {
    version = " and name like '%_OFFS' and name not like '%_CUST_OFFS'";
    externalVersion = " and name like '%_OFFS_ext' and name not like '%_CUST_OFFS_ext';";
  } else {
    version = " and name not like '%_OFFS' and name not like '%_CUST'";
    externalVersion = " and name not like '%_OFFS_ext' and name not like '%_CUST_ext'";
  }
}

void TableFilters::ShowCustomOffsets(bool offsets) {
  if (offsets) {
    custom = " and name like '%_CUST_OFFS'";
    externalCustom = " and name like '%_CUST_OFFS_ext'";
  } else {
    custom = " and name like '%_CUST'";
    externalCustom = " and name like '%_CUST_ext'";
  }
}

namespace {
const char* MasterTable(Schema schema) {
  return schema == Schema::Main ? "main.sqlite_master" : "ext.sqlite_master";
}
}  // namespace

wxString QuoteTable(const wxString& name, Schema schema) {
  return schema == Schema::Main ? QuoteMain(name) : QuoteExternal(name);
}

std::vector<wxString> ListTables(wxSQLite3Database& db, const wxString& filter, Schema schema) {
  // The program's own tables (its history) are no version, whatever their names say.
  wxString sql = wxString::Format("SELECT name FROM %s WHERE type='table'", MasterTable(schema));
  sql += ProgramTablesLeftOut();
  sql += filter;
  if (!sql.EndsWith(";")) sql += ";";
  std::vector<wxString> names;
  wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
  while (rows.NextRow()) {
    // The program's own tables match the patterns too, but they are no versions or custom tables.
    wxString name = rows.GetAsString(0);
    if (!IsProgramTable(name)) names.push_back(std::move(name));
  }
  return names;
}

wxString TableRef::Sql() const { return QuoteTable(name, schema); }

bool TableExists(wxSQLite3Database& db, const wxString& name, Schema schema) {
  wxSQLite3Statement statement = db.PrepareStatement(wxString::Format(
      "SELECT 1 FROM %s WHERE type='table' AND name = ? COLLATE NOCASE;", MasterTable(schema)));
  statement.Bind(1, name);
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  return rows.NextRow();
}

long CountRows(wxSQLite3Database& db, const wxString& table, Schema schema) {
  wxSQLite3ResultSet rows =
      db.ExecuteQuery("SELECT count(*) FROM " + QuoteTable(table, schema) + ";");
  return rows.NextRow() ? static_cast<long>(rows.GetInt64(0).GetValue()) : 0;
}

long CountPresets(wxSQLite3Database& db, const wxString& table) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT max(rowid) FROM " + QuoteMain(table) + ";");
  return rows.NextRow() ? static_cast<long>(rows.GetInt64(0, 0).GetValue()) : 0;
}

}  // namespace voraroz
