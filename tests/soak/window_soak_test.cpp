// Long random sequences of what users do in the real window, checked after every step.
//
// RapidCheck's stateful testing generates the sequences from about thirty commands, each one of
// the window's real entry points, and shrinks a failing sequence to a short reproduction. Real
// input (wxUIActionSimulator: the mouse and the keyboard through the X server) types into grid
// cells and item fields, pastes, ticks type flags and rests the pointer on cells, as the window
// tests do; the other commands send the control's own event (a button's click, a menu command, a
// slider's move), and a few call the work that follows a file dialog or stands behind a button of
// another window, which a simulator cannot reach (each says so). Questions are answered by the
// command: Yes (the first answer), No (the second) or the last one (Cancel).
//
// What a step may do to the database depends on the answers the window asks for, so the reference
// is a shadow of the database kept by the harness: the rows the window last saved. After every
// step:
// - every field the pages show equals EditedPreset::Text (and a cell that holds no field shows
//   nothing);
// - the database holds what the shadow says was saved last, in every version and offsets table;
// - the title's "*" is there exactly while an editor holds unsaved edits;
// - the status bar's count is what the marks say, and the Cells grid's bold cells are the ones
//   that differ from preset 1;
// - nothing typed is dropped without a question: typing shows in the editor, and unsaved edits
//   survive a step unless it asked, saved them, or was an undo, a revert or a replacement;
// - the report bar never names a preset that no longer exists;
// - the toolkit asserted nothing (and the sanitizers of scripts/test reported nothing: a report
//   ends the program, after the seed was printed).
//
// CI runs a fixed number of sequences; VORAROZ_SOAK_MINUTES=60 runs fresh seeds for an hour, and
// RC_PARAMS="seed=N" replays a seed (see support/random_sequences.h).

#include "gui/frame_fixture.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "presets/preset_differences.h"
#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/table_lists.h"
#include "store/version_store.h"
#include "support/random_sequences.h"
#include "window/comparison_window.h"
#include "window/custom_page.h"
#include "window/editor_grids.h"
#include "window/exchange_panel.h"
#include "window/find_bar.h"
#include "window/game_actions.h"
#include "window/history_window.h"
#include "window/items_page.h"
#include "window/scroll_into_view.h"
#include "window/version_editor.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/grid.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/regex.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

// The model RapidCheck carries is empty: what a step does depends on the window's questions and
// on the state of several pages, so the harness keeps the reference (the shadow of the database)
// and the commands choose among what the window offers when they run.
struct Model {};

class WindowSoak;

// The answers a command gives to every question it meets.
enum Answer { kYes = 0, kNo = 1, kLast = 2 };
const char* AnswerName(int answer) {
  return answer == kYes ? "yes" : answer == kNo ? "no" : "cancel";
}

// What a command may do beyond what the shadow foresees from saves and questions.
enum Effect : unsigned {
  // Appends presets or versions whose values the shadow cannot foresee (read into a new preset,
  // import, restore as new preset, save new version): they are taken from the database.
  kAppends = 1,
  // Takes unsaved edits back without a question, as a step that Undo undoes again: Undo, Redo,
  // Revert to Saved, Defaults, Restore Into Editor.
  kTakesEditsBack = 2,
  // Copies preset 1 over the preset shown.
  kCopiesDefaults = 4,
  // Writes the unsaved edits into a preset of their own (Save New).
  kSavesEditsAsNew = 8,
};

// A command: what it does to the window (Do), how it reads in a reproduction (Name), and what it
// may do beyond saving after a question (Effects).
struct Step : rc::state::Command<Model, WindowSoak> {
  int answer = *rc::gen::inRange(0, 3);
  virtual void Do(WindowSoak& soak) const = 0;
  virtual std::string Name() const = 0;
  virtual unsigned Effects() const { return 0; }
  bool Has(Effect effect) const { return (Effects() & effect) != 0; }
  void run(const Model&, WindowSoak& soak) const final;
  void show(std::ostream& os) const final { os << Name() << " (answers " << AnswerName(answer) << ")"; }
};

// Texts typed into fields: numbers, a value that will not patch, an accent, and names up to a
// field's room and past it.
const std::vector<std::string>& NumberTexts() {
  static const std::vector<std::string> texts = {"0", "7", "900", "2000000", "-1", "9OO", "810"};
  return texts;
}
const std::vector<std::string>& NameTexts() {
  static const std::vector<std::string> texts = {"Ore", "Pure Water", "Rex", "Silver Yacht of the Long Long Name"};
  return texts;
}
// The items the sequences work on: the first, one with a description and flags, a fusion item,
// the last.
const int kItems[] = {0, 17, 24, 88};
const char kItemsPage[] = "Items/Import/Export";
const char* const kItemFieldNames[kItemFieldCount] = {"ID_TEXTCTRL1", "ID_TEXTCTRL2", "ID_TEXTCTRL3",
                                                      "ID_TEXTCTRL7", "ID_TEXTCTRL4", "ID_TEXTCTRL6",
                                                      "ID_TEXTCTRL5"};
const char* const kFlagNames[kItemTypeFlagCount] = {"ID_CHECKBOX3", "ID_CHECKBOX4", "ID_CHECKBOX5",
                                                    "ID_CHECKBOX6", "ID_CHECKBOX7", "ID_CHECKBOX8",
                                                    "ID_CHECKBOX9", "ID_CHECKBOX10"};
