#pragma once
// The tables of the history of presets' saved states. They live in the companion file beside the
// version database (store/companion_file.h), which makes them when it is made.

#include "store/companion_file.h"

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

/// True when the history is kept: the companion file is attached and sound.
bool HasHistoryTables(wxSQLite3Database& db);

}  // namespace voraroz
