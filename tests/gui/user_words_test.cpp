// What the window says to the user: message boxes' titles, About, where the game is looked for,
// messages about a missing game, a missing choice or a wrong target; the item type boxes
// following a typed type; messages shown when an action ends; the remembered game folder.

#include "gui/frame_fixture.h"
#include "support/game_files.h"
#include "window/game_actions.h"

#include "app/game_folder.h"
#include "app/program_log.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace voraroz::testing {
namespace {

using UserWordsTest = FrameTest;

/// The program's log target, with its message boxes recorded instead of shown.
class RecordedProgramLog final : public ProgramLog {
 public:
  struct Box {
    wxString message;
    wxString title;
  };
  std::vector<Box> boxes;

 protected:
  void ShowMessageBox(const wxString& message, const wxString& title, int) override {
    boxes.push_back({message, title});
  }
};

/// Makes a log target the active one while it lives.
class ActiveLog final {
 public:
  explicit ActiveLog(wxLog* log) : m_previous(wxLog::SetActiveTarget(log)) {}
  ~ActiveLog() { wxLog::SetActiveTarget(m_previous); }

 private:
  wxLog* m_previous;
};

TEST_F(UserWordsTest, MessageBoxesAreTitledWithTheProgramsName) {
  EXPECT_EQ(wxTheApp->GetAppDisplayName(), "Voraroz Patcher");
  RecordedProgramLog log;
  ActiveLog active(&log);
  for (const auto level : {wxLOG_Error, wxLOG_Warning}) {
    log.boxes.clear();
    wxLog::OnLog(level, "Something went wrong.", time(nullptr));
    log.Flush();
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].title, "Voraroz Patcher");
    EXPECT_EQ(log.boxes[0].message, "Something went wrong.");
  }
  // Several messages of one action come in one box, in order.
  log.boxes.clear();
  wxLog::OnLog(wxLOG_Error, "First.", time(nullptr));
  wxLog::OnLog(wxLOG_Error, "Second.", time(nullptr));
  log.Flush();
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].title, "Voraroz Patcher");
  EXPECT_EQ(log.boxes[0].message, "First.\n\nSecond.");
}

TEST_F(UserWordsTest, AMessageIsShownWhenTheActionEndsWithoutAnotherEvent) {
  StartFrame();
  RecordedProgramLog log;
  ActiveLog active(&log);
  // A button pressed from the keyboard or an accessibility tool: only its click event comes.
  Find<wxComboBox>("ID_COMBOBOX1")->ChangeValue(wxEmptyString);
  Click("ID_BUTTON4");
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].message,
            "No version is chosen: choose the version to patch with in the version list.");
}

TEST_F(UserWordsTest, AboutNamesTheVersionTheDatabaseTheGameAndTheLicence) {
  StartFrame();
  const wxString about = m_frame->AboutText();
  EXPECT_NE(about.Find("Version " VORAROZ_VERSION), wxNOT_FOUND) << about;
  // Paths are joined with the system's separator: no "C:\Games\Test1/RezozuvE.exe".
  EXPECT_NE(about.Find("Database: " + wxGetCwd() + wxFILE_SEP_PATH + "Voraroz Patcher.db"),
            wxNOT_FOUND)
      << about;
  EXPECT_NE(about.Find("Game: " + wxGetCwd() + wxFILE_SEP_PATH + "RezozuvE.exe"), wxNOT_FOUND)
      << about;
  // The same licence as LICENSE, the package's copyright file and the AppStream metainfo.
  EXPECT_NE(about.Find("free software under the MIT licence"), wxNOT_FOUND) << about;
}

TEST_F(UserWordsTest, TheStatusBarSaysWhereTheGameIsLookedFor) {
  StartFrame();
  const wxString game = wxGetCwd() + wxFILE_SEP_PATH + "RezozuvE.exe";
  EXPECT_EQ(Status(1), wxString("Game: ") + game + L" \u2014 not found");

  // "Patch Game" without the game: the message names the folder and says what to do.
  Click("ID_BUTTON4");
  const wxString problems = LoggedProblems();
  EXPECT_NE(problems.Find("There is no \"RezozuvE.exe\" in " + wxGetCwd()), wxNOT_FOUND)
      << problems;
  EXPECT_NE(problems.Find("Start Voraroz Patcher in the game's folder"), wxNOT_FOUND) << problems;
  EXPECT_FALSE(FileExists(WorkFile("RezozuvE.exe")));

  // The first patch records the game as the build of UIM06, and the field says so.
  WriteFileBytes(WorkFile("RezozuvE.exe"), BuiltinGame(0x200000));
  LoggedMessages().clear();
  Click("ID_BUTTON4");
  EXPECT_EQ(LoggedProblems(), "");
  wxYield();  // the game is identified again once the action has ended
  EXPECT_EQ(Status(1), "Game: " + game + L" \u2014 build UIM06");
}