const char* const kPages[] = {"Cells/Engines", "Pilot Names", kItemsPage, "Custom"};
// The status bar's fields: the unsaved edits' word and the count of fields that differ.
constexpr int kUnsavedField = 2;
constexpr int kCountField = 3;
const char* const kGridNames[] = {"ID_GRID1", "ID_GRID2", "ID_GRID3", "ID_GRID4",
                                  "ID_GRID6", "ID_GRID7", "ID_GRID8"};

// The rows of a table as the shadow keeps them: each column's text, NULL as "<NULL>".
using Rows = std::vector<std::vector<wxString>>;

class WindowSoak : public FrameTest {
 public:
  using FrameTest::ClickWithMouse;
  using FrameTest::Click;
  using FrameTest::ComboEntries;
  using FrameTest::Find;
  using FrameTest::m_frame;
  using FrameTest::Menu;
  using FrameTest::MoveSlider;
  using FrameTest::Pick;
  using FrameTest::Select;
  using FrameTest::ShowPage;
  using FrameTest::ShownTree;
  using FrameTest::Toggle;
  using FrameTest::WaitFor;

  // RapidCheck makes one fixture for each sequence (a fresh working folder and window).
  void rapidCheck_fixtureSetUp() {
    SetUp();
    // A toolkit assertion fails the step, so that the sequence shrinks.
    s_previousAssertHandler = wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                                                    const wxString& cond, const wxString& message) {
      Asserted() += wxString::Format("%s:%d %s: %s %s\n", file, line, func, cond, message);
    });
  }
  void rapidCheck_fixtureTearDown() {}
  void TestBody() override {}
  ~WindowSoak() override {
    // Also after a failed step, which ends the sequence by an exception.
    TearDown();
    wxSetAssertHandler(s_previousAssertHandler);
    Asserted().clear();
  }
  static wxString& Asserted() {
    static wxString asserted;
    return asserted;
  }
  static wxAssertHandler_t s_previousAssertHandler;

  void operator()();

  // The harness of the commands.
  void Run(const Step& step);
  void CaptureSave();
  wxGrid* Grid(const char* name) { return Find<wxGrid>(name); }
  bool MainPageShown() {
    return Find<wxNotebook>("ID_NOTEBOOK1")->GetCurrentPage() != &m_frame->Custom();
  }
  void ShowPageOf(wxWindow* control);
  bool RealClick(wxWindow* control);
  bool TypeInto(wxTextCtrl* field, const wxString& text, int room);
  bool PasteInto(wxWindow* control, const wxString& text);
  bool TypeIntoGridCell(wxGrid* grid, int row, int col, const wxString& text);
  wxString PresetFile() const { return WorkFile("preset.json"); }
  wxString OtherDatabase() const { return WorkFile("other.db"); }

  // The checks after every step.
  void CheckShownFieldsEqualTheEditor();
  void CheckDatabaseAgainstShadow(const Step& step);
  void CheckMarksAndStatus();
  void CheckReportBar();

  // The shadow: each version and offsets table's rows as saved last.
  std::map<wxString, Rows> m_shadow;
  Rows ReadRows(const wxString& table);
  bool Shadowed(const wxString& table) const { return m_shadow.count(table) != 0; }
  // The texts a save of the editor writes, captured before it, for the table and preset.
  struct Capture {
    wxString table;
    long preset;
    std::vector<wxString> texts;
  };
  std::vector<Capture> m_captured;
  // What the last step asked, with its answers.
  std::vector<std::pair<wxString, int>> m_asked;
  int m_answer = kYes;
  // A text the last step typed into a field, for the check that nothing typed is dropped.
  struct Typed {
    int column;
    wxString text;
  };
  std::optional<Typed> m_typed;
  int m_steps = 0;
};
wxAssertHandler_t WindowSoak::s_previousAssertHandler = nullptr;

void WindowSoak::ShowPageOf(wxWindow* control) {
  auto* notebook = Find<wxNotebook>("ID_NOTEBOOK1");
  for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
    wxWindow* pageWindow = notebook->GetPage(page);
    for (wxWindow* parent = control; parent; parent = parent->GetParent())
      if (parent == pageWindow) {
        ShowPage(notebook->GetPageText(page));
        return;
      }
  }
}

bool WindowSoak::RealClick(wxWindow* control) {
  ShowPageOf(control);
  return ClickWithMouse(control);
}

bool WindowSoak::TypeInto(wxTextCtrl* field, const wxString& text, int room) {
  if (!field || !field->IsEnabled() || !field->IsEditable()) return false;
  if (!RealClick(field) || !WaitFor([&] { return wxWindow::FindFocus() == field; })) return false;
  field->SelectAll();
  wxUIActionSimulator input;
  if (text.empty())
    input.Char(WXK_DELETE);
  else
    input.Text(text.utf8_str());
  // Typing past a field's room stops at its end.
  const wxString expected = room > 0 ? text.Left(room) : text;
  return WaitFor([&] { return field->GetValue() == expected; });
}

bool WindowSoak::PasteInto(wxWindow* control, const wxString& text) {
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
  }
  wxUIActionSimulator input;
  input.Char('v', wxMOD_CONTROL);
  for (int round = 0; round < 20; ++round) {
    wxYield();
    wxMilliSleep(5);
  }
  return control != nullptr;
}

