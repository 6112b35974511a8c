// The build check on the command line: "voraroz patch" and "read" refuse a game of another
// build and leave it byte-identical, --force writes and the report says so, the first patch
// records the build, "identify" names it, and "import" refuses a file of another build.

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/version_store.h"
#include "support/child_process.h"
#include "support/game_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

const std::string kProgram = VORAROZ_CLI_PROGRAM;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The small versions SMALL and OTHER (the same offsets; preset 2 of SMALL renames the moth) and
// two builds of the stand-in game that differ only outside their fields.
class BuildCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wxSQLite3Database db;
    db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(db);
    CreateSmallVersion(db, "SMALL");
    CreateSmallVersion(db, "OTHER");
    const std::vector<wxString> names = ReadColumnNames(db, "SMALL");
    AppendEmptyPreset(db, "SMALL", names);
    CopyColumns(db, "SMALL", names, 1, 2, 0, kVersionColumnCount);
    WriteColumns(db, "SMALL", names, 2, {{kMothsColumn + 1, "Luna"}});
    m_buildA = WithPreset(db, "SMALL", 1, StandInPe(kStandInSize, 0x3E5A1B2C, 1));
    m_buildB = WithPreset(db, "SMALL", 1, StandInPe(kStandInSize, 0x41000000, 2));
    db.Close();
    WriteFileBytes(Game(), m_buildA);
    WriteFileBytes(m_folder.File("b.exe"), m_buildB);
  }

  wxString Game() const { return m_folder.File("RezozuvE.exe"); }
  ProcessResult Run(const std::vector<std::string>& arguments) {
    return RunProcess(kProgram, arguments, m_folder.Path());
  }

  TempFolder m_folder;
  std::string m_buildA;
  std::string m_buildB;
};

