// What the two database trees cost with 10,000 rows, and what Import and Export cost per row.
// Run under an X server (xvfb-run). Prints:
// - a bare tree control of the window's style: appending 10,000 row items, ExpandAll, and the
//   first paint, with the control frozen while filled (as the window does) and without;
// - the real window: a rebuild of both trees with a version of 10,000 presets in each database,
//   a slider move that leaves the trees alone, and exporting and importing 100 presets.

#include "app/voraroz_patcher_frame.h"
#include "store/builtin_data.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/slider.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The same count sizes the bare tree and both version tables, so the bare figures can be set
// beside the window's.
constexpr long kRows = 10000;

// OnInit makes no window and starts no event loop; main builds each frame itself, and wxYield
// handles events where the measurements want it.
class BenchmarkApp final : public wxApp {
 public:
  bool OnInit() override { return true; }
};

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times three phases apart: appending, expanding, painting. Only the first two run under the
// optional freeze.
void BareTree(bool frozen) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "trees");
  auto* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(170, 370),
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE | wxTR_HIDE_ROOT);
  frame->Show();
  // Handles the events of showing the empty frame now, so that they don't count towards the fill.
  wxYield();
  double fill = 0, expand = 0, paint = 0;
  {
    // The pointer makes the lock optional. The lock ends with this block, which thaws the tree
    // before the paint is timed; held any longer, the paint below would meet a frozen control.
    std::unique_ptr<wxWindowUpdateLocker> locker;
    if (frozen) locker = std::make_unique<wxWindowUpdateLocker>(tree);
    fill = Milliseconds([&] {
      const wxTreeItemId root = tree->AddRoot("Root");
      const wxTreeItemId table = tree->AppendItem(root, "UIM06");
      for (long row = 1; row <= kRows; ++row) tree->AppendItem(table, wxString::Format("%li", row));
    });
    expand = Milliseconds([&] { tree->ExpandAll(); });
  }
  // Update paints what is already due for repainting, and wxYield handles the events still queued,
  // so the work put off by the fill is counted here.
  paint = Milliseconds([&] {
    tree->Update();
    wxYield();
  });
  std::printf("bare tree, %s: append %ld rows %8.1f ms, ExpandAll %8.1f ms, first paint %8.1f ms\n",
              frozen ? "frozen  " : "unfrozen", kRows, fill, expand, paint);
  frame->Destroy();
  wxYield();
}

// SetValue changes the box without sending an event, so the event is built by hand.
// ProcessWindowEvent runs the handler before it returns, which lets Milliseconds time the whole
// reaction. The name must belong to a check box inside the frame.
void Toggle(Voraroz_PatcherFrame* frame, const char* name) {
  auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName(name, frame));
  box->SetValue(!box->GetValue());
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  box->ProcessWindowEvent(event);
}

void Click(Voraroz_PatcherFrame* frame, const char* name) {
  wxWindow* button = wxWindow::FindWindowByName(name, frame);
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

// Selects rows 1..count of the first table of a tree.
void SelectRows(Voraroz_PatcherFrame* frame, const char* name, long count) {
  auto* tree = dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName(name, frame));
  // In a tree of multiple selection SelectItem adds to what is selected, so an older selection has
  // to go first.
  tree->UnselectAll();
  wxTreeItemIdValue cookie;
  const wxTreeItemId table = tree->GetFirstChild(tree->GetRootItem(), cookie);
  wxTreeItemIdValue rows;
  wxTreeItemId row = tree->GetFirstChild(table, rows);
  // Stops early when the table has fewer than `count` rows, as GetNextChild then returns an item
  // that is not OK.
  for (long selected = 0; selected < count && row.IsOk(); ++selected) {
    tree->SelectItem(row, true);
    row = tree->GetNextChild(table, rows);
  }
}

// A version table of kRows presets.
void FillVersion(wxSQLite3Database& db, const wxString& table) {
  // A table that already exists is kept and emptied below, so either way it ends with exactly
  // kRows rows.
  db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS " + table + " (" + voraroz::VersionSchema() + ");");
  // One transaction around all the inserts; otherwise SQLite would commit each of the 10,000 rows
  // by itself.
  wxSQLite3Transaction filling(&db);
  db.ExecuteUpdate("DELETE FROM " + table + ";");
  for (long row = 0; row < kRows; ++row)
    db.ExecuteUpdate("INSERT INTO " + table + " VALUES (" + voraroz::DefaultValues() + ");");
  filling.Commit();
}

void RealWindow() {
  voraroz::testing::TempFolder folder;
  const wxString previous = wxGetCwd();
  // The frame is given no path, so the folder with the prepared database is made the current one
  // before the frame is built, and the old one is put back at the end.
  wxSetWorkingDirectory(folder.Path());
  {
    // Both connections close with this block, before the window starts working with the files.
    wxSQLite3Database db;
    db.Open(folder.File("Voraroz Patcher.db"));
    voraroz::PrepareProgramDatabase(db);
    FillVersion(db, "UIM06");
    wxSQLite3Database other;
    other.Open(folder.File("exchange.db"));
    FillVersion(other, "UIM06_ext");
  }
  auto* frame = new Voraroz_PatcherFrame(nullptr);
  frame->Show();
  wxYield();
  const double attach = Milliseconds([&] { frame->LoadDatabase(folder.File("exchange.db")); });
  // Toggled twice: this untimed change empties the trees, and the timed one below brings the rows
  // back and leaves the box as it was.
  Toggle(frame, "ID_CHECKBOX11");  // custom tables: both trees nearly empty
  const double rebuild = Milliseconds([&] { Toggle(frame, "ID_CHECKBOX11"); });
  const double slider = Milliseconds([&] {
    auto* slider = dynamic_cast<wxSlider*>(wxWindow::FindWindowByName("ID_SLIDER1", frame));
    // As with the check box, SetValue alone reaches no handler; the scroll event carries the same
    // position, 5000, to it.
    slider->SetValue(5000);
    wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider->GetId(), 5000, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->ProcessWindowEvent(event);
  });
  std::printf("window, %ld + %ld rows: Load DataBase %8.1f ms, tree rebuild (Custom off) %8.1f ms, "
              "slider move %8.1f ms\n",
              kRows, kRows, attach, rebuild, slider);

  // Rows are selected outside the timed work, so the figure holds just the click and what its
  // handler does.
  SelectRows(frame, "ID_TREECTRL1", 100);
  const double exported = Milliseconds([&] { Click(frame, "ID_BUTTON8"); });
  SelectRows(frame, "ID_TREECTRL2", 100);
  const double imported = Milliseconds([&] { Click(frame, "ID_BUTTON7"); });
  std::printf("window: Export of 100 presets %8.1f ms, Import of 100 presets %8.1f ms "
              "(each with its reload)\n",
              exported, imported);
  frame->Destroy();
  wxYield();
  wxSetWorkingDirectory(previous);
}

}  // namespace

// The app object must be set before wxEntryStart, which would otherwise look for one to create.
// wxEntryCleanup deletes it at the end, so nothing here does.
int main(int argc, char** argv) {
  wxApp::SetInstance(new BenchmarkApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  BareTree(true);
  BareTree(false);
  RealWindow();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
