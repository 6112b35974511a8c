#pragma once
// The tables an earlier release of the program kept inside the version database, made as that
// release made them, with a few rows: what the move into the companion file starts from.

#include <wx/string.h>
#include <wx/wxsqlite3.h>

namespace voraroz::testing {

constexpr int kEarlierReleaseEntries = 30;

inline void MakeEarlierReleaseTables(wxSQLite3Database& db) {
  db.ExecuteUpdate(
      "CREATE TABLE \"VersionBuilds\" (Version TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
      "Size INTEGER NOT NULL, Sha256 TEXT NOT NULL, PeTimeDateStamp INTEGER, PeSizeOfImage "
      "INTEGER, FieldRanges TEXT NOT NULL, FileName TEXT NOT NULL, RecordedAt TEXT NOT NULL);");
  db.ExecuteUpdate("INSERT INTO \"VersionBuilds\" VALUES ('UIM06', 8192, '" + wxString('a', 64) +
                   "', 1, 2, '0-4', 'RezozuvE.exe', '2026-01-01 00:00:00');");
  db.ExecuteUpdate(
      "CREATE TABLE \"PresetHistoryBase\" (id INTEGER PRIMARY KEY, version TEXT NOT NULL COLLATE "
      "NOCASE, row_values TEXT NOT NULL);");
  db.ExecuteUpdate(
      "CREATE TABLE \"PresetHistory\" (id INTEGER PRIMARY KEY, version TEXT NOT NULL COLLATE "
      "NOCASE, preset INTEGER NOT NULL, at TEXT NOT NULL, action TEXT NOT NULL, fields INTEGER "
      "NOT NULL, base INTEGER NOT NULL, values_before TEXT NOT NULL, values_after TEXT);");
  db.ExecuteUpdate("CREATE INDEX \"PresetHistory_by_version\" ON \"PresetHistory\" (version, id);");
  db.ExecuteUpdate(
      "INSERT INTO \"PresetHistoryBase\" VALUES (1, 'UIM06', "
      "'{\"columns\":[\"a\",\"b\"],\"values\":[\"1\",\"2\"]}');");
  for (int entry = 1; entry <= kEarlierReleaseEntries; ++entry)
    db.ExecuteUpdate(wxString::Format(
        "INSERT INTO \"PresetHistory\" VALUES (%d, 'UIM06', 2, '2026-01-01 00:00:00', 'Save', 1, "
        "1, '{\"0\":\"%d\"}', '{\"0\":\"%d\"}');",
        entry, entry, entry + 1));
}

}  // namespace voraroz::testing
