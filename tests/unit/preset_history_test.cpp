// The history of presets on a real database file: each write keeps the row it replaces, a restore
// brings exactly that row back as a new preset, an entry and its write land together or not at
// all, and a table keeps its newest entries up to the limit.

#include "presets/preset_history.h"

#include "custom/custom_tables.h"
#include "presets/edited_preset.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/companion_file.h"
#include "store/table_lists.h"
#include "store/transaction.h"
#include "store/version_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace voraroz {
namespace {

using testing::TempFolder;

const char kVersion[] = "UIM06";

class PresetHistoryTest : public ::testing::Test {
 public:
  void SetUp() override { OpenFresh("history.db"); }

  // A new database file holding the built-in version with its one preset.
  void OpenFresh(const wxString& name) {
    if (m_db.IsOpen()) m_db.Close();
    m_db.Open(m_folder.File(name));
    PrepareProgramDatabase(m_db);
    m_names = ReadColumnNames(m_db, kVersion);
  }

  PresetRow Row(long preset, const wxString& table = kVersion) {
    std::optional<PresetRow> row = ReadPresetRow(m_db, table, preset);
    EXPECT_TRUE(row.has_value()) << "no preset " << preset;
    return row ? *row : PresetRow();
  }

  // A copy of preset 1 appended as a new preset.
  long AddPreset() {
    const long added = AppendEmptyPreset(m_db, kVersion, m_names);
    CopyColumns(m_db, kVersion, m_names, 1, added, 0, kVersionColumnCount);
    return added;
  }

  // The writes as the window makes them: the write, then its entry, in one transaction. A Save
  // tells what it wrote; Defaults has the row read back.
  void Save(long preset, const std::vector<ColumnText>& texts, int limit = kDefaultHistoryLimit) {
    Transaction saving(m_db, Transaction::Kind::Immediate);
    const PresetRow before = Row(preset);
    WriteColumns(m_db, kVersion, m_names, preset, texts);
    RecordPresetHistory(m_db, kVersion, preset, HistoryAction::Save, before, texts, limit);
    saving.Commit();
  }
  void Defaults(long preset) {
    Transaction copying(m_db, Transaction::Kind::Immediate);
    const PresetRow before = Row(preset);
    CopyColumns(m_db, kVersion, m_names, 1, preset, 0, kVersionColumnCount);
    RecordPresetHistory(m_db, kVersion, preset, HistoryAction::Defaults, before);
    copying.Commit();
  }
  void Delete(long preset) {
    Transaction deleting(m_db, Transaction::Kind::Immediate);
    const PresetRow before = Row(preset);
    DeleteRowAndRenumber(m_db, kVersion, preset);
    RecordPresetHistory(m_db, kVersion, preset, HistoryAction::Delete, before);
    deleting.Commit();
  }

  std::vector<wxString> Summaries(const wxString& table = kVersion) {
    std::vector<wxString> summaries;
    for (const HistoryEntry& entry : ListPresetHistory(m_db, table)) summaries.push_back(entry.Summary());
    return summaries;
  }

  long CountOf(const char* table) {
    wxSQLite3ResultSet rows = m_db.ExecuteQuery("SELECT count(*) FROM " + QuoteOwn(table) + ";");
    return rows.NextRow() ? rows.GetInt(0) : 0;
  }

