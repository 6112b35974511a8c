// Patching a game-sized file from the built-in version: values fit their fields, writes stay
// inside the file, the original is kept as a backup and can be put back, a run is never
// half-written, and the comparison and read-back agree with what a run writes.

#include "custom/custom_tables.h"
#include "patch/file_replace.h"
#include "patch/patch_apply.h"
#include "patch/patch_compare.h"
#include "patch/patch_plan.h"
#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/table_lists.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <optional>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace voraroz {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

wxString U8(const char* text) { return wxString::FromUTF8(text); }

// Lowest byte first, as number fields are laid out in the file: 42 becomes 2A 00 00 00. The last
// shift needs no mask, since only eight bits of the 32 are left.
std::string Le(std::uint32_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                     static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

// `text` must not be longer than `room`: the subtraction is unsigned, so it would wrap to a huge
// count and the string constructor would throw.
std::string Padded(const std::string& text, std::size_t room) {
  return text + std::string(room - text.size(), '\0');
}

wxString AllProblems(const PatchPlan& plan) {
  wxString all;
  for (const wxString& problem : plan.problems) all << problem << "\n";
  return all;
}

// Looks the offset up in the built-in columns, not in the database, so a change that a test makes
// to "UIM06_OFFS" does not show here. Neither lookup is checked: `column` has to name a version
// field whose built-in offset parses.
std::uint32_t OffsetOf(const char* column) {
  return *ParseOffset(BuiltinColumns()[FindVersionField(column)->column].offset);
}

// A program database with the built-in version, and a 1.1 MB stand-in for the game whose bytes
// follow a pattern, so that any byte a run touches shows.
class GamePatch : public ::testing::Test {
 protected:
  // Runs before each test, so each one starts from a fresh database holding the built-in version
  // and from an unpatched file.
  void SetUp() override {
    m_db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(m_db);
    // 0x110000 is 1,114,112 bytes, the size that the expected messages below quote.
    m_original.assign(0x110000, '\0');
    // Each byte is 7 more than the one before it, modulo 256, so neighbours always differ and the
    // pattern repeats only after 256 bytes. Offset 0 holds 3, offset 1 holds 10.
    for (std::size_t index = 0; index < m_original.size(); ++index)
      m_original[index] = static_cast<char>(index * 7 + 3);
    WriteFileBytes(m_game, m_original);
  }
  void TearDown() override { m_db.Close(); }

  // Changes one cell of a table, where the rowid is the preset's number. Table and column names
  // are spliced into the SQL because a placeholder can stand only for a value. The number of rows
  // changed is not looked at, so a rowid that does not exist goes unnoticed here.
  void Set(const wxString& table, long rowid, const wxString& column,
           const std::optional<wxString>& value) {
    wxSQLite3Statement statement = m_db.PrepareStatement(
        "UPDATE \"" + table + "\" SET \"" + column + "\" = ? WHERE rowid = ?;");
    // No value stores NULL, while an empty wxString stores an empty text; the tests need to tell
    // the two apart.
    if (value)
      statement.Bind(1, *value);
    else
      statement.BindNull(1);
    statement.Bind(2, static_cast<int>(rowid));
    statement.ExecuteUpdate();
  }

  // Builds the plan from what the database holds at this moment, so it has to be called after any
  // Set it should reflect. The game is read only for its size, the limit that the offsets are
  // checked against.
  PatchPlan Plan(long preset = 1, const wxString& table = kBuiltinVersionName) {
    const std::string bytes = ReadFileBytes(m_game);
    return PlanPatchFromDatabase(m_db, table, preset, PatchTableKind::Version,
                                 PatchTarget{"RezozuvE.exe", bytes.size()});
  }

  // Plans and applies in one step. A test that wants to see the problems keeps the plan and calls
  // ApplyPatch itself.
  ApplyOutcome Patch(long preset = 1) { return ApplyPatch(m_game, Plan(preset)); }

  // A second preset: a copy of the first with a few values changed.
  void AddSecondPreset() {
    // SQLite gives the copied row the next rowid after the largest, here 2, which the calls below
    // rely on. Three values then differ from preset 1, and this is where the counts of 3 in the
    // tests come from.
    m_db.ExecuteUpdate("INSERT INTO \"UIM06\" SELECT * FROM \"UIM06\" WHERE rowid = 1;");
    Set("UIM06", 2, "Cell2_Recharge", "900");
    Set("UIM06", 2, "Moth1_Name", "Big Moth");
    Set("UIM06", 2, "Arden", "Al");
  }

  // Declared first because the initializer of `m_game` uses it, and members are initialized in the
  // order of their declaration. For the same reason it is destroyed last, after the database.
  testing::TempFolder m_folder;
  wxSQLite3Database m_db;
  std::string m_original;
  const wxString m_game = m_folder.File("RezozuvE.exe");
};

// Sets one column to each value in turn, then checks either the bytes that land in the file or the
// problem that stops the run.
TEST_F(GamePatch, ValuesFitTheirFieldsOrTheRunIsRefused) {
  ASSERT_TRUE(Patch().ok);  // the built-in preset first, so the file holds its texts
  // One character more than the 256 that Ore_Desc holds. The table below keeps only a pointer to
  // this text, so the string has to outlive it.
  const std::string tooLong(257, 'x');
  const struct {
    const char* column;
    const char* value;     // UTF-8
    std::string bytes;     // what lands at the column's offset; empty when refused
    const char* problem;   // part of the problem when refused (UTF-8)
  } cases[] = {
      // A shorter text clears the old tail.
      {"Moth1_Name", "Moth", Padded("Moth", 32), nullptr},
      {"Arden", "Al", Padded("Al", 8), nullptr},
      // Exactly the room: no zero after it; one more character is refused.
      {"Arden", "Maximili", "Maximili", nullptr},
      {"Arden", "Maximilian", "",
       "Random Names \xE2\x80\xBA B1: \"Maximilian\" is 10 characters long; the field holds 8 (Arden)"},
      {"Ore_Desc", tooLong.c_str(), "", "is 257 characters long; the field holds 256"},
      // A number-looking text in a text column stays text.
      {"Moth1_Name", "123", Padded("123", 32), nullptr},
      {"Moth1_Artic", "Tek2", Padded("Tek2", 16), nullptr},
      // Number columns hold whole 32-bit numbers, blanks around allowed.
      {"Cell2_Recharge", " 42 ", Le(42), nullptr},
      {"Cell2_Recharge", "+5", Le(5), nullptr},
      {"Cell2_Recharge", "-1", Le(0xFFFFFFFF), nullptr},
      {"Cell2_Recharge", "9OO", "",
       "Cells \xE2\x80\xBA Cell 2 \xE2\x80\xBA Recharge Time: \"9OO\" is not a whole number "
       "(Cell2_Recharge)"},
      {"Cell2_Recharge", "2147483648", "", "outside the range"},
      {"Cell2_Recharge", "NULL", "", "\"NULL\" is not a whole number"},
      {"Cell2_Recharge", "1.5", "", "is not a whole number"},
  };
  // Each case relies on the one before having put the default back; otherwise a bad value left in
  // the database would add its own problem to every later plan.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = '" + c.value + "'");
    const std::string before = ReadFileBytes(m_game);
    Set(kBuiltinVersionName, 1, c.column, U8(c.value));
    const PatchPlan plan = Plan();
    // Applied even when the plan has problems: it is ApplyPatch that must refuse such a plan and
    // leave the file alone.
    const ApplyOutcome outcome = ApplyPatch(m_game, plan);
    const std::string after = ReadFileBytes(m_game);
    if (c.problem) {
      EXPECT_FALSE(outcome.ok);
      // Exactly one problem, so the changed column is reported once and no other column is drawn
      // in.
      ASSERT_EQ(plan.problems.size(), 1u) << AllProblems(plan);
      EXPECT_TRUE(plan.problems[0].Contains(U8(c.problem))) << plan.problems[0];
      EXPECT_TRUE(after == before) << "a refused run changed the file";
    } else {
      ASSERT_TRUE(outcome.ok) << outcome.error << AllProblems(plan);
      const std::uint32_t offset = OffsetOf(c.column);
      EXPECT_EQ(after.substr(offset, c.bytes.size()), c.bytes);
      ASSERT_EQ(after.size(), before.size());
      // Nothing outside the field changed.
      EXPECT_TRUE(after.substr(0, offset) == before.substr(0, offset));
      // The field ends after its whole room, not after the text: "Moth" in Moth1_Name may change
      // 32 bytes, the last 28 of them to zero.
      const std::size_t end = offset + FindVersionField(c.column)->room;
      EXPECT_TRUE(after.substr(end) == before.substr(end));
    }
    // Put the default back, in the database and in the file, for the next case.
    Set(kBuiltinVersionName, 1, c.column, BuiltinColumns()[FindVersionField(c.column)->column].value);
    // After a refused case the file still holds the defaults, so this run has nothing to change.
    ASSERT_TRUE(Patch().ok);
  }
}

