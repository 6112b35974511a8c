// The editors' checks: a value that will not patch (a number cell that holds no whole number, a
// text longer than its room) is marked where it stands (by the grids and the items page), and
// Save names it.

#include "window/voraroz_patcher_frame.h"

#include "window/editor_grids.h"
#include "window/items_page.h"

#include "window/problem_list.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "store/field_catalog.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>

using namespace voraroz;

void Voraroz_PatcherFrame::MarkUnfitValues() {
  m_grids->MarkUnfitCells();
  m_itemsPage->MarkUnfitFields();
}

std::vector<wxString> Voraroz_PatcherFrame::UnfitValues() { return m_editor.Problems(); }

void Voraroz_PatcherFrame::WarnOfUnfitValues() {
  const std::vector<wxString> unfit = UnfitValues();
  if (unfit.empty()) return;
  wxLogWarning("%s", ListProblems(wxString::Format(
                         "Saved. %lu value%s will not patch into the game until corrected:",
                         static_cast<unsigned long>(unfit.size()), unfit.size() == 1 ? "" : "s"),
                     unfit));
}
