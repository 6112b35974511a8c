// "voraroz history" and "voraroz restore", run as processes on a real database whose presets
// were saved and deleted as the window saves and deletes them.

#include "presets/preset_history.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/companion_file.h"
#include "store/transaction.h"
#include "store/version_store.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

// Checks the command line's history listing and restoring against presets written directly through
// the store and preset functions. The fixture leaves three history entries behind: two saves to
// preset 2 and the deletion of preset 3. Each test then starts the built program as a child
// process and judges it by its exit status and by what it prints. The first test's steps run in
// order on one database, so a restore shifts what later steps see; its last checks read the
// database back through the fixture's own connection.
const std::string kProgram = VORAROZ_CLI_PROGRAM;

class HistoryCommandTest : public ::testing::Test {
 protected:
  // Presets 2 and 3 start as full copies of preset 1. Entry 1 therefore keeps preset 2 with preset
  // 1's values, entry 2 keeps it with 2500000 in column 0, and entry 3 keeps a preset 3 that still
  // equals preset 1.
  void SetUp() override {
    m_db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(m_db);
    m_names = ReadColumnNames(m_db, "UIM06");
    for (int preset = 2; preset <= 3; ++preset) {
      // The number of the new row is the destination of the copy; the loop variable only counts
      // the two rounds.
      const long added = AppendEmptyPreset(m_db, "UIM06", m_names);
      CopyColumns(m_db, "UIM06", m_names, 1, added, 0, kVersionColumnCount);
    }
    Save(2, {{0, "2500000"}});                      // entry 1
    // The hex escape ends at M, which is no hexadecimal digit, so the name holds the single byte
    // 0x1B between Luna and Moth.
    Save(2, {{4, "900"}, {34, "Luna\x1bMoth"}});    // entry 2
    // Entry 3: preset 3 deleted.
    Transaction deleting(m_db, Transaction::Kind::Immediate);
    // Read while the row is there: the delete below leaves no preset 3 to record. The result is
    // dereferenced unchecked, so the preset must exist.
    const PresetRow before = *ReadPresetRow(m_db, "UIM06", 3);
    DeleteRowAndRenumber(m_db, "UIM06", 3);
    RecordPresetHistory(m_db, "UIM06", 3, HistoryAction::Delete, before);
    // The program runs on its own connection and sees only what has been committed.
    deleting.Commit();
  }
  void TearDown() override { m_db.Close(); }

  // Takes pairs of column index and new value. The old row has to be read before WriteColumns, or
  // the history would record the new values as the ones replaced.
  void Save(long preset, const std::vector<ColumnText>& texts) {
    Transaction saving(m_db, Transaction::Kind::Immediate);
    const PresetRow before = *ReadPresetRow(m_db, "UIM06", preset);
    WriteColumns(m_db, "UIM06", m_names, preset, texts);
    RecordPresetHistory(m_db, "UIM06", preset, HistoryAction::Save, before);
    saving.Commit();
  }

  // The working folder holds the database, so the program finds it without --db.
  ProcessResult Run(const std::vector<std::string>& arguments) {
    return RunProcess(kProgram, arguments, m_folder.Path());
  }

  // Declared before m_db, so it is destroyed after the connection to the file inside it.
  TempFolder m_folder;
  wxSQLite3Database m_db;
  std::vector<wxString> m_names;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A final newline makes no empty last line: "a\nb\n" and "a\nb" both give two lines, and empty
// text gives none. Without a final newline `end` is npos, and substr cuts the huge count down to
// what is left.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST_F(HistoryCommandTest, ListsShowsAndRestoresWithoutOverwriting) {
  struct Step {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> parts;  // parts of standard output, or of the error line
  };
  // The order matters. SetUp leaves presets 1 and 2, so the first restore becomes preset 3 and the
  // second preset 4, and the presets step then lists four. Entry 3 was preset 3 but comes back as
  // 4, because 3 is taken by then.
  const Step steps[] = {
      {{"history", "UIM06"}, 0,
       {"3  ", "  Delete, preset 3: 941 fields kept\n", "  Save, preset 2: 2 fields changed\n",
        "  Save, preset 2: 1 field changed\n"}},
      {{"history", "UIM06", "3"}, 0, {"Delete, preset 3"}},
      {{"history", "UIM06", "9"}, 0, {"No saved state of preset 9 of UIM06 is kept\n"}},
      {{"history", "UIM06", "--show", "2"}, 0,
       {"Entry 2 of UIM06, ", ": Save, preset 2: 2 fields changed\n",
        "Cells \u203a Cell 2 \u203a Recharge Time: \"", "\" -> \"900\"\n",
        // What the game or a file put in a value reaches the terminal escaped.
        "Moths \u203a Moon Moth \u203a Name: \"", "\" -> \"Luna\\u001bMoth\"\n"}},
      {{"history", "UIM06", "--show", "3"}, 0, {"Cells \u203a Cell 1 \u203a Power Capacity: \""}},
      {{"restore", "UIM06", "1"}, 0, {"Restored entry 1 (Save, preset 2) into UIM06 as preset 3\n"}},
      {{"restore", "UIM06", "3"}, 0, {"Restored entry 3 (Delete, preset 3) into UIM06 as preset 4\n"}},
      {{"presets", "UIM06"}, 0, {"1\n2\n3\n4\n"}},
      // Trouble: one line, status 2.
      {{"history", "UIM07"}, 2, {"voraroz: there is no version \"UIM07\""}},
      {{"history", "UIM06_OFFS"}, 2, {"is the offsets table of a version"}},
      {{"history", "UIM06", "--show", "99"}, 2, {"voraroz: there is no history entry 99"}},
      {{"history", "UIM06", "--show", "x"}, 2, {"\"x\" is not a history entry number"}},
      {{"history", "UIM06", "2", "--show", "1"}, 2, {"excludes"}},
      {{"restore", "UIM07", "1"}, 2, {"there is no version \"UIM07\""}},
      {{"restore", "UIM06", "99"}, 2, {"there is no history entry 99"}},
      {{"restore", "UIM06"}, 2, {"ID"}},
      {{"help", "history"}, 0, {"--show ID", "--db FILE"}},
      {{"help", "restore"}, 0, {"as \"voraroz history VERSION\" lists it"}},
  };
  for (const Step& step : steps) {
    std::string command;
    for (const std::string& argument : step.arguments) command += argument + " ";
    SCOPED_TRACE("voraroz " + command);
    const ProcessResult result = Run(step.arguments);
    EXPECT_EQ(result.status, step.status) << result.out << result.err;
    const std::string& shown = step.status == 2 ? result.err : result.out;
    for (const std::string& part : step.parts) EXPECT_TRUE(Contains(shown, part)) << shown;
    if (step.status == 2) {
      EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
      EXPECT_EQ(result.out, "");
    } else {
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    }
  }

