// Patch Game while the game runs (Windows): the window names the running game, and the game
// stays as it was.

#include "gui/frame_fixture.h"

#ifdef _WIN32
#include <windows.h>

namespace voraroz::testing {
namespace {

using GameInUse = FrameTest;

TEST_F(GameInUse, PatchGameNamesTheRunningGameAndChangesNothing) {
  StartFrame();
  const std::string original(0x110000, '\x5A');
  WriteFileBytes(WorkFile("RezozuvE.exe"), original);
  // A running game shares its program with readers only.
  HANDLE running = CreateFileW(WorkFile("RezozuvE.exe").wc_str(), GENERIC_READ, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  Click("ID_BUTTON4");
  CloseHandle(running);
  EXPECT_EQ(LoggedProblems(),
            "Patching failed: RezozuvE.exe is in use, probably by the running game: close the "
            "game and try again\n");
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe")) == original);
  EXPECT_FALSE(FileExists(WorkFile("RezozuvE.exe.bak")));
}

}  // namespace
}  // namespace voraroz::testing
#endif
