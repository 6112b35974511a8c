// Which build of the game the window works on: the check before Patch Game and Read into New
// Preset with its "Patch Anyway", the status bar's word on the build, the offer to switch the
// version list to the game's build, File › "Record Game as Build of …", and importing a preset
// file of another build.

#include "gui/frame_fixture.h"

#include "exchange/preset_file.h"
#include "patch/build_check.h"
#include "store/version_builds.h"
#include "store/version_store.h"
#include "support/game_files.h"
#include "window/comparison_window.h"
#include "window/game_actions.h"
#include "window/game_build_watch.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace voraroz::testing {
namespace {

const wxString kDash = wxString::FromUTF8(" \xE2\x80\x94 ");

class GameBuildTest : public FrameTest {
 protected:
  static constexpr std::size_t kGameSize = 0x110000;

  // A game of the right build for the built-in version, and another build of it: the same
  // fields, other code outside them.
  static std::string RightBuild() { return BuiltinGame(kGameSize); }
  static std::string OtherBuild() {
    std::string bytes = BuiltinGame(kGameSize);
    bytes[0x20] = 'X';
    return bytes;
  }
  void PutGame(const std::string& bytes) { WriteFileBytes(WorkFile("RezozuvE.exe"), bytes); }
  std::string Game() { return ReadFileBytes(WorkFile("RezozuvE.exe")); }
  wxString GamePath() { return wxGetCwd() + "/RezozuvE.exe"; }
  /// Status field 1 once the window has identified the game again, which it does when the
  /// action that changed it has ended.
  wxString GameStatus() {
    wxYield();
    return Status(1);
  }

  /// Answers the questions through the window's own answerer, keeping each with its answers and
  /// its default answer.
  struct Asked {
    wxString question;
    std::vector<wxString> answers;
    int defaultAnswer;
  };
  void AnswerWith(std::vector<int> answers) {
    m_pending = std::move(answers);
    m_frame->SetUserAnswerer(
        [this](const wxString& question, const std::vector<wxString>& answers, int safe) {
          m_asked.push_back({question, answers, safe});
          if (m_pending.empty()) {
            ADD_FAILURE() << "unexpected question: " << question;
            return safe;
          }
          const int answer = m_pending.front();
          m_pending.erase(m_pending.begin());
          return answer;
        });
  }
  void Activate() {
    wxActivateEvent event(wxEVT_ACTIVATE, true, m_frame->GetId());
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
  }
  wxString RecordItemLabel() {
    return m_frame->GetMenuBar()->FindItem(Voraroz_PatcherFrame::ID_MENURECORDBUILD)->GetItemLabelText();
  }

