// "voraroz diff" and "voraroz apply", run as processes on a real database in a temporary folder:
// their output and their exit statuses (0 the same or applied, 1 differ, 2 trouble).

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/table_lists.h"
#include "store/version_store.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

// Checks comparing presets and merging preset files into a new preset, through the built program's
// output and exit status. The fixture derives presets 2 and 3 from preset 1 so that their changes
// overlap in one field and differ in the others. The tests export these presets to changes-only
// files in the same folder and hand the files back to diff and apply. Later checks build on
// earlier ones: the files must be exported first, and a successful apply adds a preset whose
// number the following checks use.
const std::string kProgram = VORAROZ_CLI_PROGRAM;

// Keeps no connection as a member: SetUp and Presets each open the database for their own
// duration, so none of theirs is open while the program runs.
class ModsCommandTest : public ::testing::Test {
 protected:
  // Column 0 is Cell 1's Power Capacity, 1 its Recharge Time and 34 the Moon Moth's Name. Preset 1
  // holds 2000000, 410 and Moon Moth there; preset 2 gets 2500000 and Luna Moth, preset 3 gets
  // 3000000 and 900. Column 0 is the only one both change, which makes it the only conflict.
  void SetUp() override {
    wxSQLite3Database db;
    db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(db);
    const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
    // Preset 2 and preset 3: preset 1 with a few values changed; both change Cell 1's storage.
    for (const std::vector<ColumnText>& changes :
         {std::vector<ColumnText>{{0, "2500000"}, {34, "Luna Moth"}},
          std::vector<ColumnText>{{0, "3000000"}, {1, "900"}}}) {
      const long preset = AppendEmptyPreset(db, "UIM06", names);
      CopyColumns(db, "UIM06", names, 1, preset, 0, kVersionColumnCount);
      // Must follow the copy, which would otherwise put preset 1's values back over the changes.
      WriteColumns(db, "UIM06", names, preset, changes);
    }
  }

  ProcessResult Run(const std::vector<std::string>& arguments) {
    return RunProcess(kProgram, arguments, m_folder.Path());
  }

  // Opens the file anew on each call, so it counts what the program has committed by then. An
  // unchanged count after a refused apply shows that no preset was added.
  long Presets() {
    wxSQLite3Database db;
    db.Open(m_folder.File("Voraroz Patcher.db"));
    return CountPresets(db, "UIM06");
  }