TEST_F(UserWordsTest, MissingChoicesAndTheProgramsOwnDatabaseAreRefusedInWords) {
  StartFrame();
  WriteFileBytes(WorkFile("RezozuvE.exe"), std::string(64, 'x'));
  Find<wxComboBox>("ID_COMBOBOX1")->ChangeValue(wxEmptyString);
  Click("ID_BUTTON4");
  EXPECT_NE(LoggedProblems().Find(
                "No version is chosen: choose the version to patch with in the version list."),
            wxNOT_FOUND)
      << LoggedProblems();
  EXPECT_EQ(LoggedProblems().Find("_OFFS"), wxNOT_FOUND);

  LoggedMessages().clear();
  Click("ID_BUTTON16");
  EXPECT_NE(
      LoggedProblems().Find("No custom patch table is chosen: choose one in \"Custom Databases\"."),
      wxNOT_FOUND)
      << LoggedProblems();

  // "Patch File" aimed at the program's own database writes nothing into it.
  Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue("Mine");
  Click("ID_BUTTON17");
  LoggedMessages().clear();
  const std::string database = ReadFileBytes(WorkFile("Voraroz Patcher.db"));
  m_frame->Game().PatchCustomFileAt(WorkFile("Voraroz Patcher.db"));
  EXPECT_NE(LoggedProblems().Find("is Voraroz Patcher's own database"), wxNOT_FOUND)
      << LoggedProblems();
  EXPECT_EQ(ReadFileBytes(WorkFile("Voraroz Patcher.db")), database);
}

