#include "store/version_store.h"

#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/table_lists.h"

#include <wx/wxsqlite3.h>

namespace voraroz {

void PrepareProgramDatabase(wxSQLite3Database& db) {
  const wxString version = kBuiltinVersionName;
  const wxString offsets = version + kOffsetsSuffix;
  db.ExecuteUpdate("create table IF NOT EXISTS " + version + "(" + VersionSchema() + ");");
  db.ExecuteUpdate("create table IF NOT EXISTS " + offsets + "(" + VersionSchema() + ");");
  if (CountPresets(db, version) > 0) return;
  wxSQLite3Transaction seeding(&db);
  db.ExecuteUpdate("insert into " + version + " Values (" + DefaultValues() + ");");
  db.ExecuteUpdate("insert into " + offsets + " Values (" + DefaultOffsets() + ");");
  seeding.Commit();
}

void CreateVersion(wxSQLite3Database& db, const wxString& name) {
  const wxString version = QuoteIdentifier(name);
  const wxString offsets = QuoteIdentifier(name + kOffsetsSuffix);
  wxSQLite3Transaction creation(&db);
  db.ExecuteUpdate("create table IF NOT EXISTS " + version + "(" + VersionSchema() + ");");
  db.ExecuteUpdate("insert into " + version + " Values (" + DefaultValues() + ");");
  db.ExecuteUpdate("create table IF NOT EXISTS " + offsets + "(" + VersionSchema() + ");");
  db.ExecuteUpdate("insert into " + offsets + " Values (" + DefaultOffsets() + ");");
  creation.Commit();
}

wxString CompanionToDrop(const wxString& name, bool nameIsOffsetsTable) {
  if (!nameIsOffsetsTable) return name + kOffsetsSuffix;
  if (!HasOffsetsSuffix(name)) return wxString();
  return name.Left(name.length() - wxStrlen(kOffsetsSuffix));
}

void DropTableWithCompanion(wxSQLite3Database& db, const wxString& name,
                            bool nameIsOffsetsTable) {
  const wxString companion = CompanionToDrop(name, nameIsOffsetsTable);
  wxSQLite3Transaction dropping(&db);
  if (!companion.empty()) db.ExecuteUpdate("DROP TABLE IF EXISTS " + QuoteIdentifier(companion) + ";");
  db.ExecuteUpdate("DROP TABLE IF EXISTS " + QuoteIdentifier(name) + ";");
  dropping.Commit();
}

void CompactDatabase(wxSQLite3Database& db) { db.ExecuteUpdate("VACUUM;"); }

namespace {
long long PragmaValue(wxSQLite3Database& db, const char* pragma) {
  wxSQLite3ResultSet rows = db.ExecuteQuery(wxString::Format("PRAGMA main.%s;", pragma));
  return rows.NextRow() ? rows.GetInt64(0).GetValue() : 0;
}
}  // namespace

bool CompactionWorthwhile(wxSQLite3Database& db) {
  return 4 * PragmaValue(db, "freelist_count") > PragmaValue(db, "page_count");
}

long long DatabaseFileSize(wxSQLite3Database& db) {
  return PragmaValue(db, "page_count") * PragmaValue(db, "page_size");
}

}  // namespace voraroz
