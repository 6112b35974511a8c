// The editors' history in the window: the cells and fields follow each change the editors tell
// of, and the Edit menu's Undo, Redo and Revert to Saved act on the editor of the page shown.

#include "window/voraroz_patcher_frame.h"

#include "window/custom_page.h"
#include "window/version_editor.h"
#include "window/editor_grids.h"
#include "window/items_page.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "store/builtin_data.h"

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

using namespace voraroz;

namespace {

// A step's label as a menu shows it: an ampersand would otherwise mark a mnemonic.
wxString MenuText(const wxString& text) {
  wxString escaped = text;
  escaped.Replace("&", "&&");
  return escaped;
}

void SetMenuItem(wxMenuBar* bar, long id, const wxString& label, bool enable) {
  wxMenuItem* item = bar ? bar->FindItem(id) : nullptr;
  if (!item) return;
  if (item->GetItemLabel() != label) item->SetItemLabel(label);
  if (item->IsEnabled() != enable) item->Enable(enable);
}

}  // namespace

EditedPreset& Voraroz_PatcherFrame::ShownPageEditor() {
  return m_notebook && m_notebook->GetCurrentPage() == m_customPage ? m_customPage->Editor()
                                                                    : m_versions->Editor();
}

void Voraroz_PatcherFrame::OnEditorChanged(const std::vector<int>& columns, bool reloaded) {
  // A load shows the whole preset itself (ShowLoadedPreset).
  if (!reloaded) {
    m_grids->ShowColumns(columns);
    for (int column : columns) m_itemsPage->ShowColumn(column);
  }
  UpdateEditMenu();
  UpdateUnsavedMark();
}

void Voraroz_PatcherFrame::RevealColumn(int column) {
  wxWindow* page = m_grids->RevealColumn(column);
  const int item = ItemOfColumn(column);
  if (!page && item >= 0) page = m_itemsPage;
  if (!page) return;
  if (m_notebook->GetCurrentPage() != page) {
    m_notebook->ChangeSelection(static_cast<size_t>(m_notebook->FindPage(page)));
    OnPageShown();
  }
  if (item >= 0) m_itemsPage->ShowItem(item);
}

void Voraroz_PatcherFrame::UpdateEditMenu() {
  wxMenuBar* bar = GetMenuBar();
  if (!bar || !m_notebook) return;
  const EditedPreset& editor = ShownPageEditor();
  SetMenuItem(bar, ID_MENUUNDO,
              (editor.CanUndo() ? "&Undo " + MenuText(editor.UndoLabel()) : wxString("&Undo")) +
                  "\tCtrl+Z",
              editor.CanUndo());
  SetMenuItem(bar, ID_MENUREDO,
              (editor.CanRedo() ? "&Redo " + MenuText(editor.RedoLabel()) : wxString("&Redo")) +
                  "\tCtrl+Y",
              editor.CanRedo());
  SetMenuItem(bar, ID_MENUREVERT, wxString::FromUTF8("Re&vert to Saved\u2026"),
              editor.HasUnsavedEdits());
}

bool Voraroz_PatcherFrame::UndoInOpenCell() {
  std::vector<wxGrid*> grids = {m_customPage->Grid()};
  grids.insert(grids.end(), m_grids->Grids().begin(), m_grids->Grids().end());
  for (wxGrid* grid : grids) {
    if (!grid->IsCellEditControlEnabled()) continue;
    const int row = grid->GetGridCursorRow();
    const int col = grid->GetGridCursorCol();
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    const wxString stored = grid->GetCellValue(row, col);
    if (text && text->GetValue() != stored) {
      // The field's own undo where the platform keeps one; else what the cell held before.
      if (text->CanUndo())
        text->Undo();
      else
        text->ChangeValue(stored);
      text->SetInsertionPointEnd();
      return true;
    }
    // Nothing typed: the cell closes and the preset's own undo follows.
    grid->DisableCellEditControl();
    return false;
  }
  return false;
}

void Voraroz_PatcherFrame::UndoShownPage() {
  if (UndoInOpenCell()) return;
  EditedPreset& editor = ShownPageEditor();
  const std::vector<int> changed = editor.Undo();
  if (&editor == &m_versions->Editor() && !changed.empty()) RevealColumn(changed.front());
}

void Voraroz_PatcherFrame::RedoShownPage() {
  // A cell being edited is taken first, as a step of its own; there is nothing to redo after it.
  m_grids->CommitEdits();
  m_customPage->CommitCellEdit();
  EditedPreset& editor = ShownPageEditor();
  const std::vector<int> changed = editor.Redo();
  if (&editor == &m_versions->Editor() && !changed.empty()) RevealColumn(changed.front());
}

void Voraroz_PatcherFrame::RevertShownPage() {
  m_grids->CommitEdits();
  m_customPage->CommitCellEdit();
  EditedPreset& editor = ShownPageEditor();
  if (!editor.HasUnsavedEdits()) return;
  if (AskUser(wxString::Format("Drop every change not saved to preset %ld of %s? Undo brings "
                               "them back.",
                               editor.Preset(), editor.Table()),
              {"Revert", "Cancel"}, 1) != 0)
    return;
  editor.RevertToSaved();
}
