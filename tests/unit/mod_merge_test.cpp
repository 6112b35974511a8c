// Applying several preset files to one base: what each file sets, which fields are conflicts,
// how the rules decide them, and that nothing is written while anything stops it. A real program
// database in a temporary folder; the files are texts as other users would send them.

#include "exchange/mod_merge.h"
#include "exchange/preset_diff.h"

#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/table_lists.h"
#include "store/version_builds.h"
#include "store/version_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace voraroz {
namespace {

using testing::TempFolder;

constexpr int kStorage = 0;   // Cell1_Storage, preset 1: "2000000"
constexpr int kRecharge = 1;  // Cell1_Recharge, preset 1: "410"
constexpr int kName = 34;     // Moth1_Name, preset 1: "Moon Moth"

const std::string kOtherBuild =
    R"("build": {"size": 8192, "sha256": ")" + std::string(64, 'b') + R"("}, )";

// A changes-only file of format 1 (no "from"), or of format 2 when `from` is given.
std::string Mod(const std::string& values, const std::string& from = "",
                const std::string& extra = "") {
  const bool formatTwo = !from.empty();
  return std::string(R"({"format": "voraroz-preset", "formatVersion": )") +
         (formatTwo ? "2" : "1") + R"(, "changesAgainstPreset": 1, )" + extra +
         (formatTwo ? R"("from": {)" + from + "}, " : std::string()) + R"("values": {)" + values +
         "}}";
}

class ModMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(m_db);
    m_names = ReadColumnNames(m_db, "UIM06");
    VersionBuild build;
    build.version = "UIM06";
    build.fingerprint.size = 8192;
    build.fingerprint.sha256 = std::string(64, 'a');
    WriteVersionBuild(m_db, build);
  }

  ModMerge Plan(const std::vector<std::string>& texts, bool acceptOtherBuild = false) {
    std::vector<ModFile> files;
    const char* names[] = {"a.json", "b.json", "c.json", "d.json"};
    for (std::size_t i = 0; i < texts.size(); ++i) files.push_back({names[i], texts[i]});
    return PlanModMerge(m_db, "UIM06", m_names, PresetTexts(m_db, "UIM06", 1), "preset 1", files,
                        acceptOtherBuild);
  }

  TempFolder m_folder;
  wxSQLite3Database m_db;
  std::vector<wxString> m_names;
};

std::map<int, wxString> ChangesOf(const ModMerge& merge) {
  std::map<int, wxString> changes;
  for (const ColumnText& change : merge.Changes()) changes[change.column] = change.text;
  return changes;
}

