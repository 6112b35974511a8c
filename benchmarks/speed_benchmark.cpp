// What each user action costs in the real window, against its floor: the least the database or
// the file system must do for the same result, done with the raw SQLite C API or bare toolkit
// calls, timed in the same run. Program and floor alternate round by round (the first of the
// pair alternates too), so that a busy machine slows both alike; the table gives the median ratio
// with its minimum and maximum, on wall time and on the process's CPU time.
//
// Run under an X server:  xvfb-run -a build/bench/benchmarks/speed_benchmark [ROUNDS] [ACTION...]
// ROUNDS defaults to 7; naming actions (export, import, delete300, deletelast, slider, save,
// patch, slidermarks, savehistory, startup, startup240) runs only those. A benchmark, not part of the program: it runs on
// Linux and starts its start-up measurements as child processes with fork and exec.

#include "window/voraroz_patcher_frame.h"
#include "window/exchange_panel.h"
#include "window/version_editor.h"
#include "presets/edited_preset.h"
#include "presets/preset_writes.h"
#include "store/transaction.h"
#include "patch/build_check.h"
#include "patch/patch_plan.h"
#include "presets/editor_layout.h"
#include "store/builtin_data.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <sqlite3.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace voraroz;

namespace {

class BenchmarkApp final : public wxApp {
 public:
  bool OnInit() override { return true; }
};

int g_rounds = 7;
std::set<std::string> g_only;

bool Wanted(const char* action) { return g_only.empty() || g_only.count(action) > 0; }

// ---- Timing ---------------------------------------------------------------------------------

struct Cost {
  double wall = 0;  // milliseconds
  double cpu = 0;   // milliseconds of the process's CPU time
};

Cost Time(const std::function<void()>& work) {
  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  work();
  Cost cost;
  cost.cpu = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  cost.wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  return cost;
}

struct Spread {
  double median, min, max;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

struct Row {
  std::string action, floor;
  std::vector<Cost> program, bare;
};
std::vector<Row> g_rows;

// Runs `rounds` rounds of program and floor, alternating which goes first. `reset` runs untimed
// after each timed piece and puts the files back where the next one expects them.
void Measure(const std::string& action, const std::string& floor,
             const std::function<void()>& program, const std::function<void()>& bare,
             const std::function<void()>& resetProgram, const std::function<void()>& resetFloor) {
  Row row{action, floor, {}, {}};
  for (int round = 0; round < g_rounds; ++round) {
    auto runProgram = [&] {
      row.program.push_back(Time(program));
      resetProgram();
    };
    auto runFloor = [&] {
      row.bare.push_back(Time(bare));
      resetFloor();
    };
    if (round % 2 == 0) {
      runProgram();
      runFloor();
    } else {
      runFloor();
      runProgram();
    }
    wxYield();
  }
  std::fprintf(stderr, "  measured: %s\n", action.c_str());
  g_rows.push_back(std::move(row));
}

void PrintTable() {
  std::printf("\n%d rounds; times are medians in ms; ratio = program / floor of the same round: "
              "median [min - max]\n\n",
              g_rounds);
  std::printf("| action | program wall | program CPU | floor wall | floor CPU | ratio wall | ratio CPU | floor |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const Row& row : g_rows) {
    std::vector<double> pw, pc, fw, fc, rw, rc;
    for (size_t i = 0; i < row.program.size(); ++i) {
      pw.push_back(row.program[i].wall);
      pc.push_back(row.program[i].cpu);
      fw.push_back(row.bare[i].wall);
      fc.push_back(row.bare[i].cpu);
      rw.push_back(row.program[i].wall / std::max(row.bare[i].wall, 1e-3));
      rc.push_back(row.program[i].cpu / std::max(row.bare[i].cpu, 1e-3));
    }
    const Spread w = SpreadOf(rw), c = SpreadOf(rc);
    std::printf("| %s | %.1f | %.1f | %.1f | %.1f | %.1fx [%.1f - %.1f] | %.1fx [%.1f - %.1f] | %s |\n",
                row.action.c_str(), SpreadOf(pw).median, SpreadOf(pc).median, SpreadOf(fw).median,
                SpreadOf(fc).median, w.median, w.min, w.max, c.median, c.min, c.max,
                row.floor.c_str());
  }
  std::fflush(stdout);
}

// ---- The raw SQLite C API -------------------------------------------------------------------

class Raw final {
 public:
  explicit Raw(const wxString& path) {
    if (sqlite3_open(path.utf8_str(), &m_db) != SQLITE_OK) Die("open");
    sqlite3_busy_timeout(m_db, 5000);
  }
  ~Raw() { sqlite3_close(m_db); }
  void Exec(const wxString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.utf8_str(), nullptr, nullptr, &error) != SQLITE_OK) Die(error);
  }
  sqlite3_stmt* Prepare(const wxString& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.utf8_str(), -1, &statement, nullptr) != SQLITE_OK)
      Die(sqlite3_errmsg(m_db));
    return statement;
  }
  sqlite3* Handle() { return m_db; }

 private:
  [[noreturn]] void Die(const char* what) {
    std::fprintf(stderr, "sqlite: %s: %s\n", what ? what : "?", sqlite3_errmsg(m_db));
    std::exit(3);
  }
  sqlite3* m_db = nullptr;
};

