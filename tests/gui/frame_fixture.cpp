/*
 * The setup moves into a temporary folder and routes the window's questions to a queue of prepared
 * answers; the teardown undoes both. In between, most helpers look up a control by name under the
 * current frame, set its value and send the matching event, so its handlers have run when the
 * helper returns. The mouse and typing helpers send real input instead and pump events while they
 * wait. Stored values are read back over a separate database connection, which stays open across
 * restarts of the frame.
 */
#include "gui/frame_fixture.h"

#include "patch/build_check.h"
#include "store/companion_file.h"
#include "store/sql_names.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

namespace voraroz::testing {

// One list for the whole test program, handed out by reference so that callers can add to it or
// clear it.
std::vector<LoggedMessage>& LoggedMessages() {
  static std::vector<LoggedMessage> messages;
  return messages;
}

wxString LoggedProblems() {
  wxString text;
  // wxWidgets numbers its log levels from the most severe up, so this keeps fatal errors (0),
  // errors (1) and warnings (2) and drops plain messages (3).
  for (const LoggedMessage& message : LoggedMessages())
    if (message.level <= wxLOG_Warning) text += message.text + "\n";
  return text;
}

void FrameTest::SetUp() {
  LoggedMessages().clear();
  // Each test starts with no remembered window size or folder.
  wxConfigBase::Get()->DeleteAll();
  // The hook holds `this`, so it must not outlive the fixture; TearDown resets it. A question is
  // recorded before its answer is looked up, so m_questions also holds the unexpected ones.
  Voraroz_PatcherFrame::AskUserHook = [this](const wxString& question,
                                             const std::vector<wxString>&, int defaultAnswer) {
    m_questions.push_back(question);
    if (m_answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << question;
      return defaultAnswer;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  };
  // Saved before the change of folder, since TearDown runs even when the assertion below fails.
  m_previousFolder = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(m_folder.Path()));
}

void FrameTest::TearDown() {
  // Closed while the hook is still set, so a question asked on closing still takes its answer
  // before the leftovers are counted.
  CloseFrame();
  Voraroz_PatcherFrame::AskUserHook = nullptr;
  EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answers were not asked for";
  if (m_db.IsOpen()) m_db.Close();
  wxSetWorkingDirectory(m_previousFolder);
}

Voraroz_PatcherFrame* FrameTest::StartFrame() {
  CloseFrame();
  m_frame = new Voraroz_PatcherFrame(nullptr, -1);
  if (!m_frame->StartupFailed()) m_frame->Show();
  wxYield();
  return m_frame;
}

void FrameTest::CloseFrame() {
  if (!m_frame) return;
  // Destroy() only queues a top-level window for deletion; the yield below lets that happen.
  // Clearing m_frame makes a second call do nothing.
  m_frame->Destroy();
  m_frame = nullptr;
  wxYield();
}

void FrameTest::Click(const char* buttonName) {
  wxWindow* button = Find<wxWindow>(buttonName);
  ASSERT_NE(button, nullptr);
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

void FrameTest::Toggle(const char* checkBoxName) {
  auto* box = Find<wxCheckBox>(checkBoxName);
  ASSERT_NE(box, nullptr);
  // SetValue sends no event, so the handler hears of the change only through the event below,
  // whose int is what IsChecked() reads.
  box->SetValue(!box->GetValue());
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(box->GetValue() ? 1 : 0);
  box->ProcessWindowEvent(event);
}

void FrameTest::MoveSlider(const char* sliderName, int value) {
  auto* slider = Find<wxSlider>(sliderName);
  ASSERT_NE(slider, nullptr);
  slider->SetValue(value);
  // The position is read back from the slider, so the event agrees with the control even if it
  // limited the value to its range.
  wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider->GetId(), slider->GetValue(), wxHORIZONTAL);
  event.SetEventObject(slider);
  slider->ProcessWindowEvent(event);
}

void FrameTest::Pick(const char* comboBoxName, const wxString& entry) {
  auto* combo = Find<wxComboBox>(comboBoxName);
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->SetStringSelection(entry)) << "no entry " << entry;
  wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
  event.SetEventObject(combo);
  event.SetInt(combo->GetSelection());
  event.SetString(entry);
  combo->ProcessWindowEvent(event);
}

void FrameTest::Select(const char* listBoxName, int entry) {
  auto* list = Find<wxListBox>(listBoxName);
  ASSERT_NE(list, nullptr);
  list->SetSelection(entry);
  wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
  event.SetEventObject(list);
  event.SetInt(entry);
  list->ProcessWindowEvent(event);
}

void FrameTest::ShowPage(const wxString& label) {
  auto* notebook = Find<wxNotebook>("ID_NOTEBOOK1");
  if (!notebook) return;
  for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
    if (notebook->GetPageText(page) != label) continue;
    // The page already in front is left alone, so no page-change events are sent for it.
    if (notebook->GetSelection() != static_cast<int>(page))
      notebook->SetSelection(page);  // sends the page-change events, as a click on the tab does
    return;
  }
  ADD_FAILURE() << "no page labelled " << label;
}

