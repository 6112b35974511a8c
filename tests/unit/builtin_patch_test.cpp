// The whole built-in preset patched into a game-sized file gives exactly the bytes that a plain
// reading of the data file predicts, and nothing else in the file changes.

#include "patch/patch_apply.h"
#include "patch/patch_plan.h"
#include "store/builtin_data.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <cstdlib>
#include <string>

namespace voraroz {
namespace {

// An independent reading of the rules: a number column is a 4-byte little-endian number, a text
// column its ASCII characters and zero bytes up to its room; empty values are not written. The
// built-in values need no more.
std::string Expected(const std::string& original) {
  std::string file = original;
  for (const BuiltinColumn& column : BuiltinColumns()) {
    const std::string value = column.value.ToStdString();
    const size_t position = std::strtoul(column.offset.ToStdString().c_str(), nullptr, 16);
    if (value.empty()) continue;
    std::string bytes = value;
    if (column.kind == FieldKind::Text) {
      bytes.resize(column.room, '\0');
    } else {
      const auto integer = static_cast<std::uint32_t>(std::stol(value));
      bytes = {static_cast<char>(integer & 0xFF), static_cast<char>((integer >> 8) & 0xFF),
               static_cast<char>((integer >> 16) & 0xFF), static_cast<char>(integer >> 24)};
    }
    file.replace(position, bytes.size(), bytes);
  }
  return file;
}

TEST(BuiltinPatch, TheBuiltInPresetLandsByteForByte) {
  testing::TempFolder folder;
  wxSQLite3Database db;
  db.Open(folder.File("Voraroz Patcher.db"));
  PrepareProgramDatabase(db);

  // A stand-in for the game: 1.1 MB of a repeating pattern, so that untouched bytes are visible.
  std::string original(0x110000, '\0');
  for (size_t index = 0; index < original.size(); ++index)
    original[index] = static_cast<char>(index * 7 + 3);
  const wxString game = folder.File("RezozuvE.exe");
  testing::WriteFileBytes(game, original);

  const PatchPlan plan = PlanPatchFromDatabase(db, kBuiltinVersionName, 1, PatchTableKind::Version,
                                               PatchTarget{"RezozuvE.exe", original.size()});
  ASSERT_TRUE(plan.IsWritable()) << (plan.problems.empty() ? "" : plan.problems[0]);
  const ApplyOutcome first = ApplyPatch(game, plan);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.valuesWritten, 939u);  // the two empty model names are not written
  EXPECT_EQ(first.valuesChanged, 939u);
  EXPECT_TRUE(first.backupMade);
  EXPECT_TRUE(testing::ReadFileBytes(BackupPathOf(game)) == original);
  const std::string patched = testing::ReadFileBytes(game);
  ASSERT_EQ(patched.size(), original.size());
  EXPECT_TRUE(patched == Expected(original));

  // The worked examples: cell 1's capacity and moth 1's name.
  EXPECT_EQ(patched.substr(0x1061F4, 4), std::string("\x80\x84\x1E\x00", 4));
  EXPECT_EQ(patched.substr(0x105D04, 9), "Moon Moth");
  EXPECT_EQ(patched.substr(0x105D04 + 9, 32 - 9), std::string(32 - 9, '\0'));
  // Patching twice gives the same file as patching once, and the second run changes nothing.
  const ApplyOutcome second = ApplyPatch(game, plan);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.valuesChanged, 0u);
  EXPECT_EQ(second.bytesChanged, 0u);
  EXPECT_FALSE(second.backupMade);
  EXPECT_TRUE(testing::ReadFileBytes(game) == patched);
}

}  // namespace
}  // namespace voraroz
