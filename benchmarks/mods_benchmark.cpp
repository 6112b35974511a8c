// What comparing two presets, applying ten changes-only preset files and opening the Compare
// Presets window cost, each against its floor: the least the same result needs done with the
// raw SQLite C API and the JSON library. Program and floor alternate round by round; the table
// gives median times and the median ratio with its minimum and maximum.
//
// Run under an X server:  xvfb-run -a build/bench/benchmarks/mods_benchmark [ROUNDS]

#include "exchange/mod_merge.h"
#include "exchange/preset_diff.h"
#include "exchange/preset_file.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "presets/edited_preset.h"
#include "store/builtin_data.h"
#include "store/version_store.h"
#include "window/compare_presets_window.h"
#include "window/voraroz_patcher_frame.h"

#include "support/temp_folder.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace voraroz;

namespace {

// Leaves all windows to main, which needs the toolkit running but no event loop.
class BenchmarkApp final : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Main keeps this at 1 or more, because Median reads an element and so needs a list that isn't
// empty.
int g_rounds = 9;
constexpr int kFiles = 10;
// Ten files of ten fields give the 100 changes that the planned merge is checked against.
constexpr int kFieldsPerFile = 10;

// Wall time is taken for the window alone, next to its CPU time; the table's rows use CPU time.
double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The process's CPU time for `work`: on a machine shared with other work, the wall time of a few
// milliseconds says more about the others than about this program.
double CpuMilliseconds(const std::function<void()>& work) {
  timespec start{}, end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  work();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  // The nanosecond part may be negative and still add up: from 1 s 900,000,000 ns to 2 s
  // 100,000,000 ns is 1000 - 800 = 200 ms.
  return (end.tv_sec - start.tv_sec) * 1000.0 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// Takes a copy, so sorting leaves the caller's rounds in order. With an even count it gives the
// upper of the two middle values: of four, the third smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// `reset` runs untimed after each side, so both start from the same data in every round. Work that
// changes the database must pass one that undoes it.
void Measure(const char* action, const char* floor, const std::function<void()>& program,
             const std::function<void()>& bare, const std::function<void()>& reset = [] {}) {
  std::vector<double> p, f, ratio;
  for (int round = 0; round < g_rounds; ++round) {
    double pt = 0, ft = 0;
    // The side that goes first changes every round, so that neither always profits from caches the
    // other has warmed.
    if (round % 2 == 0) {
      pt = CpuMilliseconds(program);
      reset();
      ft = CpuMilliseconds(bare);
      reset();
    } else {
      ft = CpuMilliseconds(bare);
      reset();
      pt = CpuMilliseconds(program);
      reset();
    }
    p.push_back(pt);
    f.push_back(ft);
    // Ratios are taken within a round, where both sides met similar conditions. Program times 4,
    // 6, 20 over floors 2, 2, 10 give ratios 2, 3, 2 and a median of 2, while dividing the medians
    // would give 3.
    ratio.push_back(pt / ft);
  }
  std::printf("| %s | %.2f | %s | %.2f | %.2f [%.2f - %.2f] |\n", action, Median(p), floor,
              Median(f), Median(ratio), *std::min_element(ratio.begin(), ratio.end()),
              *std::max_element(ratio.begin(), ratio.end()));
  // Shows each row as soon as it is measured, and keeps it if a later check ends the run with
  // abort, which need not flush stdout.
  std::fflush(stdout);
}

// Every column of row `rowid` as text through the C API: the least a comparison must read.
void ReadRowRaw(sqlite3* db, long rowid, std::vector<std::string>& texts) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM \"UIM06\" WHERE rowid = ?", -1, &statement, nullptr);
  sqlite3_bind_int64(statement, 1, rowid);
  // When there is no such row, `texts` stays as the caller passed it.
  if (sqlite3_step(statement) == SQLITE_ROW) {
    const int count = sqlite3_column_count(statement);
    texts.resize(static_cast<size_t>(count));
    for (int column = 0; column < count; ++column) {
      const unsigned char* text = sqlite3_column_text(statement, column);
      // SQLite returns a null pointer for a NULL value, which becomes an empty text here. The text
      // is copied because the pointer is no longer valid once the statement is finalized.
      texts[static_cast<size_t>(column)] = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  sqlite3_finalize(statement);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_rounds = std::max(1, std::atoi(argv[1]));
  wxApp::SetInstance(new BenchmarkApp);
  // The toolkit is told of the program's name alone, so it doesn't try to parse ROUNDS as an
  // option of its own.
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) return 2;
  // SetActiveTarget hands back the old target, which is then ours to delete. Messages now go to
  // stderr, apart from the table on stdout and with no dialog to wait for.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  // Answers 0 to whatever the hook is asked, so the run needs nobody at the screen.
  Voraroz_PatcherFrame::AskUserHook = [](const wxString&, const std::vector<wxString>&, int) {
    return 0;
  };

  testing::TempFolder folder;
  const wxString previous = wxGetCwd();
  wxSetWorkingDirectory(folder.Path());
  const wxString dbPath = folder.File("Voraroz Patcher.db");
  std::vector<wxString> files;
  {
    // Preset 2 differs from preset 1 in every field; presets 3 to 12 each in ten fields of their
    // own, exported as changes-only files.
    wxSQLite3Database db;
    // This connection serves the setup alone and closes with the block; the measurements open
    // their own.
    db.Open(dbPath);
    PrepareProgramDatabase(db);
    const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
    const std::vector<wxString> base = PresetTexts(db, "UIM06", 1);
    const long two = AppendEmptyPreset(db, "UIM06", names);
    std::vector<ColumnText> all;
    for (int column = 0; column < kVersionColumnCount; ++column)
      all.push_back({column, wxString::Format("%d", column % 7 + 1)});
    WriteColumns(db, "UIM06", names, two, all);
    for (int file = 0; file < kFiles; ++file) {
      const long preset = AppendEmptyPreset(db, "UIM06", names);
      CopyColumns(db, "UIM06", names, 1, preset, 0, kVersionColumnCount);
      std::vector<ColumnText> changes;
      for (int field = 0; field < kFieldsPerFile; ++field)
        changes.push_back({file * 90 + field * 7 % 90, wxString::Format("%d", 100 + field)});
      WriteColumns(db, "UIM06", names, preset, changes);
      files.push_back(folder.File(wxString::Format("mod%d.json", file)));
      ExportPresetFile(db, "UIM06", preset, files.back(), 1);
    }
  }

  std::printf("%d rounds; medians of the process's CPU time in ms\n\n| action | program | floor | floor ms | ratio median [min - max] |\n|---|---|---|---|---|\n",
              g_rounds);

  wxSQLite3Database db;
  db.Open(dbPath);
  sqlite3* raw = nullptr;
  // A second connection to the same file, so the floor goes through the C API without using the
  // program's connection.
  sqlite3_open(dbPath.utf8_str().data(), &raw);
  const std::vector<wxString> names = ReadColumnNames(db, "UIM06");

  // diff of presets 1 and 2 (941 fields differ), as "voraroz diff UIM06 1 2" does it: preset 1
  // is also the column of defaults.
  Measure("diff of two presets (941 fields differ)", "the two rows read as texts",
          [&] {
            // The reader is made inside the timed work, so its setup is counted as it would be in
            // a single command, while both reads share it.
            PresetRowReader rows(db);
            const std::vector<wxString> a = PresetTexts(rows, "UIM06", 1);
            const std::vector<wxString> b = PresetTexts(rows, "UIM06", 2);
            const PresetComparison comparison = ComparePresetTexts(names, a, b, a);
            // Stops the run if the comparison found nothing, since its time would then mean
            // nothing.
            if (comparison.differing == 0) std::abort();
          },
          [&] {
            std::vector<std::string> a, b;
            ReadRowRaw(raw, 1, a);
            ReadRowRaw(raw, 2, b);
          });

  // apply: the plan of ten files onto preset 1, then the new preset written.
  auto readFiles = [&] {
    // The files are read from the disk again on every call, so the program pays for reading them
    // just as the floor does.
    std::vector<ModFile> mods;
    for (const wxString& path : files) mods.push_back({path, ReadPresetFileText(path)});
    return mods;
  };
  // Counted before anything is appended: presets 1 to 12 stay, and the reset deletes from rowid 13
  // on.
  const long presets = CountPresets(db, "UIM06");
  auto dropAppended = [&] {
    sqlite3_exec(raw, wxString::Format("DELETE FROM \"UIM06\" WHERE rowid > %ld", presets).utf8_str().data(),
                 nullptr, nullptr, nullptr);
  };
  // `accept` only checks that the text is valid JSON and builds no values from it, which keeps the
  // floor low.
  auto bareRead = [&] {
    std::vector<std::string> base;
    ReadRowRaw(raw, 1, base);
    for (const wxString& path : files) {
      const std::string text = ReadPresetFileText(path);
      if (!nlohmann::json::accept(text)) std::abort();
    }
  };
  Measure("apply of ten changes-only files, planned", "base row and ten files read, JSON checked",
          [&] {
            const std::vector<ModFile> mods = readFiles();
            ModMerge merge = PlanModMerge(db, "UIM06", names, PresetTexts(db, "UIM06", 1),
                                          "preset 1", mods, false);
            // As no two files share a column, all 100 changes must survive the merge; another
            // count means the plan did different work from what is being timed.
            if (merge.Changes().size() != kFiles * kFieldsPerFile) std::abort();
          },
          bareRead);
  Measure("  of it: the base preset read", "the base row read as texts",
          [&] { PresetTexts(db, "UIM06", 1); },
          [&] {
            std::vector<std::string> base;
            ReadRowRaw(raw, 1, base);
          });
  // Built once outside the timing and shared by the ten checks, so this row leaves out the cost of
  // indexing the column names.
  const PresetColumnIndex index = IndexPresetColumns(names);
  Measure("  of it: the ten files checked", "the ten files read, JSON checked",
          [&] {
            for (const wxString& path : files)
              CheckPresetFileText(db, "UIM06", names, ReadPresetFileText(path), &index);
          },
          [&] {
            for (const wxString& path : files)
              if (!nlohmann::json::accept(ReadPresetFileText(path))) std::abort();
          });
  Measure("apply of ten changes-only files, written as a new preset",
          "the same, and the base row copied with its 100 fields set in one transaction",
          [&] {
            // Reading and planning are repeated here, so this row is the whole apply and not just
            // the write on top of the row above.
            const std::vector<ModFile> mods = readFiles();
            ModMerge merge = PlanModMerge(db, "UIM06", names, PresetTexts(db, "UIM06", 1),
                                          "preset 1", mods, false);
            AppendMergedPreset(db, names, 1, merge);
          },
          [&] {
            bareRead();
            // Without the explicit transaction, the insert and the update would each be committed
            // separately and make the floor dearer.
            sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(raw, "INSERT INTO \"UIM06\" SELECT * FROM \"UIM06\" WHERE rowid = 1",
                         nullptr, nullptr, nullptr);
            // The copy gets a new rowid, and the update below needs it to change the copy and
            // leave preset 1 alone.
            const long long row = sqlite3_last_insert_rowid(raw);
            std::string sql = "UPDATE \"UIM06\" SET ";
            // Sets every ninth column, 0, 9 and so on up to 891: 100 different ones, as many as
            // the files change, though not the same ones. The comma goes before each but the
            // first.
            for (int field = 0; field < kFiles * kFieldsPerFile; ++field)
              sql += (field ? ", \"" : "\"") + std::string(names[static_cast<size_t>(field * 9)].utf8_str().data()) + "\" = '1'";
            sql += " WHERE rowid = " + std::to_string(row);
            sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
          },
          dropAppended);
  // Both connections are closed before the frame is created, so the window doesn't share the
  // database with them.
  sqlite3_close(raw);
  db.Close();

  // The Compare Presets window, opened on presets 1 and 2 with all 941 lines shown.
  auto* frame = new Voraroz_PatcherFrame(nullptr);
  if (frame->StartupFailed()) return 3;
  frame->Show();
  wxYield();
  // The first opening is kept apart from the later ones, so that what it alone has to set up
  // doesn't blur their median. With one round the second pair stays empty and prints as 0.0.
  std::vector<double> first, again, firstCpu, againCpu;
  for (int round = 0; round < g_rounds; ++round) {
    double wall = 0;
    // The wall clock runs inside the CPU measurement, so both figures describe the same opening
    // and not two separate ones.
    const double cpu = CpuMilliseconds([&] {
      wall = Milliseconds([&] {
        ComparePresetsWindow* window = frame->ComparePresetsOf(1, 2);
        // Forces the painting that is due to happen within the timed part; otherwise it could wait
        // until the untimed wxYield.
        window->Update();
      });
    });
    (round == 0 ? first : again).push_back(wall);
    (round == 0 ? firstCpu : againCpu).push_back(cpu);
    // The window is hidden, not destroyed, and the events this causes are handled before the next
    // round starts its clocks.
    frame->ComparePresets()->Hide();
    wxYield();
  }
  std::printf("\nCompare Presets window on presets 1 and 2 (941 fields differ, all listed): first "
              "open %.1f ms wall (%.1f ms CPU); opened again %.1f ms wall (%.1f ms CPU), "
              "medians\n",
              first.front(), firstCpu.front(), again.empty() ? 0.0 : Median(again),
              againCpu.empty() ? 0.0 : Median(againCpu));
  frame->Destroy();
  wxYield();
  // Leaves the temporary folder before `folder` goes out of scope at the end of main.
  wxSetWorkingDirectory(previous);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
