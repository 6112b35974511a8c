// The command line "voraroz", run as a process in a temporary folder holding a real database
// and a real target file, as a script would run it.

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
#include <optional>
#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

const std::string kProgram = VORAROZ_CLI_PROGRAM;

// A target large enough for every built-in offset: a game of the right build whose first value
// differs from preset 1.
constexpr size_t kTargetSize = 0x110000;

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wxSQLite3Database db;
    db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(db);
    // Preset 2: preset 1 with two values changed.
    const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
    const long preset = AppendEmptyPreset(db, "UIM06", names);
    CopyColumns(db, "UIM06", names, 1, preset, 0, kVersionColumnCount);
    WriteColumns(db, "UIM06", names, preset, {{0, "2500000"}, {34, "Luna Moth"}});
    db.Close();
    std::string game = BuiltinGame(kTargetSize);
    game.replace(0x1061F4, 4, std::string(4, '\0'));  // Cell1_Storage
    WriteFileBytes(Target(), game);
  }

  wxString Target() const { return m_folder.File("RezozuvE.exe"); }

  ProcessResult Run(const std::vector<std::string>& arguments) {
    return RunProcess(kProgram, arguments, m_folder.Path());
  }

  /// Sets one value of a preset, as the window's Save would.
  void SetValue(long preset, int column, const wxString& text) {
    wxSQLite3Database db;
    db.Open(m_folder.File("Voraroz Patcher.db"));
    WriteColumns(db, "UIM06", ReadColumnNames(db, "UIM06"), preset, {{column, text}});
  }

  TempFolder m_folder;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every command in one run, in order: each one's exit status and output. The statuses are those
// of cmp and diff: 0 success or "the same", 1 "differs", 2 trouble. Trouble is one line on
// standard error; anything else writes nothing there.
TEST_F(CommandLineTest, EachCommandsOutputAndExitStatus) {
  struct Step {
    std::vector<std::string> arguments;
    int status;
    std::optional<std::string> out;  // the whole standard output, when given
    std::string part;  // a part of the error line, or of standard output when there is none
  };
  const Step steps[] = {
      {{"versions"}, 0, "UIM06\n", ""},
      {{"presets", "UIM06"}, 0, "1\n2\n", ""},
      {{"show", "UIM06", "2"}, 0, {}, "Moths \u203a Moon Moth \u203a Name: Luna Moth\n"},
      {{"show", "UIM06", "2", "--json", "--changes-only"}, 0, {},
       "\"values\": {\n    \"Cell1_Storage\": \"2500000\",\n    \"Moth1_Name\": \"Luna Moth\"\n  }"},
      {{"compare", "UIM06", "1"}, 1, {}, "values differ"},
      {{"compare", "UIM06", "1", "--quiet"}, 1, "", ""},
      {{"patch", "UIM06", "2", "--dry-run"}, 0, {}, "nothing was written"},
      {{"patch", "UIM06", "2"}, 0, {}, "Patched preset 2 of UIM06 into RezozuvE.exe"},
      {{"compare", "UIM06", "2"}, 0, {}, "0 of "},
      {{"compare", "-q", "UIM06", "2"}, 0, "", ""},
      {{"read", "UIM06"}, 0, "Read RezozuvE.exe into preset 3 of UIM06\n", ""},
      {{"export", "UIM06", "2", "mod.json", "--changes-only"}, 0,
       "Wrote preset 2 of UIM06 to mod.json: 2 values that differ from preset 1\n", ""},
      {{"import", "UIM06", "mod.json"}, 0, "Imported mod.json into UIM06 as preset 4\n", ""},
      {{"presets", "UIM06"}, 0, "1\n2\n3\n4\n", ""},
      // Help and version, on standard output.
      {{"--help"}, 0, {}, "Usage: voraroz [OPTIONS] SUBCOMMAND"},
      {{"help"}, 0, {}, "Usage: voraroz [OPTIONS] SUBCOMMAND"},
      {{"export", "--help"}, 0, {}, "--changes-only"},
      {{"help", "compare"}, 0, {}, "-q,--quiet"},
      {{"help", "read"}, 0, {}, "--target FILE"},
      {{"versions", "--help"}, 0, {}, "--db FILE"},
      {{"--version"}, 0, "voraroz (Voraroz Patcher) " VORAROZ_VERSION "\n", ""},
      // Wrong usage.
      {{}, 2, {}, "voraroz: A subcommand is required"},
      {{"frobnicate"}, 2, {}, "voraroz: \"frobnicate\" is not a command"},
      {{"help", "frobnicate"}, 2, {}, "voraroz: \"frobnicate\" is not a command"},
      {{"show", "UIM06"}, 2, {}, "PRESET"},
      {{"patch", "UIM06", "two"}, 2, {}, "\"two\" is not a preset number"},
      // Refusals and files that cannot be read, each naming what is at fault.
      {{"show", "UIM07", "1"}, 2, {}, "voraroz: there is no version \"UIM07\" in \"Voraroz Patcher.db\""},
      {{"patch", "UIM06", "9"}, 2, {}, "version \"UIM06\" has no preset 9 (it has 4)"},
      {{"--db", "missing.db", "versions"}, 2, {}, "voraroz: no database \"missing.db\""},
      {{"compare", "UIM06", "1", "--target", "missing.exe"}, 2, {}, "missing.exe"},
      {{"compare", "-q", "UIM06", "1", "--target", "missing.exe"}, 2, "", "missing.exe"},
      {{"import", "UIM06", "missing.json"}, 2, {}, "missing.json"},
  };
  for (const Step& step : steps) {
    std::string command;
    for (const std::string& argument : step.arguments) command += argument + " ";
    SCOPED_TRACE("voraroz " + command);
    const ProcessResult result = Run(step.arguments);
    EXPECT_EQ(result.status, step.status) << result.out << result.err;
    if (step.out) {
      EXPECT_EQ(result.out, *step.out);
    }
    if (step.status != 2) {
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(Contains(result.out, step.part)) << result.out;
    } else {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_TRUE(Contains(result.err, step.part)) << result.err;
    }
  }
}

