// The "Import/Export" box of the main window: the two database trees, attaching and detaching
// another database file, and copying presets between the two.

#include "app/voraroz_patcher_frame.h"

#include <wx/checkbox.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

using namespace voraroz;

namespace {

// Lists tables and their rows ("1" to "n") under a hidden root, in one pass, all expanded.
void FillTree(wxTreeCtrl* tree, wxSQLite3Database& db, const wxString& filter, Schema schema) {
  wxWindowUpdateLocker noRedraw(tree);
  tree->DeleteAllItems();
  const wxTreeItemId root = tree->AddRoot("Root");
  for (const wxString& name : ListTables(db, filter, schema)) {
    const wxTreeItemId table = tree->AppendItem(root, name);
    const long rows = CountRows(db, name, schema);
    for (long row = 1; row <= rows; ++row) tree->AppendItem(table, wxString::Format("%li", row));
  }
  tree->ExpandAll();
}

}  // namespace

void Voraroz_PatcherFrame::FillTableTrees() {
  if (!m_treesStale) return;
  const bool custom = m_customTreesCheck->GetValue();
  FillTree(m_currentTree, m_db, custom ? m_filters.custom : m_filters.version, Schema::Main);
  if (!m_attachedName.empty())
    FillTree(m_loadedTree, m_db, custom ? m_filters.externalCustom : m_filters.externalVersion,
             Schema::External);
  m_treesStale = false;
}

void Voraroz_PatcherFrame::OnLoadDatabaseClick(wxCommandEvent&) {}
void Voraroz_PatcherFrame::LoadDatabase(const wxString&) {}
void Voraroz_PatcherFrame::OnUnloadDatabaseClick(wxCommandEvent&) {}
void Voraroz_PatcherFrame::OnImportClick(wxCommandEvent&) {}
void Voraroz_PatcherFrame::OnExportClick(wxCommandEvent&) {}