  TempFolder m_folder;
  wxSQLite3Database m_db;
  std::vector<wxString> m_names;
};

// Each sequence of writes keeps one entry per write that replaced values, newest first; restoring
// an entry appends exactly the row its write replaced, NULLs included, and changes no preset.
TEST_F(PresetHistoryTest, EachWriteKeepsTheRowItReplacedAndARestoreBringsItBack) {
  struct Case {
    const char* name;
    std::function<void(PresetHistoryTest&, std::vector<PresetRow>&)> writes;
    std::vector<wxString> summaries;  // newest first
  };
  // Each write notes the row it replaces, oldest first, for the restores to be checked against.
  const Case cases[] = {
      {"one save of one field",
       [](PresetHistoryTest& t, std::vector<PresetRow>& replaced) {
         t.AddPreset();
         replaced.push_back(t.Row(2));
         t.Save(2, {{0, "2500000"}});
       },
       {"Save, preset 2: 1 field changed"}},
      {"two saves: each restore gives its own state",
       [](PresetHistoryTest& t, std::vector<PresetRow>& replaced) {
         t.AddPreset();
         replaced.push_back(t.Row(2));
         t.Save(2, {{0, "2500000"}});
         replaced.push_back(t.Row(2));
         t.Save(2, {{0, "2600000"}, {34, "Luna Moth"}, {1, "", true}});
       },
       {"Save, preset 2: 3 fields changed", "Save, preset 2: 1 field changed"}},
      {"a NULL replaced by a text comes back NULL",
       [](PresetHistoryTest& t, std::vector<PresetRow>& replaced) {
         t.AddPreset();
         t.Save(2, {{5, "", true}});
         replaced.push_back(t.Row(2));
         t.Save(2, {{5, "NULL"}});
       },
       {"Save, preset 2: 1 field changed", "Save, preset 2: 1 field changed"}},
      {"defaults over a changed preset",
       [](PresetHistoryTest& t, std::vector<PresetRow>& replaced) {
         t.AddPreset();
         t.Save(2, {{0, "1"}, {200, "Plasma Trigger"}});
         replaced.push_back(t.Row(2));
         t.Defaults(2);
       },
       {"Defaults, preset 2: 2 fields changed", "Save, preset 2: 2 fields changed"}},
      {"a deleted preset, the later ones renumbered",
       [](PresetHistoryTest& t, std::vector<PresetRow>& replaced) {
         t.AddPreset();
         t.AddPreset();
         t.Save(3, {{0, "3"}});
         t.Save(2, {{0, "2"}});
         replaced.push_back(t.Row(2));
         t.Delete(2);
         replaced.push_back(t.Row(2));  // the former preset 3
         t.Delete(2);
       },
       {"Delete, preset 2: 941 fields kept", "Delete, preset 2: 941 fields kept",
        "Save, preset 2: 1 field changed", "Save, preset 3: 1 field changed"}},
      {"writes that change nothing keep nothing",
       [](PresetHistoryTest& t, std::vector<PresetRow>&) {
         t.AddPreset();
         t.Save(2, {{0, t.Row(1).values[0]}});
         t.Defaults(2);
       },
       {}},
  };
  int sequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file of its own for each case, named without the ":" that Windows takes for a drive.
    OpenFresh(wxString::Format("sequence-%d.db", ++sequence));

    std::vector<PresetRow> replaced;
    c.writes(*this, replaced);
    EXPECT_EQ(Summaries(), c.summaries);

    // The entries the case noted are the newest ones, in the order their writes ran.
    std::vector<HistoryEntry> entries = ListPresetHistory(m_db, kVersion);
    ASSERT_GE(entries.size(), replaced.size());
    const long presets = CountPresets(m_db, kVersion);
    std::vector<PresetRow> before;
    for (long preset = 1; preset <= presets; ++preset) before.push_back(Row(preset));
    for (size_t at = 0; at < replaced.size(); ++at) {
      const HistoryEntry& entry = entries[replaced.size() - 1 - at];
      EXPECT_TRUE(KeptPresetRow(m_db, entry.id).SameValues(replaced[at])) << "entry " << entry.id;
      const long restored = RestoreAsNewPreset(m_db, kVersion, entry.id);
      EXPECT_EQ(restored, presets + 1 + static_cast<long>(at));
      EXPECT_TRUE(Row(restored).SameValues(replaced[at])) << "entry " << entry.id;
    }
    // Nothing was overwritten, and restoring kept no entry of its own.
    for (long preset = 1; preset <= presets; ++preset)
      EXPECT_TRUE(Row(preset).SameValues(before[preset - 1])) << "preset " << preset;
    EXPECT_EQ(Summaries(), c.summaries);
  }
}

