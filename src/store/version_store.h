#pragma once
// Creating, seeding and deleting versions: a version is a version table and its offsets table.

#include "store/companion_file.h"
#include "store/history_tables.h"
#include "store/table_lists.h"

#include <wx/string.h>

class wxSQLite3Database;

namespace voraroz {

/// The layout a missing table is created with.
enum class TableKind {
  Version,  ///< the 941 columns of a version table (offsets tables use the same)
  Custom,   ///< the 231 columns of a custom patch table (custom offsets tables use the same)
};

/// Creates `table` with the version or the custom schema unless a table of that name exists
/// (names compare without regard to case). Returns true when it created the table. Looking first
/// spares parsing the schema's columns when the table is there, as at every start.
bool CreateTableIfMissing(wxSQLite3Database& db, const TableRef& table, TableKind kind);

/// Makes sure the built-in version exists: creates "UIM06" and "UIM06_OFFS" when missing, seeds
/// "UIM06" with the default values when it has no row, and "UIM06_OFFS" with the default offsets
/// when it has no row, each independently of the other, all in one transaction. Then attaches
/// the companion file beside the database (AttachCompanion), which keeps the builds and the
/// history, and returns what became of it: a companion file that cannot be used turns the
/// history and the builds off and stops nothing.
CompanionState PrepareProgramDatabase(wxSQLite3Database& db);

/// Makes a version from the built-in data set: creates the table `name` and its offsets table
/// `name` + "_OFFS" when they are missing, then appends one preset of default values to the first
/// and one row of default offsets to the second. For an existing version this adds a preset.
/// Everything runs in one transaction, so a failure (a name the database refuses, a table of that
/// name with other columns) leaves the database as it was. `name` must not be empty; the name of
/// a table of the program's that an earlier release left in the database is refused
/// (std::runtime_error).
void CreateVersion(wxSQLite3Database& db, const wxString& name);

/// True when the program's own database holds a version table of that name: a table that the
/// version list shows (its name ends neither in "_OFFS" nor in "_CUST", as the list's patterns
/// read them) and that is not one of the program's tables an earlier release left there
/// (IsProgramTable). Names compare as the database compares them.
bool IsVersionTable(wxSQLite3Database& db, const wxString& name);

/// True when the program's own database holds a custom patch table of that name: a table whose
/// name ends in "_CUST", as the custom list's pattern reads it.
bool IsCustomPatchTable(wxSQLite3Database& db, const wxString& name);

/// The number of presets (rows) of a table of the program's own database, counted.
long CountTablePresets(wxSQLite3Database& db, const wxString& name);

/// Deletes a pair of tables of the program's own database: `table` and its offsets table
/// `table` + "_OFFS" (when it exists), and forgets the build recorded for it, in one
/// transaction. The statements name the "main" schema, so a table of the loaded database is
/// never touched. The caller has checked that `table` is a version table or a custom patch table.
/// Every preset of `table` is kept in the history first, in the same transaction ("Delete
/// Version", or "Delete Table" for a custom patch table), older entries pruned to `historyLimit`.
/// Does not compact: see CompactDatabase().
void DropTablePair(wxSQLite3Database& db, const wxString& table,
                   int historyLimit = kDefaultHistoryLimit);

/// Compacts the database file ("VACUUM;"). The tables have neither an INTEGER PRIMARY KEY nor an
/// index, so their rows come out numbered 1..N again, in their previous order. It rebuilds the
/// whole file, so it follows a deletion only when CompactionWorthwhile() says so; the numbering
/// of presets never depends on it (deletions renumber the rows themselves). It must run outside
/// any transaction.
void CompactDatabase(wxSQLite3Database& db);

/// True when compacting the program's database file is worth its cost: when more than a quarter
/// of the file's pages are unused. The engine reuses free pages for new rows, so a file that
/// has freed a few pages (one deleted preset of many) is left as it is.
bool CompactionWorthwhile(wxSQLite3Database& db);

/// The size of the program's database file in bytes, from the engine's page count.
long long DatabaseFileSize(wxSQLite3Database& db);

}  // namespace voraroz
