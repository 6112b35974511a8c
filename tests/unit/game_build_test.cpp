// Knowing the game before writing to it: SHA-256, the PE stamp read from hostile headers, the
// fingerprint that a patch of the version does not change, the plausibility count, the check
// before writing, identification among versions, Restore Original's same-build check, the table
// of builds in the program's database, and the build carried by preset files.

#include "exchange/preset_file.h"
#include "patch/build_check.h"
#include "patch/build_fingerprint.h"
#include "patch/patch_apply.h"
#include "patch/sha256.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/table_lists.h"
#include "store/version_builds.h"
#include "store/version_store.h"

#include "support/game_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <string>
#include <vector>

namespace voraroz {
namespace {

using testing::CreateSmallVersion;
using testing::kSmallFieldsAt;
using testing::kSmallTextFields;
using testing::kStandInSize;
using testing::ReadFileBytes;
using testing::StandInPe;
using testing::WithPreset;
using testing::WriteFileBytes;

std::string U8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The vectors of the standard's examples (FIPS 180-2 appendix B and the NIST examples), fed in
// pieces of odd sizes as well, so that the buffering between blocks is exercised; by the
// portable code and by the processor's SHA instructions where it has them.
class Sha256Test : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (Sha256::UseProcessorInstructions(GetParam()) != GetParam())
      GTEST_SKIP() << "this processor has no SHA instructions";
  }
  void TearDown() override { Sha256::UseProcessorInstructions(true); }
};

INSTANTIATE_TEST_SUITE_P(PortableAndProcessor, Sha256Test, ::testing::Values(false, true));

TEST_P(Sha256Test, StandardVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
       "lmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // Exactly one block, and one byte short of the padding's limit.
      {std::string(64, 'x'), nullptr},
      {std::string(55, 'x'), nullptr},
  };
  for (const Case& test : cases) {
    const std::string whole = Sha256Hex(test.message);
    if (test.digest) {
      EXPECT_EQ(whole, test.digest) << test.message.size() << " bytes";
    }
    for (const std::size_t piece : {1u, 7u, 63u, 65u}) {
      Sha256 hash;
      for (std::size_t at = 0; at < test.message.size(); at += piece)
        hash.Update(test.message.data() + at, std::min(piece, test.message.size() - at));
      EXPECT_EQ(HexDigest(hash.Finish()), whole) << "pieces of " << piece;
    }
  }
  Sha256 zeros;
  zeros.Update("ab", 2);
  zeros.UpdateZeros(10000);
  EXPECT_EQ(HexDigest(zeros.Finish()), Sha256Hex("ab" + std::string(10000, '\0')));
}

// A header is read only as far as the file holds it: whatever it says, a file that is not a
// whole PE header is "not a PE file", never a read past the end.
TEST(PeStampTest, HostileHeadersAreNoPeFile) {
  const std::string good = StandInPe(kStandInSize, 0x3E5A1B2C, 1);
  ASSERT_TRUE(ReadPeStamp(good));
  EXPECT_EQ(ReadPeStamp(good)->timeDateStamp, 0x3E5A1B2Cu);
  EXPECT_EQ(ReadPeStamp(good)->sizeOfImage, 0x2000u);

  auto with = [&good](std::size_t at, const std::string& bytes) {
    std::string changed = good;
    changed.replace(at, bytes.size(), bytes);
    return changed;
  };
  std::string pe32plus = with(0x98, std::string("\x0b\x02", 2));
  EXPECT_TRUE(ReadPeStamp(pe32plus)) << "PE32+ keeps SizeOfImage at the same place";

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"only MZ", "MZ"},
      {"cut before the header offset", good.substr(0, 0x3C + 3)},
      {"cut inside the signature", good.substr(0, 0x82)},
      {"cut inside the COFF header", good.substr(0, 0x8A)},
      {"cut before SizeOfImage", good.substr(0, 0x98 + 57)},
      {"header offset past the end", with(0x3C, std::string("\x00\x40\x00\x00", 4))},
      {"header offset at the very end", with(0x3C, std::string("\xFE\x1F\x00\x00", 4))},
      {"huge header offset", with(0x3C, std::string("\xF0\xFF\xFF\xFF", 4))},
      {"no PE signature", with(0x80, "PX")},
      {"optional header too small", with(0x94, std::string("\x20\x00", 2))},
      {"unknown optional header", with(0x98, std::string("\x07\x01", 2))},
      {"not MZ", with(0, "ZM")},
  };
  for (const Case& test : cases) EXPECT_FALSE(ReadPeStamp(test.bytes)) << test.what;
}