// The column names of a table, read with the raw API.
std::vector<wxString> ReadColumnNamesRaw(Raw& raw, const wxString& table) {
  sqlite3_stmt* statement = raw.Prepare("SELECT * FROM " + table + " LIMIT 0;");
  std::vector<wxString> names;
  for (int column = 0; column < sqlite3_column_count(statement); ++column)
    names.push_back(wxString::FromUTF8(sqlite3_column_name(statement, column)));
  sqlite3_finalize(statement);
  return names;
}

// A version table of `presets` rows of the built-in values, filled by doubling.
void FillVersion(const wxString& path, const wxString& table, long presets) {
  Raw db(path);
  db.Exec("CREATE TABLE IF NOT EXISTS \"" + table + "\" (" + VersionSchema() + ");");
  db.Exec("BEGIN;");
  db.Exec("DELETE FROM \"" + table + "\";");
  db.Exec("INSERT INTO \"" + table + "\" VALUES (" + DefaultValues() + ");");
  for (long rows = 1; rows < presets; rows *= 2)
    db.Exec(wxString::Format("INSERT INTO \"%s\" SELECT * FROM \"%s\" LIMIT %ld;", table, table,
                             std::min(rows, presets - rows)));
  db.Exec("COMMIT;");
}

// ---- Driving the window ---------------------------------------------------------------------

template <typename Control>
Control* Find(wxWindow* frame, const char* name) {
  auto* control = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, frame));
  if (!control) {
    std::fprintf(stderr, "no control %s\n", name);
    std::exit(3);
  }
  return control;
}

void Click(wxWindow* frame, const char* name) {
  wxWindow* button = Find<wxWindow>(frame, name);
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

void Toggle(wxWindow* frame, const char* name) {
  auto* box = Find<wxCheckBox>(frame, name);
  box->SetValue(!box->GetValue());
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  box->ProcessWindowEvent(event);
}

void MoveSlider(wxWindow* frame, int value) {
  auto* slider = Find<wxSlider>(frame, "ID_SLIDER1");
  slider->SetValue(value);
  wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider->GetId(), value, wxHORIZONTAL);
  event.SetEventObject(slider);
  slider->ProcessWindowEvent(event);
}

// The trees are on the items page, whose controls are made when it is first shown, and they are
// filled while it is shown, where the user selects rows.
void ShowItemsPage(wxWindow* frame) {
  auto* notebook = Find<wxNotebook>(frame, "ID_NOTEBOOK1");
  for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    if (notebook->GetPageText(page) == "Items/Import/Export" &&
        notebook->GetSelection() != static_cast<int>(page))
      notebook->SetSelection(page);
}

// Rebuilds both trees, as after a change made behind the window's back.
void RefreshTrees(wxWindow* frame) {
  ShowItemsPage(frame);
  Toggle(frame, "ID_CHECKBOX11");
  Toggle(frame, "ID_CHECKBOX11");
}

// Selects rows 1..count of the tree's table named `table`.
void SelectRows(wxWindow* frame, const char* treeName, const wxString& table, long count) {
  ShowItemsPage(frame);
  auto* tree = Find<wxTreeCtrl>(frame, treeName);
  tree->UnselectAll();
  wxTreeItemIdValue tables;
  for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), tables); item.IsOk();
       item = tree->GetNextChild(tree->GetRootItem(), tables)) {
    if (tree->GetItemText(item) != table) continue;
    wxTreeItemIdValue rows;
    wxTreeItemId row = tree->GetFirstChild(item, rows);
    for (long selected = 0; selected < count && row.IsOk(); ++selected) {
      tree->SelectItem(row, true);
      row = tree->GetNextChild(item, rows);
    }
  }
}

