#include "store/history_tables.h"

#include "store/sql_names.h"

#include <wx/wxsqlite3.h>

namespace voraroz {

void CreateHistoryTablesIfMissing(wxSQLite3Database& db) {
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
  db.ExecuteUpdate("CREATE INDEX IF NOT EXISTS main." +
                   QuoteIdentifier(wxString(kPresetHistoryTable) + "_by_version") + " ON " +
                   QuoteIdentifier(kPresetHistoryTable) + " (version, id);");
}

bool IsProgramTable(const wxString& name) {
  return name.CmpNoCase(kPresetHistoryTable) == 0 || name.CmpNoCase(kPresetHistoryBaseTable) == 0;
}

const wxString& ProgramTablesLeftOut() {
  static const wxString condition = wxString::Format(
      " AND name COLLATE NOCASE NOT IN ('%s', '%s')", kPresetHistoryTable, kPresetHistoryBaseTable);
  return condition;
}

}  // namespace voraroz
