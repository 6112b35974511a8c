// The program's database in a folder this user may not write: the message says what is wrong and
// what to do, and nothing is left behind. Permissions bind every user but root, so as root the
// checks run in a child process that has become the user "nobody".

#include "store/database_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace voraroz {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;

// "" when the database opened, else the message.
std::string TryOpening(const wxString& path) {
  wxSQLite3Database db;
  try {
    OpenProgramDatabase(db, path, 0);
    return "";
  } catch (const std::exception& error) {
    return error.what();
  } catch (const wxSQLite3Exception& error) {
    return "engine: " + std::string(error.GetMessage().utf8_str().data());
  }
}

// TryOpening as a user whom permissions bind.
std::string TryOpeningAsAUser(const wxString& path) {
  if (geteuid() != 0) return TryOpening(path);
  int channel[2];
  if (pipe(channel) != 0) return "<no pipe>";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    const std::string outcome = TryOpening(path);
    const bool written =
        write(channel[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size());
    _exit(written ? 0 : 4);
  }
  close(channel[1]);
  std::string outcome;
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<the child failed>";
  return outcome;
}

wxArrayString FilesIn(const wxString& folder) {
  wxArrayString files;
  wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
  return files;
}

class UnwritableGameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user "nobody" reaches the folders below.
    chmod(m_root.Path().fn_str(), 0755);
    ASSERT_TRUE(wxMkdir(m_game.GetPath()));
  }
  void TearDown() override { chmod(m_game.GetPath().fn_str(), 0777); }
  wxString Database() const { return m_game.GetFullPath(); }

  TempFolder m_root;
  const wxFileName m_game{m_root.File("game"), "Voraroz Patcher.db"};
};

const char kAdvice[] = "or copy the game's folder to a folder you own";

TEST_F(UnwritableGameFolder, ANewDatabaseIsRefusedInWordsAndNothingIsMade) {
  chmod(m_game.GetPath().fn_str(), 0555);
  const std::string message = TryOpeningAsAUser(Database());
  EXPECT_NE(message.find("this user may not write in its folder \"" + m_game.GetPath() + "\""),
            std::string::npos)
      << message;
  EXPECT_NE(message.find(kAdvice), std::string::npos) << message;
  EXPECT_TRUE(FilesIn(m_game.GetPath()).empty()) << FilesIn(m_game.GetPath())[0];
}

TEST_F(UnwritableGameFolder, AnExistingDatabaseIsLeftAsItWas) {
  // Made while the folder could be written: the next start finds the folder closed.
  chmod(m_game.GetPath().fn_str(), 0777);
  ASSERT_EQ(TryOpeningAsAUser(Database()), "");
  const std::string before = ReadFileBytes(Database());
  chmod(m_game.GetPath().fn_str(), 0555);
  const std::string message = TryOpeningAsAUser(Database());
  EXPECT_NE(message.find("this user may not write in its folder"), std::string::npos) << message;
  EXPECT_EQ(ReadFileBytes(Database()), before);
  // The database and its companion file, made at the first start.
  EXPECT_EQ(FilesIn(m_game.GetPath()).size(), 2u);

  // A database the user may not write, in a folder they may: said of the file.
  chmod(m_game.GetPath().fn_str(), 0777);
  chmod(Database().fn_str(), 0444);
  const std::string readOnly = TryOpeningAsAUser(Database());
  EXPECT_NE(readOnly.find("this user may not write \"" + Database() + "\""), std::string::npos)
      << readOnly;
  EXPECT_NE(readOnly.find(kAdvice), std::string::npos) << readOnly;
  EXPECT_EQ(ReadFileBytes(Database()), before);
  EXPECT_EQ(FilesIn(m_game.GetPath()).size(), 2u);
}

}  // namespace
}  // namespace voraroz
#endif