// A working folder holding the program's database, with the program's window started in it.
class Session final {
 public:
  explicit Session(const std::function<void(const wxString& folder)>& prepare) {
    m_previous = wxGetCwd();
    wxSetWorkingDirectory(m_folder.Path());
    {
      wxSQLite3Database db;
      db.Open(DbPath());
      PrepareProgramDatabase(db);
    }
    prepare(m_folder.Path());
    m_frame = new Voraroz_PatcherFrame(nullptr);
    if (m_frame->StartupFailed()) {
      std::fprintf(stderr, "start-up failed: %s\n", m_frame->StartupError().utf8_str().data());
      std::exit(3);
    }
    m_frame->Show();
    wxYield();
  }
  ~Session() {
    m_frame->Destroy();
    wxYield();
    wxSetWorkingDirectory(m_previous);
  }
  Voraroz_PatcherFrame* Frame() { return m_frame; }
  wxString DbPath() const { return m_folder.File("Voraroz Patcher.db"); }
  wxString File(const wxString& name) const { return m_folder.File(name); }

 private:
  testing::TempFolder m_folder;
  wxString m_previous;
  Voraroz_PatcherFrame* m_frame = nullptr;
};

// ---- The actions ----------------------------------------------------------------------------

constexpr long kExchanged = 1000;

void ExportAndImport() {
  if (!Wanted("export") && !Wanted("import")) return;
  wxString exchange;
  Session session([&](const wxString& folder) {
    FillVersion(folder + "/Voraroz Patcher.db", "UIM06", kExchanged);
    exchange = folder + "/exchange.db";
    FillVersion(exchange, "Source_ext", kExchanged);
  });
  Voraroz_PatcherFrame* frame = session.Frame();
  frame->Exchange().LoadDatabase(exchange);
  Raw raw(session.DbPath());
  raw.Exec("ATTACH DATABASE '" + exchange + "' AS ext;");

  if (Wanted("export")) {
    auto clear = [&] {
      raw.Exec("DROP TABLE IF EXISTS ext.UIM06_ext;");
      RefreshTrees(frame);
      SelectRows(frame, "ID_TREECTRL1", "UIM06", kExchanged);
    };
    clear();
    Measure(
        "Export of 1,000 presets", "CREATE + one INSERT INTO ext.t SELECT * in a transaction",
        [&] { Click(frame, "ID_BUTTON8"); },
        [&] {
          raw.Exec("BEGIN;");
          raw.Exec("CREATE TABLE ext.UIM06_ext (" + VersionSchema() + ");");
          raw.Exec("INSERT INTO ext.UIM06_ext SELECT * FROM main.UIM06;");
          raw.Exec("COMMIT;");
        },
        clear, clear);
    // The floor above copies stored records byte for byte (SQLite's transfer of whole tables).
    // The program turns every value into text, NULL into the empty text, as it must: here the
    // same export against the engine doing that conversion alone, in one statement.
    wxString columns, texts;
    for (const wxString& name : ReadColumnNamesRaw(raw, "main.UIM06")) {
      columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
      texts += (texts.empty() ? "" : ", ") + wxString("ifnull(CAST(\"") + name + "\" AS TEXT), '')";
    }
    Measure(
        "Export of 1,000 presets (against the engine's converting copy)",
        "CREATE + one INSERT INTO ext.t (cols) SELECT ifnull(CAST(col AS TEXT), '') ... in a transaction",
        [&] { Click(frame, "ID_BUTTON8"); },
        [&] {
          raw.Exec("BEGIN;");
          raw.Exec("CREATE TABLE ext.UIM06_ext (" + VersionSchema() + ");");
          raw.Exec("INSERT INTO ext.UIM06_ext (" + columns + ") SELECT " + texts + " FROM main.UIM06;");
          raw.Exec("COMMIT;");
        },
        clear, clear);
  }
  if (Wanted("import")) {
    auto clear = [&] {
      raw.Exec(wxString::Format("DELETE FROM main.UIM06 WHERE rowid > %ld;", kExchanged));
      RefreshTrees(frame);
      SelectRows(frame, "ID_TREECTRL2", "Source_ext", kExchanged);
    };
    clear();
    Measure(
        "Import of 1,000 presets", "one INSERT INTO main.t SELECT * in a transaction",
        [&] { Click(frame, "ID_BUTTON7"); },
        [&] {
          raw.Exec("BEGIN;");
          raw.Exec("INSERT INTO main.UIM06 SELECT * FROM ext.Source_ext;");
          raw.Exec("COMMIT;");
        },
        clear, clear);
  }
  raw.Exec("DETACH DATABASE ext;");
}

