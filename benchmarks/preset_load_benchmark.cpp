// What moving the preset slider reads from the database: the preset count and the one row, on a
// version with 1 preset and on one with 10,000. Both should cost about the same.

#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/table_lists.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <cstdio>

using namespace voraroz;

namespace {

double MicrosecondsPerLoad(wxSQLite3Database& db, const wxString& table, long presets) {
  constexpr int kLoads = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int load = 0; load < kLoads; ++load) {
    const long count = CountPresets(db, table);
    const long preset = 1 + (load * 7919L) % count;
    if (!ReadPresetRow(db, table, preset) || count != presets) std::abort();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::micro>(elapsed).count() / kLoads;
}

}  // namespace

int main() {
  wxInitializer toolkit;
  testing::TempFolder folder;
  wxSQLite3Database db;
  db.Open(folder.File("bench.db"));
  PrepareProgramDatabase(db);
  db.ExecuteUpdate("CREATE TABLE Big (" + VersionSchema() + ");");
  {
    wxSQLite3Transaction filling(&db);
    for (int row = 0; row < 10000; ++row)
      db.ExecuteUpdate("INSERT INTO Big VALUES (" + DefaultValues() + ");");
    filling.Commit();
  }
  std::printf("preset load, 1 preset:      %8.1f us\n", MicrosecondsPerLoad(db, "UIM06", 1));
  std::printf("preset load, 10000 presets: %8.1f us\n", MicrosecondsPerLoad(db, "Big", 10000));
  return 0;
}