// A program database with the small version "SMALL" and two builds of the stand-in game that
// differ only outside the version's fields.
class GameBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(m_db);
    CreateSmallVersion(m_db, "SMALL");
    // Preset 2 changes a text and a number of the moth.
    const std::vector<wxString> names = ReadColumnNames(m_db, "SMALL");
    AppendEmptyPreset(m_db, "SMALL", names);
    CopyColumns(m_db, "SMALL", names, 1, 2, 0, kVersionColumnCount);
    WriteColumns(m_db, "SMALL", names, 2, {{kMothsColumn + 1, "Luna"}, {kMothsColumn + 3, "77"}});
    m_buildA = WithPreset(m_db, "SMALL", 1, StandInPe(kStandInSize, 0x3E5A1B2C, 1));
    m_buildB = WithPreset(m_db, "SMALL", 1, StandInPe(kStandInSize, 0x41000000, 2));
  }

  std::vector<wxString> Offsets(const wxString& version) {
    return ReadFirstRow(m_db, version + "_OFFS")->values;
  }
  std::vector<FieldRange> Ranges() { return FieldRangesOf(Offsets("SMALL")); }
  wxString Game() const { return m_folder.File("RezozuvE.exe"); }

  testing::TempFolder m_folder;
  wxSQLite3Database m_db;
  std::string m_buildA;
  std::string m_buildB;
};

// The fingerprint is the SHA-256 of the file with the fields zeroed, taken in one pass without
// a copy: a patched and an unpatched copy of one build match, any change elsewhere does not.
TEST_F(GameBuildTest, PatchedCopiesMatchAndOtherChangesDoNot) {
  std::string zeroed = m_buildA;
  for (const FieldRange& range : Ranges())
    zeroed.replace(range.begin, range.end - range.begin, std::string(range.end - range.begin, '\0'));
  const BuildFingerprint original = FingerprintOf(m_buildA, Ranges());
  EXPECT_EQ(original.sha256, Sha256Hex(zeroed));
  EXPECT_EQ(original.size, kStandInSize);
  ASSERT_TRUE(original.pe);

  const std::string patched = WithPreset(m_db, "SMALL", 2, m_buildA);
  ASSERT_NE(patched, m_buildA);
  EXPECT_EQ(FingerprintOf(patched, Ranges()), original);

  std::string changedOutside = m_buildA;
  changedOutside[kStandInSize - 1] ^= 1;
  EXPECT_NE(FingerprintOf(changedOutside, Ranges()).sha256, original.sha256);
  std::string changedJustBefore = m_buildA;
  changedJustBefore[kSmallFieldsAt - 1] ^= 1;
  EXPECT_NE(FingerprintOf(changedJustBefore, Ranges()).sha256, original.sha256);
  EXPECT_NE(FingerprintOf(m_buildB, Ranges()), original);
}

