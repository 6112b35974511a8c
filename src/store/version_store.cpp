/*
 * Creates, seeds, recognises and drops version tables together with their offsets tables.
 * PrepareProgramDatabase comes first: it makes sure that the built-in pair exists and has rows,
 * then attaches the companion file that the build records need. Creating and dropping touch
 * several tables inside one Transaction, so an exception on the way undoes the whole step. Names
 * are classified with the same filters that the table lists use.
 */
#include "store/version_store.h"

#include "presets/preset_history.h"
#include "store/builtin_data.h"
#include "store/companion_file.h"
#include "store/history_tables.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/transaction.h"
#include "store/version_builds.h"

#include <wx/wxsqlite3.h>

#include <stdexcept>

namespace voraroz {
namespace {

// A table of the program's own database whose name passes a filter of the table lists.
bool IsListedTable(wxSQLite3Database& db, const wxString& name, const wxString& filter) {
  // Appending the list's own filter keeps this test in agreement with what the lists show; only
  // the name is bound.
  wxSQLite3Statement statement = db.PrepareStatement(
      "SELECT 1 FROM main.sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE" + filter);
  statement.Bind(1, name);
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  return rows.NextRow();
}

}  // namespace

bool CreateTableIfMissing(wxSQLite3Database& db, const TableRef& table, TableKind kind) {
  // Asked beforehand because the caller needs to know whether the table is new, which IF NOT
  // EXISTS does not tell.
  if (TableExists(db, table.name, table.schema)) return false;
  const wxString& schema = kind == TableKind::Custom ? CustomSchema() : VersionSchema();
  db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS " + table.Sql() + " (" + schema + ");");
  return true;
}

CompanionState PrepareProgramDatabase(wxSQLite3Database& db) {
  const wxString version = kBuiltinVersionName;
  const wxString offsets = version + kOffsetsSuffix;
  Transaction preparing(db);
  CreateTableIfMissing(db, {version}, TableKind::Version);
  CreateTableIfMissing(db, {offsets}, TableKind::Version);
  // Each table is seeded when it is empty: an offsets table left without its row would make every
  // patch run of the version fail, for good.
  if (CountPresets(db, version) == 0)
    db.ExecuteUpdate("insert into " + QuoteMain(version) + " Values (" + DefaultValues() + ");");
  if (CountPresets(db, offsets) == 0)
    db.ExecuteUpdate("insert into " + QuoteMain(offsets) + " Values (" + DefaultOffsets() + ");");
  preparing.Commit();
  // Attaching waits for the commit, so a failed seeding throws before the companion file is
  // touched.
  return AttachCompanion(db);
}

void CreateVersion(wxSQLite3Database& db, const wxString& name) {
  if (IsProgramTable(db, name))
    throw std::runtime_error(
        wxString::Format("\"%s\" is the name of a table the program keeps for itself; choose "
                         "another name for the version",
                         name)
            .utf8_str()
            .data());
  const wxString version = QuoteMain(name);
  const wxString offsets = QuoteMain(name + kOffsetsSuffix);
  Transaction creation(db);
  // A new version has no build until one is recorded, whatever a table of that name had.
  if (CreateTableIfMissing(db, {name}, TableKind::Version)) DeleteVersionBuild(db, name);
  // The inserts name no columns, so the default texts must give one value for every column, in
  // schema order.
  db.ExecuteUpdate("insert into " + version + " Values (" + DefaultValues() + ");");
  CreateTableIfMissing(db, {name + kOffsetsSuffix}, TableKind::Version);
  db.ExecuteUpdate("insert into " + offsets + " Values (" + DefaultOffsets() + ");");
  creation.Commit();
}

bool IsVersionTable(wxSQLite3Database& db, const wxString& name) {
  // The filter already leaves out offsets and custom tables, but the program's own tables can pass
  // it by name, hence the second test.
  return IsListedTable(db, name, TableFilters().version) && !IsProgramTable(db, name);
}

bool IsCustomPatchTable(wxSQLite3Database& db, const wxString& name) {
  return IsListedTable(db, name, TableFilters().custom);
}

long CountTablePresets(wxSQLite3Database& db, const wxString& name) {
  // Counts the rows themselves, so gaps in the ROWIDs do not matter here, unlike in CountPresets.
  return CountRows(db, name, Schema::Main);
}

void DropTablePair(wxSQLite3Database& db, const wxString& table, int historyLimit) {
  Transaction dropping(db);
  // The history is recorded while the rows still exist, and inside the transaction, so an
  // exception from it also prevents the drop. When the table itself is missing this step is
  // skipped, yet an offsets table left behind is still dropped.
  if (TableExists(db, table))
    RecordWholeTableHistory(db, table,
                            HasCustomSuffix(table) ? HistoryAction::DeleteTable
                                                   : HistoryAction::DeleteVersion,
                            historyLimit);
  db.ExecuteUpdate("DROP TABLE IF EXISTS " + QuoteMain(table + kOffsetsSuffix) + ";");
  db.ExecuteUpdate("DROP TABLE IF EXISTS " + QuoteMain(table) + ";");
  // A version's build goes with it: a new version of the same name has none until recorded.
  DeleteVersionBuild(db, table);
  dropping.Commit();
}

// SQLite refuses VACUUM while a transaction is open, so this must be called outside any
// Transaction.
void CompactDatabase(wxSQLite3Database& db) { db.ExecuteUpdate("VACUUM;"); }

namespace {
long long PragmaValue(wxSQLite3Database& db, const char* pragma) {
  wxSQLite3ResultSet rows = db.ExecuteQuery(wxString::Format("PRAGMA main.%s;", pragma));
  return rows.NextRow() ? rows.GetInt64(0).GetValue() : 0;
}
}  // namespace

bool CompactionWorthwhile(wxSQLite3Database& db) {
  // True when more than a quarter of the pages are free: of 1000 pages, 250 free ones give 1000 >
  // 1000, which is false, and 251 give true. Multiplying avoids the rounding of an integer
  // division.
  return 4 * PragmaValue(db, "freelist_count") > PragmaValue(db, "page_count");
}

long long DatabaseFileSize(wxSQLite3Database& db) {
  // 300 pages of 4096 bytes give 1228800. Free pages are counted too, so deleting rows does not by
  // itself lower the result.
  return PragmaValue(db, "page_count") * PragmaValue(db, "page_size");
}

}  // namespace voraroz