// A value that is missing or empty means "leave the game's bytes alone", not "write zeros".
TEST_F(GamePatch, EmptyValuesAndNullAreNeverWritten) {
  Set(kBuiltinVersionName, 1, "Cell1_Storage", std::nullopt);
  Set(kBuiltinVersionName, 1, "Moth1_Name", wxString());
  const PatchPlan plan = Plan();
  ASSERT_TRUE(plan.IsWritable()) << AllProblems(plan);
  // The built-in preset makes 939 writes; the two fields blanked above leave 937.
  EXPECT_EQ(plan.writes.size(), 937u);
  ASSERT_TRUE(ApplyPatch(m_game, plan).ok);
  const std::string after = ReadFileBytes(m_game);
  // The file was never patched before this run, so the pattern still being there shows that
  // neither field was touched, not even cleared.
  EXPECT_EQ(after.substr(OffsetOf("Cell1_Storage"), 4), m_original.substr(OffsetOf("Cell1_Storage"), 4));
  EXPECT_EQ(after.substr(OffsetOf("Moth1_Name"), 32), m_original.substr(OffsetOf("Moth1_Name"), 32));
}

// Two fields on the same bytes would make the result depend on the order of the writes, so the
// plan reports them as one problem that names both.
TEST_F(GamePatch, OverlappingFieldsAreRefusedNamingBoth) {
  // The fusion cell's capacity given the offset of cell 4's.
  Set("UIM06_OFFS", 1, "CellF_Storage", "0x106224");
  const PatchPlan plan = Plan();
  ASSERT_EQ(plan.problems.size(), 1u) << AllProblems(plan);
  EXPECT_TRUE(plan.problems[0].Contains("(Cell4_Storage)")) << plan.problems[0];
  EXPECT_TRUE(plan.problems[0].Contains("(CellF_Storage)")) << plan.problems[0];
  EXPECT_TRUE(plan.problems[0].Contains("overlap")) << plan.problems[0];
  EXPECT_FALSE(ApplyPatch(m_game, plan).ok);
  EXPECT_TRUE(ReadFileBytes(m_game) == m_original);
}