// The finding of each case, from a first check (no build recorded) to the recorded build, in the
// words the user reads.
TEST_F(GameBuildTest, CheckRecordsTheFirstPlausibleGameAndRefusesOthers) {
  BuildFinding first = CheckGameBuild(m_db, "SMALL", "RezozuvE.exe", m_buildA);
  EXPECT_EQ(first.verdict, BuildVerdict::Plausible);
  EXPECT_TRUE(first.AllowsWriting());
  EXPECT_EQ(first.texts.holdingText, kSmallTextFields);
  EXPECT_EQ(U8(RecordBuildIfDue(m_db, first)),
            "Recorded RezozuvE.exe (8,192 bytes) as the build of SMALL");
  const std::optional<VersionBuild> recorded = ReadVersionBuild(m_db, "small");
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->fingerprint, first.game);
  EXPECT_EQ(U8(recorded->fileName), "RezozuvE.exe");
  EXPECT_EQ(recorded->recordedAt.length(), 19u);

  const BuildFinding patched =
      CheckGameBuild(m_db, "SMALL", "RezozuvE.exe", WithPreset(m_db, "SMALL", 2, m_buildA));
  EXPECT_EQ(patched.verdict, BuildVerdict::Matches);
  EXPECT_FALSE(patched.RecordIsDue());
  EXPECT_EQ(U8(patched.Summary()), "RezozuvE.exe is the build of SMALL");

  // Another version with the same offsets, recorded from build B, is named as B's.
  CreateSmallVersion(m_db, "OTHER");
  RecordGameAsBuild(m_db, "OTHER", "RezozuvE.exe", m_buildB);
  const BuildFinding other = CheckGameBuild(m_db, "SMALL", "RezozuvE.exe", m_buildB);
  EXPECT_EQ(other.verdict, BuildVerdict::Differs);
  EXPECT_FALSE(other.AllowsWriting());
  EXPECT_TRUE(other.CanBeOverridden());
  // The summary leads with what a player can act on; the figures go to a details line.
  EXPECT_EQ(U8(other.Summary()),
            "RezozuvE.exe is not the build of SMALL: it has another build stamp. It is the build "
            "of OTHER");
  const std::string details = U8(other.Details());
  EXPECT_EQ(details.find("Details: fingerprint "), 0u) << details;
  EXPECT_NE(details.find("build stamp 0x41000000 (2004-07-22 "), std::string::npos) << details;
  EXPECT_NE(details.find("where the build has 0x3E5A1B2C (2003-02-24 "), std::string::npos)
      << details;
  EXPECT_EQ(details.find("size"), std::string::npos) << "the sizes are the same: " << details;
  EXPECT_EQ(details.find("\xE2\x80\xA6"), std::string::npos) << "no dots after a hash: " << details;
  EXPECT_EQ(U8(other.SummaryWithDetails()), U8(other.Summary()) + ".\n" + details);

  // Other copies of build A, against its record.
  std::string changed = m_buildA;
  changed[kStandInSize - 1] ^= 1;
  const struct {
    const char* what;
    std::string bytes;
    const char* words;
  } copies[] = {
      {"changed outside the fields", changed,
       "it is the same size, changed outside the fields by another tool"},
      {"longer", m_buildA + std::string(2048, '\0'), "it is 2,048 bytes longer"},
      {"shorter by one", m_buildA.substr(0, kStandInSize - 1), "it is 1 byte shorter"},
      {"longer, another stamp", m_buildB + std::string(2048, '\0'),
       "it is 2,048 bytes longer and has another build stamp"},
  };
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.what);
    const BuildFinding finding = CheckGameBuild(m_db, "SMALL", "RezozuvE.exe", copy.bytes);
    ASSERT_EQ(finding.verdict, BuildVerdict::Differs);
    EXPECT_EQ(U8(finding.Summary()),
              std::string("RezozuvE.exe is not the build of SMALL: ") + copy.words);
    EXPECT_EQ(U8(finding.Details()).find("Details: "), 0u);
  }
}

// A file that cannot hold the fields is one message, whatever the number of fields.
TEST_F(GameBuildTest, FileTooSmallIsOneMessage) {
  const BuildFinding finding =
      CheckGameBuild(m_db, "UIM06", "RezozuvE.exe", std::string(1000, 'x'));
  EXPECT_EQ(finding.verdict, BuildVerdict::TooSmall);
  EXPECT_FALSE(finding.CanBeOverridden());
  const std::string summary = U8(finding.Summary());
  EXPECT_EQ(summary.find("RezozuvE.exe (1,000 bytes) is not the build of UIM06: it is too small "
                         "for the version's fields, which reach to byte "),
            0u)
      << summary;
  EXPECT_EQ(summary.find('\n'), std::string::npos);
}

// Offsets edited after the build was recorded: the game is still told by the fields the build
// was taken with, and the build is recorded again with the new ones.
TEST_F(GameBuildTest, MovedFieldsAreRecordedAgain) {
  RecordGameAsBuild(m_db, "SMALL", "RezozuvE.exe", m_buildA);
  const std::vector<wxString> names = ReadColumnNames(m_db, "SMALL_OFFS");
  WriteColumns(m_db, "SMALL_OFFS", names, 1, {{kPilotNamesColumn + 1, "0x1000"}});
  const BuildFinding moved = CheckGameBuild(m_db, "SMALL", "RezozuvE.exe", m_buildA);
  EXPECT_EQ(moved.verdict, BuildVerdict::Matches);
  EXPECT_TRUE(moved.RecordIsDue());
  RecordBuildIfDue(m_db, moved);
  const BuildFinding again = CheckGameBuild(m_db, "SMALL", "RezozuvE.exe", m_buildA);
  EXPECT_EQ(again.verdict, BuildVerdict::Matches);
  EXPECT_FALSE(again.RecordIsDue());
  EXPECT_EQ(CheckGameBuild(m_db, "SMALL", "RezozuvE.exe", m_buildB).verdict,
            BuildVerdict::Differs);
}

