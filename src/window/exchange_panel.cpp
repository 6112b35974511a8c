// The "Import/Export" box: its controls, the two database trees, the file attached, and copying
// presets between the two databases.

#include "window/exchange_panel.h"

#include "exchange/row_copy.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/sql_names.h"
#include "store/transaction.h"
#include "window/controls.h"
#include "window/control_names.h"
#include "window/page_host.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stopwatch.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace voraroz {

namespace {

// Lists tables and their rows ("1" to "n") under a hidden root, in one pass, all expanded.
void FillTree(wxTreeCtrl* tree, wxSQLite3Database& db, const std::vector<wxString>& tables,
              Schema schema) {
  wxWindowUpdateLocker noRedraw(tree);
  tree->DeleteAllItems();
  const wxTreeItemId root = tree->AddRoot("Root");
  for (const wxString& name : tables) {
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

// A progress dialog with Cancel for a copy that runs longer than half a second; a short copy
// shows none. It is updated a few times a second, not after every row.
class ProgressOfCopy final {
 public:
  ProgressOfCopy(wxWindow* parent, const wxString& title) : m_parent(parent), m_title(title) {}

  /// Shows how far the copy is; false when the user pressed Cancel.
  bool Update(size_t copied, size_t total) {
    const long now = m_clock.Time();
    if (copied < total && now - m_lastUpdate < kUpdateEveryMilliseconds) return true;
    if (!m_dialog) {
      if (now < kShowAfterMilliseconds) return true;
      m_dialog = std::make_unique<wxProgressDialog>(
          m_title, Message(copied, total), static_cast<int>(total), m_parent,
          wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
              wxPD_REMAINING_TIME);
    }
    m_lastUpdate = now;
    return m_dialog->Update(static_cast<int>(copied), Message(copied, total));
  }

 private:
  static constexpr long kShowAfterMilliseconds = 500;
  static constexpr long kUpdateEveryMilliseconds = 100;

  static wxString Message(size_t copied, size_t total) {
    return wxString::Format("%lu of %lu presets copied", static_cast<unsigned long>(copied),
                            static_cast<unsigned long>(total));
  }

  wxWindow* m_parent;
  wxString m_title;
  wxStopWatch m_clock;
  long m_lastUpdate = 0;
  std::unique_ptr<wxProgressDialog> m_dialog;
};

// Import's name for a table of the loaded database: the name without its last four characters,
// which takes "_ext" off the names Export writes.
wxString WithoutExternalSuffix(const wxString& name) {
  return name.Left(name.length() > 4 ? name.length() - 4 : 0);
}

// True when the name ends in "_CUST", letters compared without regard to case as SQLite
// compares names (ASCII letters only).
bool EndsWithCustomSuffix(const wxString& name) {
  const wxString suffix = kCustomSuffix;
  if (name.length() < suffix.length()) return false;
  const wxString end = name.Right(suffix.length());
  for (size_t at = 0; at < suffix.length(); ++at) {
    wxUniChar c = end[at];
    if (c >= 'a' && c <= 'z') c = wxUniChar(c.GetValue() - 32);
    if (c != suffix[at]) return false;
  }
  return true;
}

}  // namespace

ExchangePanel::ExchangePanel(PageHost& host, TableFilters& filters, Links links)
    : m_host(host), m_filters(filters), m_links(std::move(links)) {}

wxSizer* ExchangePanel::Build(wxWindow* page) {
  m_page = page;
  const int border = page->FromDIP(kBorderDip);
  auto* exchangeBox = new wxStaticBoxSizer(wxHORIZONTAL, page, "Import/Export");
  auto* exchange = new wxFlexGridSizer(0, 1, 0, 0);
  exchange->AddGrowableCol(0);
  exchange->AddGrowableRow(1);
  // The buttons in two columns, so that the page fits a window 1024 pixels wide.
  auto* buttons = new wxFlexGridSizer(0, 2, 0, 0);
  m_loadDatabaseButton =
      MakeButton(page, ID_BUTTON10, "&Load DataBase", VORAROZ_NAME(ID_BUTTON10));
  m_importButton =
      MakeButton(page, ID_BUTTON7, "&Import", VORAROZ_NAME(ID_BUTTON7), wxSize(44, 23));
  m_exportButton =
      MakeButton(page, ID_BUTTON8, "E&xport", VORAROZ_NAME(ID_BUTTON8), wxSize(44, 23));
  m_unloadDatabaseButton =
      MakeButton(page, ID_BUTTON11, "&Unload Database", VORAROZ_NAME(ID_BUTTON11));
  m_customTreesCheck = MakeCheckBox(page, ID_CHECKBOX11, "&Custom", VORAROZ_NAME(ID_CHECKBOX11));
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           m_loadDatabaseButton, m_importButton, m_exportButton, m_unloadDatabaseButton,
           m_customTreesCheck})
    buttons->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  exchange->Add(buttons, 1, wxLEFT | wxRIGHT | wxTOP | kCentred, border);

