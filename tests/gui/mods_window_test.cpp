// Compare Presets, Apply Mod Files and files dropped onto the window, in the real window: the
// sides picked and the count, Copy B → editor as one undo step, the preview of two files with a
// conflict decided by hand, and a drop of files onto the window's drop target.

#include "gui/frame_fixture.h"

#include "exchange/preset_file.h"
#include "presets/editor_layout.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/version_store.h"
#include "window/apply_mods_window.h"
#include "window/compare_presets_window.h"
#include "window/comparison_window.h"
#include "window/game_actions.h"
#include "window/history_window.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dnd.h>
#include <wx/grid.h>
#include <wx/listctrl.h>

namespace voraroz::testing {
namespace {

// Preset 1 holds the built-in values: Cell 1's storage "2000000", its recharge time "410", the
// first moth's name "Moon Moth".
constexpr int kStorage = 0;
constexpr int kRecharge = 1;
constexpr int kName = 34;

class ModsWindowTest : public FrameTest {
 protected:
  /// The program's database before the window starts: preset 2 changes the storage and the
  /// name, preset 3 the storage (otherwise) and the recharge time.
  void PrepareDatabase() {
    wxSQLite3Database db;
    db.Open(WorkFile("Voraroz Patcher.db"));
    PrepareProgramDatabase(db);
    const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
    for (const std::vector<ColumnText>& changes :
         {std::vector<ColumnText>{{kStorage, "2500000"}, {kName, "Luna Moth"}},
          std::vector<ColumnText>{{kStorage, "3000000"}, {kRecharge, "900"}}}) {
      const long preset = AppendEmptyPreset(db, "UIM06", names);
      CopyColumns(db, "UIM06", names, 1, preset, 0, kVersionColumnCount);
      WriteColumns(db, "UIM06", names, preset, changes);
    }
    ExportPresetFile(db, "UIM06", 2, WorkFile("two.json"), 1);
    ExportPresetFile(db, "UIM06", 3, WorkFile("three.json"), 1);
  }

  /// The text the editor shows for a column.
  wxString Shown(int column) { return m_frame->Editor().Text(column); }
  bool Unsaved() { return m_frame->GetTitle().EndsWith(" *"); }

  void Press(wxWindow* window, long id) {
    auto* button = dynamic_cast<wxButton*>(window->FindWindow(id));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
  }
};

TEST_F(ModsWindowTest, ComparePresetsCountsAndCopiesBIntoTheEditorAsOneStep) {
  PrepareDatabase();
  StartFrame();
  MoveSlider("ID_SLIDER1", 2);
  ASSERT_EQ(m_frame->Editor().Preset(), 2);

  // Ctrl+D: A is the preset shown, B preset 1; only the differences are listed.
  Menu(Voraroz_PatcherFrame::ID_MENUCOMPAREPRESETS);
  ComparePresetsWindow* window = m_frame->ComparePresets();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(window->CountText(), "2 of 941 fields differ");
  EXPECT_EQ(window->SideName(true), "preset 2");
  EXPECT_EQ(window->SideName(false), "preset 1");

  window->PickPreset(false, 3);
  EXPECT_EQ(window->CountText(), "3 of 941 fields differ");
  auto* list = dynamic_cast<wxListCtrl*>(window->FindWindow(ComparePresetsWindow::ID_COMPAREFIELDS));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(0, 1), "2500000");
  EXPECT_EQ(list->GetItemText(0, 2), "3000000");
  EXPECT_EQ(list->GetItemText(0, 3), "A and B");
  EXPECT_EQ(list->GetItemText(2, 3), "A");

  // The filter and "Only differences" choose the lines; the count stays the comparison's.
  window->SetFilter("recharge");
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(window->CountText(), "3 of 941 fields differ; 1 line shown");
  window->SetOnlyDifferences(false);
  EXPECT_EQ(list->GetItemCount(), 8) << "every cell's recharge time";
  window->SetOnlyDifferences(true);

  // A double click shows the field in the editor.
  window->GoToLine(0);
  const EditorCell* cell = CellOfColumn(kRecharge);
  ASSERT_NE(cell, nullptr);
  auto* grid = Find<wxGrid>("ID_GRID1");
  EXPECT_EQ(grid->GetGridCursorRow(), cell->row);
  EXPECT_EQ(grid->GetGridCursorCol(), cell->col);
  window->SetFilter("");

  // Copy B → editor, with no line picked: every line shown, as one unsaved step.
  Press(window, ComparePresetsWindow::ID_COMPARECOPYB);
  EXPECT_EQ(Shown(kStorage), "3000000");
  EXPECT_EQ(Shown(kRecharge), "900");
  EXPECT_EQ(Shown(kName), "Moon Moth");
  EXPECT_TRUE(Unsaved());
  EXPECT_TRUE(window->Message().StartsWith("Preset 2 of UIM06 shows 3 fields of preset 3"))
      << window->Message();
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(Shown(kStorage), "2500000");
  EXPECT_EQ(Shown(kRecharge), "410");
  EXPECT_EQ(Shown(kName), "Luna Moth");
  EXPECT_FALSE(Unsaved());

  // One line picked: only its field.
  window->SelectLine(1);
  Press(window, ComparePresetsWindow::ID_COMPARECOPYB);
  EXPECT_EQ(Shown(kRecharge), "900");
  EXPECT_EQ(Shown(kStorage), "2500000");
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);