wxTreeCtrl* FrameTest::ShownTree(const char* treeName) {
  // Both trees are on the items page.
  ShowPage(kItemsPage);
  return Find<wxTreeCtrl>(treeName);
}

bool FrameTest::ClickWithMouse(wxWindow* control) {
  if (!control || !WaitFor([&] { return control->IsShownOnScreen(); })) return false;
  wxGetTopLevelParent(control)->Raise();
  wxYield();
  wxUIActionSimulator input;
  // The middle in screen coordinates: a control at (100, 200) sized 80 by 24 is clicked at (140,
  // 212).
  input.MouseMove(control->GetScreenRect().GetPosition() + control->GetSize() / 2);
  for (int round = 0; round < 5; ++round) wxYield();
  // True means only that the click was sent; its effect may come later, so callers wait for it
  // with WaitFor.
  input.MouseClick();
  return true;
}

bool FrameTest::TypeIntoCell(wxGrid* grid, int row, int col, const wxString& text) {
  wxUIActionSimulator input;
  // CellToRect ignores scrolling. With the grid scrolled down 100 pixels, a cell at y 120 and 20
  // high is clicked at 120 - 100 + 10 = 30 within the grid window.
  const wxRect cellRect = grid->CellToRect(row, col);
  input.MouseMove(grid->GetGridWindow()->ClientToScreen(
      grid->CalcScrolledPosition(cellRect.GetPosition()) +
      wxPoint(cellRect.width / 2, cellRect.height / 2)));
  wxYield();
  input.MouseClick();
  // A click moves the grid cursor to the cell and gives the grid the keyboard.
  if (!WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return (focus == grid || focus == grid->GetGridWindow()) &&
               grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == col;
      }))
    return false;
  // The first character typed opens the cell editor. Return must wait for it, as without an editor
  // it would only move the cursor; an empty text opens none and ends in false.
  input.Text(text.utf8_str());
  if (!WaitFor([&] { return grid->IsCellEditControlEnabled(); })) return false;
  input.Char(WXK_RETURN);
  return true;
}

void FrameTest::EditCell(const char* gridName, int row, int col, const wxString& text) {
  wxGrid* grid = Find<wxGrid>(gridName);
  grid->SetCellValue(row, col, text);
  wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, col);
  grid->ProcessWindowEvent(changed);
}

bool FrameTest::WaitFor(const std::function<bool()>& condition) {
  // At most 300 rounds of 10 ms, about 3 seconds plus the time the events take. The condition is
  // tested again on return, so it must bear repeated calls.
  for (int round = 0; round < 300 && !condition(); ++round) {
    wxYield();
    wxMilliSleep(10);
  }
  return condition();
}

void FrameTest::Menu(long id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(m_frame);
  m_frame->ProcessWindowEvent(event);
}

wxString FrameTest::Status(int field) { return m_frame->GetStatusBar()->GetStatusText(field); }

wxString FrameTest::Cell(const char* gridName, int row, int col) {
  auto* grid = Find<wxGrid>(gridName);
  return grid ? grid->GetCellValue(row, col) : wxString("<no grid>");
}

std::vector<wxString> FrameTest::ComboEntries(const char* comboBoxName) {
  std::vector<wxString> entries;
  if (auto* combo = Find<wxComboBox>(comboBoxName))
    for (unsigned index = 0; index < combo->GetCount(); ++index)
      entries.push_back(combo->GetString(index));
  return entries;
}

std::string FrameTest::PutPatternedGame() {
  std::string game(0x110000, '\0');
  // Byte 0 is 3, byte 1 is 10, and byte 37 is 262, which wraps to 6. As 7 is odd, each run of 256
  // bytes holds every byte value once.
  for (std::size_t index = 0; index < game.size(); ++index)
    game[index] = static_cast<char>(index * 7 + 3);
  WriteFileBytes(WorkFile("RezozuvE.exe"), game);
  RecordGameAsBuild(Db(), "UIM06", "RezozuvE.exe", game);
  return game;
}

wxSQLite3Database& FrameTest::Db() {
  if (!m_db.IsOpen()) {
    m_db.Open(WorkFile("Voraroz Patcher.db"));
    // The history and the builds, as the window sees them.
    AttachCompanion(m_db);
  }
  return m_db;
}

wxString FrameTest::Value(const wxString& table, long rowid, int column) {
  // A table name cannot be bound as a parameter, so it is quoted into the text. `column` counts
  // from 0 in the table's own column order.
  wxSQLite3Statement statement =
      Db().PrepareStatement("SELECT * FROM " + QuoteIdentifier(table) + " WHERE rowid = ?;");
  statement.Bind(1, wxLongLong(rowid));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  if (!rows.NextRow()) return "<no row>";
  return rows.IsNull(column) ? wxString("<NULL>") : rows.GetAsString(column);
}

long FrameTest::RowCount(const wxString& table) {
  wxSQLite3ResultSet rows = Db().ExecuteQuery("SELECT count(*) FROM " + QuoteIdentifier(table));
  // An empty table gives 0, as count(*) still yields a row.
  return rows.NextRow() ? rows.GetInt(0) : -1;
}

}  // namespace voraroz::testing
