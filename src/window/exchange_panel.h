#pragma once
// The "Import/Export" box of the items page: the two database trees, attaching and detaching
// another database file, and copying presets between the two. Its state (the file attached, the
// trees' freshness) lives from the start; its controls are made with the items page, when that
// page is first shown.

#include "store/table_lists.h"
#include "window/window_ids.h"

#include <wx/string.h>

#include <functional>
#include <vector>

class wxButton;
class wxCheckBox;
class wxFileDialog;
class wxSizer;
class wxTreeCtrl;
class wxWindow;

namespace voraroz {

class PageHost;
struct CopyRun;

class ExchangePanel final : private WindowIds {
 public:
  /// What the panel needs of the main editor and of the version row.
  struct Links {
    /// Asks about unsaved edits before the editor is loaded again; false to stay.
    std::function<bool()> confirmLeavingPreset;
    /// Loads the editor again, after an attach, a detach or a copy.
    std::function<void()> reloadEditor;
    /// The version the version list names, and the table the Custom page names: where Import
    /// copies to.
    std::function<wxString()> chosenVersion;
    std::function<wxString()> chosenCustomTable;
    /// True while the items page, which shows the trees, is in view.
    std::function<bool()> inView;
  };

  ExchangePanel(PageHost& host, TableFilters& filters, Links links);

  /// Makes the box's controls on `page`, once; returns the box.
  wxSizer* Build(wxWindow* page);
  bool Built() const { return m_currentTree != nullptr; }

  /// Rebuilds the trees when something they list may have changed, once their page is shown:
  /// while it is hidden they wait, and the page's first showing fills them.
  void FillTrees();
  /// Marks the trees stale and fills them now if they are in view.
  void RefreshTrees();
  /// Something the trees list may have changed.
  void MarkStale() { m_stale = true; }
  /// The version list was just filled with `tables` through `filter`: the next fill of the
  /// trees in the same action reads them from here instead of listing them again.
  void HandOverVersionList(std::vector<wxString> tables, const wxString& filter);
  /// After a preset of `table` was deleted: takes its last row item off the "Current Database"
  /// tree, so that the tree need not be rebuilt.
  void RemoveLastTreeRow(const wxString& table);

  /// "Load DataBase": asks for the file, then attaches it.
  void OnLoadDatabaseClick();
  /// The work of "Load DataBase" after the file dialog: attaches the file at `path`.
  void LoadDatabase(const wxString& path);
  void UnloadDatabase();
  void Import();
  void Export();
  /// Replaces the progress dialog of long copies: told how many rows are copied of all, it
  /// answers false to cancel. Tests use it to cancel a run; an empty function restores the dialog.
  void SetCopyProgress(std::function<bool(size_t copied, size_t total)> progress) {
    m_copyProgress = std::move(progress);
  }

 private:
  /// The table filter of the tree that shows `schema`, versions or custom patch tables as the
  /// "Custom" box says.
  const wxString& TreeFilter(Schema schema) const;
  /// True when the trees are to be rebuilt rather than updated in place: they are stale already,
  /// or the program's own file is loaded a second time, so that one change shows in both trees
  /// (they are marked stale then).
  bool TreesAwaitRebuild();
  /// After rows were appended to `tables` of `schema`: gives the tree that shows that schema the
  /// new row items, and the item of a table made meanwhile, so that it need not be rebuilt.
  void GrowTreeRows(Schema schema, const std::vector<wxString>& tables);
  /// Puts the four buttons into the attached or the detached state.
  void EnableButtons(bool attached);
  /// The frame of Import and Export: writes `status`, then, in one transaction, makes the tables
  /// the copy needs (`makeDestinations`) and copies the rows, showing progress with Cancel when
  /// it takes long, and reloads. A failure or a Cancel rolls everything back.
  void CopyRows(const wxString& status, const std::vector<CopyRun>& copies,
                const std::function<void()>& makeDestinations);
  /// The schema through which the loaded database is reached: "ext", or the main schema when the
  /// user loaded the program's own file.
  Schema LoadedSchema();

  PageHost& m_host;
  TableFilters& m_filters;
  Links m_links;
  wxWindow* m_page = nullptr;
  wxButton* m_loadDatabaseButton = nullptr;
  wxButton* m_importButton = nullptr;
  wxButton* m_exportButton = nullptr;
  wxButton* m_unloadDatabaseButton = nullptr;
  wxCheckBox* m_customTreesCheck = nullptr;
  wxTreeCtrl* m_currentTree = nullptr;
  wxTreeCtrl* m_loadedTree = nullptr;
  wxFileDialog* m_databaseDialog = nullptr;

  wxString m_attachedPath;  ///< full path of the file attached as "ext"
  wxString m_attachedName;  ///< its file name; empty while nothing is attached
  /// The trees list every row of every listed table: they are rebuilt only when something they
  /// list may have changed, not on every load.
  bool m_stale = true;
  std::vector<wxString> m_versionListTables;
  wxString m_versionListFilter;
  std::function<bool(size_t copied, size_t total)> m_copyProgress;
};

}  // namespace voraroz
