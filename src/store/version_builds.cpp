/*
 * Reads, replaces and deletes the rows that record which game build a version belongs to. Without
 * an attached companion file the reads come back empty and the deletions do nothing. All reads go
 * through RowToBuild, which shares one column order with the insert. ForgetBuildsOfMissingVersions
 * clears leftover rows by way of DeleteVersionBuild.
 */
#include "store/version_builds.h"

#include "store/companion_file.h"
#include "store/history_tables.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/version_store.h"

#include <wx/wxsqlite3.h>

#include <stdexcept>

namespace voraroz {
namespace {

// RowToBuild reads these columns by index and WriteVersionBuild binds them by position, so a
// change of order must be made in all three places: Version is column 0 when read and parameter 1
// when written. RecordedAt has no parameter, because the insert takes the time from SQLite.
const char kColumns[] =
    "Version, Size, Sha256, PeTimeDateStamp, PeSizeOfImage, FieldRanges, FileName, RecordedAt";

wxString Builds() { return QuoteOwn(kVersionBuildsTable); }

VersionBuild RowToBuild(wxSQLite3ResultSet& rows) {
  VersionBuild build;
  build.version = rows.GetAsString(0);
  build.fingerprint.size = static_cast<std::uint64_t>(rows.GetInt64(1).GetValue());
  build.fingerprint.sha256 = std::string(rows.GetAsString(2).utf8_str().data());
  // The stamp is set only when both values are present, so a file without one reads back as having
  // no stamp, not as a stamp of zeros, and compares equal to the fingerprint that was written.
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

std::optional<VersionBuild> ReadVersionBuild(wxSQLite3Database& db, const wxString& version) {
  if (!CompanionAttached(db)) return std::nullopt;
  wxSQLite3Statement statement = db.PrepareStatement(wxString("SELECT ") + kColumns + " FROM " +
                                                     Builds() + " WHERE Version = ?;");
  statement.Bind(1, version);
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  if (!rows.NextRow()) return std::nullopt;
  return RowToBuild(rows);
}

std::vector<VersionBuild> ReadVersionBuilds(wxSQLite3Database& db) {
  std::vector<VersionBuild> builds;
  if (!CompanionAttached(db)) return builds;
  wxSQLite3ResultSet rows = db.ExecuteQuery(wxString("SELECT ") + kColumns + " FROM " + Builds() +
                                            " ORDER BY Version;");
  while (rows.NextRow()) builds.push_back(RowToBuild(rows));
  return builds;
}

bool WriteVersionBuild(wxSQLite3Database& db, const VersionBuild& build) {
  // This test comes before the one for the companion file, so a name that is no version throws
  // even when builds are off.
  if (!IsVersionTable(db, build.version))
    throw std::runtime_error(
        wxString::Format("\"%s\" is no version; a build is recorded for versions only",
                         build.version)
            .utf8_str()
            .data());
  if (!CompanionAttached(db)) return false;
  // OR REPLACE acts on a uniqueness conflict, so replacing a version's old row depends on Version
  // being unique in the table.
  wxSQLite3Statement statement = db.PrepareStatement(
      "INSERT OR REPLACE INTO " + Builds() + " (" + kColumns +
      ") VALUES (?, ?, ?, ?, ?, ?, ?, datetime('now'));");
  statement.Bind(1, build.version);
  // SQLite integers are signed 64-bit; RowToBuild casts the value back to unsigned.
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
  return true;
}

// Opens no transaction of its own, so when CreateVersion or DropTablePair calls it, the deletion
// belongs to their transaction and is undone with it.
void DeleteVersionBuild(wxSQLite3Database& db, const wxString& version) {
  if (!CompanionAttached(db)) return;
  wxSQLite3Statement statement =
      db.PrepareStatement("DELETE FROM " + Builds() + " WHERE Version = ?;");
  statement.Bind(1, version);
  statement.ExecuteUpdate();
}

void ForgetBuildsOfMissingVersions(wxSQLite3Database& db) {
  if (!CompanionAttached(db)) return;
  // The names the version list shows, by the format's own patterns; a table of the program's
  // that an earlier release left in the database is no version, whatever its name.
  std::vector<wxString> forget;
  {
    // The query only proposes names; IsVersionTable decides below. The three fixed names are asked
    // for separately because a leftover table of that name passes the version patterns and would
    // not count as missing.
    wxSQLite3ResultSet rows = db.ExecuteQuery(
        "SELECT Version FROM " + Builds() +
        " WHERE Version NOT IN (SELECT name FROM main.sqlite_master WHERE type='table'" +
        TableFilters().version + ") OR Version IN ('" + kVersionBuildsTable + "', '" +
        kPresetHistoryTable + "', '" + kPresetHistoryBaseTable + "');");
    while (rows.NextRow()) forget.push_back(rows.GetAsString(0));
  }
  // Deletion starts after the block above has closed its result set, so the table is not changed
  // while it is being read. IsVersionTable ignores ASCII case, so a build recorded for "uim06" is
  // kept while a table "UIM06" exists.
  for (const wxString& version : forget)
    if (!IsVersionTable(db, version)) DeleteVersionBuild(db, version);
}

}  // namespace voraroz