bool WindowSoak::TypeIntoGridCell(wxGrid* grid, int row, int col, const wxString& text) {
  ShowPageOf(grid);
  // A page shown for the first time is laid out before the pointer goes to its cell.
  if (!WaitFor([&] { return grid->IsShownOnScreen(); })) return false;
  for (int round = 0; round < 5; ++round) wxYield();
  // The page scrolls the cell into the screen first, as a user scrolls to it.
  if (auto* page = dynamic_cast<wxScrolledWindow*>(Find<wxNotebook>("ID_NOTEBOOK1")->GetCurrentPage())) {
    const wxRect rect = grid->CellToRect(row, col);
    ScrollIntoView(page, grid->GetGridWindow(),
                   wxRect(grid->CalcScrolledPosition(rect.GetTopLeft()), rect.GetSize()));
  }
  grid->MakeCellVisible(row, col);
  // A click on the grid's current cell opens its editor at once: the cursor stands elsewhere
  // first, so that the click picks the cell and the typing opens the editor, as on other cells.
  if (grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == col && grid->GetNumberRows() > 1)
    grid->SetGridCursor(row == 0 ? 1 : 0, col);
  m_frame->Raise();
  for (int round = 0; round < 5; ++round) wxYield();
  return TypeIntoCell(grid, row, col, text);
}

Rows WindowSoak::ReadRows(const wxString& table) {
  Rows rows;
  const long count = RowCount(table);
  // One statement for the table's rows, read as the program reads them.
  PresetRowReader reader(Db());
  for (long rowid = 1; rowid <= count; ++rowid) {
    std::optional<PresetRow> row = reader.Read(table, rowid);
    if (!row) break;
    std::vector<wxString> texts = row->Texts("<NULL>");
    rows.push_back(std::move(texts));
  }
  reader.Forget();
  return rows;
}

void WindowSoak::CaptureSave() {
  const EditedPreset& editor = m_frame->Editor();
  if (!editor.IsLoaded() || !Shadowed(editor.Table())) return;
  Capture capture{editor.Table(), editor.Preset(), {}};
  for (const ColumnText& column : editor.AllColumns())
    capture.texts.push_back(column.null ? wxString("<NULL>") : column.text);
  m_captured.push_back(std::move(capture));
}

void Step::run(const Model&, WindowSoak& soak) const { soak.Run(*this); }

void WindowSoak::Run(const Step& step) {
  ++m_steps;
  if (std::getenv("VORAROZ_SOAK_VERBOSE"))
    std::cerr << "  " << wxDateTime::UNow().Format("%H:%M:%S.%l") << " step " << m_steps << ": "
              << step.Name() << std::endl;
  m_asked.clear();
  m_captured.clear();
  m_typed.reset();
  m_answer = step.answer;
  // The unsaved edits before the step, where they were made.
  const EditedPreset& editor = m_frame->Editor();
  const wxString tableBefore = editor.Table();
  const long presetBefore = editor.Preset();
  const std::vector<ColumnText> editsBefore = editor.Changes();

  step.Do(*this);
  for (int round = 0; round < 5; ++round) wxYield();

  RC_ASSERT(Asserted().empty());
  CheckShownFieldsEqualTheEditor();
  CheckDatabaseAgainstShadow(step);
  CheckMarksAndStatus();
  CheckReportBar();

  // The title's "*" and the status bar's word while either editor holds unsaved edits.
  const bool unsaved = m_frame->Editor().HasUnsavedEdits() || m_frame->Custom().HasUnsavedEdits();
  RC_ASSERT(m_frame->GetTitle().EndsWith(" *") == unsaved);
  RC_ASSERT(Status(kUnsavedField) == (unsaved ? "Unsaved changes" : ""));

  // Nothing typed is dropped: a text typed shows in the editor.
  if (m_typed) RC_ASSERT(m_frame->Editor().Text(m_typed->column) == m_typed->text);
  // Unsaved edits survive the step, or were saved, or a question was asked.
  if (!editsBefore.empty() && m_asked.empty() && !step.Has(kTakesEditsBack) &&
      !step.Has(kSavesEditsAsNew)) {
    bool saved = false;
    for (const Capture& capture : m_captured)
      saved = saved || (capture.table == tableBefore && capture.preset == presetBefore);
    if (!saved) {
      RC_ASSERT(m_frame->Editor().Table() == tableBefore);
      RC_ASSERT(m_frame->Editor().Preset() == presetBefore);
      for (const ColumnText& edit : editsBefore)
        RC_ASSERT(m_frame->Editor().Text(edit.column) == edit.text);
    }
  }
}

void WindowSoak::CheckShownFieldsEqualTheEditor() {
  const EditedPreset& editor = m_frame->Editor();
  const std::array<wxGrid*, 7>& grids = m_frame->Grids().Grids();
  for (size_t index = 0; index < grids.size(); ++index) {
    wxGrid* grid = grids[index];
    if (grid->IsCellEditControlShown()) continue;
    for (int row = 0; row < grid->GetNumberRows(); ++row)
      for (int col = 0; col < grid->GetNumberCols(); ++col) {
        const std::optional<int> column = ColumnOfCell(static_cast<EditorGrid>(index), row, col);
        const wxString shown = grid->GetCellValue(row, col);
        if (!column) {
          RC_ASSERT(shown.empty());
          continue;
        }
        if (!editor.IsLoaded()) continue;
        if (shown != editor.Text(*column))
          RC_FAIL(wxString::Format("%s cell (%d, %d) shows \"%s\", the editor holds \"%s\"",
                                   kGridNames[index], row, col, shown, editor.Text(*column))
                      .utf8_string());
      }
  }
  // The item form shows its item's fields, or no item and takes no typing.
  ItemsPage* items = dynamic_cast<ItemsPage*>(Find<wxNotebook>("ID_NOTEBOOK1")->GetPage(2));
  if (!items || !items->Built()) return;
  const int item = items->FormItem();
  auto* list = Find<wxListBox>("ID_LISTBOX1");
  if (item < 0 || !editor.IsLoaded()) {
    for (const char* name : kItemFieldNames) {
      auto* field = Find<wxTextCtrl>(name);
      RC_ASSERT(!field->IsEditable() || !field->IsEnabled() || field->GetValue().empty());
    }
    return;
  }
  RC_ASSERT(list->GetSelection() == item);
  for (int field = 0; field < kItemFieldCount; ++field) {
    const wxString shown = Find<wxTextCtrl>(kItemFieldNames[field])->GetValue();
    const wxString held = editor.Text(ItemColumn(item, static_cast<ItemField>(field)));
    if (shown != held)
      RC_FAIL(wxString::Format("item %d field %s shows \"%s\", the editor holds \"%s\"", item,
                               kItemFieldNames[field], shown, held)
                  .utf8_string());
  }
}

