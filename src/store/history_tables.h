#pragma once
// The tables the program keeps for itself beside the versions: the history of presets' saved
// states. They are made when missing, and the table lists never show them.

#include <wx/string.h>

class wxSQLite3Database;

namespace voraroz {

/// One row per kept state of a preset: its table, its number then, when, which write, and the
/// values before the write as the columns that differ from a base row.
inline const char kPresetHistoryTable[] = "PresetHistory";
/// Whole rows that history entries are kept against, each written once and shared.
inline const char kPresetHistoryBaseTable[] = "PresetHistoryBase";

/// How many history entries a table keeps unless the user's setting says otherwise.
constexpr int kDefaultHistoryLimit = 200;

/// Creates the history tables and their index when missing, and returns true when the database
/// holds them. A table of either name that another program made (a version someone called
/// "PresetHistory") is left as it is, and false is returned: the history is not kept there, and
/// the user's table stays listed as before. Version tables are not touched.
bool CreateHistoryTablesIfMissing(wxSQLite3Database& db);

/// True when the database holds the program's own history tables.
bool HasHistoryTables(wxSQLite3Database& db);

/// The condition that keeps the program's own history tables out of a query on sqlite_master
/// (main or ext): it continues a WHERE clause (" AND NOT (...)").
const wxString& ProgramTablesLeftOut();

}  // namespace voraroz
