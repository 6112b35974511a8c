#pragma once
// A test fixture that starts the real main window in a fresh working folder and drives it the
// way the event loop would: setting control values and sending the events the bindings listen to.

#include "window/voraroz_patcher_frame.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/wxsqlite3.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxGrid;
class wxSlider;
class wxTreeCtrl;

namespace voraroz::testing {

/// Answers every modal dialog opened while it lives with `answer`, without showing it, and
/// counts them.
class DialogAnswer final : public wxModalDialogHook {
 public:
  explicit DialogAnswer(int answer) : m_answer(answer) { Register(); }
  int shown = 0;

 protected:
  int Enter(wxDialog*) override {
    ++shown;
    return m_answer;
  }
  void Exit(wxDialog*) override {}

 private:
  int m_answer;
};

/// Every message logged while a test runs.
struct LoggedMessage {
  wxLogLevel level;
  wxString text;
};
std::vector<LoggedMessage>& LoggedMessages();
/// The logged errors and warnings, joined by newlines.
wxString LoggedProblems();

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Starts (or restarts) the main window in the working folder; returns it.
  Voraroz_PatcherFrame* StartFrame();
  /// Closes the main window, as at the end of the program.
  void CloseFrame();

  template <typename Control>
  Control* Find(const char* name) {
    auto* control = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, m_frame));
    if (!control) ADD_FAILURE() << "no control named " << name;
    return control;
  }

  /// Presses a button through its click event.
  void Click(const char* buttonName);
  /// Toggles a check box as a user click does: the value changes, then the click event.
  void Toggle(const char* checkBoxName);
  /// Moves a slider to a value and ends the move, as releasing the thumb does.
  void MoveSlider(const char* sliderName, int value);
  /// Picks an entry of a combo box's list by its text.
  void Pick(const char* comboBoxName, const wxString& entry);
  /// Selects an entry of a list box as a user click does: the selection, then its event.
  void Select(const char* listBoxName, int entry);
  /// Sends a menu command.
  void Menu(long id);
  /// Brings a notebook page into view by its label, as a click on its tab does.
  void ShowPage(const wxString& label);
  /// The page of the item list, the item form and the exchange: its controls are made when it is
  /// first shown, so tests show it before they use them, as a user does.
  static constexpr const char* kItemsPage = "Items/Import/Export";
  /// A database tree, with its page shown as a user shows it to look at the tree: a tree out of
  /// sight is filled only when its page comes up.
  wxTreeCtrl* ShownTree(const char* treeName);
  /// Real input arrives asynchronously: pumps events until the condition holds, for a few
  /// seconds at most, and tells whether it came to hold.
  static bool WaitFor(const std::function<bool()>& condition);
  /// Real input, as a user types: clicks the middle of a grid cell, waits until the grid has the
  /// keyboard with its cursor there, types `text` and Return. False when the grid never took the
  /// click or the typing.
  static bool TypeIntoCell(wxGrid* grid, int row, int col, const wxString& text);
  /// Real input, as a user clicks: raises the control's window, moves the mouse to the middle of
  /// the control and clicks it. False when the control never came into view.
  static bool ClickWithMouse(wxWindow* control);
  /// Ends an edit of a cell as the grid does when the user leaves it: the new text, then the
  /// change event that tells the editor.
  void EditCell(const char* gridName, int row, int col, const wxString& text);

  wxString Status(int field = 0);
  wxString Cell(const char* gridName, int row, int col);
  std::vector<wxString> ComboEntries(const char* comboBoxName);

  /// The path of a file in the working folder.
  wxString WorkFile(const wxString& name) const { return m_folder.File(name); }
  /// Puts a stand-in for the game in the working folder, with a pattern so that every patched
  /// value differs from it, and returns its bytes. Its texts are no texts, so it is recorded as
  /// the build of UIM06 by hand, as a user would, and Patch Game writes it without asking.
  std::string PutPatternedGame();
  /// A second connection to the program's database, for checking what was stored.
  wxSQLite3Database& Db();
  /// One value of a table, NULL read as "<NULL>".
  wxString Value(const wxString& table, long rowid, int column);
  long RowCount(const wxString& table);

  /// Answers the next questions the window asks, in order (indexes into their answers).
  void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }

  TempFolder m_folder;
  Voraroz_PatcherFrame* m_frame = nullptr;
  /// Every question the window asked, in order. A question without an answer given by Answer()
  /// fails the test and gets its default answer.
  std::vector<wxString> m_questions;
  std::deque<int> m_answers;

 private:
  wxString m_previousFolder;
  wxSQLite3Database m_db;
};

}  // namespace voraroz::testing