// Output that cannot be written is trouble: to a full disk, to a closed standard output, from a
// command and from its help alike. The shell makes the redirection, as a user's would.
TEST_F(CommandLineTest, OutputThatCannotBeWrittenIsReportedWithStatusTwo) {
  struct Case {
    const char* redirection;
    std::vector<std::string> arguments;
    const char* error;
  };
  const Case cases[] = {
      {">/dev/full", {"show", "UIM06", "1"},
       "voraroz: cannot write to standard output: No space left on device\n"},
      {">/dev/full", {"--help"}, "voraroz: cannot write to standard output"},
      {">&-", {"show", "UIM06", "1"}, "voraroz: cannot write to standard output"},
      {">&-", {"compare", "UIM06", "1"}, "voraroz: cannot write to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.redirection) + " " + c.arguments.front());
    std::vector<std::string> shell = {"-c", std::string("exec \"$0\" \"$@\" ") + c.redirection,
                                      kProgram};
    shell.insert(shell.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunProcess("/bin/sh", shell, m_folder.Path());
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << result.err;
  }
  // Nothing went anywhere else: the database and the target are as they were.
  EXPECT_EQ(Run({"presets", "UIM06"}).out, "1\n2\n");
  EXPECT_FALSE(FileExists(Target() + ".bak"));
}

// Texts from the game or a file cannot drive the terminal: control characters are shown escaped.
TEST_F(CommandLineTest, ControlCharactersAreShownEscaped) {
  SetValue(2, 34, "Luna\x1b]0;owned\x07Moth");  // Moth1_Name: an escape sequence that sets a title
  const std::string shown = "Luna\\u001b]0;owned\\u0007Moth";
  const ProcessResult show = Run({"show", "UIM06", "2"});
  EXPECT_TRUE(Contains(show.out, "Name: " + shown + "\n")) << show.out;
  const ProcessResult compare = Run({"compare", "UIM06", "2"});
  EXPECT_EQ(compare.status, 1);
  EXPECT_TRUE(Contains(compare.out, "preset \"" + shown + "\"")) << compare.out;
  for (const ProcessResult* result : {&show, &compare})
    EXPECT_EQ(result->out.find_first_of("\x1b\x07"), std::string::npos) << result->out;

  // A name given on the command line is quoted escaped too: a line break in it cannot split one
  // message into two "voraroz:" lines.
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } names[] = {
      {{"presets", "UI\nM06"}, "voraroz: there is no version \"UI\\nM06\" in \"Voraroz Patcher.db\"\n"},
      {{"show", "UIM06", "2\n"}, "\"2\\n\" is not a preset number (1, 2, ...)"},
      {{"patch", "UIM06", "1", "--target", "no\nfile.exe"}, "no\\nfile.exe"},
  };
  for (const auto& name : names) {
    const ProcessResult refused = Run(name.arguments);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(Contains(refused.err, name.error)) << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  }
}

// The window program answers --help and --version without a display, on standard output.
TEST_F(CommandLineTest, TheWindowProgramsHelpAndVersionNeedNoDisplay) {
  const std::string windowProgram = VORAROZ_WINDOW_PROGRAM;
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const ProcessResult result = RunProcess(
        "/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", windowProgram, option},
        m_folder.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(Contains(result.out, option == std::string("--help")
                                         ? "--choose-folder"
                                         : "voraroz-patcher (Voraroz Patcher) " VORAROZ_VERSION))
        << result.out;
  }
}

