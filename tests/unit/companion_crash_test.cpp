// The program killed (SIGKILL) at every step of a commit that spans the database and its
// companion file: a Save with its history entry, and the move of an earlier release's tables out
// of the database. A child process does the work through a file layer that kills it just before
// its Nth write, sync, truncation or deletion; the parent then opens what is left, as the next
// start would, and finds both files sound and the write either whole or absent, for every N up to
// the one where the child finishes.

#ifndef _WIN32

#include "presets/preset_history.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/companion_file.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/transaction.h"
#include "store/version_builds.h"
#include "store/version_store.h"
#include "support/earlier_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// After the wrapper's header, whose enumerations take names the engine's header makes macros.
#include <sqlite3.h>

namespace voraroz {
namespace {

using testing::kEarlierReleaseEntries;
using testing::MakeEarlierReleaseTables;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// The file layer: the system's own, with a countdown before each change to a file.
sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_killing;
sqlite3_io_methods g_methods;
int g_stepsLeft = 0;  // 0: not counting

void Step() {
  if (g_stepsLeft > 0 && --g_stepsLeft == 0) raise(SIGKILL);
}

struct KillingFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<KillingFile*>(file)->real; }

int KillingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<KillingFile*>(file);
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  const int rc = g_system->xOpen(g_system, name, wrapper->real, flags, outFlags);
  file->pMethods = wrapper->real->pMethods ? &g_methods : nullptr;
  return rc;
}

void InstallKillingLayer() {
  g_system = sqlite3_vfs_find(nullptr);
  g_killing = *g_system;
  g_killing.zName = "killing";
  g_killing.pNext = nullptr;
  g_killing.szOsFile = static_cast<int>(sizeof(KillingFile)) + g_system->szOsFile;
  g_killing.xOpen = KillingOpen;
  g_killing.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
    Step();
    return g_system->xDelete(g_system, name, syncDir);
  };
  g_killing.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_system->xAccess(g_system, name, flags, out);
  };
  g_killing.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
    return g_system->xFullPathname(g_system, name, size, out);
  };
  g_killing.xRandomness = [](sqlite3_vfs*, int size, char* out) {
    return g_system->xRandomness(g_system, size, out);
  };
  g_killing.xSleep = [](sqlite3_vfs*, int micro) { return g_system->xSleep(g_system, micro); };
  g_killing.xCurrentTime = [](sqlite3_vfs*, double* now) {
    return g_system->xCurrentTime(g_system, now);
  };
  g_killing.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
    return g_system->xGetLastError(g_system, size, out);
  };
  g_killing.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
    return g_system->xCurrentTimeInt64(g_system, now);
  };
  g_killing.iVersion = 2;
  g_killing.xDlOpen = nullptr;
  g_killing.xDlError = nullptr;
  g_killing.xDlSym = nullptr;
  g_killing.xDlClose = nullptr;

  std::memset(&g_methods, 0, sizeof g_methods);
  g_methods.iVersion = 1;  // no shared memory or mapping: the rollback journal alone
  g_methods.xClose = [](sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); };
  g_methods.xRead = [](sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
  };
  g_methods.xWrite = [](sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    Step();
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
  };
  g_methods.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
    Step();
    return Real(file)->pMethods->xTruncate(Real(file), size);
  };
  // A killed process loses nothing the system has taken: the sync is a step, not a wait.
  g_methods.xSync = [](sqlite3_file*, int) {
    Step();
    return SQLITE_OK;
  };
  g_methods.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
  };
  g_methods.xLock = [](sqlite3_file* file, int lock) {
    return Real(file)->pMethods->xLock(Real(file), lock);
  };
  g_methods.xUnlock = [](sqlite3_file* file, int lock) {
    return Real(file)->pMethods->xUnlock(Real(file), lock);
  };
  g_methods.xCheckReservedLock = [](sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
  };
  g_methods.xFileControl = [](sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
  };
  g_methods.xSectorSize = [](sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
  };
  g_methods.xDeviceCharacteristics = [](sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
  };
  sqlite3_vfs_register(&g_killing, 1);
}

// Runs `work` in a child process that is killed before its `step`th change to a file. Returns
// true when the child was killed, false when it finished first.
bool RunKilledAt(int step, const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    InstallKillingLayer();
    try {
      work();
      g_stepsLeft = 0;
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "at step " << step;
  return false;
}

class CompanionCrashTest : public ::testing::Test {
 protected:
  wxString Database() const { return m_folder.File("Voraroz Patcher.db"); }

  // Keeps the files of the folder, to bring them back before each run.
  void Keep() {
    m_kept.clear();
    for (const wxString& name : Names()) m_kept.emplace_back(name, ReadFileBytes(m_folder.File(name)));
  }
  void BringBack() {
    for (const wxString& name : Names()) wxRemoveFile(m_folder.File(name));
    for (const auto& [name, bytes] : m_kept) WriteFileBytes(m_folder.File(name), bytes);
  }
  std::vector<wxString> Names() const {
    std::vector<wxString> names;
    wxDir folder(m_folder.Path());
    wxString name;
    for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = folder.GetNext(&name))
      names.push_back(name);
    return names;
  }

  static wxString Check(wxSQLite3Database& db, const char* schema) {
    wxSQLite3ResultSet rows =
        db.ExecuteQuery(wxString::Format("PRAGMA %s.integrity_check;", schema));
    return rows.NextRow() ? rows.GetAsString(0) : wxString("no answer");
  }

  TempFolder m_folder;
  std::vector<std::pair<wxString, std::string>> m_kept;
  int m_step = 0;
};

