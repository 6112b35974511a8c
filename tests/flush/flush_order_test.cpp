// What reaches the disk, and in which order, while a patch replaces the game and makes its
// backup. The program is linked with fsync and rename wrapped (-Wl,--wrap), so every call the
// replacement makes is recorded with the file it was made on, then passed on to the system.

#include "patch/file_replace.h"
#include "patch/patch_apply.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// "fsync <file>" or "rename <from> -> <to>", in the order they were made.
std::vector<std::string> g_calls;

std::string FileOf(int handle) {
  char name[PATH_MAX + 1] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(handle);
  const ssize_t length = readlink(link.c_str(), name, PATH_MAX);
  return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : "?";
}

}  // namespace

extern "C" {
int __real_fsync(int handle);
int __real_rename(const char* from, const char* to);

int __wrap_fsync(int handle) {
  g_calls.push_back("fsync " + FileOf(handle));
  return __real_fsync(handle);
}

int __wrap_rename(const char* from, const char* to) {
  g_calls.push_back(std::string("rename ") + from + " -> " + to);
  return __real_rename(from, to);
}
}

namespace voraroz {
namespace {

TEST(FlushOrder, EachReplacementIsFlushedBeforeItsRenameAndTheFolderAfter) {
  testing::TempFolder folder;
  const wxString game = folder.File("RezozuvE.exe");
  testing::WriteFileBytes(game, "0123456789");
  // The folder as the system names it, so that it matches what /proc says.
  char real[PATH_MAX + 1] = {};
  ASSERT_NE(realpath(folder.Path().fn_str(), real), nullptr);
  const std::string dir = real;
  const std::string path = dir + "/RezozuvE.exe";
  const std::string backup = path + ".bak";

  PatchPlan plan;
  PatchWrite write;
  write.position = 2;
  write.bytes = "XY";
  plan.writes.push_back(write);
  g_calls.clear();
  const ApplyOutcome outcome = ApplyPatch(wxString(path), plan);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  ASSERT_TRUE(outcome.backupMade);

  const std::vector<std::string> expected = {
      "fsync " + backup + ".patching",
      "rename " + backup + ".patching -> " + backup,
      "fsync " + dir,
      "fsync " + path + ".patching",
      "rename " + path + ".patching -> " + path,
      "fsync " + dir,
  };
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(testing::ReadFileBytes(game), "01XY456789");
}

}  // namespace
}  // namespace voraroz
