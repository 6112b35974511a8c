#include "store/companion_file.h"

#include "store/history_tables.h"
#include "store/sql_names.h"
#include "store/transaction.h"
#include "store/version_builds.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <mutex>
#include <set>
#include <stdexcept>

namespace voraroz {
namespace {

// The engine's result codes that the messages below tell apart.
constexpr int kSqlitePermission = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// One column of a program's table: its name and declared type.
struct Column final {
  const char* name;
  const char* type;
};

// A table of the program's own: its name, its columns exactly as every release made them, and
// the statement that makes it (inside the companion file).
struct OwnTable final {
  const char* name;
  std::vector<Column> columns;
  const char* definition;
};

const std::vector<OwnTable>& OwnTables() {
  static const std::vector<OwnTable> tables = {
      {kVersionBuildsTable,
       {{"Version", "TEXT"},
        {"Size", "INTEGER"},
        {"Sha256", "TEXT"},
        {"PeTimeDateStamp", "INTEGER"},
        {"PeSizeOfImage", "INTEGER"},
        {"FieldRanges", "TEXT"},
        {"FileName", "TEXT"},
        {"RecordedAt", "TEXT"}},
       "Version TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Size INTEGER NOT NULL, "
       "Sha256 TEXT NOT NULL, PeTimeDateStamp INTEGER, PeSizeOfImage INTEGER, "
       "FieldRanges TEXT NOT NULL, FileName TEXT NOT NULL, RecordedAt TEXT NOT NULL"},
      // Whole rows that history entries are kept against. An INTEGER PRIMARY KEY keeps the
      // numbers through a compaction, so an entry named once (on the command line, say) stays
      // that entry.
      {kPresetHistoryBaseTable,
       {{"id", "INTEGER"}, {"version", "TEXT"}, {"row_values", "TEXT"}},
       "id INTEGER PRIMARY KEY, version TEXT NOT NULL COLLATE NOCASE, row_values TEXT NOT NULL"},
      {kPresetHistoryTable,
       {{"id", "INTEGER"},
        {"version", "TEXT"},
        {"preset", "INTEGER"},
        {"at", "TEXT"},
        {"action", "TEXT"},
        {"fields", "INTEGER"},
        {"base", "INTEGER"},
        {"values_before", "TEXT"},
        {"values_after", "TEXT"}},
       "id INTEGER PRIMARY KEY, version TEXT NOT NULL COLLATE NOCASE, preset INTEGER NOT NULL, "
       "at TEXT NOT NULL, action TEXT NOT NULL, fields INTEGER NOT NULL, base INTEGER NOT NULL, "
       "values_before TEXT NOT NULL, values_after TEXT"},
  };
  return tables;
}

const OwnTable* FindOwnTable(const wxString& name) {
  for (const OwnTable& table : OwnTables())
    if (name.CmpNoCase(table.name) == 0) return &table;
  return nullptr;
}

// True when `table` of `schema` has exactly the program's columns, in their order.
bool HasOwnColumns(wxSQLite3Database& db, const wxString& schema, const OwnTable& table) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("PRAGMA " + QuoteIdentifier(schema) + ".table_info(" +
                                            QuoteIdentifier(table.name) + ");");
  std::size_t index = 0;
  while (rows.NextRow()) {
    if (index >= table.columns.size()) return false;
    const Column& column = table.columns[index++];
    if (rows.GetAsString(1).CmpNoCase(column.name) != 0 ||
        rows.GetAsString(2).CmpNoCase(column.type) != 0)
      return false;
  }
  return index == table.columns.size();
}

bool TableIn(wxSQLite3Database& db, const wxString& schema, const char* name) {
  wxSQLite3Statement statement =
      db.PrepareStatement("SELECT 1 FROM " + QuoteIdentifier(schema) +
                          ".sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE;");
  statement.Bind(1, name);
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  return rows.NextRow();
}

// A companion file that cannot be used, with the words that say why.
struct Unusable final {
  wxString why;
};

wxString FileName(const wxString& path) { return wxFileName(path).GetFullName(); }

Unusable Damaged() { return {"is damaged"}; }

Unusable FromEngine(const wxSQLite3Exception& error) {
  switch (error.GetErrorCode()) {
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
      return Damaged();
    case kSqliteBusy:
    case kSqliteLocked:
      return {"is in use by another program"};
    case kSqliteReadOnly:
    case kSqlitePermission:
      return {"may not be written by this user"};
    default:
      return {"cannot be opened"};
  }
}

// Makes the companion file when missing and checks it, on a connection of its own, so that the
// database's connection attaches only a file known to be sound.
void PrepareCompanionFile(const wxString& path) {
  if (wxFileName::FileExists(path) && !wxFileName::IsFileReadable(path))
    throw Unusable{"may not be read by this user"};
  wxSQLite3Database file;
  try {
    file.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
    file.SetBusyTimeout(kBusyTimeoutMilliseconds);
    if (file.IsReadOnly()) throw Unusable{"may not be written by this user"};
    {
      wxSQLite3ResultSet check = file.ExecuteQuery("PRAGMA quick_check(1);");
      if (!check.NextRow() || check.GetAsString(0) != "ok") throw Damaged();
    }
    // A write to a preset and its history entry commit together only in the rollback-journal
    // modes; a file another tool switched to write-ahead logging is switched back.
    {
      wxSQLite3ResultSet mode = file.ExecuteQuery("PRAGMA journal_mode;");
      if (mode.NextRow() && mode.GetAsString(0).CmpNoCase("wal") == 0)
        file.ExecuteQuery("PRAGMA journal_mode=DELETE;");
    }
    bool complete = true;
    for (const OwnTable& table : OwnTables()) {
      if (!TableIn(file, "main", table.name))
        complete = false;
      else if (!HasOwnColumns(file, "main", table))
        throw Damaged();
    }
    if (!complete) {
      Transaction making(file, Transaction::Kind::Immediate);
      for (const OwnTable& table : OwnTables())
        file.ExecuteUpdate(wxString("CREATE TABLE IF NOT EXISTS ") + QuoteIdentifier(table.name) +
                           " (" + table.definition + ");");
      making.Commit();
    }
    file.ExecuteUpdate("CREATE INDEX IF NOT EXISTS " +
                       QuoteIdentifier(wxString(kPresetHistoryTable) + "_by_version") + " ON " +
                       QuoteIdentifier(kPresetHistoryTable) + " (version, id);");
    file.Close();
  } catch (const wxSQLite3Exception& error) {
    throw FromEngine(error);
  }
}

// The database's own copy of a table of the program that an earlier release kept there.
bool HasLegacyTable(wxSQLite3Database& db, const char* name) {
  return IsProgramTable(db, name, Schema::Main);
}

long long Count(wxSQLite3Database& db, const wxString& sql) {
  wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
  return rows.NextRow() ? rows.GetInt64(0).GetValue() : 0;
}

// Moves the program's tables that an earlier release kept inside the version database into the
// companion file: copied, the rows counted on both sides, then dropped from the database, all in
// one transaction over both files. Killed half-way, the engine's super-journal brings both files
// back to where they were, and the next start moves them again.
void MoveProgramTablesOut(wxSQLite3Database& db) {
  const bool builds = HasLegacyTable(db, kVersionBuildsTable);
  // The history moves only as the pair of tables it is: an entry without its base is no entry.
  const bool history =
      HasLegacyTable(db, kPresetHistoryTable) && HasLegacyTable(db, kPresetHistoryBaseTable);
  if (!builds && !history) return;

  Transaction moving(db, Transaction::Kind::Immediate);
  if (builds) {
    const wxString from = QuoteMain(kVersionBuildsTable);
    const wxString columns =
        "Version, Size, Sha256, PeTimeDateStamp, PeSizeOfImage, FieldRanges, FileName, RecordedAt";
    const long long rows = Count(db, "SELECT count(*) FROM " + from + ";");
    // A build the companion file already holds for a version (recorded since) is the newer one.
    db.ExecuteUpdate("INSERT OR IGNORE INTO " + QuoteOwn(kVersionBuildsTable) + " (" + columns +
                     ") SELECT " + columns + " FROM " + from + ";");
    if (Count(db, "SELECT count(*) FROM " + QuoteOwn(kVersionBuildsTable) +
                      " WHERE Version IN (SELECT Version FROM " + from + ");") != rows)
      throw std::runtime_error("the recorded builds did not all reach the companion file");
    db.ExecuteUpdate("DROP TABLE " + from + ";");
  }
  if (history) {
    const wxString entries = QuoteMain(kPresetHistoryTable);
    const wxString bases = QuoteMain(kPresetHistoryBaseTable);
    // Entries and bases join those the companion file holds already, numbered after them.
    const long long lastBase =
        Count(db, "SELECT coalesce(max(id), 0) FROM " + QuoteOwn(kPresetHistoryBaseTable) + ";");
    const long long lastEntry =
        Count(db, "SELECT coalesce(max(id), 0) FROM " + QuoteOwn(kPresetHistoryTable) + ";");
    const long long baseRows = Count(db, "SELECT count(*) FROM " + bases + ";");
    const long long entryRows = Count(db, "SELECT count(*) FROM " + entries + ";");
    const int basesCopied = db.ExecuteUpdate(wxString::Format(
        "INSERT INTO %s (id, version, row_values) SELECT id + %lld, version, row_values FROM %s "
        "ORDER BY id;",
        QuoteOwn(kPresetHistoryBaseTable), lastBase, bases));
    const int entriesCopied = db.ExecuteUpdate(wxString::Format(
        "INSERT INTO %s (id, version, preset, at, action, fields, base, values_before, "
        "values_after) SELECT id + %lld, version, preset, at, action, fields, base + %lld, "
        "values_before, values_after FROM %s ORDER BY id;",
        QuoteOwn(kPresetHistoryTable), lastEntry, lastBase, entries));
    if (basesCopied != baseRows || entriesCopied != entryRows)
      throw std::runtime_error("the history did not all reach the companion file");
    db.ExecuteUpdate("DROP TABLE " + entries + ";");
    db.ExecuteUpdate("DROP TABLE " + bases + ";");
  }
  moving.Commit();
}

// A write to a preset and its history entry commit atomically across the two files only when
// neither keeps a write-ahead log. The program never makes one; a database another tool switched
// to it is switched back when it can be (another connection open keeps it as it is).
void KeepRollbackJournal(wxSQLite3Database& db) {
  wxSQLite3ResultSet mode = db.ExecuteQuery("PRAGMA main.journal_mode;");
  if (mode.NextRow() && mode.GetAsString(0).CmpNoCase("wal") == 0) {
    mode.Finalize();
    db.ExecuteQuery("PRAGMA main.journal_mode=DELETE;");
  }
}

bool SchemaAttached(wxSQLite3Database& db) {
  wxArrayString names;
  db.GetDatabaseList(names);
  for (const wxString& name : names)
    if (name == kCompanionSchema) return true;
  return false;
}

// With the companion file attached, the database gives up what an earlier release kept there,
// and builds of tables that are no versions are forgotten. A move that fails (the database
// locked by another program) leaves it as it was, for the next start.
void Tidy(wxSQLite3Database& db) {
  try {
    MoveProgramTablesOut(db);
  } catch (const wxSQLite3Exception&) {
  } catch (const std::runtime_error&) {
  }
  try {
    ForgetBuildsOfMissingVersions(db);
  } catch (const wxSQLite3Exception&) {
  }
}

// Connections whose companion file turned out damaged while they wrote.
std::mutex g_damagedLock;
std::set<const wxSQLite3Database*> g_damaged;

bool MarkedDamaged(const wxSQLite3Database& db) {
  std::lock_guard<std::mutex> lock(g_damagedLock);
  return g_damaged.count(&db) > 0;
}

void ForgetDamage(const wxSQLite3Database& db) {
  std::lock_guard<std::mutex> lock(g_damagedLock);
  g_damaged.erase(&db);
}

}  // namespace

