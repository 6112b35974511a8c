// The window's questions: the box lays its answers out in their order with the way out last,
// Delete says where a deleted preset is found again, and Defaults asks first, counting the fields
// it changes.

#include "gui/frame_fixture.h"

#include "presets/editor_layout.h"

#include <wx/button.h>
#include <wx/dialog.h>

#include <algorithm>

namespace voraroz::testing {
namespace {

// Looks at the question box as it opens: its buttons' labels from left to right, its default
// button and its escape answer; then answers with the escape identifier (the close box).
class QuestionBoxLook final : public wxModalDialogHook {
 public:
  QuestionBoxLook() { Register(); }
  std::vector<wxString> labels;
  wxString defaultLabel;
  wxString escapeLabel;

 protected:
  int Enter(wxDialog* dialog) override {
    std::vector<wxButton*> buttons;
    for (wxWindow* child : dialog->GetChildren())
      if (auto* button = dynamic_cast<wxButton*>(child)) buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [](wxButton* a, wxButton* b) {
      return a->GetPosition().x < b->GetPosition().x;
    });
    for (wxButton* button : buttons) {
      labels.push_back(button->GetLabel());
      if (dialog->GetDefaultItem() == button) defaultLabel = button->GetLabel();
      if (button->GetId() == dialog->GetEscapeId()) escapeLabel = button->GetLabel();
    }
    return dialog->GetEscapeId();
  }
  void Exit(wxDialog*) override {}
};

class QuestionsTest : public FrameTest {
 protected:
  // Preset 2: preset 1 with two values changed.
  void ShowPresetTwo() {
    StartFrame();
    Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06 WHERE rowid = 1;");
    Db().ExecuteUpdate(
        "UPDATE UIM06 SET Cell2_Recharge = '900', Cell3_Recharge = '950' WHERE rowid = 2;");
    StartFrame();
    MoveSlider("ID_SLIDER1", 2);
  }
};

TEST_F(QuestionsTest, TheBoxOrdersItsAnswersWithTheWayOutLast) {
  ShowPresetTwo();
  // The real box, not the tests' answer: Export's three answers, Cancel at the right end and the
  // answer of Escape and of the close box.
  Voraroz_PatcherFrame::AskUserHook = nullptr;
  QuestionBoxLook look;
  Menu(Voraroz_PatcherFrame::ID_MENUEXPORTPRESET);
  EXPECT_EQ(look.labels, (std::vector<wxString>{"Changes Only", "Whole Preset", "Cancel"}));
  EXPECT_EQ(look.defaultLabel, "Cancel");
  EXPECT_EQ(look.escapeLabel, "Cancel");
  // Closing the box answered Cancel: no file dialog followed, nothing was written.
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(QuestionsTest, DeleteSaysWhereThePresetIsFoundAgain) {
  ShowPresetTwo();
  Answer({1});
  Click("ID_BUTTON3");
  ASSERT_EQ(m_questions.size(), 1u);
  EXPECT_EQ(m_questions[0],
            wxString::FromUTF8("Delete preset 2 of \"UIM06\"? The presets after it move down by "
                               "one. Should you want it back, Edit \xE2\x80\xBA History keeps it: "
                               "\"Restore as New Preset\" adds it again as the last preset."));
  EXPECT_EQ(RowCount("UIM06"), 2);
}

TEST_F(QuestionsTest, DefaultsAsksFirstCountingTheFieldsThatChange) {
  ShowPresetTwo();
  const wxString saved = Value("UIM06", 2, 4);
  // Two saved values differ from preset 1, and one unsaved edit: three fields change.
  const EditorCell* cell1Recharge = CellOfColumn(1);
  ASSERT_NE(cell1Recharge, nullptr);
  EditCell("ID_GRID1", cell1Recharge->row, cell1Recharge->col, "777");
  ASSERT_TRUE(m_frame->Editor().HasUnsavedEdits());
  Answer({1});
  Click("ID_BUTTON9");
  ASSERT_EQ(m_questions.size(), 1u);
  EXPECT_NE(m_questions[0].Find("Put the values of preset 1 into preset 2 of UIM06 and save it? "
                                "3 fields change."),
            wxNOT_FOUND)
      << m_questions[0];
  // Cancelled: nothing stored changed, and the edit is still there.
  EXPECT_EQ(Value("UIM06", 2, 4), saved);
  EXPECT_TRUE(m_frame->Editor().HasUnsavedEdits());

  Answer({0});
  Click("ID_BUTTON9");
  EXPECT_EQ(Value("UIM06", 2, 4), Value("UIM06", 1, 4));
  EXPECT_FALSE(m_frame->Editor().HasUnsavedEdits());

  // Preset 1 without edits changes nothing: no question.
  MoveSlider("ID_SLIDER1", 1);
  Click("ID_BUTTON9");
  EXPECT_EQ(m_questions.size(), 2u);
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
