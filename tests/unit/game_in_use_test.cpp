// A game that is running holds its program open, and Windows then refuses to let anyone write it:
// the patcher says so by name, and the game and its backup stay as they were.

#include "patch/patch_apply.h"
#include "patch/patch_plan.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

namespace voraroz {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Holds a file open as another program does, sharing it only as `share` allows.
class HeldFile final {
 public:
  HeldFile(const wxString& path, DWORD share)
      : m_handle(CreateFileW(path.wc_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool Held() const { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle;
};

const char kInUse[] =
    "RezozuvE.exe is in use, probably by the running game: close the game and try again";

PatchPlan OneWrite() {
  PatchWrite write;
  write.position = 2;
  write.bytes = "ZZ";
  write.column = write.label = "Col";
  PatchPlan plan;
  plan.writes = {write};
  return plan;
}

// A game shares its program with readers (a running program's image), or with no one.
class GameInUse : public ::testing::TestWithParam<DWORD> {
 protected:
  const std::string m_original = "0123456789abcdef";
  TempFolder m_folder;
};

TEST_P(GameInUse, PatchAndRestoreSayTheGameIsInUseAndChangeNothing) {
  const wxString game = m_folder.File("RezozuvE.exe");
  WriteFileBytes(game, m_original);
  {
    HeldFile running(game, GetParam());
    ASSERT_TRUE(running.Held());
    const ApplyOutcome outcome = ApplyPatch(game, OneWrite());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, kInUse);
  }
  EXPECT_EQ(ReadFileBytes(game), m_original);
  EXPECT_FALSE(FileExists(game + ".bak"));
  EXPECT_FALSE(FileExists(game + ".patching"));

  // Patched once the game is closed; put back only once it is closed again.
  ASSERT_TRUE(ApplyPatch(game, OneWrite()).ok);
  const std::string patched = ReadFileBytes(game);
  {
    HeldFile running(game, GetParam());
    ASSERT_TRUE(running.Held());
    const RestoreOutcome restored = RestoreOriginal(game, nullptr);
    EXPECT_FALSE(restored.ok);
    EXPECT_EQ(restored.error, wxString("Nothing was restored: ") + kInUse);
  }
  EXPECT_EQ(ReadFileBytes(game), patched);
  EXPECT_EQ(ReadFileBytes(game + ".bak"), m_original);
}

INSTANTIATE_TEST_SUITE_P(Sharing, GameInUse,
                         ::testing::Values(DWORD{0}, DWORD{FILE_SHARE_READ}),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                           return info.param == 0 ? std::string("SharedWithNoOne")
                                                  : std::string("SharedWithReaders");
                         });

}  // namespace
}  // namespace voraroz
#endif