TEST_F(CompanionCrashTest, ASaveAndItsEntryLandTogetherOrNotAtAll) {
  {
    wxSQLite3Database db;
    db.Open(Database());
    ASSERT_TRUE(PrepareProgramDatabase(db).attached);
    const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
    Transaction adding(db);
    const long preset = AppendEmptyPreset(db, "UIM06", names);
    CopyColumns(db, "UIM06", names, 1, preset, 0, kVersionColumnCount);
    adding.Commit();
  }
  Keep();
  const auto save = [this] {
    wxSQLite3Database db;
    db.Open(Database());
    AttachCompanion(db);
    const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
    const PresetRow before = *ReadPresetRow(db, "UIM06", 2);
    const std::vector<ColumnText> texts = {{0, "Saved"}, {5, "777"}};
    g_stepsLeft = m_step;
    Transaction saving(db, Transaction::Kind::Immediate);
    WriteColumns(db, "UIM06", names, 2, texts);
    RecordPresetHistory(db, "UIM06", 2, HistoryAction::Save, before, texts);
    saving.Commit();
  };
  int killed = 0, saved = 0;
  for (m_step = 1; m_step < 200; ++m_step) {
    BringBack();
    const bool wasKilled = RunKilledAt(m_step, save);
    wxSQLite3Database db;
    db.Open(Database());
    ASSERT_TRUE(AttachCompanion(db).attached) << "after step " << m_step;
    EXPECT_EQ(Check(db, "main"), "ok") << "after step " << m_step;
    EXPECT_EQ(Check(db, kCompanionSchema), "ok") << "after step " << m_step;
    const bool written = ReadPresetRow(db, "UIM06", 2)->values[0] == "Saved";
    const std::size_t entries = ListPresetHistory(db, "UIM06").size();
    EXPECT_EQ(entries, written ? 1u : 0u) << "after step " << m_step;
    if (written) ++saved;
    if (!wasKilled) break;
    ++killed;
  }
  // The commit touched both files through a super-journal: many steps to be killed at, and the
  // Save landed whole from some step on.
  EXPECT_GT(killed, 10);
  EXPECT_GT(saved, 0);
  EXPECT_LT(m_step, 200) << "the child never finished";
}

long long CountIn(wxSQLite3Database& db, const wxString& table) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT count(*) FROM " + table + ";");
  return rows.NextRow() ? rows.GetInt64(0).GetValue() : -1;
}

TEST_F(CompanionCrashTest, TheMoveOfAnEarlierReleasesTablesLosesNothing) {
  {
    wxSQLite3Database db;
    db.Open(Database());
    PrepareProgramDatabase(db);
    db.Close();
    wxRemoveFile(CompanionPath(Database()));
    db.Open(Database());
    MakeEarlierReleaseTables(db);
  }
  Keep();
  const auto start = [this] {
    wxSQLite3Database db;
    db.Open(Database());
    g_stepsLeft = m_step;
    AttachCompanion(db);
  };
  int killed = 0;
  for (m_step = 1; m_step < 300; ++m_step) {
    BringBack();
    const bool wasKilled = RunKilledAt(m_step, start);
    wxSQLite3Database db;
    db.Open(Database());
    EXPECT_EQ(Check(db, "main"), "ok") << "after step " << m_step;
    // Killed half-way, the rows are all in the database still, or all in the companion file.
    if (TableExists(db, "PresetHistory")) {
      EXPECT_EQ(CountIn(db, "main.PresetHistory"), kEarlierReleaseEntries) << "after step " << m_step;
      EXPECT_EQ(CountIn(db, "main.VersionBuilds"), 1) << "after step " << m_step;
    }
    // The next start finishes the move.
    ASSERT_TRUE(AttachCompanion(db).attached) << "after step " << m_step;
    EXPECT_EQ(Check(db, kCompanionSchema), "ok") << "after step " << m_step;
    EXPECT_FALSE(TableExists(db, "PresetHistory")) << "after step " << m_step;
    EXPECT_FALSE(TableExists(db, "PresetHistoryBase")) << "after step " << m_step;
    EXPECT_FALSE(TableExists(db, "VersionBuilds")) << "after step " << m_step;
    EXPECT_EQ(CountIn(db, QuoteOwn("PresetHistory")), kEarlierReleaseEntries) << "after step " << m_step;
    EXPECT_EQ(CountIn(db, QuoteOwn("PresetHistoryBase")), 1) << "after step " << m_step;
    EXPECT_TRUE(ReadVersionBuild(db, "UIM06")) << "after step " << m_step;
    if (!wasKilled) break;
    ++killed;
  }
  EXPECT_GT(killed, 10);
  EXPECT_LT(m_step, 300) << "the child never finished";
}

}  // namespace
}  // namespace voraroz

#endif