void WindowSoak::CheckDatabaseAgainstShadow(const Step& step) {
  // What the step saved, deleted or replaced, as the shadow foresees it.
  for (const Capture& capture : m_captured) {
    Rows& rows = m_shadow[capture.table];
    if (capture.preset >= 1 && capture.preset <= static_cast<long>(rows.size()))
      rows[capture.preset - 1] = capture.texts;
  }
  std::vector<wxString> tables = ListTables(Db(), wxString());
  std::set<wxString> listed;
  for (const wxString& table : tables)
    if (!table.Contains("_CUST")) listed.insert(table);
  // Versions deleted (after a Yes) leave the shadow; versions made appear in it.
  for (auto it = m_shadow.begin(); it != m_shadow.end();) {
    if (!listed.count(it->first)) {
      RC_ASSERT(!m_asked.empty());
      it = m_shadow.erase(it);
    } else {
      ++it;
    }
  }
  for (const wxString& table : listed) {
    Rows rows = ReadRows(table);
    if (!Shadowed(table)) {
      if (!step.Has(kAppends)) RC_FAIL(("a table appeared: " + table).utf8_string());
      m_shadow[table] = rows;
      continue;
    }
    Rows& expected = m_shadow[table];
    if (rows.size() < expected.size()) {
      // A preset deleted: only after a question answered Yes, and the others move down.
      RC_ASSERT(!m_asked.empty());
      RC_ASSERT(rows.size() + 1 == expected.size());
      size_t removed = 0;
      while (removed < rows.size() && rows[removed] == expected[removed]) ++removed;
      expected.erase(expected.begin() + removed);
    } else if (rows.size() > expected.size()) {
      if (!step.Has(kAppends) && !step.Has(kSavesEditsAsNew))
        RC_FAIL(("a preset appeared in " + table).utf8_string());
      for (size_t row = expected.size(); row < rows.size(); ++row) expected.push_back(rows[row]);
    }
    for (size_t row = 0; row < rows.size(); ++row) {
      if (rows[row] == expected[row]) continue;
      // Defaults copies preset 1 over the shown preset.
      if (rows[row] == expected[0] && m_frame->Editor().Table() == table &&
          m_frame->Editor().Preset() == static_cast<long>(row) + 1 && step.Has(kCopiesDefaults)) {
        expected[row] = rows[row];
        continue;
      }
      for (size_t column = 0; column < rows[row].size(); ++column)
        if (rows[row][column] != expected[row][column])
          RC_FAIL(wxString::Format("%s preset %zu column %zu holds \"%s\", last saved \"%s\"", table,
                                   row + 1, column, rows[row][column], expected[row][column])
                      .utf8_string());
    }
  }
}

void WindowSoak::CheckMarksAndStatus() {
  const EditedPreset& editor = m_frame->Editor();
  if (!MainPageShown() || !editor.IsLoaded() || m_frame->Versions().OffsetsShown()) return;
  std::optional<PresetRow> defaults = ReadPresetRow(Db(), editor.Table(), 1);
  if (!defaults) return;
  const DefaultsComparison saved = CompareWithDefaults(editor.Loaded(), *defaults);
  // The status bar counts what the pages show, and says how many of those fields are unsaved.
  std::vector<wxString> texts;
  for (int column = 0; column < editor.ColumnCount(); ++column) texts.push_back(editor.Text(column));
  wxString count = CompareWithDefaults(texts, *defaults).Summary();
  if (editor.HasUnsavedEdits()) count += wxString::Format(", %zu unsaved", editor.Changes().size());
  RC_ASSERT(Status(kCountField) == count);
  // The marks of the Cells grid: bold where the saved value differs from preset 1.
  wxGrid* cells = m_frame->Grids().Grid(EditorGrid::Cells);
  for (int row = 0; row < cells->GetNumberRows(); ++row)
    for (int col = 0; col < cells->GetNumberCols(); ++col) {
      const std::optional<int> column = ColumnOfCell(EditorGrid::Cells, row, col);
      if (!column) continue;
      const bool bold = cells->GetCellFont(row, col).GetWeight() >= wxFONTWEIGHT_BOLD;
      RC_ASSERT(bold == saved.Differs(*column));
    }
}

