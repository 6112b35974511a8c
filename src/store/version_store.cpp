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

}  // namespace voraroz