  // B from a preset file: preset 3's changes laid over preset 1, as Import would store them.
  ASSERT_TRUE(window->CompareWithFile(WorkFile("three.json")));
  EXPECT_EQ(window->SideName(false), "File three.json");
  EXPECT_EQ(window->CountText(), "3 of 941 fields differ");
  EXPECT_EQ(LoggedProblems(), "");
}

// "Compare with…" of the History window (an entry's values beside the preset now) and of the
// Compare with Game window (the preset beside another).
TEST_F(ModsWindowTest, CompareWithIsOneClickAwayInHistoryAndCompareWithGame) {
  PrepareDatabase();
  StartFrame();
  MoveSlider("ID_SLIDER1", 2);
  const EditorCell* cell = CellOfColumn(kRecharge);
  ASSERT_NE(cell, nullptr);
  EditCell("ID_GRID1", cell->row, cell->col, "777");
  Click("ID_BUTTON1");
  Menu(Voraroz_PatcherFrame::ID_MENUHISTORY);
  HistoryWindow* history = m_frame->History();
  ASSERT_NE(history, nullptr);
  Press(history, HistoryWindow::ID_HISTORYCOMPARE);
  ComparePresetsWindow* window = m_frame->ComparePresets();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->SideName(true).StartsWith("Entry ")) << window->SideName(true);
  EXPECT_EQ(window->SideName(false), "preset 2");
  EXPECT_EQ(window->CountText(), "1 of 941 fields differs");
  window->Hide();

  PutPatternedGame();
  MoveSlider("ID_SLIDER1", 3);
  Menu(Voraroz_PatcherFrame::ID_MENUCOMPARE);
  ComparisonWindow* game = m_frame->Game().GetComparisonWindow();
  ASSERT_NE(game, nullptr);
  Press(game, ComparisonWindow::ID_COMPAREWITHPRESET);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(window->SideName(true), "preset 3");
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ModsWindowTest, DroppedFilesOpenThePreviewWhereAConflictIsDecidedByHand) {
  PrepareDatabase();
  WriteFileBytes(WorkFile("notes.txt"), "not a preset");
  StartFrame();
  ASSERT_EQ(m_frame->Editor().Preset(), 1);

  // Two preset files and one other file dropped at once: the other one is refused with its
  // reason, the two go to the preview.
  auto* drop = dynamic_cast<wxFileDropTarget*>(m_frame->GetDropTarget());
  ASSERT_NE(drop, nullptr);
  wxArrayString files;
  for (const char* name : {"two.json", "notes.txt", "three.json"}) files.Add(WorkFile(name));
  EXPECT_TRUE(drop->OnDropFiles(10, 10, files));
  ASSERT_TRUE(WaitFor([this] { return m_frame->ApplyMods() && m_frame->ApplyMods()->IsShown(); }));
  EXPECT_NE(LoggedProblems().Find("notes.txt: it is not a preset file"), wxNOT_FOUND)
      << LoggedProblems();
  LoggedMessages().clear();

  ApplyModsWindow* preview = m_frame->ApplyMods();
  const ModMerge& merge = preview->Merge();
  EXPECT_EQ(merge.fields.size(), 3u);
  EXPECT_EQ(merge.Conflicts(), 1);
  EXPECT_EQ(preview->Lines()->GetItemText(0, 4), "Conflict: the files set different values");
  EXPECT_EQ(preview->Lines()->GetItemText(0, 3), "two.json, three.json");

  // An undecided conflict applies nothing.
  Press(preview, ApplyModsWindow::ID_MODAPPLY);
  EXPECT_EQ(preview->Message(), "1 conflict to decide: pick each red line and choose its value below.");
  EXPECT_FALSE(Unsaved());

  // The first line (the conflict) is picked; its choice: the base, then each file's value.
  ASSERT_TRUE(preview->Choice()->IsEnabled());
  ASSERT_EQ(preview->Choice()->GetCount(), 3u);
  EXPECT_EQ(preview->Choice()->GetString(2), "three.json: \"3000000\"");
  preview->Decide(0, 1);
  EXPECT_EQ(preview->Lines()->GetItemText(0, 2), "\"2500000\"");
  EXPECT_EQ(preview->Lines()->GetItemText(0, 3), "two.json");

  Press(preview, ApplyModsWindow::ID_MODAPPLY);
  EXPECT_EQ(Shown(kStorage), "2500000");
  EXPECT_EQ(Shown(kRecharge), "900");
  EXPECT_EQ(Shown(kName), "Luna Moth");
  EXPECT_TRUE(Unsaved());
  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(Shown(kStorage), "2000000");
  EXPECT_EQ(Shown(kRecharge), "410");
  EXPECT_FALSE(Unsaved());

  Press(preview, ApplyModsWindow::ID_MODAPPLYNEW);
  EXPECT_EQ(RowCount("UIM06"), 4);
  EXPECT_EQ(Value("UIM06", 4, kStorage), "2500000");
  EXPECT_EQ(Value("UIM06", 4, kRecharge), "900");
  EXPECT_EQ(Value("UIM06", 4, kName), "Luna Moth");

  // One preset file dropped goes to Import, as File › Import Preset does.
  wxArrayString one;
  one.Add(WorkFile("three.json"));
  EXPECT_TRUE(drop->OnDropFiles(10, 10, one));
  ASSERT_TRUE(WaitFor([this] { return RowCount("UIM06") == 5; }));
  EXPECT_EQ(m_frame->InfoBarText(), "Imported three.json into UIM06 as preset 5.");
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