  // The restored presets hold what the writes replaced; the others are as they were.
  const PresetRow defaults = *ReadPresetRow(m_db, "UIM06", 1);
  EXPECT_TRUE(ReadPresetRow(m_db, "UIM06", 3)->SameValues(defaults));
  EXPECT_TRUE(ReadPresetRow(m_db, "UIM06", 4)->SameValues(defaults));
  // Entry 1 came from preset 2, but restoring it leaves that preset alone: the 900 of the second
  // save is still there.
  EXPECT_EQ(ReadPresetRow(m_db, "UIM06", 2)->values[4], "900");
  // The listing's order: newest first.
  const std::vector<std::string> listed = Lines(Run({"history", "UIM06"}).out);
  // Still three, so the two restores added no entry. The assertion also guards the indexing below.
  ASSERT_EQ(listed.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this checks the entry
  // number that opens the line.
  EXPECT_EQ(listed[0].rfind("3  ", 0), 0u);
  EXPECT_EQ(listed[2].rfind("1  ", 0), 0u);
}

TEST_F(HistoryCommandTest, ADeletedVersionKeepsItsHistory) {
  // From here on the version is known only by its history. Listing it still succeeds, unlike UIM07
  // above, which is refused.
  DropTablePair(m_db, "UIM06");
  const ProcessResult listed = Run({"history", "UIM06"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(Contains(listed.out, "Delete Version, preset 2: 941 fields kept")) << listed.out;
  const ProcessResult restore = Run({"restore", "UIM06", "1"});
  EXPECT_EQ(restore.status, 2);
  EXPECT_TRUE(Contains(restore.err, "there is no version \"UIM06\"")) << restore.err;
}

// The history is in the companion file beside the database that --db names, wherever the
// command runs; one that cannot be used is said in words, and the command goes on without it.
TEST_F(HistoryCommandTest, TheCompanionFileIsFoundBesideTheDatabase) {
  TempFolder elsewhere;
  // Copied into a string because the buffer utf8_str() returns is gone at the end of this
  // statement.
  const std::string database = std::string(m_folder.File("Voraroz Patcher.db").utf8_str().data());
  const ProcessResult listed =
      RunProcess(kProgram, {"--db", database, "history", "UIM06"}, elsewhere.Path());
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(Lines(listed.out).size(), 3u) << listed.out;
  EXPECT_EQ(listed.err, "");
  // A companion path taken from the working folder instead of the database's folder would show up
  // here.
  EXPECT_FALSE(wxFileExists(elsewhere.File("Voraroz Patcher.db-history")));

  WriteFileBytes(CompanionPath(m_folder.File("Voraroz Patcher.db")), "not a database");
  const ProcessResult versions = RunProcess(kProgram, {"--db", database, "versions"}, elsewhere.Path());
  EXPECT_EQ(versions.status, 0) << versions.err;
  EXPECT_EQ(versions.out, "UIM06\n");
  EXPECT_TRUE(Contains(versions.err,
                       "voraroz: History and recorded builds are off: \"Voraroz Patcher.db-history\" "
                       "is damaged."))
      << versions.err;
  const ProcessResult history =
      RunProcess(kProgram, {"--db", database, "history", "UIM06"}, elsewhere.Path());
  // History that cannot be used reads as empty history, not as trouble: the status stays 0.
  EXPECT_EQ(history.status, 0) << history.err;
  EXPECT_EQ(history.out, "No saved state of UIM06 is kept\n");
}

}  // namespace
}  // namespace voraroz::testing