// Covers an offset beyond the end, a field that only straddles the end, and a custom table, whose
// offsets are free text.
TEST_F(GamePatch, WritesPastTheEndAreRefusedAndTheSizeNeverChanges) {
  {
    SCOPED_TRACE("version table: one extra digit in an offset");
    // 0x1061F40 is 17,178,432, far beyond the 1,114,112 bytes of the file.
    Set("UIM06_OFFS", 1, "Cell1_Storage", "0x1061F40");
    const PatchPlan plan = Plan();
    ASSERT_EQ(plan.problems.size(), 1u) << AllProblems(plan);
    EXPECT_TRUE(plan.problems[0].Contains(
        "offset 0x1061F40 lies past the end of RezozuvE.exe (1,114,112 bytes)"))
        << plan.problems[0];
    EXPECT_FALSE(ApplyPatch(m_game, plan).ok);
    EXPECT_TRUE(ReadFileBytes(m_game) == m_original);
    // Two bytes before the end: a number of four bytes would reach 0x110002. Checking the start of
    // a field alone would let this through and make the file grow.
    Set("UIM06_OFFS", 1, "Cell1_Storage", "0x10FFFE");  // starts inside, ends outside
    EXPECT_FALSE(Plan().IsWritable());
  }
  {
    SCOPED_TRACE("custom patch table");
    // Creates the table "Mods_CUST" for the values and "Mods_CUST_OFFS" for their offsets.
    CreateCustomTable(m_db, "Mods");
    m_db.ExecuteUpdate("UPDATE \"Mods_CUST\" SET \"0_0\" = 'abc', \"0_1\" = '7'");
    // The last byte of the file is at 0x10FFFF, so 0x110000 is the first position outside and not
    // even the single byte '7' fits there. The offset 0x10 is fine, yet its value must not be
    // written either, because one problem stops the whole plan.
    m_db.ExecuteUpdate("UPDATE \"Mods_CUST_OFFS\" SET \"0_0\" = '0x10', \"0_1\" = '0x110000'");
    const PatchPlan plan = PlanPatchFromDatabase(m_db, "Mods_CUST", 1, PatchTableKind::Custom,
                                                 PatchTarget{"RezozuvE.exe", m_original.size()});
    ASSERT_EQ(plan.problems.size(), 1u) << AllProblems(plan);
    EXPECT_TRUE(plan.problems[0].StartsWith("0_1: offset 0x110000 lies past the end"))
        << plan.problems[0];
    EXPECT_FALSE(ApplyPatch(m_game, plan).ok);
    EXPECT_TRUE(ReadFileBytes(m_game) == m_original);
  }
}

