// The companion file beside the version database: what a first start leaves in each file, the
// move of an earlier release's tables, another tool's tables of the same names, and a companion
// file that cannot be used.

#include "store/companion_file.h"

#include "custom/custom_tables.h"
#include "patch/build_check.h"
#include "presets/preset_history.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/database_file.h"
#include "store/table_lists.h"
#include "store/transaction.h"
#include "store/version_builds.h"
#include "store/version_store.h"
#include "support/earlier_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace voraroz {
namespace {

using testing::kEarlierReleaseEntries;
using testing::MakeEarlierReleaseTables;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

std::string U8(const wxString& text) { return std::string(text.utf8_str().data()); }

std::vector<wxString> Column(wxSQLite3Database& db, const wxString& sql) {
  std::vector<wxString> values;
  wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
  while (rows.NextRow()) values.push_back(rows.GetAsString(0));
  return values;
}

long long Count(wxSQLite3Database& db, const wxString& table) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT count(*) FROM " + table + ";");
  return rows.NextRow() ? rows.GetInt64(0).GetValue() : -1;
}

// The query every reader of the format lists versions with.
const char kFormatVersionList[] =
    "SELECT name FROM sqlite_master WHERE type='table' and name not like '%_OFFS' and name not "
    "like '%_CUST'";

class CompanionFileTest : public ::testing::Test {
 protected:
  wxString Database() const { return m_folder.File("Voraroz Patcher.db"); }
  wxString Companion() const { return CompanionPath(Database()); }

  CompanionState Start() {
    if (m_db.IsOpen()) m_db.Close();
    return OpenProgramDatabase(m_db, Database());
  }

  // A Save as the window makes it: the write and its entry in one transaction. Returns the
  // entry's number (0: none kept).
  long Save(long preset, const wxString& text) {
    const std::vector<wxString> names = ReadColumnNames(m_db, "UIM06");
    Transaction saving(m_db, Transaction::Kind::Immediate);
    const PresetRow before = *ReadPresetRow(m_db, "UIM06", preset);
    const std::vector<ColumnText> texts = {{0, text}};
    WriteColumns(m_db, "UIM06", names, preset, texts);
    const long entry =
        RecordPresetHistory(m_db, "UIM06", preset, HistoryAction::Save, before, texts);
    saving.Commit();
    return entry;
  }

  TempFolder m_folder;
  wxSQLite3Database m_db;
};

