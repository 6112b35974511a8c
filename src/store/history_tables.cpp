#include "store/history_tables.h"

#include "store/sql_names.h"

#include <wx/wxsqlite3.h>

namespace voraroz {
namespace {

// A table of sqlite_master that is one of the program's history tables: its name, and a column
// only the program's own table has.
const wxString& OwnHistoryTable() {
  static const wxString condition = wxString::Format(
      "((name = '%s' COLLATE NOCASE AND sql LIKE '%%values_before%%') OR "
      "(name = '%s' COLLATE NOCASE AND sql LIKE '%%row_values%%'))",
      kPresetHistoryTable, kPresetHistoryBaseTable);
  return condition;
}

}  // namespace

bool CreateHistoryTablesIfMissing(wxSQLite3Database& db) {
  // An INTEGER PRIMARY KEY keeps the entries' numbers through a compaction, so an entry named
  // once (on the command line, say) stays that entry.
  db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS " + QuoteMain(kPresetHistoryBaseTable) +
                   " (id INTEGER PRIMARY KEY, version TEXT NOT NULL COLLATE NOCASE,"
                   " row_values TEXT NOT NULL);");
  db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS " + QuoteMain(kPresetHistoryTable) +
                   " (id INTEGER PRIMARY KEY, version TEXT NOT NULL COLLATE NOCASE,"
                   " preset INTEGER NOT NULL, at TEXT NOT NULL, action TEXT NOT NULL,"
                   " fields INTEGER NOT NULL, base INTEGER NOT NULL,"
                   " values_before TEXT NOT NULL, values_after TEXT);");
  if (!HasHistoryTables(db)) return false;
  db.ExecuteUpdate("CREATE INDEX IF NOT EXISTS main." +
                   QuoteIdentifier(wxString(kPresetHistoryTable) + "_by_version") + " ON " +
                   QuoteIdentifier(kPresetHistoryTable) + " (version, id);");
  return true;
}

bool HasHistoryTables(wxSQLite3Database& db) {
  wxSQLite3ResultSet rows = db.ExecuteQuery(
      "SELECT count(*) FROM main.sqlite_master WHERE type='table' AND " + OwnHistoryTable() + ";");
  return rows.NextRow() && rows.GetInt(0) == 2;
}

const wxString& ProgramTablesLeftOut() {
  static const wxString condition = " AND NOT " + OwnHistoryTable();
  return condition;
}

}  // namespace voraroz