// Deletes preset `preset` of a version of `presets` presets, and puts a preset back after each.
void Delete(const char* name, const std::string& action, long presets, long preset) {
  if (!Wanted(name)) return;
  Session session(
      [&](const wxString& folder) { FillVersion(folder + "/Voraroz Patcher.db", "UIM06", presets); });
  Voraroz_PatcherFrame* frame = session.Frame();
  Raw raw(session.DbPath());
  auto refill = [&] {
    raw.Exec("INSERT INTO UIM06 VALUES (" + DefaultValues() + ");");
    RefreshTrees(frame);
    MoveSlider(frame, preset);
  };
  MoveSlider(frame, preset);
  Measure(
      action, "DELETE + renumbering UPDATE in one transaction", [&] { Click(frame, "ID_BUTTON3"); },
      [&] {
        raw.Exec("BEGIN;");
        raw.Exec(wxString::Format("DELETE FROM UIM06 WHERE rowid = %ld;", preset));
        raw.Exec(wxString::Format("UPDATE UIM06 SET rowid = rowid - 1 WHERE rowid > %ld;", preset));
        raw.Exec("COMMIT;");
      },
      refill, refill);
}

constexpr long kManyPresets = 10000;

// A game of zero bytes in `folder`, recorded as the build of UIM06 in its database.
void PutRecordedGame(const wxString& folder) {
  const std::string game(0x110000, '\0');
  testing::WriteFileBytes(folder + "/RezozuvE.exe", game);
  wxSQLite3Database db;
  db.Open(folder + "/Voraroz Patcher.db");
  RecordGameAsBuild(db, "UIM06", "RezozuvE.exe", game);
}

// The end of a slider move to `preset`, as releasing the thumb sends it.
void EndSliderMove(wxSlider* slider, int preset) {
  wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider->GetId(), preset, wxHORIZONTAL);
  event.SetEventObject(slider);
  slider->ProcessWindowEvent(event);
}

// The slider's floor: preset `preset` read with the raw C API and put into the same grid cells,
// a batch per grid.
void FillGridsRaw(Raw& raw, const std::vector<std::pair<wxGrid*, EditorCell>>& cells, int preset) {
  sqlite3_stmt* select = raw.Prepare("SELECT * FROM UIM06 WHERE rowid = ?;");
  sqlite3_bind_int64(select, 1, preset);
  if (sqlite3_step(select) != SQLITE_ROW) std::exit(3);
  wxGrid* batched = nullptr;
  for (const auto& [grid, cell] : cells) {
    if (grid != batched) {
      if (batched) batched->EndBatch();
      grid->BeginBatch();
      batched = grid;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, cell.column));
    grid->SetCellValue(cell.row, cell.col, wxString::FromUTF8(text ? text : ""));
  }
  if (batched) batched->EndBatch();
  sqlite3_finalize(select);
}

