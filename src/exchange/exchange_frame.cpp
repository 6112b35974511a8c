// The "Import/Export" box of the main window: the two database trees, attaching and detaching
// another database file, and copying presets between the two.

#include "app/voraroz_patcher_frame.h"

#include "exchange/row_copy.h"
#include "store/sql_names.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

#include <stdexcept>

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

// The selected items of a tree in tree order: tables in list order, each table's rows in row
// order. (The toolkit's list of selections comes in no defined order.)
std::vector<SelectedTreeItem> SelectedInTreeOrder(const wxTreeCtrl* tree) {
  std::vector<SelectedTreeItem> items;
  const wxTreeItemId root = tree->GetRootItem();
  if (!root.IsOk()) return items;
  wxTreeItemIdValue tables;
  for (wxTreeItemId table = tree->GetFirstChild(root, tables); table.IsOk();
       table = tree->GetNextChild(root, tables)) {
    const wxString name = tree->GetItemText(table);
    if (tree->IsSelected(table)) items.push_back({true, name, name});
    wxTreeItemIdValue rows;
    for (wxTreeItemId row = tree->GetFirstChild(table, rows); row.IsOk();
         row = tree->GetNextChild(table, rows))
      if (tree->IsSelected(row)) items.push_back({false, name, tree->GetItemText(row)});
  }
  return items;
}

// Import's name for a table of the loaded database: the name without its last four characters,
// which takes "_ext" off the names Export writes.
wxString WithoutExternalSuffix(const wxString& name) {
  return name.Left(name.length() > 4 ? name.length() - 4 : 0);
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

void Voraroz_PatcherFrame::OnLoadDatabaseClick(wxCommandEvent&) {
  // Cancelling the dialog changes nothing.
  wxFileDialog* dialog = DatabaseDialog();
  if (dialog->ShowModal() != wxID_OK) return;
  const wxString path = dialog->GetPath();
  // An empty path would attach a temporary database that vanishes when detached.
  if (!path.empty()) LoadDatabase(path);
}

void Voraroz_PatcherFrame::LoadDatabase(const wxString& path) {
  const wxString name = wxFileName(path).GetFullName();
  RunGuarded(wxString::Format("Cannot load \"%s\"", name), [&] {
    SetStatus("Loading: " + name);
    // SQLite reads the file's schema while attaching, so a file that is no database, cannot be
    // opened or is locked fails here and leaves nothing attached. The program stays detached:
    // the path and name are kept, and the buttons switched, only after a successful attach. A
    // file that does not exist is created as a new, empty database.
    wxSQLite3Statement attach = m_db.PrepareStatement("ATTACH DATABASE ? AS ext;");
    attach.Bind(1, path);
    attach.ExecuteUpdate();
    m_attachedPath = path;
    m_attachedName = name;
    EnableExchangeButtons(true);
    m_treesStale = true;
    LoadPreset();
  });
}

void Voraroz_PatcherFrame::OnUnloadDatabaseClick(wxCommandEvent&) {
  RunGuarded("Unload Database", [this] {
    if (m_attachedName.empty()) return;
    SetStatus("Unloading: " + m_attachedName);
    m_db.ExecuteUpdate("DETACH DATABASE ext;");
    m_loadedTree->DeleteAllItems();
    m_attachedPath.clear();
    m_attachedName.clear();
    EnableExchangeButtons(false);
    m_treesStale = true;
    LoadPreset();
  });
}

void Voraroz_PatcherFrame::EnableExchangeButtons(bool attached) {
  m_loadDatabaseButton->Enable(!attached);
  m_importButton->Enable(attached);
  m_exportButton->Enable(attached);
  m_unloadDatabaseButton->Enable(attached);
}

void Voraroz_PatcherFrame::CopySelectedRows(
    const wxString& status, const wxTreeCtrl* tree,
    const std::function<void(const wxString&, const std::vector<long>&)>& copyRun) {
  SetStatus(status);
  try {
    for (const RowRun& run : SelectedRowRuns(SelectedInTreeOrder(tree)))
      copyRun(run.table, run.numbers);
  } catch (...) {
    // Each row is copied in a transaction of its own, so the rows before the failing one are
    // stored: reload to show them, then let the guard report the failure. A reload that fails
    // as well would only repeat what the guard reports.
    m_treesStale = true;
    try {
      LoadPreset();
    } catch (...) {
    }
    throw;
  }
  m_treesStale = true;
  LoadPreset();
}

void Voraroz_PatcherFrame::OnImportClick(wxCommandEvent&) {
  RunGuarded("Import", [this] {
    const bool custom = m_customTreesCheck->GetValue();
    const wxString version = VersionName();
    const wxString customTable = m_customList->GetValue();
    CopySelectedRows("Importing", m_loadedTree,
                     [&](const wxString& source, const std::vector<long>& numbers) {
                       // In custom mode the table named after the source is made ready even
                       // when the custom page shows another table, which then receives the rows.
                       const wxString derived = WithoutExternalSuffix(source);
                       if (custom) CreateTableIfMissing(m_db, {derived}, TableKind::Custom);
                       wxString destination = custom ? customTable : version;
                       if (custom && destination.empty()) destination = derived;
                       if (destination.empty())
                         throw std::runtime_error("no version is chosen to import into");
                       AppendRowCopies(m_db, {source, Schema::External}, numbers, {destination});
                     });
  });
}

void Voraroz_PatcherFrame::OnExportClick(wxCommandEvent&) {
  RunGuarded("Export", [this] {
    const TableKind kind = m_customTreesCheck->GetValue() ? TableKind::Custom : TableKind::Version;
    CopySelectedRows("Exporting", m_currentTree,
                     [&](const wxString& source, const std::vector<long>& numbers) {
                       const TableRef destination{source + kExternalSuffix, Schema::External};
                       CreateTableIfMissing(m_db, destination, kind);
                       AppendRowCopies(m_db, {source}, numbers, destination);
                     });
  });
}