void WindowSoak::CheckReportBar() {
  wxInfoBarGeneric* bar = m_frame->InfoBar();
  if (!bar || !bar->IsShown()) return;
  static const wxRegEx named("preset ([0-9]+) of \"?([^ \t\r\n\":,]+)", wxRE_ADVANCED);
  wxString text = m_frame->InfoBarText();
  while (named.Matches(text)) {
    long preset = 0;
    named.GetMatch(text, 1).ToLong(&preset);
    wxString table = named.GetMatch(text, 2);
    table.EndsWith(".", &table);
    if (!TableExists(Db(), table) || preset > RowCount(table))
      RC_FAIL(("the report bar names a preset that is gone: " + m_frame->InfoBarText()).utf8_string());
    size_t start = 0, length = 0;
    named.GetMatch(&start, &length, 0);
    text = text.Mid(start + length);
  }
}

using Command = Step;

// ---- The commands ----------------------------------------------------------------------------

struct SlideTo final : Command {
  int pick = *rc::gen::inRange(0, 8);
  void Do(WindowSoak& soak) const override {
    auto* slider = soak.Find<wxSlider>("ID_SLIDER1");
    if (!slider->IsEnabled()) return;
    soak.MoveSlider("ID_SLIDER1", slider->GetMin() + pick % (slider->GetMax() - slider->GetMin() + 1));
  }
  std::string Name() const override { return "move the slider to choice " + std::to_string(pick); }
};

struct PickVersion final : Command {
  int pick = *rc::gen::inRange(0, 4);
  void Do(WindowSoak& soak) const override {
    const std::vector<wxString> entries = soak.ComboEntries("ID_COMBOBOX1");
    if (entries.empty()) return;
    soak.Pick("ID_COMBOBOX1", entries[pick % entries.size()]);
  }
  std::string Name() const override { return "pick version choice " + std::to_string(pick); }
};

// Real typing into a grid cell: the Cells grid, a Pilot Names cell, or a cell of the random
// names' last row that holds no name.
struct TypeInCell final : Command {
  int which = *rc::gen::inRange(0, 3);
  int row = *rc::gen::inRange(0, 5);
  int col = *rc::gen::inRange(0, 3);
  int text = *rc::gen::inRange(0, 7);
  const char* GridName() const { return which == 0 ? "ID_GRID1" : which == 1 ? "ID_GRID8" : "ID_GRID6"; }
  int Row() const { return which == 2 ? 23 : row; }
  int Col() const { return which == 2 ? 1 + col % 3 : col; }
  wxString Text() const {
    return wxString::FromUTF8(which == 0 ? NumberTexts()[text % NumberTexts().size()]
                                         : NameTexts()[text % NameTexts().size()]);
  }
  void Do(WindowSoak& soak) const override {
    wxGrid* grid = soak.Grid(GridName());
    const EditorGrid kind = which == 0 ? EditorGrid::Cells : which == 1 ? EditorGrid::PilotNames : EditorGrid::RandomNames;
    const std::optional<int> column = ColumnOfCell(kind, Row(), Col());
    const bool editable = column && !grid->IsReadOnly(Row(), Col()) && grid->IsEditable();
    const bool typed = soak.TypeIntoGridCell(grid, Row(), Col(), Text());
    if (!editable || !soak.m_frame->Editor().IsLoaded()) return;
    RC_ASSERT(typed);
    soak.WaitFor([&] { return !grid->IsCellEditControlShown(); });
    // A text cell takes no more than its room.
    const wxString shown = grid->GetCellValue(Row(), Col());
    RC_ASSERT(Text().StartsWith(shown));
    soak.m_typed = WindowSoak::Typed{*column, shown};
  }
  std::string Name() const override {
    std::ostringstream name;
    name << "type \"" << Text().utf8_string() << "\" into " << GridName() << " (" << Row() << ", " << Col() << ")";
    return name.str();
  }
};

struct PickItem final : Command {
  int item = *rc::gen::inRange(0, 4);
  void Do(WindowSoak& soak) const override {
    soak.ShowPage(kItemsPage);
    auto* list = soak.Find<wxListBox>("ID_LISTBOX1");
    if (!list->IsEnabled() || list->GetCount() <= static_cast<unsigned>(kItems[item])) return;
    soak.Select("ID_LISTBOX1", kItems[item]);
  }
  std::string Name() const override { return "pick item " + std::to_string(kItems[item]); }
};

// Real typing into a field of the item shown.
struct TypeInItem final : Command {
  int field = *rc::gen::inRange(0, kItemFieldCount);
  int text = *rc::gen::inRange(0, 7);
  wxString Text() const {
    const ItemField kind = static_cast<ItemField>(field);
    const bool number = kind == ItemField::Price || kind == ItemField::Type || kind == ItemField::Mass;
    return wxString::FromUTF8(number ? NumberTexts()[text % NumberTexts().size()]
                                     : NameTexts()[text % NameTexts().size()]);
  }
  void Do(WindowSoak& soak) const override {
    soak.ShowPage(kItemsPage);
    auto* items = dynamic_cast<ItemsPage*>(soak.Find<wxNotebook>("ID_NOTEBOOK1")->GetPage(2));
    auto* control = soak.Find<wxTextCtrl>(kItemFieldNames[field]);
    const bool takes = control->IsEnabled() && control->IsEditable();
    const int room = items && items->FormItem() >= 0
                         ? VersionFields()[ItemColumn(items->FormItem(), static_cast<ItemField>(field))].room
                         : 0;
    const bool typed = soak.TypeInto(control, Text(), VersionFields()[ItemColumn(0, static_cast<ItemField>(field))].kind == FieldKind::Text ? room : 0);
    if (!items || items->FormItem() < 0 || !soak.m_frame->Editor().IsLoaded()) {
      // With no item in the form, the fields take no typing.
      RC_ASSERT(!takes || control->GetValue().empty() || !typed);
      return;
    }
    RC_ASSERT(typed);
    soak.m_typed = WindowSoak::Typed{ItemColumn(items->FormItem(), static_cast<ItemField>(field)),
                                     control->GetValue()};
  }
  std::string Name() const override {
    return "type \"" + Text().utf8_string() + "\" into item field " + kItemFieldNames[field];
  }
};