// Slider, Save and Patch Game on a version of 10,000 presets.
void EditorActions() {
  if (!Wanted("slider") && !Wanted("save") && !Wanted("patch") && !Wanted("slidermarks") &&
      !Wanted("savehistory"))
    return;
  Session session([&](const wxString& folder) {
    FillVersion(folder + "/Voraroz Patcher.db", "UIM06", kManyPresets);
    // A game file that holds every offset of the built-in data set, recorded as the build of
    // UIM06, so that Patch Game checks it (one hash) and writes every value.
    PutRecordedGame(folder);
  });
  Voraroz_PatcherFrame* frame = session.Frame();
  Raw raw(session.DbPath());
  auto none = [] {};

  std::vector<std::pair<wxGrid*, EditorCell>> cells;
  for (const auto* list : {&ValueGridCells(), &NameGridCells()})
    for (const EditorCell& cell : *list) {
      static const char* const names[] = {"ID_GRID1", "ID_GRID2", "ID_GRID3", "ID_GRID4",
                                          "ID_GRID6", "ID_GRID7", "ID_GRID8"};
      cells.push_back({Find<wxGrid>(frame, names[static_cast<int>(cell.grid)]), cell});
    }

  // Moves of the slider between presets 2 and 9,000 against their floor. The thumb is put in
  // place untimed: the program's work is what the end of the move starts.
  auto measureSliderMoves = [&](const wxString& action) {
    auto* slider = Find<wxSlider>(frame, "ID_SLIDER1");
    int preset = 2;
    auto placeThumb = [&] { slider->SetValue(preset == 2 ? 9000 : 2); };
    placeThumb();
    Measure(
        action.utf8_str().data(), "SELECT the row + fill the same grids, a batch per grid",
        [&] {
          preset = slider->GetValue();
          EndSliderMove(slider, preset);
        },
        [&] {
          preset = preset == 2 ? 9000 : 2;
          FillGridsRaw(raw, cells, preset);
        },
        placeThumb, placeThumb);
  };
  if (Wanted("slider")) measureSliderMoves("Slider move (load a preset), 10,000 presets");
  if (Wanted("save")) {
    MoveSlider(frame, 5000);
    wxString update = "UPDATE UIM06 SET ";
    {
      sqlite3_stmt* names = raw.Prepare("SELECT * FROM UIM06 LIMIT 0;");
      for (size_t i = 0; i < cells.size(); ++i)
        update += wxString(i ? ", \"" : "\"") + sqlite3_column_name(names, cells[i].second.column) + "\" = ?";
      sqlite3_finalize(names);
    }
    update += " WHERE rowid = 5000;";
    // Each Save has every cell to write: the cells are edited, untimed, before each one.
    bool seven = false;
    auto editCells = [&] {
      seven = !seven;
      for (const auto& [grid, cell] : cells) {
        grid->SetCellValue(cell.row, cell.col, seven ? "7" : "8");
        // As a cell edit ends: the grid tells the editor.
        wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, cell.row, cell.col);
        grid->ProcessWindowEvent(changed);
      }
    };
    editCells();
    Measure(
        wxString::Format("Save (%d changed cells), 10,000 presets", static_cast<int>(cells.size()))
            .utf8_str()
            .data(),
        wxString::Format("one %d-column UPDATE in a transaction", static_cast<int>(cells.size()))
            .utf8_str()
            .data(),
        [&] { Click(frame, "ID_BUTTON1"); },
        [&] {
          raw.Exec("BEGIN;");
          sqlite3_stmt* statement = raw.Prepare(update);
          int parameter = 1;
          for (const auto& [grid, cell] : cells) {
            const wxString text = grid->GetCellValue(cell.row, cell.col);
            sqlite3_bind_text(statement, parameter++, text.utf8_str(), -1, SQLITE_TRANSIENT);
          }
          if (sqlite3_step(statement) != SQLITE_DONE) std::exit(3);
          sqlite3_finalize(statement);
          raw.Exec("COMMIT;");
        },
        editCells, none);
  }
  // The grid cells' column names, in the order of `cells`.
  std::vector<wxString> cellColumns;
  {
    sqlite3_stmt* names = raw.Prepare("SELECT * FROM UIM06 LIMIT 0;");
    for (const auto& entry : cells)
      cellColumns.push_back(wxString::FromUTF8(sqlite3_column_name(names, entry.second.column)));
    sqlite3_finalize(names);
  }
  if (Wanted("slidermarks")) {
    // The marks at their busiest: preset 2 differs from preset 1 in every grid cell (all bold),
    // preset 9,000 in none, so each move changes the font of every cell.
    wxString set;
    for (const wxString& name : cellColumns) set += (set.empty() ? "\"" : ", \"") + name + "\" = '7'";
    raw.Exec("UPDATE UIM06 SET " + set + " WHERE rowid = 2;");
    MoveSlider(frame, 9000);
    measureSliderMoves(
        wxString::Format("Slider move with the marks (%d cells bold, then none), 10,000 presets",
                         static_cast<int>(cells.size())));
  }
  if (Wanted("savehistory")) {
    // The window's Save, which keeps the values it replaces in the history, against the same
    // Save without the entry: the row checked, the UPDATE, the commit, the row read back and the
    // saved preset shown, as the window does them.
    MoveSlider(frame, 5000);
    VersionEditor& versions = frame->Versions();
    EditedPreset& editor = versions.Editor();
    auto saveWithoutHistory = [&] {
      const std::vector<ColumnText> changes = editor.Changes();
      {
        Transaction saving(frame->Database(), Transaction::Kind::Immediate);
        RequireRowAsLoaded(versions.Rows(), "UIM06", 5000, editor.Loaded());
        WriteColumns(frame->Database(), "UIM06", *editor.Loaded().names, 5000, changes);
        saving.Commit();
      }
      editor.Saved(versions.Rows().Read("UIM06", 5000));
      versions.ShowSavedPreset();
    };
    for (const size_t edited : {size_t{1}, cells.size()}) {
      int round = 0;
      auto editCells = [&] {
        ++round;
        for (size_t i = 0; i < edited; ++i) {
          const auto& [grid, cell] = cells[i];
          grid->SetCellValue(cell.row, cell.col, wxString::Format("%d", 100 + round));
          wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, cell.row, cell.col);
          grid->ProcessWindowEvent(changed);
        }
      };
      editCells();
      Measure(wxString::Format("Save with its history entry (%d changed cell%s), 10,000 presets",
                               static_cast<int>(edited), edited == 1 ? "" : "s")
                  .utf8_str()
                  .data(),
              "the window's same Save without the history entry", [&] { Click(frame, "ID_BUTTON1"); },
              saveWithoutHistory, editCells, editCells);
    }
  }
  if (Wanted("patch")) {
    MoveSlider(frame, 5000);
    const std::string game = session.File("RezozuvE.exe").utf8_str().data();
    auto readAll = [](const std::string& path) {
      std::string bytes;
      FILE* file = std::fopen(path.c_str(), "rb");
      char buffer[65536];
      for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
      std::fclose(file);
      return bytes;
    };
    auto writeAll = [](const std::string& path, const std::string& bytes) {
      FILE* file = std::fopen(path.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fflush(file);
      fsync(fileno(file));
      std::fclose(file);
    };
    const std::string original = readAll(game);
    wxSQLite3Database db;
    db.Open(session.DbPath());
    const PatchPlan plan =
        PlanPatchFromDatabase(db, "UIM06", 5000, PatchTableKind::Version,
                              PatchTarget{"RezozuvE.exe", original.size()});
    db.Close();
    // Both sides start from the unpatched game each round, so each has the whole run to do.
    auto restoreGame = [&] { writeAll(game, original); };
    Measure(
        wxString::Format("Patch Game (%d writes, whole-file replace), 10,000 presets",
                         static_cast<int>(plan.writes.size()))
            .utf8_str()
            .data(),
        "read the file, write the patched copy, flush it, rename it over the file",
        [&] { Click(frame, "ID_BUTTON4"); },
        [&] {
          std::string bytes = readAll(game);
          for (const PatchWrite& write : plan.writes)
            bytes.replace(write.position, write.bytes.size(), write.bytes);
          const std::string copy = game + ".patching";
          writeAll(copy, bytes);
          std::rename(copy.c_str(), game.c_str());
        },
        restoreGame, restoreGame);
  }
}