// Follows one game through a first patch, a second one, a restore, and the two cases in which a
// restore is refused.
TEST_F(GamePatch, BackupIsMadeOnceAndRestoreOriginalPutsItBack) {
  const wxString backup = BackupPathOf(m_game);
  const ApplyOutcome first = Patch();
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_TRUE(first.backupMade);
  EXPECT_EQ(first.backupPath, backup);
  EXPECT_TRUE(ReadFileBytes(backup) == m_original);
  // All 939 values count as changed because none of them matches the pattern at its place.
  EXPECT_EQ(DescribePatchRun("UIM06", 1, "RezozuvE.exe", first),
            "Patched preset 1 of UIM06 into RezozuvE.exe: 939 of 939 values changed (" +
                FormatCount(first.bytesChanged) + " bytes). Backup: RezozuvE.exe.bak (made now)");
  const std::string patched = ReadFileBytes(m_game);

  // A second, different run keeps the oldest original.
  AddSecondPreset();
  // The game holds preset 1 by now, so making the backup anew here would replace the only copy of
  // the original with a patched file.
  const ApplyOutcome second = Patch(2);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_FALSE(second.backupMade);
  // Only the values that AddSecondPreset changed; the other 936 are in the file already from the
  // first run.
  EXPECT_EQ(second.valuesChanged, 3u);
  EXPECT_TRUE(ReadFileBytes(backup) == m_original);
  // A run that changes nothing says so.
  const ApplyOutcome again = Patch(2);
  EXPECT_EQ(again.valuesChanged, 0u);
  EXPECT_TRUE(DescribePatchRun("UIM06", 2, "RezozuvE.exe", again)
                  .StartsWith("RezozuvE.exe already holds preset 2 of UIM06"));

  const BackupInfo info = FindBackup(m_game);
  EXPECT_TRUE(info.exists);
  EXPECT_EQ(info.size, m_original.size());
  EXPECT_TRUE(info.modified.IsValid());

  const RestoreOutcome restored = RestoreOriginal(m_game);
  ASSERT_TRUE(restored.ok) << restored.error;
  EXPECT_TRUE(ReadFileBytes(m_game) == m_original);
  EXPECT_TRUE(ReadFileBytes(backup) == m_original);  // the backup stays

  // A backup of another size belongs to another build: refused, nothing changes.
  WriteFileBytes(m_game, patched + "more");
  // The game is now four bytes longer than its backup, and the message quotes the backup's size.
  const RestoreOutcome refused = RestoreOriginal(m_game);
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.error.Contains("differ in size")) << refused.error;
  EXPECT_TRUE(refused.error.Contains("1,114,112 bytes")) << refused.error;
  EXPECT_TRUE(ReadFileBytes(m_game) == patched + "more");

  // No backup at all.
  const wxString other = m_folder.File("other.exe");
  WriteFileBytes(other, "abc");
  const RestoreOutcome none = RestoreOriginal(other);
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.error.Contains("no backup \"other.exe.bak\"")) << none.error;
  EXPECT_EQ(ReadFileBytes(other), "abc");
}