TEST_F(CommandLineTest, DryRunLeavesTheTargetByteIdentical) {
  const std::string before = ReadFileBytes(Target());
  const ProcessResult result = Run({"patch", "UIM06", "2", "--dry-run"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, "Cells \u203a Cell 1 \u203a Power Capacity")) << result.out;
  EXPECT_EQ(ReadFileBytes(Target()), before);
  EXPECT_FALSE(FileExists(Target() + ".bak"));
}

TEST_F(CommandLineTest, PatchThenCompareGivesZeroAndKeepsABackup) {
  const std::string original = ReadFileBytes(Target());
  const ProcessResult patch = Run({"patch", "UIM06", "2"});
  ASSERT_EQ(patch.status, 0) << patch.err;
  EXPECT_EQ(ReadFileBytes(Target() + ".bak"), original);
  EXPECT_NE(ReadFileBytes(Target()), original);
  EXPECT_EQ(Run({"compare", "UIM06", "2"}).status, 0);
  EXPECT_EQ(Run({"compare", "UIM06", "1"}).status, 1);
}

TEST_F(CommandLineTest, ARefusedPatchNamesEachFieldAndWritesNothing) {
  SetValue(2, 4, "9OO");      // Cell2_Recharge, a number
  SetValue(2, 34, std::string(40, 'M'));  // Moth1_Name, a text of 32 bytes
  const std::string before = ReadFileBytes(Target());
  const ProcessResult result = Run({"patch", "UIM06", "2"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Contains(result.err, "Cell2_Recharge")) << result.err;
  EXPECT_TRUE(Contains(result.err, "Moth1_Name")) << result.err;
  // Every line stands alone.
  size_t lines = 0;
  for (size_t start = 0; start < result.err.size(); start = result.err.find('\n', start) + 1) {
    EXPECT_EQ(result.err.compare(start, 9, "voraroz: "), 0) << result.err;
    ++lines;
  }
  EXPECT_GE(lines, 3u);
  EXPECT_EQ(ReadFileBytes(Target()), before);
  EXPECT_FALSE(FileExists(Target() + ".bak"));
}

}  // namespace
}  // namespace voraroz::testing
