// What "Save" costs: 325 columns (the four grids, one item, the three name grids) written into one
// preset in one transaction, a few hundred times, with one UPDATE per column and with several
// columns per UPDATE. Both store the same texts (checked at the end). Also what "Delete" costs on
// a version of 1,000 presets: the delete with its renumbering, then the compaction.

#include "presets/editor_layout.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace voraroz;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

// The texts of one save: columns 0..150, item 24's seven columns, columns 774..940.
std::vector<ColumnText> SaveTexts(int save) {
  std::vector<ColumnText> texts;
  for (const EditorCell& cell : ValueGridCells())
    texts.push_back({cell.column, wxString::Format("v%d-%d", save, cell.column)});
  for (int field = 0; field < kItemFieldCount; ++field) {
    const int column = kFirstItemColumn + kItemFieldCount * 24 + field;
    texts.push_back({column, wxString::Format("i%d-%d", save, column)});
  }
  for (const EditorCell& cell : NameGridCells())
    texts.push_back({cell.column, wxString::Format("n%d-%d", save, cell.column)});
  return texts;
}

// Runs `saves` saves into preset 2 of UIM06 and returns the milliseconds per save.
double MillisecondsPerSave(wxSQLite3Database& db, int saves, int columnsPerStatement) {
  const std::vector<wxString> columns = ReadColumnNames(db, "UIM06");
  double total = 0;
  for (int save = 0; save < saves; ++save) {
    const std::vector<ColumnText> texts = SaveTexts(save);
    const auto start = Clock::now();
    wxSQLite3Transaction transaction(&db);
    // As "Save" does: the grids, the item, the names, each a separate call.
    const std::vector<ColumnText> grids(texts.begin(), texts.begin() + 151);
    const std::vector<ColumnText> item(texts.begin() + 151, texts.begin() + 158);
    const std::vector<ColumnText> nameGrids(texts.begin() + 158, texts.end());
    WriteColumns(db, "UIM06", columns, 2, grids, columnsPerStatement);
    WriteColumns(db, "UIM06", columns, 2, item, columnsPerStatement);
    WriteColumns(db, "UIM06", columns, 2, nameGrids, columnsPerStatement);
    transaction.Commit();
    total += Milliseconds(Clock::now() - start);
  }
  return total / saves;
}

std::vector<wxString> StoredRow(wxSQLite3Database& db) {
  return ReadPresetRow(db, "UIM06", 2)->values;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  const int saves = argc > 1 ? std::atoi(argv[1]) : 300;
  testing::TempFolder folder;
  wxSQLite3Database db;
  db.Open(folder.File("bench.db"));
  PrepareProgramDatabase(db);
  db.ExecuteUpdate("INSERT INTO UIM06 VALUES (" + DefaultValues() + ");");

  std::printf("save of 325 columns in one transaction, %d saves each, on a file:\n", saves);
  for (int round = 0; round < 2; ++round) {
    const double one = MillisecondsPerSave(db, saves, 1);
    const std::vector<wxString> byColumn = StoredRow(db);
    const double several = MillisecondsPerSave(db, saves, kColumnsPerStatement);
    if (StoredRow(db) != byColumn) {
      std::printf("the two ways stored different rows\n");
      return 1;
    }
    std::printf("  one UPDATE per column (325 statements): %8.3f ms per save\n", one);
    std::printf("  %3d columns per UPDATE (3 statements):   %8.3f ms per save\n",
                kColumnsPerStatement, several);
  }

  // The same without waiting for the disk, which shows the statements' own cost.
  db.ExecuteUpdate("PRAGMA synchronous = OFF;");
  std::printf("the same with synchronous = OFF:\n");
  const double one = MillisecondsPerSave(db, saves, 1);
  const double several = MillisecondsPerSave(db, saves, kColumnsPerStatement);
  std::printf("  one UPDATE per column (325 statements): %8.3f ms per save\n", one);
  std::printf("  %3d columns per UPDATE (3 statements):   %8.3f ms per save\n",
              kColumnsPerStatement, several);
  db.ExecuteUpdate("PRAGMA synchronous = FULL;");

  // "Delete" of the first of 1,000 presets: every later row moves down by one.
  db.ExecuteUpdate("CREATE TABLE Big (" + VersionSchema() + ");");
  {
    wxSQLite3Transaction filling(&db);
    for (int row = 0; row < 1000; ++row)
      db.ExecuteUpdate("INSERT INTO Big VALUES (" + DefaultValues() + ");");
    filling.Commit();
  }
  auto start = Clock::now();
  {
    wxSQLite3Transaction deleting(&db);
    DeleteRowAndRenumber(db, "Big", 1);
    deleting.Commit();
  }
  const double renumbered = Milliseconds(Clock::now() - start);
  start = Clock::now();
  CompactDatabase(db);
  const double compacted = Milliseconds(Clock::now() - start);
  std::printf("delete of preset 1 of 1000: delete and renumber %.1f ms, compaction %.1f ms\n",
              renumbered, compacted);
  return 0;
}