wxString CompanionPath(const wxString& databasePath) { return databasePath + kCompanionSuffix; }

wxString QuoteOwn(const wxString& table) {
  return QuoteIdentifier(kCompanionSchema) + "." + QuoteIdentifier(table);
}

wxString CompanionState::Message() const {
  if (attached || problem.empty()) return wxString();
  return problem;
}

CompanionState AttachCompanion(wxSQLite3Database& db) {
  CompanionState state;
  ForgetDamage(db);
  const wxString databasePath = db.GetDatabaseFilename("main");
  if (databasePath.empty()) return state;  // a database in memory keeps no companion file
  state.path = CompanionPath(databasePath);
  if (SchemaAttached(db)) {
    state.attached = true;
    Tidy(db);
    return state;
  }
  const wxString name = FileName(state.path);
  const auto off = [&](const Unusable& reason) {
    wxString repair;
    if (reason.why == Damaged().why)
      repair = wxString::Format(" To repair it, close Voraroz Patcher and delete \"%s\": that "
                                "forgets the history and the recorded builds, nothing else.",
                                name);
    state.problem = wxString::Format(
        "History and recorded builds are off: \"%s\" %s. Presets are saved without them.%s",
        name, reason.why, repair);
    return state;
  };
  try {
    PrepareCompanionFile(state.path);
  } catch (const Unusable& reason) {
    return off(reason);
  }
  try {
    wxSQLite3Statement attach = db.PrepareStatement(
        wxString::Format("ATTACH DATABASE ? AS %s;", QuoteIdentifier(kCompanionSchema)));
    attach.Bind(1, state.path);
    attach.ExecuteUpdate();
  } catch (const wxSQLite3Exception& error) {
    return off(FromEngine(error));
  }
  state.attached = true;
  try {
    KeepRollbackJournal(db);
  } catch (const wxSQLite3Exception&) {
  }
  Tidy(db);
  return state;
}

bool CompanionAttached(wxSQLite3Database& db) { return !MarkedDamaged(db) && SchemaAttached(db); }

void MarkCompanionDamaged(wxSQLite3Database& db) {
  {
    std::lock_guard<std::mutex> lock(g_damagedLock);
    if (!g_damaged.insert(&db).second) return;
  }
  const wxString name = FileName(db.GetDatabaseFilename(kCompanionSchema));
  wxLogWarning("History and recorded builds are off: \"%s\" is damaged. This and later saves "
               "keep no history. To repair it, close Voraroz Patcher and delete \"%s\": that "
               "forgets the history and the recorded builds, nothing else.",
               name, name);
}

bool HasProgramTableName(const wxString& name) { return FindOwnTable(name) != nullptr; }

bool IsProgramTable(wxSQLite3Database& db, const wxString& name, Schema schema) {
  const OwnTable* table = FindOwnTable(name);
  if (!table) return false;
  return HasOwnColumns(db, schema == Schema::Main ? "main" : kExternalSchema, *table);
}

}  // namespace voraroz
