// What keeping the history of presets costs a Save: how much the database file grows over many
// one-field Saves (with the default limit of entries, and with no pruning), and how long a Save
// takes with its entry against the same Save without one. The Save is the one the window makes:
// an immediate transaction that checks the row still holds what was loaded, writes the changed
// field, keeps the entry, commits, and reads the row back.
//   history_benchmark [SAVES] [nosync]

#include "presets/preset_history.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/transaction.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace voraroz;
using voraroz::testing::TempFolder;

namespace {

using Clock = std::chrono::steady_clock;

const char kVersion[] = "UIM06";
bool g_noSync = false;

class Editor final {
 public:
  explicit Editor(const wxString& path) {
    m_db.Open(path);
    // "history_benchmark SAVES nosync" leaves the disk's flushes out: what the history costs the
    // processor alone.
    PrepareProgramDatabase(m_db);
    if (g_noSync) {
      m_db.ExecuteUpdate("PRAGMA main.synchronous = OFF;");
      m_db.ExecuteUpdate("PRAGMA voraroz_own.synchronous = OFF;");
    }
    const std::vector<wxString> names = ReadColumnNames(m_db, kVersion);
    const long preset = AppendEmptyPreset(m_db, kVersion, names);
    CopyColumns(m_db, kVersion, names, 1, preset, 0, kVersionColumnCount);
    m_loaded = *m_rows.Read(kVersion, 2);
  }
  ~Editor() { m_rows.Forget(); }

  // One Save of one field of preset 2; `limit` < 0 keeps no entry at all.
  void Save(int column, const wxString& text, int limit) {
    {
      Transaction saving(m_db, Transaction::Kind::Immediate);
      RequireRowAsLoaded(m_rows, kVersion, 2, m_loaded);
      const std::vector<ColumnText> changes = {{column, text}};
      WriteColumns(m_db, kVersion, *m_loaded.names, 2, changes);
      if (limit >= 0)
        RecordPresetHistory(m_db, kVersion, 2, HistoryAction::Save, m_loaded, changes, limit);
      saving.Commit();
    }
    m_loaded = *m_rows.Read(kVersion, 2);
  }

  // The database and its companion file, which holds the history.
  long long FileSize() {
    long long size = DatabaseFileSize(m_db);
    wxSQLite3ResultSet pages = m_db.ExecuteQuery("PRAGMA voraroz_own.page_count;");
    wxSQLite3ResultSet pageSize = m_db.ExecuteQuery("PRAGMA voraroz_own.page_size;");
    if (pages.NextRow() && pageSize.NextRow())
      size += pages.GetInt64(0).GetValue() * pageSize.GetInt64(0).GetValue();
    return size;
  }

 private:
  wxSQLite3Database m_db;
  PresetRowReader m_rows{m_db};
  PresetRow m_loaded;
};

// The columns a modder edits: the number fields, one after another.
std::vector<int> NumberColumns() {
  std::vector<int> columns;
  for (const FieldInfo& field : VersionFields())
    if (field.kind == FieldKind::Number) columns.push_back(field.column);
  return columns;
}

// Saves of one field each, the fields taken in turn from the first `fields` number fields.
void MeasureGrowth(const wxString& path, int saves, size_t fields, int limit, const char* what) {
  Editor editor(path);
  std::vector<int> columns = NumberColumns();
  columns.resize(std::min(fields, columns.size()));
  const long long before = editor.FileSize();
  for (int save = 0; save < saves; ++save)
    editor.Save(columns[save % columns.size()], wxString::Format("%d", 1000 + save), limit);
  const long long grown = editor.FileSize() - before;
  std::printf("%d one-field Saves over %d fields, %s: the file grew by %s bytes (%.0f a Save)\n",
              saves, static_cast<int>(columns.size()), what,
              FormatCount(static_cast<std::uint64_t>(std::max(0LL, grown))).utf8_str().data(),
              static_cast<double>(grown) / saves);
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  g_noSync = argc > 2 && std::string(argv[2]) == "nosync";
  TempFolder folder;
  // A modder tuning a handful of fields, and one going through every number field in turn (the
  // preset drifts furthest from the row its entries are kept against).
  for (const size_t fields : {size_t{15}, size_t{10000}}) {
    MeasureGrowth(folder.File("limit.db"), saves, fields, kDefaultHistoryLimit,
                  "history kept to 200 entries");
    MeasureGrowth(folder.File("unpruned.db"), saves, fields, saves, "every entry kept");
    MeasureGrowth(folder.File("without.db"), saves, fields, -1, "without history");
    for (const char* file : {"limit.db", "unpruned.db", "without.db"}) wxRemoveFile(folder.File(file));
  }

  // Alternating, so that both meet the same disk and caches.
  Editor editor(folder.File("speed.db"));
  const std::vector<int> columns = NumberColumns();
  std::vector<double> without, with, ratios;
  for (int save = 0; save < saves; ++save) {
    const int column = columns[save % columns.size()];
    auto start = Clock::now();
    editor.Save(column, wxString::Format("%d", 2000 + save), -1);
    const double plain = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    start = Clock::now();
    editor.Save(column, wxString::Format("%d", 3000 + save), kDefaultHistoryLimit);
    const double kept = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    without.push_back(plain);
    with.push_back(kept);
    ratios.push_back(kept / plain);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("Save without history: median %.3f ms; with history: median %.3f ms\n",
              Median(without), Median(with));
  std::printf("ratio with/without: median %.2f (min %.2f, max %.2f)\n", Median(ratios),
              ratios.front(), ratios.back());
  return 0;
}