#ifndef _WIN32
// Runs `work` in a child process and returns its exit status (or the signal that ended it).
template <typename Work>
int InChild(Work work) {
  // What the child does to its signals and limits ends with it. Its memory is a copy, so the only
  // result the parent sees, apart from files, is the exit status.
  const pid_t child = fork();
  // _exit rather than exit, so that the child neither runs the parent's exit handlers nor flushes
  // its copy of buffered output, and never goes on into the rest of the test.
  if (child == 0) _exit(work());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(GamePatch, AFailingWriteLeavesTheTargetAsItWas) {
  // Planned before the fork, so that the child does not use the database: an SQLite connection
  // must not be carried into a child process.
  const PatchPlan plan = Plan();
  ASSERT_TRUE(plan.IsWritable());
  // The two passes make different files hit the limit: with a backup in place only the patched
  // file is left to write, without one the backup has to be written as well.
  for (const bool backupExists : {true, false}) {
    SCOPED_TRACE(backupExists ? "backup already there" : "no backup yet");
    if (backupExists) WriteFileBytes(BackupPathOf(m_game), m_original);
    // The child may write files of half the game's size only: its write of the whole patched
    // file (or of the backup) fails part-way, as on a full disk.
    const int status = InChild([&] {
      // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error
      // instead, which ApplyPatch can then report.
      signal(SIGXFSZ, SIG_IGN);
      // 557,056 bytes, as both the soft and the hard limit.
      const rlimit limit{m_original.size() / 2, m_original.size() / 2};
      setrlimit(RLIMIT_FSIZE, &limit);
      return ApplyPatch(m_game, plan).ok ? 0 : 1;
    });
    // The child has to end by itself: had a signal ended it, the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(ReadFileBytes(m_game) == m_original);
    // Neither the half-written replacement of the game nor that of the backup may stay behind.
    EXPECT_FALSE(testing::FileExists(ReplacementPath(m_game)));
    EXPECT_FALSE(testing::FileExists(ReplacementPath(BackupPathOf(m_game))));
    EXPECT_EQ(testing::FileExists(BackupPathOf(m_game)), backupExists);  // no half backup
    // The second pass needs a game without a backup.
    if (backupExists) wxRemoveFile(BackupPathOf(m_game));
  }
}

// The moment of the kill is not fixed, so the test accepts either whole content and rejects
// anything in between.
TEST_F(GamePatch, AKilledRunLeavesTheTargetOldOrNewNeverMixed) {
  // A large target, so that the kill lands while the patched file is being written.
  std::string large(64u << 20, '\0');
  // Puts a byte other than zero into every block of 4096, so a stretch that was never written and
  // reads as zeros would show.
  for (std::size_t index = 0; index < large.size(); index += 4096) large[index] = 'x';
  WriteFileBytes(m_game, large);
  // With the backup already there, the time goes into writing the patched file, which is the step
  // the kill is meant to hit.
  WriteFileBytes(BackupPathOf(m_game), large);
  // Planned after the large file is written, since the plan takes the target's size from it.
  const PatchPlan plan = Plan();
  ASSERT_TRUE(plan.IsWritable()) << AllProblems(plan);
  std::string patched = large;
  // Makes the expected result in memory. Each write replaces as many bytes as it brings, so the
  // length stays the same.
  for (const PatchWrite& write : plan.writes) patched.replace(write.position, write.bytes.size(), write.bytes);

  const pid_t child = fork();
  if (child == 0) _exit(ApplyPatch(m_game, plan).ok ? 0 : 1);
  // Kill it once the replacement file exists, or wherever it is when the wait runs out.
  for (int wait = 0; wait < 20000 && !testing::FileExists(ReplacementPath(m_game)); ++wait)
    usleep(100);
  // SIGKILL cannot be caught, so the child gets no chance to tidy up. If it has finished already,
  // it still waits to be reaped, so its process id cannot belong to another process yet.
  kill(child, SIGKILL);
  int status = 0;
  // Waiting comes before reading: after this the child can no longer change the file.
  waitpid(child, &status, 0);
  const std::string after = ReadFileBytes(m_game);
  EXPECT_TRUE(after == large || after == patched) << "the target is neither old nor new";
  // The next run replaces whatever the killed one left behind.
  ASSERT_TRUE(ApplyPatch(m_game, plan).ok);
  // A leftover replacement file must neither block the next run nor leak into its result.
  EXPECT_TRUE(ReadFileBytes(m_game) == patched);
  EXPECT_FALSE(testing::FileExists(ReplacementPath(m_game)));
}
#endif

// Compares the presets with the game before patching, after preset 1 and after preset 2, then does
// the same for a custom table.
TEST_F(GamePatch, CompareShowsWhatDiffersAndWhichPresetTheGameHolds) {
  AddSecondPreset();
  const std::string untouched = ReadFileBytes(m_game);
  const Comparison before = ComparePresetWithTarget(m_db, "UIM06", 1, PatchTableKind::Version,
                                                    "RezozuvE.exe", untouched);
  EXPECT_TRUE(before.problems.empty());
  // Only fields for which the preset has a value get a row, as only those would be patched.
  ASSERT_EQ(before.rows.size(), 939u);
  EXPECT_EQ(before.Summary(), "939 of 939 values differ");

  ASSERT_TRUE(Patch(1).ok);
  const std::string game = ReadFileBytes(m_game);
  const Comparison same = ComparePresetWithTarget(m_db, "UIM06", 1, PatchTableKind::Version,
                                                  "RezozuvE.exe", game);
  EXPECT_EQ(same.Summary(), "0 of 939 values differ");
  const Comparison other = ComparePresetWithTarget(m_db, "UIM06", 2, PatchTableKind::Version,
                                                   "RezozuvE.exe", game);
  EXPECT_EQ(other.Summary(), "3 of 939 values differ");
  // Looks at one changed number, one changed text and one value that both presets share; the total
  // above covers the rest.
  for (const CompareRow& row : other.rows) {
    if (row.column == "Cell2_Recharge") {
      EXPECT_TRUE(row.differs);
      EXPECT_EQ(row.gameText, "810");
      EXPECT_EQ(row.presetText, "900");
      EXPECT_EQ(row.label, U8("Cells \xE2\x80\xBA Cell 2 \xE2\x80\xBA Recharge Time"));
      EXPECT_EQ(row.offset, OffsetOf("Cell2_Recharge"));
    } else if (row.column == "Moth1_Name") {
      EXPECT_EQ(row.gameText, "Moon Moth");
      EXPECT_EQ(row.presetText, "Big Moth");
    } else if (row.column == "Cell1_Storage") {
      EXPECT_FALSE(row.differs);
      EXPECT_EQ(row.gameText, "2000000");
    }
  }
  // Preset 2 matches in 936 values, so preset 1 wins with all 939.
  std::optional<PresetMatch> best = FindBestMatchingPreset(m_db, "UIM06", "RezozuvE.exe", game);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->Summary("UIM06"), "The game holds preset 1 of UIM06: 939 of 939 values match");

  ASSERT_TRUE(Patch(2).ok);
  best = FindBestMatchingPreset(m_db, "UIM06", "RezozuvE.exe", ReadFileBytes(m_game));
  ASSERT_TRUE(best);
  EXPECT_EQ(best->preset, 2);
  EXPECT_EQ(best->matching, 939u);

  // Custom tables show the game's bytes in hex.
  CreateCustomTable(m_db, "Mods");
  m_db.ExecuteUpdate("UPDATE \"Mods_CUST\" SET \"0_0\" = 'Hi'");
  m_db.ExecuteUpdate("UPDATE \"Mods_CUST_OFFS\" SET \"0_0\" = '0x2'");
  // 'Hi' at offset 2 is compared with the two bytes 'c' and 'd', which are 63 and 64 in hex. As
  // many bytes are shown as the preset's text would replace.
  const Comparison custom = ComparePresetWithTarget(m_db, "Mods_CUST", 1, PatchTableKind::Custom,
                                                    "RezozuvE.exe", "abcdef");
  ASSERT_EQ(custom.rows.size(), 1u);
  EXPECT_EQ(custom.rows[0].gameText, "63 64");
  EXPECT_EQ(custom.rows[0].presetText, "Hi");
  EXPECT_TRUE(custom.rows[0].differs);
}