// A real click on a type flag of the item shown.
struct TickFlag final : Command {
  int flag = *rc::gen::inRange(0, kItemTypeFlagCount);
  void Do(WindowSoak& soak) const override {
    soak.ShowPage(kItemsPage);
    auto* box = soak.Find<wxCheckBox>(kFlagNames[flag]);
    if (!box->IsEnabled()) return;
    const bool before = box->GetValue();
    RC_ASSERT(soak.RealClick(box));
    RC_ASSERT(soak.WaitFor([&] { return box->GetValue() != before; }));
  }
  std::string Name() const override { return std::string("tick type flag ") + kFlagNames[flag]; }
};

// Real Ctrl+V: a block of two by two cells into the Cells grid, or a text into the description.
struct Paste final : Command {
  bool description = *rc::gen::arbitrary<bool>();
  int row = *rc::gen::inRange(0, 5);
  int col = *rc::gen::inRange(0, 3);
  void Do(WindowSoak& soak) const override {
    if (description) {
      soak.ShowPage(kItemsPage);
      auto* field = soak.Find<wxTextCtrl>("ID_TEXTCTRL6");
      if (!field->IsEnabled() || !field->IsEditable()) return;
      if (!soak.RealClick(field) || !soak.WaitFor([&] { return wxWindow::FindFocus() == field; })) return;
      soak.PasteInto(field, "pasted words");
      soak.WaitFor([&] { return field->GetValue().Contains("pasted words"); });
      return;
    }
    wxGrid* grid = soak.Grid("ID_GRID1");
    soak.ShowPage("Cells/Engines");
    soak.m_frame->Raise();
    // The cell takes the click first, as a user picks where the block goes.
    wxUIActionSimulator input;
    const wxRect rect = grid->CellToRect(row, col);
    input.MouseMove(grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(rect.GetPosition()) +
                                                          wxPoint(rect.width / 2, rect.height / 2)));
    wxYield();
    input.MouseClick();
    if (!soak.WaitFor([&] { return grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == col; }))
      return;
    soak.PasteInto(grid, "11\t12\n13\t14");
    soak.WaitFor([&] { return grid->GetCellValue(row, col) == "11"; });
  }
  std::string Name() const override {
    return description ? "paste into the item description"
                       : "paste a block at Cells (" + std::to_string(row) + ", " + std::to_string(col) + ")";
  }
};

struct Save final : Command {
  void Do(WindowSoak& soak) const override {
    // The main pages save the editor's preset while the version list shows its version.
    if (soak.MainPageShown() && soak.m_frame->Versions().VersionName() == soak.m_frame->Editor().Table())
      soak.CaptureSave();
    soak.Click(soak.MainPageShown() ? "ID_BUTTON1" : "ID_BUTTON12");
  }
  std::string Name() const override { return "Save"; }
};

struct SaveNew final : Command {
  unsigned Effects() const override { return kSavesEditsAsNew; }
  void Do(WindowSoak& soak) const override { soak.Click(soak.MainPageShown() ? "ID_BUTTON2" : "ID_BUTTON13"); }
  std::string Name() const override { return "Save New"; }
};

struct Delete final : Command {
  void Do(WindowSoak& soak) const override { soak.Click(soak.MainPageShown() ? "ID_BUTTON3" : "ID_BUTTON14"); }
  std::string Name() const override { return "Delete"; }
};

struct Defaults final : Command {
  unsigned Effects() const override { return kTakesEditsBack | kCopiesDefaults; }
  void Do(WindowSoak& soak) const override { soak.Click(soak.MainPageShown() ? "ID_BUTTON9" : "ID_BUTTON15"); }
  std::string Name() const override { return "Defaults"; }
};

struct Undo final : Command {
  unsigned Effects() const override { return kTakesEditsBack; }
  void Do(WindowSoak& soak) const override { soak.Menu(Voraroz_PatcherFrame::ID_MENUUNDO); }
  std::string Name() const override { return "Undo"; }
};

struct Redo final : Command {
  unsigned Effects() const override { return kTakesEditsBack; }
  void Do(WindowSoak& soak) const override { soak.Menu(Voraroz_PatcherFrame::ID_MENUREDO); }
  std::string Name() const override { return "Redo"; }
};

struct Revert final : Command {
  unsigned Effects() const override { return kTakesEditsBack; }
  void Do(WindowSoak& soak) const override { soak.Menu(Voraroz_PatcherFrame::ID_MENUREVERT); }
  std::string Name() const override { return "Revert to Saved"; }
};

