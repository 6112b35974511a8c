/*
 * Finds tables by name and counts their rows, in the main database or the attached one.
 * TableFilters supplies pieces of SQL that ListTables appends to its query, while the Schema
 * argument picks the master table to read and the qualifier put before a name.
 */
#include "store/table_lists.h"

#include "store/companion_file.h"
#include "store/sql_names.h"

#include <wx/wxsqlite3.h>

#include <algorithm>

namespace voraroz {

void TableFilters::ShowVersionOffsets(bool offsets) {
  if (offsets) {
    // Custom offsets tables end in _OFFS as well, so the second condition is needed: UIM06_OFFS
    // passes, UIM06_CUST_OFFS does not.
    version = " and name like '%_OFFS' and name not like '%_CUST_OFFS'";
    externalVersion = " and name like '%_OFFS_ext' and name not like '%_CUST_OFFS_ext';";
  } else {
    // Names ending in _CUST_OFFS need no condition of their own, since the _OFFS pattern already
    // leaves them out.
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
  wxString sql = wxString::Format("SELECT name FROM %s WHERE type='table'", MasterTable(schema));
  // The filter is joined on as SQL and not bound, so it has to be fixed text that begins with "
  // and", like the texts of TableFilters.
  sql += filter;
  // A filter may bring its own semicolon, as one of the TableFilters texts does, so one is added
  // only when missing.
  if (!sql.EndsWith(";")) sql += ";";
  std::vector<wxString> names;
  wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
  while (rows.NextRow()) names.push_back(rows.GetAsString(0));
  rows.Finalize();
  // The tables of the program's that an earlier release kept in the database match the patterns
  // too, but they are no versions: they are told by their columns, so that another tool's table
  // of the same name stays listed.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const wxString& name) {
                               // The name is tested first, so the test that takes the database
                               // runs only for the few names that match.
                               return HasProgramTableName(name) && IsProgramTable(db, name, schema);
                             }),
              names.end());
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
  // An empty table still gives one row, holding NULL, which the second argument of GetInt64 turns
  // into 0. Rows 1, 2 and 5 would give 5, so the result is a count only while the ROWIDs have no
  // gaps.
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT max(rowid) FROM " + QuoteMain(table) + ";");
  return rows.NextRow() ? static_cast<long>(rows.GetInt64(0, 0).GetValue()) : 0;
}

}  // namespace voraroz