TEST_F(PresetHistoryTest, AnEntryShowsTheChangedFieldsBeforeAndAfter) {
  AddPreset();
  Save(2, {{4, "900"}, {34, "", true}});
  const std::vector<HistoryEntry> entries = ListPresetHistory(m_db, kVersion, 2);
  ASSERT_EQ(entries.size(), 1u);
  const HistoryEntryDetail detail = ReadHistoryEntry(m_db, entries[0].id);
  EXPECT_EQ(detail.entry.action, "Save");
  EXPECT_EQ(detail.entry.preset, 2);
  EXPECT_EQ(detail.entry.when.length(), 19u) << detail.entry.when;  // "2026-12-14 21:40:05"
  ASSERT_EQ(detail.fields.size(), 2u);
  EXPECT_EQ(detail.fields[0].label, wxString::FromUTF8("Cells \xE2\x80\xBA Cell 2 \xE2\x80\xBA Recharge Time"));
  EXPECT_EQ(detail.fields[0].before, Row(1).values[4]);
  EXPECT_EQ(detail.fields[0].after, "900");
  EXPECT_EQ(detail.fields[1].name, "Moth1_Name");
  EXPECT_FALSE(detail.fields[1].beforeNull);
  EXPECT_TRUE(detail.fields[1].afterNull);

  // Restored into the editor, the kept values come back as one step of unsaved edits.
  EditedPreset editor;
  editor.Load(kVersion, 2, Row(2), EditedPreset::Checks::VersionFields);
  editor.Edit(RestoreEdits(KeptPresetRow(m_db, entries[0].id), editor.Loaded()), "Restore");
  EXPECT_EQ(editor.Changes().size(), 2u);
  EXPECT_EQ(editor.Text(4), Row(1).values[4]);
  EXPECT_EQ(editor.Text(34), Row(1).values[34]);
  EXPECT_EQ(editor.UndoLabel(), "Restore");

  Delete(2);
  const HistoryEntryDetail deletion = ReadHistoryEntry(m_db, ListPresetHistory(m_db, kVersion)[0].id);
  EXPECT_TRUE(deletion.entry.removed);
  ASSERT_EQ(deletion.fields.size(), static_cast<size_t>(kVersionColumnCount));
  EXPECT_TRUE(deletion.fields[4].removed);
  EXPECT_EQ(deletion.fields[4].before, "900");

  EXPECT_THROW(ReadHistoryEntry(m_db, 999), std::runtime_error);
  EXPECT_THROW(RestoreAsNewPreset(m_db, "UIM07", entries[0].id), std::runtime_error);
  EXPECT_TRUE(ListPresetHistory(m_db, kVersion, 5).empty());
}

// An entry's preset is followed through the deletions written after it: moved down by those of
// earlier presets, gone with its own deletion or its table's.
TEST_F(PresetHistoryTest, AnEntrysPresetIsFollowedThroughLaterDeletions) {
  struct Case {
    const char* name;
    std::function<void(PresetHistoryTest&)> later;  // the writes after a Save of preset 3 of 4
    std::optional<long> now;
  };
  const Case cases[] = {
      {"nothing since", [](PresetHistoryTest&) {}, 3},
      {"saves and defaults since", [](PresetHistoryTest& t) { t.Save(3, {{1, "5"}}); t.Defaults(2); }, 3},
      {"a later preset deleted", [](PresetHistoryTest& t) { t.Delete(4); }, 3},
      {"an earlier preset deleted", [](PresetHistoryTest& t) { t.Delete(2); }, 2},
      {"two earlier ones deleted", [](PresetHistoryTest& t) { t.Delete(1); t.Delete(1); }, 1},
      {"the preset itself deleted", [](PresetHistoryTest& t) { t.Delete(3); }, std::nullopt},
      {"deleted after it moved down", [](PresetHistoryTest& t) { t.Delete(2); t.Delete(2); },
       std::nullopt},
      {"its version deleted", [](PresetHistoryTest& t) { DropTablePair(t.m_db, kVersion); },
       std::nullopt},
  };
  int sequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFresh(wxString::Format("follow-%d.db", ++sequence));
    for (int preset = 2; preset <= 4; ++preset) AddPreset();
    Save(3, {{0, "3"}});
    const long id = ListPresetHistory(m_db, kVersion).front().id;
    c.later(*this);
    const std::vector<HistoryEntry> history = ListPresetHistory(m_db, kVersion);
    EXPECT_EQ(PresetNumberNow(history, id), c.now);
    // The whole list at once gives each entry the same.
    const std::vector<std::optional<long>> numbers = PresetNumbersNow(history);
    ASSERT_EQ(numbers.size(), history.size());
    for (size_t at = 0; at < history.size(); ++at)
      EXPECT_EQ(numbers[at], PresetNumberNow(history, history[at].id)) << "entry " << history[at].id;
    // A deletion's own entry has no preset now, nor has an entry the list does not hold.
    if (history.front().removed) {
      EXPECT_EQ(PresetNumberNow(history, history.front().id), std::nullopt);
    }
    EXPECT_EQ(PresetNumberNow(history, 999), std::nullopt);
  }
}