// Start-up, as the user meets it: a process that starts the toolkit, builds and shows the window
// and paints it once, then ends; against a process that shows a bare frame of the same size. Each
// is this program run again in a mode of its own (see StartOnce), timed from outside: wall time
// and the child's CPU time. The two file dialogs the window creates with itself are timed alone
// as well, since they are to be made only when first used.
const char* g_self = nullptr;

Cost RunChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Cost cost;
  const auto wallStart = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(g_self, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  cost.wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  cost.cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "start-up child failed\n");
    std::exit(3);
  }
  return cost;
}

void StartUp(const char* name, const std::string& action, long versions, long presets) {
  if (!Wanted(name)) return;
  testing::TempFolder folder;
  const wxString path = folder.File("Voraroz Patcher.db");
  {
    wxSQLite3Database db;
    db.Open(path);
    PrepareProgramDatabase(db);
  }
  // The game is there, of a recorded build: the window identifies it once it is shown.
  PutRecordedGame(folder.Path());
  if (versions > 0) {
    FillVersion(path, "V000", presets);
    Raw raw(path);
    raw.Exec("BEGIN;");
    for (long version = 1; version < versions; ++version) {
      const wxString table = wxString::Format("V%03ld", version);
      raw.Exec("CREATE TABLE " + table + " (" + VersionSchema() + ");");
      raw.Exec("INSERT INTO " + table + " SELECT * FROM V000;");
    }
    raw.Exec("COMMIT;");
  }
  const std::string where = folder.Path().utf8_str().data();
  // The window's size, for the bare frame.
  wxSize size;
  {
    const wxString previous = wxGetCwd();
    wxSetWorkingDirectory(folder.Path());
    auto* first = new Voraroz_PatcherFrame(nullptr);
    size = first->GetSize();
    first->Destroy();
    wxYield();
    wxSetWorkingDirectory(previous);
  }
  const std::string width = std::to_string(size.x), height = std::to_string(size.y);
  Row row{action, "a process showing a bare frame of the same size", {}, {}};
  for (int round = 0; round < g_rounds; ++round) {
    auto program = [&] { row.program.push_back(RunChild({g_self, "--start-once", "program", where})); };
    auto bare = [&] {
      row.bare.push_back(RunChild({g_self, "--start-once", "bare", where, width, height}));
    };
    if (round % 2 == 0) {
      program();
      bare();
    } else {
      bare();
      program();
    }
  }
  g_rows.push_back(std::move(row));

  std::vector<double> dialogs;
  for (int round = 0; round < g_rounds; ++round) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dialogs");
    dialogs.push_back(Time([&] {
                        new wxFileDialog(frame, "Select DataBase", wxEmptyString, wxEmptyString,
                                         "*.db", wxFD_DEFAULT_STYLE);
                        new wxFileDialog(frame, "Select file to patch", wxEmptyString,
                                         wxEmptyString, "*.*", wxFD_DEFAULT_STYLE);
                      }).cpu);
    frame->Destroy();
    wxYield();
  }
  std::printf("%s: of it, the two file dialogs cost %.1f ms CPU (median)\n", action.c_str(),
              SpreadOf(dialogs).median);
  std::fprintf(stderr, "  measured: %s\n", action.c_str());
}