TEST_F(UserWordsTest, TheItemTypeBoxesFollowATypedTypeWhenTheFieldIsLeft) {
  StartFrame();
  ShowPage(kItemsPage);
  Select("ID_LISTBOX1", 0);
  auto* type = Find<wxTextCtrl>("ID_TEXTCTRL7");
  auto leave = [&] {
    wxFocusEvent event(wxEVT_KILL_FOCUS, type->GetId());
    event.SetEventObject(type);
    type->ProcessWindowEvent(event);
  };
  auto checked = [&] {
    wxString boxes;
    for (const char* name : {"ID_CHECKBOX3", "ID_CHECKBOX4", "ID_CHECKBOX5", "ID_CHECKBOX6",
                             "ID_CHECKBOX7", "ID_CHECKBOX8", "ID_CHECKBOX9", "ID_CHECKBOX10"})
      boxes += Find<wxCheckBox>(name)->GetValue() ? "1" : "0";
    return boxes;
  };
  const struct {
    const char* typed;
    const char* boxes;
  } cases[] = {
      {"3", "11000000"},    // Tradeable and Mountable
      {"67", "11000010"},   // and Fusion
      {"300", "00110100"},  // bits above 128 show no box; the text keeps them
      {"abc", "00000000"},
  };
  for (const auto& c : cases) {
    type->ChangeValue(c.typed);
    leave();
    EXPECT_EQ(checked(), c.boxes) << c.typed;
    EXPECT_EQ(type->GetValue(), c.typed);
  }

  // With no item selected the boxes stay idle.
  Click("ID_BUTTON9");
  type->ChangeValue("3");
  leave();
  EXPECT_EQ(checked(), "00000000");
  EXPECT_FALSE(Find<wxCheckBox>("ID_CHECKBOX3")->IsEnabled());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(UserWordsTest, TheChosenGameFolderIsUsedAndRemembered) {
  const wxString home = wxGetHomeDir();
  EXPECT_EQ(ProposedGameFolder(), home);

  const wxString game = WorkFile("game");
  ASSERT_TRUE(wxMkdir(game));
  ASSERT_TRUE(UseGameFolder(game));
  EXPECT_EQ(wxFileName::DirName(wxGetCwd()), wxFileName::DirName(game));
  EXPECT_EQ(ProposedGameFolder(), game);
  // The program then keeps its database there.
  StartFrame();
  EXPECT_EQ(m_frame->DatabasePath(), wxGetCwd() + wxFILE_SEP_PATH + "Voraroz Patcher.db");
  EXPECT_TRUE(FileExists(game + "/Voraroz Patcher.db"));
  CloseFrame();

  // A folder that is gone is neither used nor proposed.
  EXPECT_FALSE(UseGameFolder(WorkFile("missing")));
  ASSERT_TRUE(wxSetWorkingDirectory(m_folder.Path()));
  wxFileName::Rmdir(game, wxPATH_RMDIR_RECURSIVE);
  EXPECT_EQ(ProposedGameFolder(), home);
}

TEST_F(UserWordsTest, AFolderWithoutTheGameOrADatabaseIsUsedOnlyAfterAsking) {
  const wxString empty = WorkFile("empty");
  const wxString withGame = WorkFile("with game");
  const wxString withDatabase = WorkFile("with database");
  for (const wxString& folder : {empty, withGame, withDatabase}) ASSERT_TRUE(wxMkdir(folder));
  WriteFileBytes(withGame + "/RezozuvE.exe", "MZ");
  WriteFileBytes(withDatabase + "/Voraroz Patcher.db", "");

  EXPECT_EQ(QuestionBeforeUsing(withGame), "");
  EXPECT_EQ(QuestionBeforeUsing(withDatabase), "");
  const wxString question = QuestionBeforeUsing(empty);
  EXPECT_NE(question.Find("There is no \"RezozuvE.exe\" in \"" + empty + "\""), wxNOT_FOUND)
      << question;
  EXPECT_NE(question.Find("Make a new database in this folder"), wxNOT_FOUND) << question;
}

TEST_F(UserWordsTest, OpenGameFolderWorksThereAsAStartThereWould) {
  StartFrame();
  const wxString first = wxGetCwd();
  const wxString other = WorkFile("other game");
  ASSERT_TRUE(wxMkdir(other));
  WriteFileBytes(other + "/RezozuvE.exe", std::string(0x110000, '\0'));
  EXPECT_EQ(wxMenuItem::GetLabelText(
                m_frame->GetMenuBar()->GetLabel(Voraroz_PatcherFrame::ID_MENUOPENFOLDER)),
            wxString::FromUTF8("Open Game Folder\xE2\x80\xA6"));

  // Unsaved edits are asked about first: Cancel stays, without a folder chooser.
  EditCell("ID_GRID1", 0, 0, "12345");
  {
    DialogAnswer chooser(wxID_CANCEL);
    Answer({2});
    Menu(Voraroz_PatcherFrame::ID_MENUOPENFOLDER);
    EXPECT_EQ(chooser.shown, 0);
    // "Discard": the chooser opens; cancelled, the window stays as it was.
    Answer({1});
    Menu(Voraroz_PatcherFrame::ID_MENUOPENFOLDER);
    EXPECT_EQ(chooser.shown, 1);
  }
  EXPECT_EQ(wxGetCwd(), first);

  // A folder whose database cannot be opened: the window goes on where it was, and says why.
  const wxString broken = WorkFile("broken");
  ASSERT_TRUE(wxMkdir(broken));
  WriteFileBytes(broken + "/Voraroz Patcher.db", "not a database, only text");
  EXPECT_EQ(m_frame->OpenGameFolderAt(broken), m_frame);
  EXPECT_EQ(wxGetCwd(), first);
  EXPECT_NE(LoggedProblems().Find("Voraroz Patcher keeps working in \"" + first + "\""),
            wxNOT_FOUND)
      << LoggedProblems();
  EXPECT_EQ(ProposedGameFolder(), wxGetHomeDir());
  LoggedMessages().clear();

  // The other game's folder: a new window on its own database and game, and the folder is
  // proposed by the next choice (and by --choose-folder).
  Voraroz_PatcherFrame* moved = m_frame->OpenGameFolderAt(other);
  ASSERT_NE(moved, m_frame);
  m_frame = moved;
  wxYield();
  EXPECT_EQ(wxFileName::DirName(wxGetCwd()), wxFileName::DirName(other));
  EXPECT_EQ(m_frame->DatabasePath(), wxFileName(other, "Voraroz Patcher.db").GetFullPath());
  EXPECT_TRUE(FileExists(other + "/Voraroz Patcher.db"));
  EXPECT_EQ(m_frame->Editor().Table(), "UIM06");
  EXPECT_EQ(Status(1).BeforeFirst(wxUniChar(0x2014)).Trim(),
            "Game: " + wxFileName(other, "RezozuvE.exe").GetFullPath());
  EXPECT_EQ(ProposedGameFolder(), other);

  // A folder with neither game nor database is used only after asking.
  const wxString empty = WorkFile("empty");
  ASSERT_TRUE(wxMkdir(empty));
  Answer({1});
  EXPECT_EQ(m_frame->OpenGameFolderAt(empty), m_frame);
  EXPECT_FALSE(FileExists(empty + "/Voraroz Patcher.db"));
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