// Both land or neither: a write the database refuses leaves no entry, and an entry the database
// refuses leaves the preset as it was. Triggers make the engine refuse, as a full disk would.
TEST_F(PresetHistoryTest, AnEntryAndItsWriteLandTogetherOrNotAtAll) {
  AddPreset();
  CreateCustomTable(m_db, "Mod");
  AppendCustomPreset(m_db, "Mod_CUST", std::vector<wxString>(kCustomColumnCount, "x"));
  Save(2, {{0, "1"}});  // the history tables exist, with one entry
  struct Write {
    const char* name;
    std::function<void(PresetHistoryTest&)> run;
  };
  const Write writes[] = {
      {"save", [](PresetHistoryTest& t) { t.Save(2, {{0, "2"}}); }},
      {"defaults", [](PresetHistoryTest& t) { t.Defaults(2); }},
      {"delete", [](PresetHistoryTest& t) { t.Delete(2); }},
      {"custom save",
       [](PresetHistoryTest& t) {
         WriteCustomPreset(t.m_db, "Mod_CUST", 2, std::vector<wxString>(kCustomColumnCount, "y"));
       }},
      {"custom defaults", [](PresetHistoryTest& t) { CopyFirstCustomPreset(t.m_db, "Mod_CUST", 2); }},
      {"custom delete", [](PresetHistoryTest& t) { DeleteCustomPreset(t.m_db, "Mod_CUST", 2); }},
      {"delete version", [](PresetHistoryTest& t) { DropTablePair(t.m_db, kVersion); }},
      {"delete custom table", [](PresetHistoryTest& t) { DropTablePair(t.m_db, "Mod_CUST"); }},
  };
  auto snapshot = [this] {
    std::vector<wxString> rows;
    for (const wxString& table : {wxString(kVersion), wxString("Mod_CUST")})
      for (long preset = 1; preset <= CountPresets(m_db, table); ++preset)
        for (const wxString& text : Row(preset, table).Texts("<NULL>"))
          rows.push_back(wxString::Format("%s %ld: ", table, preset) + text);
    rows.push_back(wxString::Format("entries %ld, bases %ld", CountOf(kPresetHistoryTable),
                                    CountOf(kPresetHistoryBaseTable)));
    return rows;
  };
  const std::vector<wxString> start = snapshot();
  // Triggers that make the engine refuse, as a full disk would.
  auto refuse = [](const char* name, const char* when, const char* table) {
    return wxString::Format(
        "CREATE TRIGGER %s%s BEFORE %s ON \"%s\" BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
        wxString(table) == kPresetHistoryTable ? "voraroz_own." : "", name, when, table);
  };
  const std::vector<std::vector<wxString>> refusals = {
      // The write fails: nothing of it, and no entry, stays.
      {refuse("refuse_update", "UPDATE", kVersion), refuse("refuse_delete", "DELETE", kVersion),
       refuse("refuse_custom", "UPDATE", "Mod_CUST"),
       refuse("refuse_custom_delete", "DELETE", "Mod_CUST")},
      // The entry fails: the write is undone.
      {refuse("refuse_entry", "INSERT", kPresetHistoryTable)},
  };
  for (const std::vector<wxString>& triggers : refusals) {
    for (const wxString& trigger : triggers) m_db.ExecuteUpdate(trigger);
    const bool entryRefused = triggers.front().Contains("refuse_entry");
    for (const Write& write : writes) {
      SCOPED_TRACE(std::string(write.name) + (entryRefused ? ", its entry refused" : ", refused"));
      // Dropping a table deletes no rows: only a refused entry can stop it.
      const bool drops = std::string(write.name).find("delete version") == 0 ||
                         std::string(write.name).find("delete custom table") == 0;
      if (drops && !entryRefused) continue;
      EXPECT_ANY_THROW(write.run(*this));
      EXPECT_TRUE(m_db.GetAutoCommit());
      EXPECT_EQ(snapshot(), start);
    }
    for (const char* trigger :
         {"refuse_update", "refuse_delete", "refuse_custom", "refuse_custom_delete", "refuse_entry"})
      m_db.ExecuteUpdate(wxString::Format("DROP TRIGGER IF EXISTS %s;", trigger));
  }

  // An entry is never written on its own, outside its write's transaction.
  EXPECT_THROW(RecordPresetHistory(m_db, kVersion, 2, HistoryAction::Save, Row(1)), std::logic_error);
}