  TempFolder m_folder;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(ModsCommandTest, DiffPrintsOneFieldALineAndSaysByItsStatus) {
  // Two steps below compare with this file, so the test stops here if the export fails.
  ASSERT_EQ(Run({"export", "UIM06", "3", "three.json", "--changes-only"}).status, 0);
  struct Step {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the whole standard output, or a part of the error line for trouble
  };
  // The first operand's value stands before the arrow. Against three.json the name goes from Luna
  // Moth to Moon Moth although preset 3 never changed it: a field the file leaves out counts with
  // preset 1's value.
  const Step steps[] = {
      {{"diff", "UIM06", "2", "2"}, 0, ""},
      {{"diff", "UIM06", "1", "2"},
       1,
       "Cells \u203a Cell 1 \u203a Power Capacity: \"2000000\" -> \"2500000\"\n"
       "Moths \u203a Moon Moth \u203a Name: \"Moon Moth\" -> \"Luna Moth\"\n"},
      // A file is compared as Import would store it: preset 1 with its changes.
      {{"diff", "UIM06", "2", "three.json"},
       1,
       "Cells \u203a Cell 1 \u203a Power Capacity: \"2500000\" -> \"3000000\"\n"
       "Cells \u203a Cell 1 \u203a Recharge Time: \"410\" -> \"900\"\n"
       "Moths \u203a Moon Moth \u203a Name: \"Luna Moth\" -> \"Moon Moth\"\n"},
      {{"diff", "UIM06", "3", "three.json"}, 0, ""},
      {{"diff", "UIM06", "2", "9"}, 2, "version \"UIM06\" has no preset 9 (it has 3)"},
      {{"diff", "UIM06", "2", "missing.json"}, 2, "missing.json"},
      {{"diff", "NOPE", "1", "2"}, 2, "there is no version \"NOPE\""},
  };
  for (const Step& step : steps) {
    // Indexing up to 3 requires four arguments in each step of the table.
    SCOPED_TRACE(step.arguments[2] + " " + step.arguments[3]);
    const ProcessResult result = Run(step.arguments);
    EXPECT_EQ(result.status, step.status) << result.err;
    if (step.status == 2) {
      EXPECT_TRUE(Contains(result.err, step.out)) << result.err;
      EXPECT_EQ(result.out, "");
    } else {
      // Matched whole, so a difference too many or too few fails the step.
      EXPECT_EQ(result.out, step.out);
      EXPECT_EQ(result.err, "");
    }
  }

  const ProcessResult json = Run({"diff", "UIM06", "1", "2", "--json"});
  // The JSON form keeps the status of the plain one: 2 of 941 fields differ, so it is 1.
  EXPECT_EQ(json.status, 1);
  EXPECT_TRUE(Contains(json.out, "\"fields\": 941,\n  \"differing\": 2,")) << json.out;
  EXPECT_TRUE(Contains(json.out, "\"column\": \"Moth1_Name\",")) << json.out;
}

TEST_F(ModsCommandTest, ApplyRefusesConflictsUntilARuleDecidesThem) {
  ASSERT_EQ(Run({"export", "UIM06", "2", "two.json", "--changes-only"}).status, 0);
  ASSERT_EQ(Run({"export", "UIM06", "3", "three.json", "--changes-only"}).status, 0);

  // Both files change Cell 1's storage: refused, each file's value and the base's named.
  const ProcessResult refused = Run({"apply", "UIM06", "1", "two.json", "three.json"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "voraroz: nothing was written: 1 field is a conflict (--later-wins or --keep-base "
            "decides them)\n"
            "voraroz: Cells \u203a Cell 1 \u203a Power Capacity: two.json \"2500000\", three.json "
            "\"3000000\"; preset 1 \"2000000\"\n");
  // One conflict holds back the whole call: the name and the recharge time, which only one file
  // each changes, are not written either.
  EXPECT_EQ(Presets(), 3);

  const ProcessResult later = Run({"apply", "UIM06", "1", "two.json", "three.json", "--later-wins"});
  EXPECT_EQ(later.status, 0) << later.err;
  // The three fields are storage 3000000 and recharge 900 from three.json and the name from
  // two.json. Of the two fields two.json sets, its storage lost to the later file, so only one
  // counts as applied.
  EXPECT_EQ(later.out,
            "Applied 2 files to preset 1 of UIM06 as preset 4: 3 fields changed\n"
            "two.json: sets 2 fields, 1 applied\n"
            "three.json: sets 2 fields, 2 applied\n"
            "1 conflict decided with --later-wins (the later file's value):\n"
            "Cells \u203a Cell 1 \u203a Power Capacity: two.json \"2500000\", three.json \"3000000\"; "
            "preset 1 \"2000000\" -> \"3000000\"\n");
  // Preset 4 has both of preset 3's changes plus the name from two.json, so the name alone
  // separates them.
  EXPECT_EQ(Run({"diff", "UIM06", "4", "3"}).out,
            "Moths \u203a Moon Moth \u203a Name: \"Luna Moth\" -> \"Moon Moth\"\n");

  const ProcessResult keep = Run({"apply", "UIM06", "1", "two.json", "three.json", "--keep-base"});
  EXPECT_EQ(keep.status, 0) << keep.err;
  // The conflicting storage stays at preset 1's 2000000, which leaves the recharge time and the
  // name as the two changes.
  EXPECT_TRUE(Contains(keep.out, "as preset 5: 2 fields changed\n")) << keep.out;
  EXPECT_EQ(Run({"diff", "UIM06", "1", "5"}).out,
            "Cells \u203a Cell 1 \u203a Recharge Time: \"410\" -> \"900\"\n"
            "Moths \u203a Moon Moth \u203a Name: \"Moon Moth\" -> \"Luna Moth\"\n");

  // Applied to preset 2, which holds two.json's values already, three.json's "from" (preset 1's
  // storage) is not what preset 2 holds: something else changed it.
  const ProcessResult changedSince = Run({"apply", "UIM06", "2", "three.json"});
  // A single file is enough for a conflict: preset 2 holds 2500000, which is neither the 2000000
  // the file started from nor its 3000000.
  EXPECT_EQ(changedSince.status, 2);
  EXPECT_TRUE(Contains(changedSince.err, "three.json \"3000000\" (changed from \"2000000\"); "
                                         "preset 2 \"2500000\""))
      << changedSince.err;

  // A broken file among good ones: nothing written, the file and its fault named.
  WriteFileBytes(m_folder.File("broken.json"), "{\"format\": \"voraroz-preset\",");
  // --later-wins is given and still does not help: it decides between values, not about a file
  // that cannot be parsed.
  const ProcessResult broken = Run({"apply", "UIM06", "1", "two.json", "broken.json", "--later-wins"});
  EXPECT_EQ(broken.status, 2);
  EXPECT_TRUE(Contains(broken.err, "voraroz: nothing was written: a file cannot be applied\n"
                                   "voraroz: broken.json: not valid JSON"))
      << broken.err;
  // Three presets from SetUp and two from the successful applies; the good two.json was not
  // applied on its own.
  EXPECT_EQ(Presets(), 5);

  // Both rules at once are trouble, and so is a call without files; the count after them stays at
  // five.
  EXPECT_EQ(Run({"apply", "UIM06", "1", "two.json", "--later-wins", "--keep-base"}).status, 2);
  EXPECT_EQ(Run({"apply", "UIM06", "1"}).status, 2);
  EXPECT_EQ(Presets(), 5);
}

}  // namespace
}  // namespace voraroz::testing