// The child of a start-up measurement: shows the window (or a bare frame), paints, and ends.
int StartOnce(char** argv) {
  wxApp::SetInstance(new BenchmarkApp);
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) return 2;
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetWorkingDirectory(wxString::FromUTF8(argv[3]));
  wxFrame* frame = nullptr;
  if (std::string(argv[2]) == "program") {
    auto* window = new Voraroz_PatcherFrame(nullptr);
    if (window->StartupFailed()) return 4;
    frame = window;
  } else {
    frame = new wxFrame(nullptr, wxID_ANY, "Voraroz Patcher", wxDefaultPosition,
                        wxSize(std::atoi(argv[4]), std::atoi(argv[5])));
  }
  frame->Show();
  frame->Update();
  wxYield();
  frame->Destroy();
  wxYield();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  g_self = argv[0];
  if (argc > 3 && std::string(argv[1]) == "--start-once") return StartOnce(argv);
  if (argc > 1) g_rounds = std::max(1, std::atoi(argv[1]));
  for (int arg = 2; arg < argc; ++arg) g_only.insert(argv[arg]);
  wxApp::SetInstance(new BenchmarkApp);
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) return 2;
  // Messages go to the terminal: a message box would stop the run.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  // Questions ("Delete preset 3?") take their first answer, the one that goes on with the action.
  Voraroz_PatcherFrame::AskUserHook = [](const wxString&, const std::vector<wxString>&, int) {
    return 0;
  };
  sqlite3* probe = nullptr;
  sqlite3_open(":memory:", &probe);
  std::printf("SQLite %s\n", sqlite3_libversion());
  sqlite3_close(probe);

  ExportAndImport();
  Delete("delete300", "Delete preset 150 of 300", 300, 150);
  Delete("deletelast", "Delete the last of 10,000 presets", kManyPresets, kManyPresets);
  EditorActions();
  StartUp("startup", "Start-up, built-in database", 0, 0);
  StartUp("startup240", "Start-up, 240 versions of 100 presets", 240, 100);
  PrintTable();

  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