TEST_F(PresetHistoryTest, CustomTablesAndDeletedVersionsKeepTheirPresets) {
  CreateCustomTable(m_db, "Mod");
  std::vector<wxString> cells(kCustomColumnCount, "");
  cells[3] = "0x10";
  AppendCustomPreset(m_db, "Mod_CUST", cells);
  const PresetRow customBefore = Row(2, "Mod_CUST");
  cells[3] = "0x20";
  WriteCustomPreset(m_db, "Mod_CUST", 2, cells, &customBefore);
  CopyFirstCustomPreset(m_db, "Mod_CUST", 2);
  EXPECT_EQ(DeleteCustomPreset(m_db, "Mod_CUST", 2), PresetDeletion::Deleted);
  EXPECT_EQ(Summaries("Mod_CUST"),
            (std::vector<wxString>{"Delete, preset 2: 231 fields kept",
                                   "Defaults, preset 2: 231 fields changed",
                                   "Save, preset 2: 1 field changed"}));

  AddPreset();
  Save(2, {{0, "7"}});
  const PresetRow second = Row(2);
  DropTablePair(m_db, kVersion);
  DropTablePair(m_db, "Mod_CUST");
  EXPECT_FALSE(TableExists(m_db, kVersion));
  EXPECT_EQ(Summaries(),
            (std::vector<wxString>{"Delete Version, preset 2: 941 fields kept",
                                   "Delete Version, preset 1: 941 fields kept",
                                   "Save, preset 2: 1 field changed"}));
  EXPECT_EQ(Summaries("Mod_CUST").front(), "Delete Table, preset 1: 231 fields kept");
  const long kept = ListPresetHistory(m_db, kVersion)[0].id;
  EXPECT_THROW(RestoreAsNewPreset(m_db, kVersion, kept), std::runtime_error);

  // Made again, the version takes its deleted preset back.
  CreateVersion(m_db, kVersion);
  EXPECT_EQ(RestoreAsNewPreset(m_db, kVersion, kept), 2);
  EXPECT_TRUE(Row(2).SameValues(second));
}

TEST_F(PresetHistoryTest, TheTablesKeepTheirNewestEntriesUpToTheLimit) {
  AddPreset();
  for (int save = 1; save <= 5; ++save) Save(2, {{save, wxString::Format("%d", save)}}, 3);
  std::vector<HistoryEntry> entries = ListPresetHistory(m_db, kVersion);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(ReadHistoryEntry(m_db, entries[0].id).fields[0].after, "5");
  EXPECT_EQ(ReadHistoryEntry(m_db, entries[2].id).fields[0].after, "3");
  // The kept ones still rebuild whole rows: their base rows were not pruned with the others.
  EXPECT_EQ(KeptPresetRow(m_db, entries[2].id).values[1], "1");
  EXPECT_EQ(KeptPresetRow(m_db, entries[2].id).values[3], Row(1).values[3]);

  // Another table's entries do not count against this one's limit.
  CreateCustomTable(m_db, "Mod");
  CopyFirstCustomPreset(m_db, "Mod_CUST", 1, nullptr, 3);
  AppendCustomPreset(m_db, "Mod_CUST", std::vector<wxString>(kCustomColumnCount, "x"));
  CopyFirstCustomPreset(m_db, "Mod_CUST", 2, nullptr, 1);
  EXPECT_EQ(ListPresetHistory(m_db, kVersion).size(), 3u);
  EXPECT_EQ(ListPresetHistory(m_db, "Mod_CUST").size(), 1u);

  // Deleting a version keeps every one of its presets, beyond the limit, and prunes the rest.
  for (int preset = 3; preset <= 5; ++preset) AddPreset();
  DropTablePair(m_db, kVersion, 3);
  entries = ListPresetHistory(m_db, kVersion);
  ASSERT_EQ(entries.size(), 5u);
  for (const HistoryEntry& entry : entries) EXPECT_EQ(entry.action, "Delete Version");

  // A limit of 0 keeps nothing: the history is off, and what was kept goes.
  CreateVersion(m_db, kVersion);
  AddPreset();
  Save(2, {{0, "1"}}, 0);
  EXPECT_TRUE(ListPresetHistory(m_db, kVersion).empty());
  EXPECT_EQ(CountOf(kPresetHistoryBaseTable), 1);  // the custom table's
}