// Identification hashes once per distinct set of field ranges: ten versions with the same
// offsets cost one fingerprint, and a set whose builds have another size none.
TEST_F(GameBuildTest, IdentificationHashesOncePerSetOfFields) {
  RecordGameAsBuild(m_db, "SMALL", "RezozuvE.exe", m_buildA);
  for (int index = 0; index < 10; ++index) {
    const wxString name = wxString::Format("COPY%d", index);
    CreateSmallVersion(m_db, name);
    RecordGameAsBuild(m_db, name, "RezozuvE.exe", index == 3 ? m_buildB : m_buildA);
  }
  // The built-in version's build is of another size.
  RecordGameAsBuild(m_db, "UIM06", "big.exe", std::string(0x110000, 'x'));

  GameIdentity identity = IdentifyGame(m_db, WithPreset(m_db, "SMALL", 2, m_buildA));
  EXPECT_EQ(identity.fingerprints.size(), 1u);
  EXPECT_EQ(identity.recordedBuilds, 12u);
  ASSERT_EQ(identity.versions.size(), 10u);
  EXPECT_EQ(U8(identity.versions.front()), "COPY0");
  EXPECT_EQ(U8(identity.versions.back()), "SMALL");
  EXPECT_EQ(identity.size, kStandInSize);
  ASSERT_TRUE(identity.pe);

  EXPECT_EQ(U8(IdentifyGame(m_db, m_buildB).Summary("RezozuvE.exe")),
            "RezozuvE.exe is the build of COPY3");
  EXPECT_EQ(IdentifyGame(m_db, m_buildB, true).fingerprints.size(), 2u);

  // A version deleted takes its build with it; one dropped by another tool is forgotten at the
  // next start, and a new version of its name has no build.
  DropTablePair(m_db, "COPY0");
  EXPECT_FALSE(ReadVersionBuild(m_db, "COPY0"));
  m_db.ExecuteUpdate("DROP TABLE \"COPY1\";");
  m_db.ExecuteUpdate("DROP TABLE \"COPY2\";");
  m_db.ExecuteUpdate("DROP TABLE \"COPY2_OFFS\";");
  CreateSmallVersion(m_db, "COPY2");
  EXPECT_FALSE(ReadVersionBuild(m_db, "COPY2"));
  PrepareProgramDatabase(m_db);
  EXPECT_FALSE(ReadVersionBuild(m_db, "COPY1"));
  std::string third = U8(IdentifyGame(m_db, std::string(10, 'y')).Summary("RezozuvE.exe"));
  EXPECT_EQ(third, "RezozuvE.exe is the build of no version (9 builds recorded)");
}

// Restore Original puts back only a backup of the game's own build.
TEST_F(GameBuildTest, RestoreRefusesABackupOfAnotherBuild) {
  RecordGameAsBuild(m_db, "SMALL", "RezozuvE.exe", m_buildA);
  const std::string patched = WithPreset(m_db, "SMALL", 2, m_buildA);

  struct Case {
    const char* what;
    std::string backup;
    std::string game;
    bool restores;
    bool withVersion;
  };
  std::string notPeA = m_buildA;
  notPeA[0] = 'X';
  std::string notPeB = m_buildB;
  notPeB[0] = 'X';
  std::string toolChanged = patched;
  toolChanged[kStandInSize - 1] ^= 1;
  const Case cases[] = {
      {"the same build, patched", m_buildA, patched, true, true},
      {"the same build, without the version", m_buildA, patched, true, false},
      {"another build", m_buildB, patched, false, true},
      {"another build, without the version", m_buildB, patched, false, false},
      {"the same build changed by another tool", m_buildA, toolChanged, true, true},
      {"no PE files, another build", notPeB, WithPreset(m_db, "SMALL", 2, notPeA), false, true},
  };
  for (const Case& test : cases) {
    WriteFileBytes(Game() + ".bak", test.backup);
    WriteFileBytes(Game(), test.game);
    const RestoreOutcome outcome = test.withVersion ? RestoreOriginalBuild(m_db, "SMALL", Game())
                                                    : RestoreOriginal(Game());
    EXPECT_EQ(outcome.ok, test.restores) << test.what << ": " << U8(outcome.error);
    EXPECT_EQ(ReadFileBytes(Game()), test.restores ? test.backup : test.game) << test.what;
    if (!test.restores) {
      EXPECT_NE(U8(outcome.error).find("is another build of the game than \"RezozuvE.exe\""),
                std::string::npos)
          << U8(outcome.error);
    }
  }
}