// A round trip: preset 2 goes into the game, is read back as preset 3, and preset 3 must then fit
// the game without a change.
TEST_F(GamePatch, ReadIntoNewPresetCapturesWhatTheGameHolds) {
  AddSecondPreset();
  // The file holds only the number, so the blanks and the plus sign are lost and the value reads
  // back as "41".
  Set("UIM06", 2, "Cell3_Mass", " +41 ");
  Set("UIM06", 2, "MothA_Model", "motha.shp");  // every field patched: none left to the pattern
  Set("UIM06", 2, "Remote01_Model", "remote.shp");
  // Bytes the code page leaves undefined read as characters that patch back as the same bytes.
  Set("UIM06", 2, "Moth1_Name", wxString::FromUTF8("Odd \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"));
  ASSERT_TRUE(Patch(2).ok);
  // Nine bytes: four for "Odd " and one for each of the five characters after it, which took two
  // bytes each in UTF-8.
  EXPECT_EQ(ReadFileBytes(m_game).substr(OffsetOf("Moth1_Name"), 9), "Odd \x81\x8D\x8F\x90\x9D");
  const long added = AppendPresetFromTarget(m_db, "UIM06", "RezozuvE.exe", ReadFileBytes(m_game));
  EXPECT_EQ(added, 3);
  const std::optional<PresetRow> two = ReadPresetRow(m_db, "UIM06", 2);
  const std::optional<PresetRow> three = ReadPresetRow(m_db, "UIM06", 3);
  ASSERT_TRUE(two && three);
  for (const FieldInfo& field : VersionFields()) {
    const wxString value = two->Text(field.column, wxEmptyString);
    if (value.empty()) continue;  // not patched
    // The one field whose text is expected to come back in another form than it was entered.
    const wxString expected = field.column == FindVersionField("Cell3_Mass")->column ? "41" : value;
    EXPECT_EQ(three->Text(field.column, wxEmptyString), expected) << field.name;
  }
  // The read preset matches the file and patches back into it without a change.
  const Comparison compared = ComparePresetWithTarget(m_db, "UIM06", 3, PatchTableKind::Version,
                                                      "RezozuvE.exe", ReadFileBytes(m_game));
  EXPECT_EQ(compared.differing, 0u);
  EXPECT_TRUE(compared.problems.empty()) << compared.Summary();
  const PatchPlan back = Plan(3);
  const ApplyOutcome again = ApplyPatch(m_game, back);
  ASSERT_TRUE(again.ok) << again.error << AllProblems(back);
  // Stricter than comparing texts: not a single byte of the file may differ from what the read
  // preset would write.
  EXPECT_EQ(again.bytesChanged, 0u);
}