  std::vector<Asked> m_asked;
  std::vector<int> m_pending;
};

TEST_F(GameBuildTest, AnotherBuildIsRefusedUntouchedAndPatchAnywayWritesIt) {
  StartFrame();
  // A preset that differs from the game in one value, so that a patch writes.
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = '2222';");
  StartFrame();
  // The first patch into a game that looks right records it as the build of UIM06.
  PutGame(RightBuild());
  Click("ID_BUTTON4");
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_NE(m_frame->InfoBarText().Find("Recorded RezozuvE.exe (1,114,112 bytes) as the build of "
                                        "UIM06"),
            wxNOT_FOUND)
      << m_frame->InfoBarText();
  ASSERT_TRUE(ReadVersionBuild(Db(), "UIM06").has_value());
  EXPECT_EQ(GameStatus(), "Game: " + GamePath() + kDash + "build UIM06");

  // Another build: asked, with Cancel the default; cancelled, it stays byte for byte as it was.
  const std::string other = OtherBuild();
  PutGame(other);
  AnswerWith({1});
  Click("ID_BUTTON4");
  ASSERT_EQ(m_asked.size(), 1u);
  // Words a player can act on first, the figures on a line of their own.
  EXPECT_TRUE(m_asked[0].question.StartsWith("RezozuvE.exe is not the build of UIM06: it is "
                                             "the same size, with other bytes outside the "
                                             "fields.\nDetails: fingerprint "))
      << m_asked[0].question;
  EXPECT_EQ(m_asked[0].answers, (std::vector<wxString>{"Patch Anyway", "Cancel"}));
  EXPECT_EQ(m_asked[0].defaultAnswer, 1);
  EXPECT_TRUE(Game() == other);
  EXPECT_EQ(m_frame->InfoBarText(), "Nothing was written to \"RezozuvE.exe\".");
  EXPECT_EQ(Status(), "Ready");

  // "Patch Anyway" writes, and the report says the check was overridden.
  AnswerWith({0});
  Click("ID_BUTTON4");
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_FALSE(Game() == other);
  EXPECT_EQ(Game()[0x20], 'X');
  EXPECT_NE(m_frame->InfoBarText().Find("The build check was overridden (Patch Anyway): "
                                        "RezozuvE.exe is not the build of UIM06"),
            wxNOT_FOUND)
      << m_frame->InfoBarText();
  EXPECT_EQ(GameStatus(), "Game: " + GamePath() + kDash + "unknown build");

  // A file too small for the fields is refused in words, without a question.
  PutGame(std::string(1000, 'x'));
  m_asked.clear();
  LoggedMessages().clear();
  Click("ID_BUTTON4");
  EXPECT_TRUE(m_asked.empty());
  EXPECT_NE(LoggedProblems().Find("Nothing was written to \"RezozuvE.exe\": RezozuvE.exe (1,000 "
                                  "bytes) is not the build of UIM06: it is too small"),
            wxNOT_FOUND)
      << LoggedProblems();
  EXPECT_TRUE(Game() == std::string(1000, 'x'));
}

TEST_F(GameBuildTest, PatchAnywayThroughARealClickOnPatchGame) {
  StartFrame();
  // Zero bytes throughout: no text field holds text, so this is no build of UIM06.
  const std::string zeros(kGameSize, '\0');
  PutGame(zeros);
  AnswerWith({0});
  ASSERT_TRUE(ClickWithMouse(Find<wxButton>("ID_BUTTON4")));
  ASSERT_TRUE(WaitFor([&] { return !m_asked.empty() && Game() != zeros; }));
  EXPECT_TRUE(m_asked[0].question.StartsWith("Only 0 of 557 text fields of UIM06 hold text in "
                                             "RezozuvE.exe"))
      << m_asked[0].question;
  EXPECT_NE(m_frame->InfoBarText().Find("The build check was overridden (Patch Anyway)"),
            wxNOT_FOUND)
      << m_frame->InfoBarText();
  // Nothing is recorded from a game the check refused.
  EXPECT_FALSE(ReadVersionBuild(Db(), "UIM06").has_value());
}

TEST_F(GameBuildTest, ReadIntoNewPresetChecksTheGameFirst) {
  StartFrame();
  RecordGameAsBuild(Db(), "UIM06", "RezozuvE.exe", RightBuild());
  PutGame(OtherBuild());
  AnswerWith({1, 0});
  Click("ID_BUTTON20");
  ComparisonWindow* window = m_frame->Game().GetComparisonWindow();
  ASSERT_NE(window, nullptr);
  // The comparison's top line says which build the game is.
  EXPECT_TRUE(window->BuildText().StartsWith("RezozuvE.exe is not the build of UIM06: it is "
                                             "the same size, with other bytes outside the "
                                             "fields.\nDetails: fingerprint "))
      << window->BuildText();

  wxCommandEvent read(wxEVT_BUTTON, ComparisonWindow::ID_COMPAREREAD);
  read.SetEventObject(window);
  window->ProcessWindowEvent(read);  // Cancel
  ASSERT_EQ(m_asked.size(), 1u);
  EXPECT_EQ(m_asked[0].answers, (std::vector<wxString>{"Read Anyway", "Cancel"}));
  EXPECT_EQ(m_asked[0].defaultAnswer, 1);
  EXPECT_EQ(RowCount("UIM06"), 1);

  window->ProcessWindowEvent(read);  // Read Anyway
  EXPECT_EQ(RowCount("UIM06"), 2);
  EXPECT_NE(m_frame->InfoBarText().Find("The build check was overridden (Read Anyway)"),
            wxNOT_FOUND)
      << m_frame->InfoBarText();

  // The right build compares as the build of UIM06.
  PutGame(RightBuild());
  Click("ID_BUTTON20");
  EXPECT_EQ(window->BuildText(), "RezozuvE.exe is the build of UIM06");
}

TEST_F(GameBuildTest, TheStatusBarNamesTheBuildAndTheSwitchIsOfferedOnce) {
  StartFrame();
  CreateVersion(Db(), "UIM07");
  RecordGameAsBuild(Db(), "UIM07", "RezozuvE.exe", RightBuild());
  PutGame(RightBuild());
  StartFrame();
  ASSERT_EQ(Find<wxComboBox>("ID_COMBOBOX1")->GetValue(), "UIM06");
  // Identified once the window is shown.
  ASSERT_TRUE(WaitFor([&] { return Status(1).EndsWith("build UIM07"); })) << Status(1);
  EXPECT_EQ(GameStatus(), "Game: " + GamePath() + kDash + "build UIM07");
  GameBuildWatch& watch = m_frame->BuildWatch();
  EXPECT_EQ(watch.OfferedVersion(), "UIM07");
  ASSERT_NE(watch.OfferBar(), nullptr);
  EXPECT_TRUE(watch.OfferBar()->IsShown());
  EXPECT_EQ(watch.OfferText(),
            "RezozuvE.exe is the build of UIM07, but the version list shows UIM06: its offsets "
            "may not fit this game.");
  EXPECT_EQ(RecordItemLabel(), wxString::FromUTF8("Record Game as Build of UIM06\xE2\x80\xA6"));

  // The offer's button, clicked with the real mouse (the bar handles its buttons' clicks itself),
  // switches through the question about unsaved edits: cancelled, nothing moves and the offer
  // stays.
  wxWindow* showButton = watch.OfferBar()->FindWindow(Voraroz_PatcherFrame::ID_INFOBARSWITCH);
  EditCell("ID_GRID1", 0, 0, "123");
  Answer({2});
  ASSERT_TRUE(ClickWithMouse(showButton));
  ASSERT_TRUE(WaitFor([&] { return m_answers.empty(); })) << "the click asked nothing";
  EXPECT_EQ(m_frame->Editor().Table(), "UIM06");
  EXPECT_EQ(watch.OfferedVersion(), "UIM07");
  EXPECT_TRUE(watch.OfferBar()->IsShown());
  Answer({1});  // "Don't Save"
  ASSERT_TRUE(ClickWithMouse(showButton));
  ASSERT_TRUE(WaitFor([&] { return m_frame->Editor().Table() == "UIM07"; }));
  EXPECT_EQ(m_frame->Editor().Table(), "UIM07");
  EXPECT_EQ(Find<wxComboBox>("ID_COMBOBOX1")->GetValue(), "UIM07");
  EXPECT_EQ(watch.OfferedVersion(), "");
  EXPECT_EQ(RecordItemLabel(), wxString::FromUTF8("Record Game as Build of UIM07\xE2\x80\xA6"));

  // Once: back on UIM06, the same game is not offered again, even when looked at anew.
  Pick("ID_COMBOBOX1", "UIM06");
  WriteFileBytes(WorkFile("RezozuvE.exe"), RightBuild());
  m_frame->Game().PatchGame();  // the game is written again: identified again
  wxYield();
  EXPECT_EQ(watch.OfferedVersion(), "");

  // A game changed behind the window's back is identified again when the window is activated.
  PutGame(RightBuild() + "more");
  Activate();
  EXPECT_EQ(GameStatus(), "Game: " + GamePath() + kDash + "unknown build");
}

TEST_F(GameBuildTest, KeepingTheShownVersionClosesTheOffer) {
  StartFrame();
  CreateVersion(Db(), "UIM07");
  RecordGameAsBuild(Db(), "UIM07", "RezozuvE.exe", RightBuild());
  PutGame(RightBuild());
  StartFrame();
  GameBuildWatch& watch = m_frame->BuildWatch();
  ASSERT_TRUE(WaitFor([&] { return watch.OfferedVersion() == "UIM07"; }));
  // "Keep UIM06", clicked with the real mouse.
  ASSERT_TRUE(ClickWithMouse(watch.OfferBar()->FindWindow(wxID_CLOSE)));
  ASSERT_TRUE(WaitFor([&] { return watch.OfferedVersion().empty(); }));
  EXPECT_TRUE(WaitFor([&] { return !watch.OfferBar()->IsShown(); }));
  EXPECT_EQ(m_frame->Editor().Table(), "UIM06");
}

TEST_F(GameBuildTest, WithoutARecordedBuildTheStartSaysWhetherTheGameLooksRight) {
  // The game at start, and what the status bar says of it while UIM06 has no build recorded.
  const struct {
    const char* what;
    std::string game;
    const char* words;
    bool offered;
  } cases[] = {
      {"the right build", RightBuild(), "looks like the build of UIM06 (not recorded)", true},
      {"no texts where UIM06 has them", std::string(kGameSize, '\0'),
       "not like the build of UIM06", false},
      {"too small", std::string(1000, 'x'), "too small for UIM06", false},
  };
  for (const auto& start : cases) {
    SCOPED_TRACE(start.what);
    PutGame(start.game);
    StartFrame();
    ASSERT_TRUE(WaitFor([&] { return Status(1).EndsWith(start.words); })) << Status(1);
    wxInfoBarGeneric* offer = m_frame->BuildWatch().OfferBar();
    EXPECT_EQ(offer && offer->IsShown(), start.offered);
  }
  // The offer records the game as UIM06's build, clicked with the real mouse.
  PutGame(RightBuild());
  StartFrame();
  GameBuildWatch& watch = m_frame->BuildWatch();
  ASSERT_TRUE(WaitFor([&] { return watch.OfferBar() && watch.OfferBar()->IsShown(); }));
  EXPECT_TRUE(watch.OfferText().StartsWith("RezozuvE.exe looks like the build of UIM06: 555 of "
                                           "557 text fields hold text"))
      << watch.OfferText();
  wxWindow* record = watch.OfferBar()->FindWindow(Voraroz_PatcherFrame::ID_MENURECORDBUILD);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetLabel(), "Record as Build of UIM06");
  ASSERT_TRUE(ClickWithMouse(record));
  ASSERT_TRUE(WaitFor([&] { return ReadVersionBuild(Db(), "UIM06").has_value(); }));
  EXPECT_TRUE(WaitFor([&] { return Status(1).EndsWith("build UIM06"); })) << Status(1);
  EXPECT_FALSE(watch.OfferBar()->IsShown());
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(GameBuildTest, RecordGameAsBuildAsksWhenOneIsRecordedAlready) {
  StartFrame();
  PutGame(std::string(kGameSize, '\0'));
  // Recorded by hand, even where the check would refuse it: the user's word.
  AnswerWith({});
  Menu(Voraroz_PatcherFrame::ID_MENURECORDBUILD);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_TRUE(m_asked.empty());
  EXPECT_EQ(m_frame->InfoBarText(), "Recorded RezozuvE.exe (1,114,112 bytes) as the build of UIM06.");
  const std::optional<VersionBuild> zeros = ReadVersionBuild(Db(), "UIM06");
  ASSERT_TRUE(zeros.has_value());
  EXPECT_EQ(GameStatus(), "Game: " + GamePath() + kDash + "build UIM06");

  // With one recorded: asked first; Cancel keeps it.
  PutGame(OtherBuild());
  AnswerWith({1});
  Menu(Voraroz_PatcherFrame::ID_MENURECORDBUILD);
  ASSERT_EQ(m_asked.size(), 1u);
  EXPECT_TRUE(m_asked[0].question.StartsWith("UIM06 already has a build recorded: RezozuvE.exe of "
                                             "1,114,112 bytes, recorded "))
      << m_asked[0].question;
  EXPECT_EQ(m_asked[0].answers, (std::vector<wxString>{"Record", "Cancel"}));
  EXPECT_EQ(m_asked[0].defaultAnswer, 1);
  EXPECT_TRUE(ReadVersionBuild(Db(), "UIM06")->fingerprint == zeros->fingerprint);

  // Through the File menu with the keyboard, as a user opens it: Alt+F, then B.
  AnswerWith({0});
  m_frame->Raise();
  wxUIActionSimulator input;
  input.Char('f', wxMOD_ALT);
  for (int round = 0; round < 20; ++round) wxYield();
  input.Char('b');
  ASSERT_TRUE(WaitFor([&] { return m_asked.size() == 2u; }));
  ASSERT_TRUE(WaitFor(
      [&] { return ReadVersionBuild(Db(), "UIM06")->fingerprint != zeros->fingerprint; }));
  EXPECT_EQ(GameStatus(), "Game: " + GamePath() + kDash + "build UIM06");

  // No game: said in words.
  wxRemoveFile(WorkFile("RezozuvE.exe"));
  Menu(Voraroz_PatcherFrame::ID_MENURECORDBUILD);
  EXPECT_NE(LoggedProblems().Find("No build was recorded: there is no \"RezozuvE.exe\""),
            wxNOT_FOUND)
      << LoggedProblems();
}

TEST_F(GameBuildTest, ImportingAPresetFileOfAnotherBuildAsksFirst) {
  StartFrame();
  RecordGameAsBuild(Db(), "UIM06", "RezozuvE.exe", OtherBuild());
  const wxString file = WorkFile("mod.json");
  ExportPresetFile(Db(), "UIM06", 1, file);
  RecordGameAsBuild(Db(), "UIM06", "RezozuvE.exe", RightBuild());

  AnswerWith({1, 0});
  m_frame->ImportPresetFrom(file);  // Cancel
  ASSERT_EQ(m_asked.size(), 1u);
  EXPECT_TRUE(m_asked[0].question.StartsWith("\"mod.json\" was exported from another build of the "
                                             "game than the one of UIM06"))
      << m_asked[0].question;
  EXPECT_TRUE(m_asked[0].question.EndsWith("Import it anyway?")) << m_asked[0].question;
  EXPECT_EQ(m_asked[0].answers, (std::vector<wxString>{"Import Anyway", "Cancel"}));
  EXPECT_EQ(m_asked[0].defaultAnswer, 1);
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(LoggedProblems(), "");

  m_frame->ImportPresetFrom(file);  // Import Anyway
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(RowCount("UIM06"), 2);
  EXPECT_TRUE(m_frame->InfoBarText().StartsWith("Imported mod.json into UIM06 as preset 2."))
      << m_frame->InfoBarText();
  EXPECT_NE(m_frame->InfoBarText().Find("The build check was overridden"), wxNOT_FOUND);
}

TEST_F(GameBuildTest, RestoreOriginalRefusesABackupOfAnotherBuild) {
  StartFrame();
  PutGame(RightBuild());
  Click("ID_BUTTON4");  // records the build; no backup yet, since nothing changed
  WriteFileBytes(WorkFile("RezozuvE.exe.bak"), OtherBuild());
  AnswerWith({0});
  Menu(Voraroz_PatcherFrame::ID_MENURESTORE);
  EXPECT_NE(LoggedProblems().Find("is another build of the game than \"RezozuvE.exe\""),
            wxNOT_FOUND)
      << LoggedProblems();
  EXPECT_TRUE(Game() == RightBuild());
  EXPECT_TRUE(ReadFileBytes(WorkFile("RezozuvE.exe.bak")) == OtherBuild());
}

}  // namespace
}  // namespace voraroz::testing