// Export writes the version's build into the file; an import into a version of another build is
// refused, the database untouched, unless the caller accepts it.
TEST_F(GameBuildTest, PresetFilesCarryTheBuild) {
  const wxString file = m_folder.File("mod.json");
  ExportPresetFile(m_db, "SMALL", 2, file, 1);
  EXPECT_EQ(ReadFileBytes(file).find("\"build\""), std::string::npos) << "none recorded yet";

  RecordGameAsBuild(m_db, "SMALL", "RezozuvE.exe", m_buildA);
  ExportPresetFile(m_db, "SMALL", 2, file, 1);
  const std::string text = ReadFileBytes(file);
  EXPECT_NE(text.find("\"build\": {\n    \"size\": 8192,\n    \"sha256\": \""), std::string::npos)
      << text;
  EXPECT_NE(text.find("\"peTimeDateStamp\": \"0x3E5A1B2C\""), std::string::npos) << text;

  CreateSmallVersion(m_db, "OTHER");
  EXPECT_TRUE(ImportPresetFile(m_db, "OTHER", file).Imported()) << "OTHER knows no build";
  RecordGameAsBuild(m_db, "OTHER", "RezozuvE.exe", m_buildB);
  const long presets = CountPresets(m_db, "OTHER");
  const PresetImport refused = ImportPresetFile(m_db, "OTHER", file);
  EXPECT_TRUE(refused.otherBuild);
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_EQ(U8(refused.problems[0]).find("it was exported from another build of the game than "
                                         "the one of OTHER: the file's build has 8,192 bytes"),
            0u)
      << U8(refused.problems[0]);
  EXPECT_EQ(CountPresets(m_db, "OTHER"), presets);
  const PresetImport accepted = ImportPresetFile(m_db, "OTHER", file, true);
  EXPECT_TRUE(accepted.Imported());
  EXPECT_TRUE(accepted.otherBuildAccepted);
  EXPECT_TRUE(ImportPresetFile(m_db, "SMALL", file).Imported()) << "the same build";

  // A build that is not one is a problem of the file.
  std::string broken = text;
  broken.replace(broken.find("\"sha256\": \"") + 11, 4, "XYZW");
  const PresetImport unreadable = ImportPresetText(m_db, "SMALL", broken);
  ASSERT_EQ(unreadable.problems.size(), 1u);
  EXPECT_EQ(U8(unreadable.problems[0]),
            "its \"build\" is not a build of the game as Voraroz Patcher writes it");
}

}  // namespace
}  // namespace voraroz

namespace voraroz {
namespace {

// The plausibility count on files of the game's size for the built-in version: the right build
// (as made and as patched), and files that are not it. A file of the right build moved by a
// multiple of a record's size lines its texts up again in part (68 % of them at most here), the
// right build has 555 of 557.
TEST(PlausibilityTest, RightAndWrongFiles) {
  testing::TempFolder folder;
  wxSQLite3Database db;
  db.Open(folder.File("Voraroz Patcher.db"));
  PrepareProgramDatabase(db);
  const std::vector<wxString> offsets = ReadFirstRow(db, "UIM06_OFFS")->values;
  constexpr std::size_t kSize = 1300000;
  const std::string right = WithPreset(db, "UIM06", 1, StandInPe(kSize, 0x3E5A1B2C, 7));
  // Preset 2: another text in every text field, as a thorough mod has it.
  const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
  AppendEmptyPreset(db, "UIM06", names);
  CopyColumns(db, "UIM06", names, 1, 2, 0, kVersionColumnCount);
  std::vector<ColumnText> texts;
  for (const FieldInfo& field : VersionFields())
    if (field.kind == FieldKind::Text) texts.push_back({field.column, "Zz"});
  WriteColumns(db, "UIM06", names, 2, texts);
  auto moved = [&right](std::size_t by) { return std::string(by, '\0') + right.substr(0, kSize - by); };
  std::string random = StandInPe(kSize, 0, 9);
  random[0] = 'x';

  struct Case {
    const char* what;
    std::string bytes;
    bool plausible;
  };
  const Case cases[] = {
      {"the right build", right, true},
      {"the right build, another text in every field", WithPreset(db, "UIM06", 2, right), true},
      {"random bytes", random, false},
      {"zero bytes", std::string(kSize, '\0'), false},
      {"moved by 1", moved(1), false},
      {"moved by 4", moved(4), false},
      {"moved by 8", moved(8), false},
      {"moved by 16", moved(16), false},
      {"moved by 32", moved(32), false},
      {"moved by 348, an item", moved(348), false},
      {"moved by 4096", moved(4096), false},
  };
  for (const Case& test : cases) {
    const TextFieldCount count = CountTextFields(offsets, test.bytes);
    EXPECT_EQ(count.Plausible(), test.plausible)
        << test.what << ": " << count.holdingText << " of " << count.textFields;
  }
}

}  // namespace
}  // namespace voraroz