struct FindAndNext final : Command {
  int query = *rc::gen::inRange(0, 4);
  int nexts = *rc::gen::inRange(0, 3);
  bool close = *rc::gen::arbitrary<bool>();
  const char* Query() const {
    static const char* const queries[] = {"recharge", "Fusion", "2000000", "no such field"};
    return queries[query];
  }
  void Do(WindowSoak& soak) const override {
    soak.Menu(Voraroz_PatcherFrame::ID_MENUFIND);
    auto* box = soak.Find<wxTextCtrl>("ID_FINDTEXT");
    box->SetValue(Query());
    for (int next = 0; next < nexts; ++next) soak.m_frame->FieldFinder().GoToNextHit();
    if (close) soak.m_frame->FieldFinder().Close();
  }
  std::string Name() const override {
    return std::string("find \"") + Query() + "\", Next " + std::to_string(nexts) + (close ? ", close" : "");
  }
};

struct SwitchPage final : Command {
  int page = *rc::gen::inRange(0, 4);
  void Do(WindowSoak& soak) const override { soak.ShowPage(kPages[page]); }
  std::string Name() const override { return std::string("show page ") + kPages[page]; }
};

// The real pointer rests on a cell of the Cells grid: its tooltip is made.
struct RestPointer final : Command {
  int row = *rc::gen::inRange(0, 5);
  int col = *rc::gen::inRange(0, 3);
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Cells/Engines");
    soak.m_frame->Raise();
    wxGrid* grid = soak.Grid("ID_GRID1");
    wxUIActionSimulator input;
    const wxRect rect = grid->CellToRect(row, col);
    const wxPoint middle = grid->GetGridWindow()->ClientToScreen(
        grid->CalcScrolledPosition(rect.GetPosition()) + wxPoint(rect.width / 2, rect.height / 2));
    input.MouseMove(middle + wxPoint(-3, 0));
    wxYield();
    input.MouseMove(middle);
    for (int round = 0; round < 10; ++round) {
      wxYield();
      wxMilliSleep(5);
    }
  }
  std::string Name() const override {
    return "rest the pointer on Cells (" + std::to_string(row) + ", " + std::to_string(col) + ")";
  }
};

// The Custom page: a new table, an edit, Save, Delete, Delete Version (of the table).
struct CustomNewTable final : Command {
  int name = *rc::gen::inRange(0, 2);
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Custom");
    soak.Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue(name ? "Tweaks" : "Engines");
    soak.Click("ID_BUTTON17");
  }
  std::string Name() const override { return std::string("new custom table ") + (name ? "Tweaks" : "Engines"); }
};

struct CustomEdit final : Command {
  int row = *rc::gen::inRange(0, 3);
  int col = *rc::gen::inRange(0, 3);
  int text = *rc::gen::inRange(0, 7);
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Custom");
    wxGrid* grid = soak.Grid("ID_GRID5");
    if (!grid->IsEnabled()) return;
    soak.TypeIntoGridCell(grid, row, col, wxString::FromUTF8(NumberTexts()[text % NumberTexts().size()]));
  }
  std::string Name() const override {
    return "type \"" + NumberTexts()[text % NumberTexts().size()] + "\" into the custom grid (" + std::to_string(row) + ", " +
           std::to_string(col) + ")";
  }
};

struct CustomDeleteTable final : Command {
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Custom");
    soak.Click("ID_BUTTON18");
  }
  std::string Name() const override { return "delete the custom table shown"; }
};

struct SaveNewVersion final : Command {
  int name = *rc::gen::inRange(0, 2);
  unsigned Effects() const override { return kAppends; }
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Cells/Engines");
    soak.Find<wxComboBox>("ID_COMBOBOX1")->ChangeValue(name ? "UIM07" : "Mod");
    soak.Click("ID_BUTTON5");
  }
  std::string Name() const override { return std::string("Save New Version ") + (name ? "UIM07" : "Mod"); }
};

struct DeleteVersion final : Command {
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Cells/Engines");
    soak.Click("ID_BUTTON6");
  }
  std::string Name() const override { return "Delete Version (the one shown)"; }
};

struct DisplayOffsets final : Command {
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Cells/Engines");
    soak.Toggle("ID_CHECKBOX1");
  }
  std::string Name() const override { return "toggle Display Offsets"; }
};

struct PatchGame final : Command {
  void Do(WindowSoak& soak) const override { soak.Click(soak.MainPageShown() ? "ID_BUTTON4" : "ID_BUTTON16"); }
  std::string Name() const override { return "Patch Game"; }
};

struct Compare final : Command {
  bool close = *rc::gen::arbitrary<bool>();
  void Do(WindowSoak& soak) const override {
    soak.Click(soak.MainPageShown() ? "ID_BUTTON20" : "ID_BUTTON21");
    ComparisonWindow* window = soak.m_frame->Game().GetComparisonWindow();
    if (close && window) {
      wxCommandEvent event(wxEVT_BUTTON, ComparisonWindow::ID_COMPARECLOSE);
      event.SetEventObject(window);
      window->ProcessWindowEvent(event);
    }
  }
  std::string Name() const override { return std::string("Compare with Game") + (close ? ", close" : ""); }
};

struct RestoreOriginal final : Command {
  void Do(WindowSoak& soak) const override { soak.Menu(Voraroz_PatcherFrame::ID_MENURESTORE); }
  std::string Name() const override { return "Restore Original"; }
};

// The comparison window's "Read into New Preset" button, which stands in another window.
struct ReadIntoNewPreset final : Command {
  unsigned Effects() const override { return kAppends; }
  void Do(WindowSoak& soak) const override {
    soak.ShowPage("Cells/Engines");
    soak.m_frame->Game().ReadIntoNewPreset();
  }
  std::string Name() const override { return "Read into New Preset"; }
};