  auto* trees = new wxFlexGridSizer(0, 3, 0, 0);
  trees->AddGrowableRow(0);
  trees->AddGrowableCol(0);
  trees->AddGrowableCol(1);
  m_currentTree = MakeTree(page, ID_TREECTRL1, VORAROZ_NAME(ID_TREECTRL1));
  NameForScreenReaders(m_currentTree, "Current Database");
  trees->Add(Box(page, "Current Database", m_currentTree, border, true), 1, wxALL | wxEXPAND,
             border);
  m_loadedTree = MakeTree(page, ID_TREECTRL2, VORAROZ_NAME(ID_TREECTRL2));
  NameForScreenReaders(m_loadedTree, "Loaded Database");
  trees->Add(Box(page, "Loaded Database", m_loadedTree, border, true), 1, wxALL | wxEXPAND,
             border);
  exchange->Add(trees, 1, wxALL | wxEXPAND, border);
  exchangeBox->Add(exchange, 1, wxALL | wxEXPAND, border);

  // Each action runs under the window's guard, so a failure is reported and never ends the
  // program.
  m_loadDatabaseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadDatabaseClick(); });
  m_importButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Import(); });
  m_exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Export(); });
  m_unloadDatabaseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { UnloadDatabase(); });
  // The trees switch between versions and custom patch tables; the editor stays as it is.
  m_customTreesCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    m_host.RunGuarded("Custom", [this] { RefreshTrees(); });
  });
  EnableButtons(!m_attachedName.empty());
  return exchangeBox;
}

void ExchangePanel::RefreshTrees() {
  m_stale = true;
  FillTrees();
}

void ExchangePanel::HandOverVersionList(std::vector<wxString> tables, const wxString& filter) {
  m_versionListTables = std::move(tables);
  m_versionListFilter = filter;
}

void ExchangePanel::FillTrees() {
  // The version list, when it was filled in this same action, was read with the same table
  // list: it is read once for both. Kept any longer it could miss tables made since.
  std::vector<wxString> listed;
  wxString listedFilter;
  std::swap(listed, m_versionListTables);
  std::swap(listedFilter, m_versionListFilter);
  if (!m_stale) return;
  // Trees out of sight wait for their page. Filling a tree measures the text of every row item
  // it lists: with hundreds of versions that costs more than building the rest of the window.
  if (!m_links.inView() || !Built()) return;
  const wxString& filter = TreeFilter(Schema::Main);
  const std::vector<wxString> tables =
      !listedFilter.empty() && filter == listedFilter ? listed : voraroz::ListTables(m_host.Database(), filter);
  FillTree(m_currentTree, m_host.Database(), tables, Schema::Main);
  if (!m_attachedName.empty())
    FillTree(m_loadedTree, m_host.Database(), voraroz::ListTables(m_host.Database(), TreeFilter(Schema::External), Schema::External),
             Schema::External);
  m_stale = false;
}

const wxString& ExchangePanel::TreeFilter(Schema schema) const {
  const bool custom = m_customTreesCheck && m_customTreesCheck->GetValue();
  if (schema == Schema::Main) return custom ? m_filters.custom : m_filters.version;
  return custom ? m_filters.externalCustom : m_filters.externalVersion;
}

bool ExchangePanel::TreesAwaitRebuild() {
  if (m_stale) return true;
  if (!m_attachedName.empty() && LoadedSchema() == Schema::Main) m_stale = true;
  return m_stale;
}

void ExchangePanel::RemoveLastTreeRow(const wxString& table) {
  if (TreesAwaitRebuild()) return;
  // Rows are numbered 1..N, so a table with one row fewer has lost its last row item, whichever
  // row was deleted. A table the tree does not list leaves it as it is.
  wxTreeItemIdValue tables;
  const wxTreeItemId root = m_currentTree->GetRootItem();
  if (!root.IsOk()) return;
  for (wxTreeItemId item = m_currentTree->GetFirstChild(root, tables); item.IsOk();
       item = m_currentTree->GetNextChild(root, tables)) {
    if (!m_currentTree->GetItemText(item).IsSameAs(table, false)) continue;
    const wxTreeItemId last = m_currentTree->GetLastChild(item);
    if (last.IsOk()) m_currentTree->Delete(last);
    return;
  }
}

