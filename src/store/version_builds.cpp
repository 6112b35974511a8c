#include "store/version_builds.h"

#include "store/sql_names.h"
#include "store/table_lists.h"

#include <wx/wxsqlite3.h>

namespace voraroz {
namespace {

// The version names compare as table names do: ASCII letters in any case.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS \"main\".\"VersionBuilds\" ("
    "Version TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
    "Size INTEGER NOT NULL, "
    "Sha256 TEXT NOT NULL, "
    "PeTimeDateStamp INTEGER, "
    "PeSizeOfImage INTEGER, "
    "FieldRanges TEXT NOT NULL, "
    "FileName TEXT NOT NULL, "
    "RecordedAt TEXT NOT NULL);";

const char kColumns[] =
    "Version, Size, Sha256, PeTimeDateStamp, PeSizeOfImage, FieldRanges, FileName, RecordedAt";

VersionBuild RowToBuild(wxSQLite3ResultSet& rows) {
  VersionBuild build;
  build.version = rows.GetAsString(0);
  build.fingerprint.size = static_cast<std::uint64_t>(rows.GetInt64(1).GetValue());
  build.fingerprint.sha256 = std::string(rows.GetAsString(2).utf8_str().data());
  if (!rows.IsNull(3) && !rows.IsNull(4)) {
    PeStamp stamp;
    stamp.timeDateStamp = static_cast<std::uint32_t>(rows.GetInt64(3).GetValue());
    stamp.sizeOfImage = static_cast<std::uint32_t>(rows.GetInt64(4).GetValue());
    build.fingerprint.pe = stamp;
  }
  build.fieldRanges = std::string(rows.GetAsString(5).utf8_str().data());
  build.fileName = rows.GetAsString(6);
  build.recordedAt = rows.GetAsString(7);
  return build;
}

}  // namespace

bool IsProgramTable(const wxString& name) {
  return name.length() == wxStrlen(kVersionBuildsTable) &&
         EndsWithSuffix(name, kVersionBuildsTable);
}

bool CreateVersionBuildsTableIfMissing(wxSQLite3Database& db) {
  if (TableExists(db, kVersionBuildsTable)) return false;
  db.ExecuteUpdate(kCreateTable);
  return true;
}

namespace {

// Runs a read of the table, which older databases lack: a read that fails looks whether the table
// is there (a look at the whole schema, too slow to make before every read) and, when it is not,
// gives `missing`.
template <typename Read, typename Result>
Result ReadIfTableExists(wxSQLite3Database& db, Read read, Result missing) {
  try {
    return read();
  } catch (const wxSQLite3Exception&) {
    if (TableExists(db, kVersionBuildsTable)) throw;
    return missing;
  }
}

}  // namespace

std::optional<VersionBuild> ReadVersionBuild(wxSQLite3Database& db, const wxString& version) {
  return ReadIfTableExists(
      db,
      [&]() -> std::optional<VersionBuild> {
        wxSQLite3Statement statement = db.PrepareStatement(
            wxString("SELECT ") + kColumns + " FROM \"main\".\"VersionBuilds\" WHERE Version = ?;");
        statement.Bind(1, version);
        wxSQLite3ResultSet rows = statement.ExecuteQuery();
        if (!rows.NextRow()) return std::nullopt;
        return RowToBuild(rows);
      },
      std::optional<VersionBuild>());
}

std::vector<VersionBuild> ReadVersionBuilds(wxSQLite3Database& db) {
  return ReadIfTableExists(
      db,
      [&] {
        std::vector<VersionBuild> builds;
        wxSQLite3ResultSet rows = db.ExecuteQuery(
            wxString("SELECT ") + kColumns + " FROM \"main\".\"VersionBuilds\" ORDER BY Version;");
        while (rows.NextRow()) builds.push_back(RowToBuild(rows));
        return builds;
      },
      std::vector<VersionBuild>());
}

void WriteVersionBuild(wxSQLite3Database& db, const VersionBuild& build) {
  CreateVersionBuildsTableIfMissing(db);
  wxSQLite3Statement statement = db.PrepareStatement(
      wxString("INSERT OR REPLACE INTO \"main\".\"VersionBuilds\" (") + kColumns +
      ") VALUES (?, ?, ?, ?, ?, ?, ?, datetime('now'));");
  statement.Bind(1, build.version);
  statement.Bind(2, wxLongLong(static_cast<wxLongLong_t>(build.fingerprint.size)));
  statement.Bind(3, wxString::FromUTF8(build.fingerprint.sha256.c_str()));
  if (build.fingerprint.pe) {
    statement.Bind(4, wxLongLong(static_cast<wxLongLong_t>(build.fingerprint.pe->timeDateStamp)));
    statement.Bind(5, wxLongLong(static_cast<wxLongLong_t>(build.fingerprint.pe->sizeOfImage)));
  } else {
    statement.BindNull(4);
    statement.BindNull(5);
  }
  statement.Bind(6, wxString::FromUTF8(build.fieldRanges.c_str()));
  statement.Bind(7, build.fileName);
  statement.ExecuteUpdate();
}

void DeleteVersionBuild(wxSQLite3Database& db, const wxString& version) {
  ReadIfTableExists(
      db,
      [&] {
        wxSQLite3Statement statement =
            db.PrepareStatement("DELETE FROM \"main\".\"VersionBuilds\" WHERE Version = ?;");
        statement.Bind(1, version);
        statement.ExecuteUpdate();
        return true;
      },
      false);
}

void ForgetBuildsOfMissingVersions(wxSQLite3Database& db) {
  ReadIfTableExists(
      db,
      [&] {
        db.ExecuteUpdate(
            "DELETE FROM \"main\".\"VersionBuilds\" WHERE Version NOT IN "
            "(SELECT name FROM main.sqlite_master WHERE type='table');");
        return true;
      },
      false);
}

}  // namespace voraroz