// "Load DataBase": the work after its file dialog, with another database.
struct LoadDatabase final : Command {
  void Do(WindowSoak& soak) const override {
    soak.ShowPage(kItemsPage);
    soak.m_frame->Exchange().LoadDatabase(soak.OtherDatabase());
  }
  std::string Name() const override { return "Load DataBase"; }
};

// Import and Export between the two databases: a row picked in a tree, then the button.
struct ExchangeRows final : Command {
  bool import = *rc::gen::arbitrary<bool>();
  int row = *rc::gen::inRange(0, 3);
  unsigned Effects() const override { return kAppends; }
  void Do(WindowSoak& soak) const override {
    wxTreeCtrl* tree = soak.ShownTree(import ? "ID_TREECTRL2" : "ID_TREECTRL1");
    if (!tree || tree->GetCount() == 0) return;
    tree->UnselectAll();
    wxTreeItemIdValue tables;
    const wxTreeItemId table = tree->GetFirstChild(tree->GetRootItem(), tables);
    if (!table.IsOk()) return;
    tree->Expand(table);
    wxTreeItemIdValue rows;
    wxTreeItemId picked = tree->GetFirstChild(table, rows);
    for (int skip = 0; skip < row && picked.IsOk(); ++skip) {
      const wxTreeItemId next = tree->GetNextChild(table, rows);
      if (!next.IsOk()) break;
      picked = next;
    }
    if (!picked.IsOk()) return;
    tree->SelectItem(picked, true);
    soak.Click(import ? "ID_BUTTON7" : "ID_BUTTON8");
  }
  std::string Name() const override {
    return std::string(import ? "Import" : "Export") + " row choice " + std::to_string(row);
  }
};

// File › Export Preset and Import Preset: the work after their file dialogs.
struct PresetFileExchange final : Command {
  bool import = *rc::gen::arbitrary<bool>();
  unsigned Effects() const override { return kAppends; }
  void Do(WindowSoak& soak) const override {
    if (import) {
      if (FileExists(soak.PresetFile())) soak.m_frame->ImportPresetFrom(soak.PresetFile());
    } else {
      soak.m_frame->ExportPresetTo(soak.PresetFile(), false);
    }
  }
  std::string Name() const override { return import ? "Import Preset" : "Export Preset"; }
};

// Edit › History, an entry picked, and one of its two buttons.
struct HistoryRestore final : Command {
  int newest = *rc::gen::inRange(0, 3);
  bool intoEditor = *rc::gen::arbitrary<bool>();
  unsigned Effects() const override { return intoEditor ? kTakesEditsBack : kAppends; }
  void Do(WindowSoak& soak) const override {
    soak.Menu(Voraroz_PatcherFrame::ID_MENUHISTORY);
    HistoryWindow* window = soak.m_frame->History();
    if (!window || window->Entries()->GetItemCount() <= newest) return;
    window->PickLine(newest);
    wxCommandEvent press(wxEVT_BUTTON, intoEditor ? HistoryWindow::ID_HISTORYRESTORE
                                                  : HistoryWindow::ID_HISTORYRESTORENEW);
    press.SetEventObject(window);
    window->ProcessWindowEvent(press);
  }
  std::string Name() const override {
    return "History: entry " + std::to_string(newest) + (intoEditor ? ", Restore Into Editor" : ", Restore as New Preset");
  }
};

void WindowSoak::operator()() {
  // The game, recorded as the build of UIM06, a second preset that differs from the first, and
  // another database to load.
  StartFrame();
  PutPatternedGame();
  Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
  Db().ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = '2500000', Cell2_Recharge = '900' WHERE rowid = 2;");
  {
    wxSQLite3Database other;
    other.Open(OtherDatabase());
    PrepareProgramDatabase(other);
    other.ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = '123';");
  }
  StartFrame();
  m_frame->SetSize(1600, 1150);
  m_frame->Raise();
  wxYield();
  Voraroz_PatcherFrame::AskUserHook = [this](const wxString& question, const std::vector<wxString>& answers,
                                             int) {
    const int answer = std::min<int>(m_answer, static_cast<int>(answers.size()) - 1);
    m_asked.emplace_back(question, answer);
    // Saving the edits first: what the editor shows is what lands.
    if (question.StartsWith("Save changes to preset") && answer == 0) CaptureSave();
    return answer;
  };
  for (const wxString& table : ListTables(Db(), wxString()))
    if (!table.Contains("_CUST")) m_shadow[table] = ReadRows(table);

  rc::state::check(
      Model{}, *this,
      rc::state::gen::execOneOfWithArgs<
          SlideTo, SlideTo, PickVersion, TypeInCell, TypeInCell, TypeInCell, PickItem, TypeInItem,
          TypeInItem, TypeInItem, TickFlag, Paste, Save, Save, SaveNew, Delete, Defaults, Undo, Undo,
          Redo, Revert, FindAndNext, SwitchPage, SwitchPage, RestPointer, CustomNewTable, CustomEdit,
          CustomDeleteTable, SaveNewVersion, DeleteVersion, DisplayOffsets, PatchGame, Compare,
          RestoreOriginal, ReadIntoNewPreset, LoadDatabase, ExchangeRows, PresetFileExchange, HistoryRestore>());
}

TEST(WindowSoakTest, LongRandomSequencesOfRealActionsKeepTheWindowTrue) {
  CheckRandomSequences(&rc::detail::ExecFixture<WindowSoak>::exec, 10, 35);
}

}  // namespace
}  // namespace voraroz::testing
