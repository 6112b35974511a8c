// A portable copy keeps its settings in portable.ini beside the program: the window's place, the
// game folder chosen last and the history limit are written there by the program's own code and
// read back from it by the next start.

#include "gui/frame_fixture.h"

#include "app/game_folder.h"
#include "app/program_settings.h"
#include "window/history_setting.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/memconf.h>

namespace voraroz::testing {
namespace {

class PortableSettings : public FrameTest {
 protected:
  void TearDown() override {
    FrameTest::TearDown();
    // The other tests keep their settings in memory again.
    delete wxConfigBase::Set(new wxMemoryConfig);
  }
};

TEST_F(PortableSettings, OnlyAFileBesideTheProgramMakesTheCopyPortable) {
  TempFolder program;
  EXPECT_TRUE(PortableSettingsFile(program.Path()).empty());
  // A folder of that name is not the file.
  ASSERT_TRUE(wxFileName::Mkdir(program.File(kPortableSettingsFileName)));
  EXPECT_TRUE(PortableSettingsFile(program.Path()).empty());

  TempFolder other;
  WriteFileBytes(other.File(kPortableSettingsFileName), "");
  EXPECT_EQ(PortableSettingsFile(other.Path()), other.File(kPortableSettingsFileName));
}

TEST_F(PortableSettings, WhatOneStartWritesTheNextReads) {
  TempFolder program;
  TempFolder games;
  // A backslash (on Windows between two folders, elsewhere inside one name) and letters beyond
  // ASCII, which the file escapes and encodes.
  // Joined by hand: the toolkit refuses a file name that holds a separator of its platform.
  const wxString game = games.Path() + wxFILE_SEP_PATH + wxString::FromUTF8("Spiele ünï\\Teil 2");
  ASSERT_TRUE(game.EndsWith("Teil 2")) << game;
  ASSERT_TRUE(wxFileName::Mkdir(game, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  // As the zip ships it: a comment for people, no settings yet.
  const std::string comment = "; Voraroz Patcher keeps its settings in this file.";
  WriteFileBytes(program.File(kPortableSettingsFileName), comment + "\r\n");
  const wxString file = PortableSettingsFile(program.Path());
  ASSERT_FALSE(file.empty());

  // The first start: the window is shown and closed, a folder is chosen, the limit is set.
  KeepSettingsIn(file);
  StartFrame();
  CloseFrame();
  ASSERT_TRUE(UseGameFolder(game));
  SetHistoryLimitSetting(7);
  ASSERT_TRUE(wxConfigBase::Get()->Flush());
  const std::string written = ReadFileBytes(file);
  EXPECT_NE(written.find("EntriesPerVersion=7"), std::string::npos) << written;
  EXPECT_NE(written.find("MainWindow"), std::string::npos) << written;
  EXPECT_NE(written.find(comment), std::string::npos) << written;

  // The next start reads the same file afresh.
  delete wxConfigBase::Set(nullptr);
  KeepSettingsIn(file);
  EXPECT_EQ(HistoryLimitSetting(), 7);
  EXPECT_EQ(ProposedGameFolder(), game);
  wxConfigBase* settings = wxConfigBase::Get();
  settings->SetPath("/Persistent_Options/Window/MainWindow");
  long width = 0;
  EXPECT_TRUE(settings->Read("w", &width));
  EXPECT_GT(width, 0);
  settings->SetPath("/");
  EXPECT_EQ(ProgramSettingsPlace(), file);
}

}  // namespace
}  // namespace voraroz::testing