// Each case: the files, in order; how many fields are conflicts; and what each rule makes of
// them (nothing: the rule leaves conflicts undecided and nothing can be written).
TEST_F(ModMergeTest, ConflictsAreFoundFieldByFieldAndDecidedByTheRule) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    int conflicts;
    std::map<int, wxString> laterWins;
    std::map<int, wxString> keepBase;
  };
  const Case cases[] = {
      {"two files on different fields",
       {Mod(R"("Cell1_Storage": "2500000")"), Mod(R"("Moth1_Name": "Luna Moth")")},
       0,
       {{kStorage, "2500000"}, {kName, "Luna Moth"}},
       {{kStorage, "2500000"}, {kName, "Luna Moth"}}},
      {"the same field, the same value",
       {Mod(R"("Cell1_Recharge": "900")"), Mod(R"("Cell1_Recharge": "900")")},
       0,
       {{kRecharge, "900"}},
       {{kRecharge, "900"}}},
      {"the same field, different values; the other field still applies",
       {Mod(R"("Cell1_Recharge": "900", "Moth1_Name": "Luna Moth")"),
        Mod(R"("Cell1_Recharge": "950")")},
       1,
       {{kRecharge, "950"}, {kName, "Luna Moth"}},
       {{kName, "Luna Moth"}}},
      {"a file made from another value than the base holds (format 2)",
       {Mod(R"("Cell1_Recharge": "900")", R"("Cell1_Recharge": "700")")},
       1,
       {{kRecharge, "900"}},
       {}},
      {"a file made from the base's value (format 2) is no conflict",
       {Mod(R"("Cell1_Recharge": "900")", R"("Cell1_Recharge": "410")")},
       0,
       {{kRecharge, "900"}},
       {{kRecharge, "900"}}},
      {"a value the base holds already is no conflict, whatever it was made from",
       {Mod(R"("Cell1_Recharge": "410")", R"("Cell1_Recharge": "700")")},
       0,
       {},
       {}},
      {"a file of format 1 does not say what it changed from",
       {Mod(R"("Cell1_Recharge": "900")")},
       0,
       {{kRecharge, "900"}},
       {{kRecharge, "900"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ModMerge merge = Plan(test.files);
    ASSERT_TRUE(merge.Readable()) << merge.problems.front();
    EXPECT_EQ(merge.Conflicts(), test.conflicts);
    EXPECT_EQ(merge.Undecided(), test.conflicts) << "the default rule decides nothing";
    EXPECT_EQ(merge.ConflictLines().size(), static_cast<size_t>(test.conflicts));
    if (test.conflicts > 0) {
      EXPECT_THROW(AppendMergedPreset(m_db, m_names, 1, merge), std::runtime_error);
    }

    DecideConflicts(merge, ConflictRule::LaterWins);
    EXPECT_EQ(merge.Undecided(), 0);
    EXPECT_EQ(ChangesOf(merge), test.laterWins);
    DecideConflicts(merge, ConflictRule::KeepBase);
    EXPECT_EQ(ChangesOf(merge), test.keepBase);
  }
  EXPECT_EQ(CountPresets(m_db, "UIM06"), 1) << "a conflict left undecided writes nothing";
}

// The report of a conflict names the field, each file with its value and the base's value; what
// each file set and what of it was applied is counted.
TEST_F(ModMergeTest, TheReportNamesEachFileAndTheBase) {
  ModMerge merge = Plan({Mod(R"("Cell1_Recharge": "900", "Moth1_Name": "Luna Moth")"),
                         Mod(R"("Cell1_Recharge": "950")", R"("Cell1_Recharge": "700")")});
  ASSERT_EQ(merge.ConflictLines().size(), 1u);
  EXPECT_EQ(merge.ConflictLines()[0],
            wxString::FromUTF8("Cells \u203a Cell 1 \u203a Recharge Time: a.json \"900\", b.json "
                               "\"950\" (changed from \"700\"); preset 1 \"410\""));
  DecideConflicts(merge, ConflictRule::LaterWins);
  EXPECT_EQ(merge.files[0].sets, 2);
  EXPECT_EQ(merge.files[0].applied, 1);
  EXPECT_EQ(merge.files[1].sets, 1);
  EXPECT_EQ(merge.files[1].applied, 1);

  // One conflict decided by hand, for the first file; the new preset holds the base and both.
  DecideConflict(merge.fields[0], 0);
  const long preset = AppendMergedPreset(m_db, m_names, 1, merge);
  EXPECT_EQ(preset, 2);
  const std::vector<wxString> texts = PresetTexts(m_db, "UIM06", 2);
  EXPECT_EQ(texts[kRecharge], "900");
  EXPECT_EQ(texts[kName], "Luna Moth");
  EXPECT_EQ(texts[kStorage], "2000000");
}

// A file of another build is refused unless accepted; a broken file among good ones stops them
// all, each problem after its file's name.
TEST_F(ModMergeTest, AnyFileThatCannotBeAppliedStopsThemAll) {
  const std::string good = Mod(R"("Cell1_Recharge": "900")");
  const std::string otherBuild = Mod(R"("Moth1_Name": "Luna Moth")", "", kOtherBuild);

  const ModMerge refused = Plan({good, otherBuild});
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_TRUE(refused.problems[0].StartsWith("b.json: it was exported from another build"))
      << refused.problems[0];
  EXPECT_TRUE(refused.onlyOtherBuild);
  EXPECT_THROW(AppendMergedPreset(m_db, m_names, 1, refused), std::runtime_error);

  const ModMerge accepted = Plan({good, otherBuild}, true);
  ASSERT_TRUE(accepted.Readable());
  EXPECT_TRUE(accepted.files[1].otherBuildAccepted);
  EXPECT_EQ(accepted.Changes().size(), 2u);

  const ModMerge broken = Plan({good, R"({"format": "voraroz-preset", "formatVersion": 1, )"
                                      R"("values": {"Cell1_Recharge": "9OO"}})",
                                good + "}"});
  ASSERT_EQ(broken.problems.size(), 2u);
  EXPECT_TRUE(broken.problems[0].StartsWith("b.json: ")) << broken.problems[0];
  EXPECT_NE(broken.problems[0].Find("is not a whole number"), wxNOT_FOUND);
  EXPECT_TRUE(broken.problems[1].StartsWith("c.json: not valid JSON")) << broken.problems[1];
  EXPECT_FALSE(broken.onlyOtherBuild);
  EXPECT_TRUE(broken.fields.empty());
  EXPECT_THROW(AppendMergedPreset(m_db, m_names, 1, broken), std::runtime_error);
  EXPECT_EQ(CountPresets(m_db, "UIM06"), 1);
}

// A whole preset lists every field: only the ones it changes from the base are its settings, so
// two whole presets that change different fields do not conflict.
TEST_F(ModMergeTest, AWholePresetSetsOnlyWhatItChanges) {
  std::vector<wxString> texts = PresetTexts(m_db, "UIM06", 1);
  auto whole = [&](int column, const wxString& text) {
    PresetFileContent content;
    content.version = "UIM06";
    content.preset = 2;
    for (std::size_t i = 0; i < m_names.size(); ++i)
      content.values.emplace_back(m_names[i], static_cast<int>(i) == column ? text : texts[i]);
    return PresetFileText(content);
  };
  ModMerge merge = Plan({whole(kRecharge, "900"), whole(kName, "Luna Moth")});
  ASSERT_TRUE(merge.Readable()) << merge.problems.front();
  EXPECT_EQ(merge.Conflicts(), 0);
  EXPECT_EQ(ChangesOf(merge), (std::map<int, wxString>{{kRecharge, "900"}, {kName, "Luna Moth"}}));
}

// Two presets side by side: what differs, and which side differs from preset 1.
TEST_F(ModMergeTest, ComparingTwoSidesCountsAndMarksTheDefaults) {
  std::vector<wxString> a = PresetTexts(m_db, "UIM06", 1);
  std::vector<wxString> b = a;
  const std::vector<wxString> defaults = a;
  a[kRecharge] = "900";
  b[kRecharge] = "950";
  b[kName] = "Luna Moth";
  const PresetComparison comparison = ComparePresetTexts(m_names, a, b, defaults);
  EXPECT_EQ(comparison.differing, 2);
  EXPECT_EQ(comparison.CountText(), "2 of 941 fields differ");
  EXPECT_EQ(comparison.fields[kRecharge].FromDefaultsText(), "A and B");
  EXPECT_EQ(comparison.fields[kName].FromDefaultsText(), "B");
  EXPECT_EQ(comparison.fields[kStorage].FromDefaultsText(), "");
  EXPECT_EQ(ComparePresetTexts(m_names, a, a, defaults).CountText(), "No field of 941 differs");
}

}  // namespace
}  // namespace voraroz