// A Save of one field keeps that field and the few the preset differs in from its base, not a
// whole row: many such Saves leave the companion file small.
TEST_F(PresetHistoryTest, OneFieldSavesKeepLittle) {
  m_db.ExecuteUpdate("PRAGMA main.synchronous = OFF;");
  m_db.ExecuteUpdate("PRAGMA voraroz_own.synchronous = OFF;");
  AddPreset();
  const auto fileSize = [this] {
    wxSQLite3ResultSet pages = m_db.ExecuteQuery("PRAGMA voraroz_own.page_count;");
    wxSQLite3ResultSet size = m_db.ExecuteQuery("PRAGMA voraroz_own.page_size;");
    return (pages.NextRow() ? pages.GetInt64(0).GetValue() : 0) *
           (size.NextRow() ? size.GetInt64(0).GetValue() : 0);
  };
  const long long start = fileSize();
  for (int save = 0; save < 300; ++save)
    Save(2, {{save % 15, wxString::Format("%d", 1000 + save)}});
  // One whole row of the version is about 20 KB; 200 entries of whole rows would be 4 MB.
  EXPECT_GT(fileSize(), start);
  EXPECT_LT(fileSize() - start, 200 * 1024) << "grew by " << fileSize() - start << " bytes";
  EXPECT_EQ(ListPresetHistory(m_db, kVersion).size(), static_cast<size_t>(kDefaultHistoryLimit));
}

TEST_F(PresetHistoryTest, TheHistoryTablesAreNoVersion) {
  AddPreset();
  Save(2, {{0, "1"}});
  EXPECT_EQ(ListTables(m_db, TableFilters().version), std::vector<wxString>{kVersion});
  TableFilters offsets;
  offsets.ShowVersionOffsets(true);
  EXPECT_EQ(ListTables(m_db, offsets.version), std::vector<wxString>{"UIM06_OFFS"});
  EXPECT_TRUE(ListTables(m_db, TableFilters().custom).empty());
  EXPECT_FALSE(IsVersionTable(m_db, kPresetHistoryTable));
  EXPECT_FALSE(IsVersionTable(m_db, "presethistorybase"));

  // A version someone called "PresetHistory" is a version like any other, and its presets keep
  // their history beside the others'.
  m_db.Close();
  m_db.Open(m_folder.File("older.db"));
  CreateVersion(m_db, "PresetHistory");
  EXPECT_TRUE(PrepareProgramDatabase(m_db).attached);
  EXPECT_EQ(ListTables(m_db, TableFilters().version),
            (std::vector<wxString>{"PresetHistory", kVersion}));
  EXPECT_TRUE(IsVersionTable(m_db, "PresetHistory"));
  AddPreset();
  Save(2, {{0, "1"}});
  EXPECT_EQ(Row(2).values[0], "1");
  EXPECT_EQ(Summaries(), std::vector<wxString>{"Save, preset 2: 1 field changed"});
  EXPECT_EQ(CountPresets(m_db, "PresetHistory"), 1);
}

}  // namespace
}  // namespace voraroz
