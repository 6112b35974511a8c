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

/// Creates the history tables and their index when missing. Version tables are not touched.
void CreateHistoryTablesIfMissing(wxSQLite3Database& db);

/// True when `name` is one of the program's own tables (compared as the database compares
/// names), which are neither versions nor custom patch tables.
bool IsProgramTable(const wxString& name);

/// The condition that keeps the program's own tables out of a query on sqlite_master: it
/// continues a WHERE clause (" AND name ... NOT IN (...)").
const wxString& ProgramTablesLeftOut();

}  // namespace voraroz
