#pragma once
// The program's own data beside the version database: the recorded builds of versions and the
// history of presets live in a companion file ("Voraroz Patcher.db-history" beside "Voraroz
// Patcher.db"), attached to the database's connection under a schema name of the program's own.
// The version database keeps nothing but versions, offsets tables and custom tables, as every
// copy of the program and every other tool that reads the format expects.
//
// A write to a preset and its history entry run in one transaction over both files; in the
// rollback-journal mode the engine commits such a transaction atomically through a super-journal,
// so both land or neither does, even when the program is killed during the commit.
//
// A companion file that cannot be used (unreadable, damaged, in a folder that takes no new
// file) never stops the program: it is left detached, the history and the recorded builds are
// off, and the version database is not touched because of it.

#include "store/table_lists.h"

#include <wx/string.h>

class wxSQLite3Database;

namespace voraroz {

/// The schema name under which the companion file is attached.
inline const char kCompanionSchema[] = "voraroz_own";
/// What the companion file's name adds to the database's: "Voraroz Patcher.db-history".
inline const char kCompanionSuffix[] = "-history";

/// How long every connection of the program waits for a database (or companion file) that
/// another program is writing before it gives up.
constexpr int kBusyTimeoutMilliseconds = 5000;

/// The companion file of the database at `databasePath`.
wxString CompanionPath(const wxString& databasePath);

/// A table of the companion file as it enters SQL: "voraroz_own"."name". Every statement on the
/// program's own tables names them through here.
wxString QuoteOwn(const wxString& table);

/// What became of the companion file when the database was opened.
struct CompanionState final {
  bool attached = false;
  wxString path;     ///< the companion file's path (empty for a database without a file)
  wxString problem;  ///< why it is not attached, in the user's words; empty when it is
  /// The one message the window shows when the history and the builds are off; empty otherwise.
  wxString Message() const;
};

/// Attaches the companion file beside the connection's main database: makes it when missing,
/// checks that it is a sound database holding the program's tables with exactly their columns,
/// then moves into it the program's tables that an earlier release kept inside the database
/// (copied, counted, and dropped from the database in one transaction over both files). Forgets
/// the builds recorded for tables that are no longer versions. Never throws: a companion file
/// that cannot be used leaves the connection as it was and says why. When the companion is
/// attached already, nothing is done. Must run outside a transaction.
CompanionState AttachCompanion(wxSQLite3Database& db);

/// True when the companion file is attached to the connection and usable: the history and the
/// recorded builds are on.
bool CompanionAttached(wxSQLite3Database& db);

/// Marks the connection's companion file as damaged, found so during a write: from then on the
/// history and the builds are off for this connection, and writes go on without them.
void MarkCompanionDamaged(wxSQLite3Database& db);

/// True when `name` in `schema` is one of the tables an earlier release of the program kept
/// inside the version database ("VersionBuilds", "PresetHistory", "PresetHistoryBase"), told by
/// its exact columns: a table of those names that another tool made is not the program's. Such
/// tables are neither versions nor custom tables, and the table lists leave them out.
bool IsProgramTable(wxSQLite3Database& db, const wxString& name, Schema schema = Schema::Main);

/// True when `name` is spelt as one of the names of the program's own tables (any case).
bool HasProgramTableName(const wxString& name);

}  // namespace voraroz
