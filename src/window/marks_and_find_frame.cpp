// The marks of changed fields and the find box in the window: the status bar's count of fields
// that differ from preset 1, and showing the fields the find box finds.

#include "window/voraroz_patcher_frame.h"

#include "window/controls.h"
#include "window/custom_page.h"
#include "window/defaults_marks.h"
#include "window/editor_grids.h"
#include "window/find_bar.h"
#include "window/items_page.h"
#include "window/scroll_into_view.h"
#include "window/status_bar.h"
#include "window/version_editor.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "presets/field_find.h"
#include "presets/preset_differences.h"
#include "store/field_catalog.h"

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

using namespace voraroz;

void Voraroz_PatcherFrame::BuildFindBar() {
  // Above the pages, hidden until Ctrl+F. It finds in the main pages' preset; the Custom page's
  // tables have no labels to find by.
  m_findBar = new FindBar(
      m_rootPanel,
      FindBar::Links{
          [this](const wxString& query) { return FindFields(m_versions->Editor(), query); },
          [this](int column) { return ShowFoundField(column); },
          [this](int column) { FocusFoundField(column); }, [this] { m_rootPanel->Layout(); }});
  m_topSizer->Add(m_findBar, 0, wxLEFT | wxRIGHT | wxEXPAND, FromDIP(kBorderDip));
}

void Voraroz_PatcherFrame::BindMarksAndFind() {
  m_grids->UseDefaultsMarks(m_marks.get());
  m_itemsPage->UseDefaultsMarks(m_marks.get());
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenFind(); }, ID_MENUFIND);
  m_versions->Editor().Observe([this](const std::vector<int>&, bool reloaded) {
    if (reloaded) m_findBar->PresetChanged();
  });
}

void Voraroz_PatcherFrame::OpenFind() { m_findBar->Open(); }

void Voraroz_PatcherFrame::ShowDifferenceCount() {
  if (!m_statusBar || !m_marks) return;
  // The count is the main pages' own: the Custom page shows other presets. It counts what the
  // pages show, and says how many fields of it are not saved.
  const bool customShown = m_notebook && m_notebook->GetCurrentPage() == m_customPage;
  wxString text;
  const int differing = customShown ? -1 : m_marks->ShownDifferences();
  if (differing >= 0) {
    DefaultsComparison shown;
    shown.count = differing;
    text = shown.Summary();
    const EditedPreset& editor = m_versions->Editor();
    int unsaved = 0;
    for (int column = 0; column < editor.ColumnCount(); ++column)
      if (editor.IsEdited(column)) ++unsaved;
    if (unsaved > 0)
      text += ", " + FormatCount(static_cast<std::uint64_t>(unsaved)) + " unsaved";
  }
  if (m_statusBar->GetStatusText(kCountField) != text) SetStatus(text, kCountField);
}

wxWindow* Voraroz_PatcherFrame::ShowFoundField(int column) {
  wxWindow* result = nullptr;
  RunGuarded("Find Field", [&] {
    RevealColumn(column);
    if (const EditorCell* cell = CellOfColumn(column)) {
      wxGrid* grid = m_grids->Grid(cell->grid);
      grid->SetGridCursor(cell->row, cell->col);
      grid->SelectBlock(cell->row, cell->col, cell->row, cell->col);
      grid->MakeCellVisible(cell->row, cell->col);
      // The grids stand on a page that scrolls as a whole: the page scrolls to the cell.
      const wxRect rect = grid->CellToRect(cell->row, cell->col);
      if (auto* page = dynamic_cast<wxScrolledWindow*>(m_notebook->GetCurrentPage()))
        ScrollIntoView(page, grid->GetGridWindow(),
                       wxRect(grid->CalcScrolledPosition(rect.GetTopLeft()), rect.GetSize()));
      return;
    }
    result = m_itemsPage->RevealField(column);
  });
  return result;
}

void Voraroz_PatcherFrame::FocusFoundField(int column) {
  if (const EditorCell* cell = CellOfColumn(column)) {
    m_grids->Grid(cell->grid)->SetFocus();
    return;
  }
  // Only while the form still holds the item found.
  const int item = ItemOfColumn(column);
  if (item >= 0 && m_itemsPage->FormItem() == item &&
      m_notebook->GetCurrentPage() == m_itemsPage)
    m_itemsPage->RevealField(column);
}