TEST_F(BuildCheckTest, AnotherBuildIsRefusedUntouchedAndForceWrites) {
  const ProcessResult first = Run({"patch", "SMALL", "2"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(Contains(first.out, "\nRecorded RezozuvE.exe (8,192 bytes) as the build of SMALL\n"))
      << first.out;
  const ProcessResult recordOther = Run({"identify", "--record", "OTHER", "--target", "b.exe"});
  ASSERT_EQ(recordOther.status, 0) << recordOther.err;
  EXPECT_TRUE(Contains(recordOther.out, "Recorded b.exe (8,192 bytes) as the build of OTHER\n"))
      << recordOther.out;

  WriteFileBytes(Game(), m_buildB);
  for (const char* command : {"patch", "read"}) {
    SCOPED_TRACE(command);
    const ProcessResult refused = command == std::string("patch") ? Run({"patch", "SMALL", "2"})
                                                                  : Run({"read", "SMALL"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(Lines(refused.err), 1) << refused.err;
    for (const char* part : {"RezozuvE.exe is not the build of SMALL: it has another build stamp",
                             ". It is the build of OTHER",
                             "(--force does it all the same)"})
      EXPECT_TRUE(Contains(refused.err, part)) << part << " in " << refused.err;
    EXPECT_TRUE(ReadFileBytes(Game()) == m_buildB);
  }
  EXPECT_EQ(Run({"presets", "SMALL"}).out, "1\n2\n");

  const ProcessResult compare = Run({"compare", "SMALL", "1"});
  EXPECT_EQ(compare.out.rfind("RezozuvE.exe is not the build of SMALL: ", 0), 0u) << compare.out;

  const ProcessResult forced = Run({"patch", "SMALL", "2", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(Contains(forced.out, "Patched preset 2 of SMALL into RezozuvE.exe")) << forced.out;
  EXPECT_TRUE(Contains(forced.out, "\nThe build check was overridden with --force: RezozuvE.exe "
                                   "is not the build of SMALL: "))
      << forced.out;
  EXPECT_FALSE(Contains(forced.out, "Recorded")) << forced.out;
  EXPECT_TRUE(ReadFileBytes(Game()) != m_buildB);
  // The build recorded for SMALL is still A's, which a patched A still is.
  WriteFileBytes(Game(), m_buildA);
  const ProcessResult identify = Run({"identify"});
  EXPECT_EQ(identify.status, 0) << identify.err;
  EXPECT_EQ(identify.out.rfind("RezozuvE.exe is the build of SMALL\nsize: 8,192 bytes\nbuild "
                               "stamp: 0x3E5A1B2C (2003-02-24 13:16:28 UTC), image 8,192 bytes\n"
                               "fingerprint: ",
                               0),
            0u)
      << identify.out;
  EXPECT_TRUE(Contains(identify.out, " (with the fields of OTHER, SMALL)\n")) << identify.out;
}

// Before any build is recorded, a file whose texts are not where the version has them is
// refused with the count; --force writes it and records nothing. A file too small for the
// fields is one message, and --force cannot write it.
TEST_F(BuildCheckTest, ImplausibleAndTooSmallFiles) {
  const std::string zeros(kStandInSize, '\0');
  WriteFileBytes(Game(), zeros);
  const ProcessResult refused = Run({"patch", "SMALL", "1"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "voraroz: nothing was written to RezozuvE.exe: Only 0 of 14 text fields of SMALL hold "
            "text in RezozuvE.exe: it looks like another build of the game (--force does it all "
            "the same)\n");
  EXPECT_TRUE(ReadFileBytes(Game()) == zeros);
  const ProcessResult forced = Run({"patch", "SMALL", "1", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(Contains(forced.out, "The build check was overridden with --force: Only 0 of 14"))
      << forced.out;

  const ProcessResult none = Run({"identify"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out,
            "RezozuvE.exe is the build of no version (0 builds recorded)\nsize: 8,192 bytes\n"
            "build stamp: none (it is no PE file)\nfingerprint: none (no version has a recorded "
            "build; record one with --record VERSION)\n");

  for (const std::size_t size : {1000, 1}) {
    WriteFileBytes(Game(), std::string(size, 'x'));
    for (const char* force : {"", "--force"}) {
      std::vector<std::string> arguments = {"patch", "UIM06", "1"};
      if (*force) arguments.push_back(force);
      const ProcessResult small = Run(arguments);
      EXPECT_EQ(small.status, 2);
      EXPECT_EQ(Lines(small.err), 1) << small.err;
      EXPECT_TRUE(Contains(small.err, (size == 1 ? "RezozuvE.exe (1 byte)" : "RezozuvE.exe (1,000 bytes)") +
                                          std::string(" is not the build of UIM06: it is too "
                                                      "small for the version's fields")))
          << small.err;
    }
  }
}

// Another program holds a write transaction on the database, as a database browser with unsaved
// edits does. A patch still patches and succeeds (its build recorded in the companion file, or a
// warning that it was not); a comparison compares; a read, whose own work is a write to the
// database, fails with nothing appended. Afterwards the game is known as the build of SMALL.
TEST_F(BuildCheckTest, ALockedDatabaseNeitherHidesAPatchNorStopsAComparison) {
  const std::string patched = [&] {
    wxSQLite3Database db;
    db.Open(m_folder.File("Voraroz Patcher.db"));
    return WithPreset(db, "SMALL", 2, m_buildA);
  }();
  {
    wxSQLite3Database browser;
    browser.Open(m_folder.File("Voraroz Patcher.db"));
    browser.ExecuteUpdate("BEGIN IMMEDIATE;");

    const ProcessResult patch = Run({"patch", "SMALL", "2"});
    EXPECT_EQ(patch.status, 0) << patch.err;
    EXPECT_TRUE(Contains(patch.out, "Patched preset 2 of SMALL into RezozuvE.exe")) << patch.out;
    EXPECT_TRUE(Contains(patch.out, "\nRecorded RezozuvE.exe (8,192 bytes) as the build of SMALL\n") ||
                Contains(patch.out, "\nWarning: the build of SMALL was not recorded: "))
        << patch.out;
    EXPECT_TRUE(ReadFileBytes(Game()) == patched);

    const ProcessResult compare = Run({"compare", "SMALL", "2"});
    EXPECT_EQ(compare.status, 0) << compare.err;
    EXPECT_EQ(compare.out.rfind("RezozuvE.exe ", 0), 0u) << compare.out;
    EXPECT_TRUE(Contains(compare.out, "values differ")) << compare.out;

    const ProcessResult read = Run({"read", "SMALL"});
    EXPECT_EQ(read.status, 2);
    EXPECT_EQ(read.out, "");
    EXPECT_TRUE(Contains(read.err, "another program is writing")) << read.err;
    browser.ExecuteUpdate("ROLLBACK;");
  }
  EXPECT_EQ(Run({"presets", "SMALL"}).out, "1\n2\n");
  Run({"compare", "SMALL", "2"});
  EXPECT_EQ(Run({"identify"}).status, 0);
}

TEST_F(BuildCheckTest, ImportRefusesAFileOfAnotherBuild) {
  ASSERT_EQ(Run({"identify", "--record", "SMALL"}).status, 0);
  ASSERT_EQ(Run({"export", "SMALL", "2", "mod.json", "--changes-only"}).status, 0);
  ASSERT_EQ(Run({"identify", "--record", "OTHER", "--target", "b.exe"}).status, 0);
  const ProcessResult refused = Run({"import", "OTHER", "mod.json"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(Lines(refused.err), 1) << refused.err;
  EXPECT_TRUE(Contains(refused.err, "voraroz: mod.json: it was exported from another build of "
                                    "the game than the one of OTHER"))
      << refused.err;
  EXPECT_TRUE(Contains(refused.err, "(--force imports it all the same)")) << refused.err;
  EXPECT_EQ(Run({"presets", "OTHER"}).out, "1\n");
  const ProcessResult forced = Run({"import", "OTHER", "mod.json", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out,
            "Imported mod.json into OTHER as preset 2\nThe build check was overridden with "
            "--force: the file comes from another build of the game\n");
  EXPECT_EQ(Run({"import", "SMALL", "mod.json"}).status, 0);
}

}  // namespace
}  // namespace voraroz::testing