void ExchangePanel::GrowTreeRows(Schema schema, const std::vector<wxString>& tables) {
  if (TreesAwaitRebuild()) return;
  wxTreeCtrl* tree = schema == Schema::Main ? m_currentTree : m_loadedTree;
  const wxString& filter = TreeFilter(schema);
  const wxTreeItemId root = tree->GetRootItem();
  if (!root.IsOk()) {
    m_stale = true;
    return;
  }
  // The table items, by name; only the tables written to are counted again.
  std::map<wxString, wxTreeItemId> items;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tree->GetFirstChild(root, cookie); item.IsOk();
       item = tree->GetNextChild(root, cookie))
    items[tree->GetItemText(item)] = item;
  // A destination named in other letter case is the same table.
  auto written = [&tables](const wxString& name) {
    return std::any_of(tables.begin(), tables.end(),
                       [&name](const wxString& table) { return table.IsSameAs(name, false); });
  };

  wxWindowUpdateLocker noRedraw(tree);
  const std::vector<wxString> listed = voraroz::ListTables(m_host.Database(), filter, schema);
  for (size_t at = 0; at < listed.size(); ++at) {
    const wxString& name = listed[at];
    wxTreeItemId item;
    const auto known = items.find(name);
    if (known != items.end()) {
      item = known->second;
      if (!written(name)) continue;
    } else {
      // A table made by the copy takes its place in the list's order.
      item = tree->InsertItem(root, at, name);
    }
    const long rows = CountRows(m_host.Database(), name, schema);
    for (long row = static_cast<long>(tree->GetChildrenCount(item, false)) + 1; row <= rows; ++row)
      tree->AppendItem(item, wxString::Format("%li", row));
    tree->Expand(item);
  }
}

void ExchangePanel::OnLoadDatabaseClick() {
  // Cancelling the dialog changes nothing.
  // Made when first used and kept, so that it opens where it was left; it starts in the working
  // folder, where the program keeps its own database.
  if (!m_databaseDialog)
    m_databaseDialog =
        new wxFileDialog(wxGetTopLevelParent(m_page), "Select DataBase", wxGetCwd(), wxEmptyString,
                         "Databases (*.db)|*.db|All files|" wxALL_FILES_PATTERN,
                         wxFD_DEFAULT_STYLE | wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                         "wxFileDialog");
  wxFileDialog* dialog = m_databaseDialog;
  if (dialog->ShowModal() != wxID_OK) return;
  const wxString path = dialog->GetPath();
  // An empty path would attach a temporary database that vanishes when detached.
  if (!path.empty()) LoadDatabase(path);
}

void ExchangePanel::LoadDatabase(const wxString& path) {
  const wxString name = wxFileName(path).GetFullName();
  m_host.RunGuarded(wxString::Format("Cannot load \"%s\"", name), [&] {
    // The editor is loaded again afterwards: edits not saved are offered for saving first.
    if (!m_links.confirmLeavingPreset()) return;
    m_host.SetStatus("Loading: " + name);
    // SQLite reads the file's schema while attaching, so a file that is no database, cannot be
    // opened or is locked fails here and leaves nothing attached. The program stays detached:
    // the path and name are kept, and the buttons switched, only after a successful attach. A
    // file that does not exist is created as a new, empty database.
    wxSQLite3Statement attach = m_host.Database().PrepareStatement("ATTACH DATABASE ? AS ext;");
    attach.Bind(1, path);
    attach.ExecuteUpdate();
    m_attachedPath = path;
    m_attachedName = name;
    EnableButtons(true);
    m_stale = true;
    m_links.reloadEditor();
  });
}

void ExchangePanel::UnloadDatabase() {
  m_host.RunGuarded("Unload Database", [this] {
    if (m_attachedName.empty() || !m_links.confirmLeavingPreset()) return;
    m_host.SetStatus("Unloading: " + m_attachedName);
    m_host.Database().ExecuteUpdate("DETACH DATABASE ext;");
    if (Built()) m_loadedTree->DeleteAllItems();
    m_attachedPath.clear();
    m_attachedName.clear();
    EnableButtons(false);
    m_stale = true;
    m_links.reloadEditor();
  });
}