TEST_F(CompanionFileTest, AFirstStartLeavesTheBuiltInVersionAloneInTheDatabase) {
  const CompanionState companion = Start();
  EXPECT_TRUE(companion.attached);
  EXPECT_EQ(companion.path, Companion());
  EXPECT_TRUE(companion.Message().empty());
  Save(1, "Saved");
  m_db.Close();

  // As an older copy of the program, or another tool, opens it.
  wxSQLite3Database plain;
  plain.Open(Database());
  EXPECT_EQ(Column(plain, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"),
            (std::vector<wxString>{"UIM06", "UIM06_OFFS"}));
  EXPECT_EQ(Column(plain, kFormatVersionList), std::vector<wxString>{"UIM06"});
  plain.Close();
  plain.Open(Companion());
  EXPECT_EQ(Column(plain, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"),
            (std::vector<wxString>{"PresetHistory", "PresetHistoryBase", "VersionBuilds"}));
  EXPECT_EQ(Count(plain, "PresetHistory"), 1);
}

TEST_F(CompanionFileTest, AnEarlierReleasesTablesMoveIntoTheCompanionFileOnce) {
  Start();
  Save(1, "Newer");  // an entry of this release, already in the companion file
  m_db.Close();
  {
    wxSQLite3Database older;
    older.Open(Database());
    MakeEarlierReleaseTables(older);
  }
  // Until the move, the tables are told by their columns and never listed as versions.
  {
    wxSQLite3Database older;
    older.Open(Database());
    EXPECT_EQ(ListTables(older, TableFilters().version), std::vector<wxString>{"UIM06"});
    EXPECT_FALSE(IsVersionTable(older, "VersionBuilds"));
    EXPECT_THROW(CreateVersion(older, "PresetHistory"), std::runtime_error);
  }

  ASSERT_TRUE(Start().attached);
  EXPECT_EQ(Column(m_db, "SELECT name FROM main.sqlite_master WHERE type='table' ORDER BY name;"),
            (std::vector<wxString>{"UIM06", "UIM06_OFFS"}));
  // The earlier entries join the newer one, numbered after it, each still with its base.
  const std::vector<HistoryEntry> entries = ListPresetHistory(m_db, "UIM06");
  ASSERT_EQ(entries.size(), static_cast<size_t>(kEarlierReleaseEntries + 1));
  const HistoryEntryDetail oldest = ReadHistoryEntry(m_db, entries[kEarlierReleaseEntries - 1].id);
  EXPECT_GT(oldest.entry.id, entries.back().id);
  ASSERT_FALSE(oldest.fields.empty());
  EXPECT_EQ(oldest.fields[0].before, "1");
  EXPECT_EQ(oldest.fields[0].after, "2");
  const std::optional<VersionBuild> build = ReadVersionBuild(m_db, "UIM06");
  ASSERT_TRUE(build);
  EXPECT_EQ(build->fingerprint.size, 8192u);

  // A second start finds nothing more to move.
  ASSERT_TRUE(Start().attached);
  EXPECT_EQ(ListPresetHistory(m_db, "UIM06").size(), static_cast<size_t>(kEarlierReleaseEntries + 1));
}

// Tables of the program's names that another tool made are that tool's: kept whole, listed as
// the format lists them, and nothing fails because of them.
TEST_F(CompanionFileTest, AnotherToolsTablesOfTheSameNamesStayUntouched) {
  struct Case {
    const char* what;
    const char* table;
    const char* definition;
    const char* row;
  };
  const Case cases[] = {
      {"builds with a Version column", "VersionBuilds", "Version TEXT, Notes TEXT",
       "'UIM06', 'checked by hand'"},
      {"builds without one", "VersionBuilds", "Notes TEXT", "'checked by hand'"},
      {"a history with one of the program's columns", "PresetHistory", "values_before TEXT",
       "'kept'"},
      {"the program's build columns and one more", "VersionBuilds",
       "Version TEXT, Size INTEGER, Sha256 TEXT, PeTimeDateStamp INTEGER, PeSizeOfImage INTEGER, "
       "FieldRanges TEXT, FileName TEXT, RecordedAt TEXT, Notes TEXT",
       "'UIM06', 1, 'x', 1, 1, '0-4', 'a.exe', 'now', 'mine'"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    if (m_db.IsOpen()) m_db.Close();
    for (const wxString& file : {Database(), Companion()})
      if (wxFileExists(file)) wxRemoveFile(file);
    {
      wxSQLite3Database other;
      other.Open(Database());
      other.ExecuteUpdate(wxString::Format("CREATE TABLE \"%s\" (%s);", test.table, test.definition));
      other.ExecuteUpdate(wxString::Format("INSERT INTO \"%s\" VALUES (%s);", test.table, test.row));
    }
    ASSERT_TRUE(Start().attached);
    EXPECT_EQ(Count(m_db, wxString::Format("main.\"%s\"", test.table)), 1);
    EXPECT_EQ(ListTables(m_db, TableFilters().version),
              (std::vector<wxString>{test.table, "UIM06"}));
    EXPECT_NO_THROW(IdentifyGame(m_db, std::string(64, 'x')));
    EXPECT_NO_THROW(ForgetBuildsOfMissingVersions(m_db));
    EXPECT_GT(Save(1, "Saved"), 0);
    ASSERT_TRUE(Start().attached);
    EXPECT_EQ(Count(m_db, wxString::Format("main.\"%s\"", test.table)), 1);
    EXPECT_EQ(Column(m_db, wxString::Format("SELECT sql FROM main.sqlite_master WHERE name = '%s';",
                                            test.table))[0],
              wxString::Format("CREATE TABLE \"%s\" (%s)", test.table, test.definition));
  }
}

// A companion file that cannot be used stops nothing: the history and the builds are off, one
// message says why in words and how to repair it, and neither file is touched because of it.
TEST_F(CompanionFileTest, ACompanionFileThatCannotBeUsedTurnsTheHistoryOff) {
  Start();
  Save(1, "Saved");
  m_db.Close();
  const std::string sound = ReadFileBytes(Companion());
  std::string scribbled = sound;
  for (std::size_t at = 2048; at < scribbled.size(); at += 7) scribbled[at] = '\x5a';

  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* says;
  };
  const Case cases[] = {
      {"not a database", [&] { WriteFileBytes(Companion(), "just some text, not a database"); },
       "is damaged"},
      {"pages overwritten", [&] { WriteFileBytes(Companion(), scribbled); }, "is damaged"},
      {"a table without one of its columns",
       [&] {
         wxSQLite3Database file;
         file.Open(Companion());
         file.ExecuteUpdate("ALTER TABLE PresetHistory DROP COLUMN values_after;");
       },
       "is damaged"},
      {"a folder in its place",
       [&] {
         wxRemoveFile(Companion());
         wxMkdir(Companion());
       },
       "cannot be opened"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    if (wxDirExists(Companion())) wxRmdir(Companion());
    WriteFileBytes(Companion(), sound);
    test.spoil();
    const std::string database = ReadFileBytes(Database());
    const std::string companionBytes =
        wxDirExists(Companion()) ? std::string() : ReadFileBytes(Companion());

    const CompanionState state = Start();
    EXPECT_FALSE(state.attached);
    const std::string message = U8(state.Message());
    EXPECT_NE(message.find("History and recorded builds are off: \"Voraroz Patcher.db-history\" " +
                           std::string(test.says)),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("Presets are saved without them."), std::string::npos) << message;
    if (std::string(test.says) == "is damaged")
      EXPECT_NE(message.find("close Voraroz Patcher and delete \"Voraroz Patcher.db-history\""),
                std::string::npos)
          << message;
    EXPECT_EQ(message.find("SQLITE"), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(Database()), database) << "the start changed the database";

    EXPECT_FALSE(CompanionAttached(m_db));
    EXPECT_TRUE(ListPresetHistory(m_db, "UIM06").empty());
    EXPECT_TRUE(ReadVersionBuilds(m_db).empty());
    EXPECT_FALSE(WriteVersionBuild(m_db, VersionBuild{"UIM06", {}, "0-4", "a.exe", ""}));
    EXPECT_EQ(Save(1, "Without history"), 0);
    EXPECT_EQ(ReadPresetRow(m_db, "UIM06", 1)->values[0], "Without history");
    m_db.Close();
    if (!companionBytes.empty()) EXPECT_EQ(ReadFileBytes(Companion()), companionBytes);
  }

  // The repair the message names: the companion file deleted, the next start makes a new one,
  // and the versions are as they were.
  wxRmdir(Companion());
  ASSERT_TRUE(Start().attached);
  EXPECT_EQ(ReadPresetRow(m_db, "UIM06", 1)->values[0], "Without history");
  EXPECT_TRUE(ListPresetHistory(m_db, "UIM06").empty());
  EXPECT_GT(Save(1, "With history again"), 0);
}

// A log target that keeps the warnings.
class KeptWarnings final : public wxLog {
 public:
  std::vector<wxString> warnings;

 protected:
  void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
    if (level == wxLOG_Warning) warnings.push_back(text);
  }
};

// Found damaged while a Save runs (another program changed its table meanwhile), the companion
// file costs the entry, not the Save.
TEST_F(CompanionFileTest, DamageFoundDuringASaveCostsTheEntryNotTheSave) {
  ASSERT_TRUE(Start().attached);
  {
    wxSQLite3Database other;
    other.Open(Companion());
    other.ExecuteUpdate("DROP TABLE PresetHistory;");
    other.ExecuteUpdate(
        "CREATE TABLE PresetHistory (id INTEGER PRIMARY KEY, version TEXT, values_before TEXT);");
  }
  KeptWarnings* log = new KeptWarnings;
  wxLog* previous = wxLog::SetActiveTarget(log);
  EXPECT_EQ(Save(1, "Saved anyway"), 0);
  EXPECT_EQ(Save(1, "And again"), 0);
  wxLog::SetActiveTarget(previous);
  EXPECT_EQ(ReadPresetRow(m_db, "UIM06", 1)->values[0], "And again");
  EXPECT_FALSE(CompanionAttached(m_db));
  ASSERT_EQ(log->warnings.size(), 1u);
  EXPECT_NE(U8(log->warnings[0]).find("\"Voraroz Patcher.db-history\" is damaged"),
            std::string::npos)
      << U8(log->warnings[0]);
  delete log;
  // The next start says so too, and saves on.
  EXPECT_FALSE(Start().attached);
}

// A build is recorded and named for versions only; builds recorded for anything else are
// forgotten when the companion file is attached.
TEST_F(CompanionFileTest, BuildsBelongToVersionsOnly) {
  Start();
  CreateCustomTable(m_db, "Mod");
  CreateVersion(m_db, "PresetHistory");  // a version of that name is a version
  const VersionBuild build{"", {8192, std::string(64, 'b'), std::nullopt}, "0-4", "a.exe", ""};
  for (const char* name : {"UIM06_OFFS", "Mod_CUST", "Gone", "PresetHistory_OFFS"}) {
    VersionBuild other = build;
    other.version = name;
    EXPECT_THROW(WriteVersionBuild(m_db, other), std::runtime_error) << name;
  }
  for (const char* name : {"UIM06", "PresetHistory"}) {
    VersionBuild mine = build;
    mine.version = name;
    EXPECT_TRUE(WriteVersionBuild(m_db, mine)) << name;
  }
  // Rows an earlier release recorded for tables that are no versions, or are gone since.
  for (const char* name : {"UIM06_OFFS", "Gone", "Mod_CUST"})
    m_db.ExecuteUpdate(wxString::Format(
        "INSERT INTO %s VALUES ('%s', 1, 'x', NULL, NULL, '0-4', 'a.exe', 'now');",
        QuoteOwn("VersionBuilds"), name));
  ASSERT_TRUE(Start().attached);
  std::vector<wxString> recorded;
  for (const VersionBuild& kept : ReadVersionBuilds(m_db)) recorded.push_back(kept.version);
  EXPECT_EQ(recorded, (std::vector<wxString>{"PresetHistory", "UIM06"}));
  // Deleting a version forgets its build.
  DropTablePair(m_db, "PresetHistory");
  EXPECT_FALSE(ReadVersionBuild(m_db, "PresetHistory"));
}

// Another program in the middle of a write (a database browser with unsaved edits): the
// program's writes wait for it instead of failing at once.
TEST_F(CompanionFileTest, AWriteWaitsForAnotherProgramsWrite) {
  Start();
  wxSQLite3Database other;
  other.Open(Database());
  other.Begin(WXSQLITE_TRANSACTION_IMMEDIATE);
  other.ExecuteUpdate("UPDATE \"UIM06\" SET \"" + ReadColumnNames(m_db, "UIM06")[1] +
                      "\" = 'theirs' WHERE rowid = 1;");
  std::thread finishing([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Commit();
  });
  EXPECT_GT(Save(1, "Mine"), 0);
  finishing.join();
  const PresetRow row = *ReadPresetRow(m_db, "UIM06", 1);
  EXPECT_EQ(row.values[0], "Mine");
  EXPECT_EQ(row.values[1], "theirs");
}

}  // namespace
}  // namespace voraroz