// Neither an empty file nor one that ends before the fields may leave a partly filled preset in
// the table.
TEST_F(GamePatch, ReadRefusesAFileTooShortForTheVersion) {
  const long presets = CountPresets(m_db, "UIM06");
  for (const std::size_t size : {0, 1000}) {
    SCOPED_TRACE(size);
    std::string message;
    // Without an exception `message` stays empty and the checks below fail, so a read that wrongly
    // succeeds is caught as well.
    try {
      AppendPresetFromTarget(m_db, "UIM06", "RezozuvE.exe", m_original.substr(0, size));
    } catch (const std::runtime_error& error) {
      message = error.what();
    }
    // rfind from position 0 can match only at the start, so this tests that the message begins
    // with the text.
    EXPECT_EQ(message.rfind("nothing was read: RezozuvE.exe cannot hold version UIM06\n", 0), 0u)
        << message;
    EXPECT_NE(message.find("past the end of RezozuvE.exe (" + std::string(FormatCount(size).utf8_str()) +
                           " bytes)"),
              std::string::npos)
        << message;
    EXPECT_EQ(CountPresets(m_db, "UIM06"), presets);
  }
}

// Both presets hold the same values, so the file cannot tell which one was patched. The answer is
// the lower number, even though preset 2 was applied.
TEST_F(GamePatch, WhenPresetsMatchTheGameEquallyTheFirstIsNamed) {
  m_db.ExecuteUpdate("INSERT INTO \"UIM06\" SELECT * FROM \"UIM06\" WHERE rowid = 1;");
  ASSERT_TRUE(Patch(2).ok);
  const std::optional<PresetMatch> best =
      FindBestMatchingPreset(m_db, "UIM06", "RezozuvE.exe", ReadFileBytes(m_game));
  ASSERT_TRUE(best);
  EXPECT_EQ(best->Summary("UIM06"), "The game holds preset 1 of UIM06: 939 of 939 values match");
}

