#pragma once
// Creating, seeding and deleting versions: a version is a version table and its offsets table.

#include <wx/string.h>

class wxSQLite3Database;

namespace voraroz {

/// Makes sure the built-in version exists: creates "UIM06" and "UIM06_OFFS" when missing, and
/// when "UIM06" has no row, seeds it with the default values and its offsets table with the
/// default offsets (both inserts in one transaction). Only the row count of "UIM06" decides.
void PrepareProgramDatabase(wxSQLite3Database& db);

/// Makes a version from the built-in data set: creates the table `name` and its offsets table
/// `name` + "_OFFS" when they are missing, then appends one preset of default values to the first
/// and one row of default offsets to the second. For an existing version this adds a preset.
/// Everything runs in one transaction, so a failure (a name the database refuses, a table of that
/// name with other columns) leaves the database as it was. `name` must not be empty.
void CreateVersion(wxSQLite3Database& db, const wxString& name);

/// The table deleted together with `name`. When `name` is a version table (or a custom patch
/// table), its offsets table `name` + "_OFFS". When `name` is shown as an offsets table, the table
/// it belongs to: `name` without its "_OFFS" ending, but only when it really ends in "_OFFS" (in
/// any case); otherwise there is no companion to derive and the result is empty.
wxString CompanionToDrop(const wxString& name, bool nameIsOffsetsTable);

/// Drops `name` and the companion CompanionToDrop() derives, companion first, each only if it
/// exists, in one transaction. Does not compact: see CompactDatabase().
void DropTableWithCompanion(wxSQLite3Database& db, const wxString& name, bool nameIsOffsetsTable);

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