void ExchangePanel::EnableButtons(bool attached) {
  // Buttons not made yet take the state when their page is made.
  if (!Built()) return;
  m_loadDatabaseButton->Enable(!attached);
  m_importButton->Enable(attached);
  m_exportButton->Enable(attached);
  m_unloadDatabaseButton->Enable(attached);
}

void ExchangePanel::CopyRows(const wxString& status, const std::vector<CopyRun>& copies,
                                    const std::function<void()>& makeDestinations) {
  m_host.SetStatus(status);
  if (copies.empty()) {
    m_links.reloadEditor();
    return;
  }
  // The whole copy is one transaction: every row lands, or, after a failure or a Cancel, none
  // does and both files stay as they were (tables made for the copy included).
  Transaction transaction(m_host.Database());
  makeDestinations();
  ProgressOfCopy dialog(m_page, status);
  const bool complete = AppendRowCopies(m_host.Database(), copies, [&](size_t copied, size_t total) {
    return m_copyProgress ? m_copyProgress(copied, total) : dialog.Update(copied, total);
  });
  if (!complete) {
    m_host.SetStatus("Ready");
    return;  // the transaction rolls back as it goes
  }
  transaction.Commit();
  // The trees gain the copied rows, and the tables made for them, without being rebuilt.
  std::map<Schema, std::vector<wxString>> written;
  for (const CopyRun& copy : copies)
    written[copy.destination.schema].push_back(copy.destination.name);
  for (const auto& [schema, tables] : written) GrowTreeRows(schema, tables);
  m_links.reloadEditor();
}

void ExchangePanel::Import() {
  m_host.RunGuarded("Import", [this] {
    if (!m_links.confirmLeavingPreset()) return;
    const bool custom = m_customTreesCheck->GetValue();
    const wxString version = m_links.chosenVersion();
    const wxString customTable = m_links.chosenCustomTable();
    const Schema loaded = LoadedSchema();
    std::vector<CopyRun> copies;
    std::vector<wxString> derived;  // custom patch tables named after their source
    for (const RowRun& run : SelectedRowRuns(SelectedInTreeOrder(m_loadedTree))) {
      wxString destination = custom ? customTable : version;
      // In custom mode the rows go to the table the custom page shows; with none shown, to a
      // custom patch table named after the source.
      if (custom && destination.empty()) {
        destination = WithoutExternalSuffix(run.table);
        if (destination.empty())
          throw std::runtime_error(wxString::Format("no custom patch table can be named after "
                                                    "\"%s\"; choose one on the Custom page",
                                                    run.table)
                                       .utf8_str()
                                       .data());
        derived.push_back(destination);
      }
      if (destination.empty()) throw std::runtime_error("no version is chosen to import into");
      copies.push_back({{run.table, loaded}, run.numbers, {destination}});
    }
    CopyRows("Importing", copies, [&] {
      for (const wxString& table : derived) CreateTableIfMissing(m_host.Database(), {table}, TableKind::Custom);
      // A custom patch table is patched through its offsets table: the one the rows go to gets
      // it, when missing, with its one row as "Save New Version" makes it.
      if (!custom) return;
      for (const CopyRun& copy : copies) {
        const wxString& table = copy.destination.name;
        if (!EndsWithCustomSuffix(table) || !TableExists(m_host.Database(), table)) continue;
        const wxString offsets = table + kOffsetsSuffix;
        if (CreateTableIfMissing(m_host.Database(), {offsets}, TableKind::Custom))
          AppendEmptyPreset(m_host.Database(), offsets, ReadColumnNames(m_host.Database(), offsets));
      }
    });
  });
}

void ExchangePanel::Export() {
  m_host.RunGuarded("Export", [this] {
    if (!m_links.confirmLeavingPreset()) return;
    const TableKind kind = m_customTreesCheck->GetValue() ? TableKind::Custom : TableKind::Version;
    const Schema loaded = LoadedSchema();
    std::vector<CopyRun> copies;
    for (const RowRun& run : SelectedRowRuns(SelectedInTreeOrder(m_currentTree)))
      copies.push_back({{run.table}, run.numbers, {run.table + kExternalSuffix, loaded}});
    CopyRows("Exporting", copies, [&] {
      for (const CopyRun& copy : copies) CreateTableIfMissing(m_host.Database(), copy.destination, kind);
    });
  });
}

Schema ExchangePanel::LoadedSchema() {
  // The program's own file, loaded a second time, is written and read through its main schema:
  // a copy between two schemas of one file would wait on its own lock at the commit.
  return AttachedIsMainFile(m_host.Database()) ? Schema::Main : Schema::External;
}

}  // namespace voraroz