TEST_F(GamePatch, ACountOfNoDifferencesSaysWhenThePresetCannotBePatched) {
  // Has to run before the value is changed, as a preset that cannot be encoded would be refused.
  ASSERT_TRUE(Patch(1).ok);
  Set("UIM06", 1, "Moth1_Name", wxString::FromUTF8("\xC4\x80"));  // Ā: no Windows-1252 byte
  const Comparison comparison = ComparePresetWithTarget(
      m_db, "UIM06", 1, PatchTableKind::Version, "RezozuvE.exe", ReadFileBytes(m_game));
  // The name that cannot be encoded is left out of the count, which gives 938 instead of 939.
  // Without the second half, the summary would read as a complete match.
  EXPECT_EQ(comparison.Summary(),
            "0 of 938 values differ; the preset cannot be patched (1 problem)");
}

// Builds its plans by hand, because the planner refuses overlapping fields in a version table. The
// count must compare the file before and after, not add up the lengths of the writes.
TEST(PatchCount, ChangedBytesAreCountedOnceWhereverTheWritesGo) {
  // Custom tables may write the same bytes twice, overlap, or write what is there already.
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::string>> writes;
    std::size_t changed;
  };
  // In the second case "abcd" covers positions 2 to 5 and "XY" replaces 4 and 5, so six bytes are
  // written but four change. In the fourth, "abcdef" covers 6 to 11 and overwrites the earlier "x"
  // at 8, which leaves six.
  const Case cases[] = {
      {"apart", {{0, "ab"}, {10, "cd"}}, 4},
      {"overlapping, the later wins", {{2, "abcd"}, {4, "XY"}}, 4},
      {"the same bytes twice", {{3, "ab"}, {3, "ab"}}, 2},
      {"one inside another, out of order", {{8, "x"}, {6, "abcdef"}}, 6},
      {"what is there already", {{0, std::string(4, '.')}, {5, "z"}}, 1},
  };
  testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxString target = folder.File("target.bin");
    // Sixteen dots: no write reaches past position 11, and a dot is written only where a case
    // means to change nothing.
    const std::string original(16, '.');
    WriteFileBytes(target, original);
    PatchPlan plan;
    for (const auto& [position, bytes] : c.writes) {
      PatchWrite write;
      write.position = position;
      write.bytes = bytes;
      plan.writes.push_back(write);
    }
    const ApplyOutcome outcome = ApplyPatch(target, plan);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    const std::string patched = ReadFileBytes(target);
    std::size_t differing = 0;
    // Each comparison adds 0 or 1, which gives a count made apart from the one ApplyPatch reports.
    for (std::size_t at = 0; at < original.size(); ++at) differing += original[at] != patched[at];
    EXPECT_EQ(differing, c.changed);
    EXPECT_EQ(outcome.bytesChanged, c.changed);
    // The file name is used again, so the backup goes and the next case starts without one.
    wxRemoveFile(target + ".bak");
  }
}

}  // namespace
}  // namespace voraroz
