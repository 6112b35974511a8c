// Exchange with another database file: attaching and detaching it, the two trees, and copying
// presets with Export and Import, down to a round trip through a real second file.

#include "gui/frame_fixture.h"
#include "window/exchange_panel.h"

#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/version_store.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace voraroz::testing {
namespace {

/// A tree's contents: each table item's label with the number of its row items.
using Listing = std::vector<std::pair<wxString, long>>;
/// A tree item to select: a table and a row label, or an empty label for the table item itself.
using TreeItem = std::pair<wxString, wxString>;

/// Notes the status text at the moment the program's connection prepares an ATTACH, a DETACH or
/// an INSERT, so that the status words written before a reload can be checked.
class StatusAtStatements final : public wxSQLite3Authorizer {
 public:
  wxStatusBar* statusBar = nullptr;
  std::vector<std::pair<wxString, wxString>> seen;  // statement kind, status text

  wxAuthorizationResult Authorize(wxAuthorizationCode type, const wxString&, const wxString&,
                                  const wxString&, const wxString&, const wxString&) override {
    if (statusBar && (type == wxSQLite3Authorizer::SQLITE_ATTACH ||
                      type == wxSQLite3Authorizer::SQLITE_DETACH ||
                      type == wxSQLite3Authorizer::SQLITE_INSERT))
      seen.push_back({AuthorizationCodeToString(type), statusBar->GetStatusText(0)});
    return wxSQLite3Authorizer::SQLITE_OK;
  }

  /// The status texts seen at statements of one kind, each once, in the order first seen.
  std::vector<wxString> StatusesAt(const wxString& kind) const {
    std::vector<wxString> statuses;
    for (const auto& [statement, status] : seen)
      if (statement == kind && std::find(statuses.begin(), statuses.end(), status) == statuses.end())
        statuses.push_back(status);
    return statuses;
  }
};

/// One row of a table with its column names; NULL reads as "<NULL>".
struct RowTexts {
  std::vector<wxString> names;
  std::vector<wxString> values;
};

RowTexts ReadRow(wxSQLite3Database& db, const wxString& table, long rowid) {
  wxSQLite3Statement statement =
      db.PrepareStatement("SELECT * FROM " + QuoteIdentifier(table) + " WHERE rowid = ?;");
  statement.Bind(1, wxLongLong(rowid));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  RowTexts row;
  if (!rows.NextRow()) return row;
  for (int column = 0; column < rows.GetColumnCount(); ++column) {
    row.names.push_back(rows.GetColumnName(column));
    row.values.push_back(rows.IsNull(column) ? wxString("<NULL>") : rows.GetAsString(column));
  }
  return row;
}

long CountOf(wxSQLite3Database& db, const wxString& table) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT count(*) FROM " + QuoteIdentifier(table));
  return rows.NextRow() ? rows.GetInt(0) : -1;
}

/// Checks that row `copyRowid` of `copyTable` is a copy of row `rowid` of `table`: the same
/// column names, and the same texts, NULL having become the empty text.
void ExpectCopyOf(wxSQLite3Database& db, const wxString& table, long rowid,
                  wxSQLite3Database& copyDb, const wxString& copyTable, long copyRowid) {
  const RowTexts original = ReadRow(db, table, rowid);
  const RowTexts copy = ReadRow(copyDb, copyTable, copyRowid);
  ASSERT_FALSE(original.names.empty()) << table << " has no row " << rowid;
  ASSERT_EQ(copy.names, original.names) << copyTable << " row " << copyRowid;
  int differences = 0;
  for (size_t column = 0; column < original.values.size(); ++column) {
    const wxString expected = original.values[column] == "<NULL>" ? wxString() : original.values[column];
    if (copy.values[column] != expected && ++differences <= 5)
      ADD_FAILURE() << copyTable << " row " << copyRowid << " column " << original.names[column]
                    << ": \"" << copy.values[column] << "\" instead of \"" << expected << "\"";
  }
  EXPECT_EQ(differences, 0);
}

/// Appends a preset of the built-in values to a table with the version columns, marked with
/// `tag`: in its first column, with a NULL in its second and with quotes in its last.
void AddPreset(wxSQLite3Database& db, const wxString& table, const wxString& tag) {
  wxString columns;
  for (const BuiltinColumn& column : BuiltinColumns())
    columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(column.name);
  db.ExecuteUpdate("INSERT INTO " + QuoteIdentifier(table) + " (" + columns + ") VALUES (" +
                   DefaultValues() + ");");
  wxSQLite3Statement mark = db.PrepareStatement(
      "UPDATE " + QuoteIdentifier(table) +
      " SET Cell1_Storage = ?, Cell1_Recharge = NULL, Harl_Cabers = ? WHERE rowid = ?;");
  mark.Bind(1, tag);
  mark.Bind(2, tag + "'s \"pick\"");
  mark.Bind(3, db.GetLastRowId());
  mark.ExecuteUpdate();
}

void CreateTable(wxSQLite3Database& db, const wxString& table, const wxString& schema) {
  db.ExecuteUpdate("CREATE TABLE " + QuoteIdentifier(table) + " (" + schema + ");");
}

/// Appends a custom row whose cells read "<tag> r_c", with cell 0_1 NULL.
void AddCustomRow(wxSQLite3Database& db, const wxString& table, const wxString& tag) {
  wxString marks;
  for (int cell = 0; cell < kCustomColumnCount; ++cell) marks += cell ? ", ?" : "?";
  wxSQLite3Statement insert =
      db.PrepareStatement("INSERT INTO " + QuoteIdentifier(table) + " VALUES (" + marks + ");");
  for (int row = 0; row < kCustomGridRows; ++row)
    for (int column = 0; column < kCustomGridColumns; ++column) {
      const int parameter = row * kCustomGridColumns + column + 1;
      if (row == 0 && column == 1)
        insert.BindNull(parameter);
      else
        insert.Bind(parameter, wxString::Format("%s %d_%d", tag, row, column));
    }
  insert.ExecuteUpdate();
}

class ExchangeTest : public FrameTest {
 protected:
  void TearDown() override {
    FrameTest::TearDown();
    if (m_other.IsOpen()) m_other.Close();
  }

  /// Starts the window, with the status words of its statements noted from then on.
  void Start() {
    StartFrame();
    ASSERT_FALSE(m_frame->StartupFailed()) << m_frame->StartupError();
    // The exchange is done on its page.
    ShowPage(kItemsPage);
    m_statuses.statusBar = m_frame->GetStatusBar();
    m_frame->Database().SetAuthorizer(m_statuses);
  }

  /// The program's database prepared as at a first start, for filling before the window starts.
  wxSQLite3Database& ProgramDb() {
    PrepareProgramDatabase(Db());
    return Db();
  }

  /// A database file in its own folder, filled by `fill`.
  wxString MakeFile(const wxString& name, const std::function<void(wxSQLite3Database&)>& fill) {
    const wxString path = m_files.File(name);
    wxSQLite3Database db;
    db.Open(path);
    fill(db);
    db.Close();
    return path;
  }

  /// A connection to a file of the test's, reopened when the path changes.
  wxSQLite3Database& Other(const wxString& path) {
    if (m_other.IsOpen() && m_otherPath != path) m_other.Close();
    if (!m_other.IsOpen()) m_other.Open(path);
    m_otherPath = path;
    return m_other;
  }

  /// The tree's table items with their row counts, after checking that each table's rows are
  /// labelled "1" to "n" and that every table item is expanded.
  Listing ListingOf(const char* treeName) {
    Listing listing;
    auto* tree = ShownTree(treeName);
    if (!tree || !tree->GetRootItem().IsOk()) return listing;
    wxTreeItemIdValue tables;
    for (wxTreeItemId table = tree->GetFirstChild(tree->GetRootItem(), tables); table.IsOk();
         table = tree->GetNextChild(tree->GetRootItem(), tables)) {
      long rows = 0;
      wxTreeItemIdValue cookie;
      for (wxTreeItemId row = tree->GetFirstChild(table, cookie); row.IsOk();
           row = tree->GetNextChild(table, cookie)) {
        ++rows;
        if (tree->GetItemText(row) != wxString::Format("%ld", rows))
          ADD_FAILURE() << "row " << rows << " of " << tree->GetItemText(table) << " is labelled "
                        << tree->GetItemText(row);
      }
      if (rows > 0) {
        EXPECT_TRUE(tree->IsExpanded(table)) << tree->GetItemText(table);
      }
      listing.push_back({tree->GetItemText(table), rows});
    }
    return listing;
  }

  /// Selects exactly these items of a tree, in the order given.
  void Select(const char* treeName, const std::vector<TreeItem>& items) {
    auto* tree = ShownTree(treeName);
    ASSERT_NE(tree, nullptr);
    tree->UnselectAll();
    for (const auto& [table, label] : items) {
      wxTreeItemId found;
      wxTreeItemIdValue tables;
      for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), tables);
           item.IsOk() && !found.IsOk(); item = tree->GetNextChild(tree->GetRootItem(), tables)) {
        if (tree->GetItemText(item) != table) continue;
        if (label.empty()) found = item;
        wxTreeItemIdValue rows;
        for (wxTreeItemId row = tree->GetFirstChild(item, rows); row.IsOk() && !found.IsOk();
             row = tree->GetNextChild(item, rows))
          if (tree->GetItemText(row) == label) found = row;
      }
      ASSERT_TRUE(found.IsOk()) << "no item " << table << " " << label << " in " << treeName;
      tree->SelectItem(found, true);
    }
  }

  /// The four exchange buttons' enabled states: Load DataBase, Import, Export, Unload Database.
  std::vector<bool> Buttons() {
    std::vector<bool> enabled;
    for (const char* name : {"ID_BUTTON10", "ID_BUTTON7", "ID_BUTTON8", "ID_BUTTON11"})
      enabled.push_back(Find<wxWindow>(name)->IsEnabled());
    return enabled;
  }

  /// The schemas attached to the program's connection.
  std::vector<wxString> AttachedSchemas() {
    std::vector<wxString> names;
    wxSQLite3ResultSet rows = m_frame->Database().ExecuteQuery("PRAGMA database_list;");
    while (rows.NextRow()) names.push_back(rows.GetAsString(1));
    return names;
  }

  const std::vector<bool> kDetached{true, false, false, false};
  const std::vector<bool> kAttached{false, true, true, true};

  TempFolder m_files;        ///< the loaded database files
  TempFolder m_otherFolder;  ///< the working folder of a second program database
  StatusAtStatements m_statuses;
  wxSQLite3Database m_other;
  wxString m_otherPath;
};

// ---------------------------------------------------------------------------------------------
// Load DataBase and Unload Database

TEST_F(ExchangeTest, CancellingTheFileDialogChangesNothing) {
  Start();
  const Listing current = ListingOf("ID_TREECTRL1");
  m_frame->GetStatusBar()->SetStatusText("before");
  {
    DialogAnswer cancel(wxID_CANCEL);
    Click("ID_BUTTON10");
    EXPECT_EQ(cancel.shown, 1);
  }
  EXPECT_EQ(Status(0), "before");
  EXPECT_EQ(Buttons(), kDetached);
  EXPECT_EQ(ListingOf("ID_TREECTRL1"), current);
  EXPECT_EQ(ShownTree("ID_TREECTRL2")->GetCount(), 0u);
  EXPECT_TRUE(m_statuses.seen.empty());
  EXPECT_EQ(AttachedSchemas(), (std::vector<wxString>{"main", kCompanionSchema}));
}

TEST_F(ExchangeTest, ANewFileIsCreatedAttachedAndUnloaded) {
  Start();
  const wxString path = m_files.File("new's file.db");
  m_frame->Exchange().LoadDatabase(path);
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(AttachedSchemas(), (std::vector<wxString>{"main", kCompanionSchema, "ext"}));
  EXPECT_EQ(Buttons(), kAttached);
  auto* loaded = ShownTree("ID_TREECTRL2");
  EXPECT_TRUE(loaded->GetRootItem().IsOk());
  EXPECT_EQ(ListingOf("ID_TREECTRL2"), Listing{});
  EXPECT_EQ(ListingOf("ID_TREECTRL1"), (Listing{{"UIM06", 1}}));
  EXPECT_EQ(m_statuses.StatusesAt("SQLITE_ATTACH"), std::vector<wxString>{"Loading: new's file.db"});
  EXPECT_EQ(Status(0), "Ready");

  Click("ID_BUTTON11");
  EXPECT_EQ(AttachedSchemas(), (std::vector<wxString>{"main", kCompanionSchema}));
  EXPECT_EQ(Buttons(), kDetached);
  EXPECT_EQ(loaded->GetCount(), 0u);
  EXPECT_EQ(ListingOf("ID_TREECTRL1"), (Listing{{"UIM06", 1}}));
  EXPECT_EQ(m_statuses.StatusesAt("SQLITE_DETACH"),
            std::vector<wxString>{"Unloading: new's file.db"});
  EXPECT_EQ(Status(0), "Ready");

  // The same file loads again, now as an empty database.
  m_frame->Exchange().LoadDatabase(path);
  EXPECT_EQ(Buttons(), kAttached);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ExchangeTest, AFailedAttachLeavesTheProgramDetached) {
  const wxString notADatabase = m_files.File("notes.db");
  const wxString inMissingFolder = wxFileName(m_files.File("missing"), "other.db").GetFullPath();
  WriteFileBytes(notADatabase, std::string(4096, 'x'));
  struct Case {
    const char* what;
    wxString path;
    const char* reason;
  };
  const Case cases[] = {
      {"a file that is no database", notADatabase, "file is not a database"},
      {"a file in a folder that does not exist", inMissingFolder,
       "unable to open database"},
      {"a folder", m_files.Path(), "unable to open database"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoggedMessages().clear();
    m_frame->Exchange().LoadDatabase(c.path);
    const wxString name = wxFileName(c.path).GetFullName();
    EXPECT_TRUE(LoggedProblems().Contains("Cannot load \"" + name + "\": ")) << LoggedProblems();
    EXPECT_TRUE(LoggedProblems().Contains(c.reason)) << LoggedProblems();
    EXPECT_EQ(AttachedSchemas(), (std::vector<wxString>{"main", kCompanionSchema}));
    EXPECT_EQ(Buttons(), kDetached);
    EXPECT_EQ(ShownTree("ID_TREECTRL2")->GetCount(), 0u);
    EXPECT_EQ(Status(0), "Ready");
  }
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_FALSE(FileExists(inMissingFolder));

  // Nothing was left half attached: the next file attaches normally, and unloads.
  LoggedMessages().clear();
  m_frame->Exchange().LoadDatabase(m_files.File("good.db"));
  EXPECT_EQ(Buttons(), kAttached);
  Click("ID_BUTTON11");
  EXPECT_EQ(Buttons(), kDetached);
  EXPECT_EQ(LoggedProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// The two trees

TEST_F(ExchangeTest, TheTreesFollowTheCustomAndDisplayOffsetsBoxes) {
  wxSQLite3Database& program = ProgramDb();
  CreateTable(program, "Mine_CUST", CustomSchema());
  AddCustomRow(program, "Mine_CUST", "mine");
  AddCustomRow(program, "Mine_CUST", "mine");
  CreateTable(program, "Mine_CUST_OFFS", CustomSchema());
  // Tables named as in a file written by Export, and the plain names of the program's own
  // database file, which the loaded tree lists too.
  const wxString path = MakeFile("mixed.db", [](wxSQLite3Database& db) {
    CreateTable(db, "UIM06_ext", VersionSchema());
    AddPreset(db, "UIM06_ext", "a");
    AddPreset(db, "UIM06_ext", "b");
    CreateTable(db, "UIM06_OFFS_ext", VersionSchema());
    AddPreset(db, "UIM06_OFFS_ext", "offsets");
    CreateTable(db, "Mods_CUST_ext", CustomSchema());
    for (const char* tag : {"1", "2", "3"}) AddCustomRow(db, "Mods_CUST_ext", tag);
    CreateTable(db, "Mods_CUST_OFFS_ext", CustomSchema());
    CreateTable(db, "UIM06", VersionSchema());
    AddPreset(db, "UIM06", "plain");
    CreateTable(db, "UIM06_OFFS", VersionSchema());
    AddPreset(db, "UIM06_OFFS", "plain offsets");
  });
  Start();
  m_frame->Exchange().LoadDatabase(path);

  const Listing versions{{"UIM06", 1}};
  const Listing loadedVersions{{"UIM06_ext", 2}, {"UIM06", 1}, {"UIM06_OFFS", 1}};
  struct Step {
    const char* toggle;
    Listing current;
    Listing loaded;
  };
  const Step steps[] = {
      {nullptr, versions, loadedVersions},
      {"ID_CHECKBOX11", {{"Mine_CUST", 2}}, {{"Mods_CUST_ext", 3}}},
      {"ID_CHECKBOX11", versions, loadedVersions},
      {"ID_CHECKBOX2", {{"UIM06_OFFS", 1}}, {{"UIM06_OFFS_ext", 1}}},
      {"ID_CHECKBOX2", versions, loadedVersions},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.toggle ? step.toggle : "loaded");
    if (step.toggle) Toggle(step.toggle);
    EXPECT_EQ(ListingOf("ID_TREECTRL1"), step.current);
    EXPECT_EQ(ListingOf("ID_TREECTRL2"), step.loaded);
    EXPECT_EQ(Status(0), "Ready");
  }
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ExchangeTest, EveryTableAndEveryRowIsListed) {
  wxSQLite3Database& program = ProgramDb();
  program.ExecuteUpdate("BEGIN;");
  for (int preset = 2; preset <= 150; ++preset) AddPreset(program, "UIM06", "many");
  program.ExecuteUpdate("COMMIT;");
  Listing expected;
  const wxString path = MakeFile("many.db", [&](wxSQLite3Database& db) {
    db.ExecuteUpdate("BEGIN;");
    for (int table = 1; table <= 120; ++table) {
      const wxString name = wxString::Format("T%03d_ext", table);
      db.ExecuteUpdate("CREATE TABLE " + name + " (a char);");
      for (int row = 0; row < table % 4; ++row) db.ExecuteUpdate("INSERT INTO " + name + " VALUES ('x');");
      expected.push_back({name, table % 4});
    }
    db.ExecuteUpdate("COMMIT;");
  });
  Start();
  m_frame->Exchange().LoadDatabase(path);
  EXPECT_EQ(ListingOf("ID_TREECTRL1"), (Listing{{"UIM06", 150}}));
  EXPECT_EQ(ListingOf("ID_TREECTRL2"), expected);
  EXPECT_EQ(LoggedProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// Export

TEST_F(ExchangeTest, ExportAppendsTheSelectedRowsToTheExtTable) {
  wxSQLite3Database& program = ProgramDb();
  AddPreset(program, "UIM06", "second");
  AddPreset(program, "UIM06", "third");
  program.ExecuteUpdate("UPDATE UIM06 SET Cell1_Mass = NULL, Cell2_Mass = 'O''Brien' WHERE rowid = 1;");
  Start();
  const wxString path = m_files.File("exchange.db");
  m_frame->Exchange().LoadDatabase(path);

  // Row "1" into a new, empty file: a version table named with "_ext", holding preset 1.
  Select("ID_TREECTRL1", {{"UIM06", "1"}});
  Click("ID_BUTTON8");
  wxSQLite3Database& file = Other(path);
  EXPECT_EQ(ReadRow(file, "UIM06_ext", 1).names.size(), size_t(kVersionColumnCount));
  ExpectCopyOf(Db(), "UIM06", 1, file, "UIM06_ext", 1);
  EXPECT_EQ(ReadRow(file, "UIM06_ext", 1).values[2], "");  // NULL arrives as the empty text
  EXPECT_EQ(ListingOf("ID_TREECTRL2"), (Listing{{"UIM06_ext", 1}}));
  EXPECT_EQ(m_statuses.StatusesAt("SQLITE_INSERT"), std::vector<wxString>{"Exporting"});
  EXPECT_EQ(Status(0), "Ready");

  // The same row again: a second, equal row.
  Select("ID_TREECTRL1", {{"UIM06", "1"}});
  Click("ID_BUTTON8");
  ExpectCopyOf(Db(), "UIM06", 1, file, "UIM06_ext", 2);
  EXPECT_EQ(ListingOf("ID_TREECTRL2"), (Listing{{"UIM06_ext", 2}}));

  // Rows "3" and "1" with the table item, into the table that holds two rows: rows 3 and 4,
  // in tree order, whatever the order of selecting.
  Select("ID_TREECTRL1", {{"UIM06", "3"}, {"UIM06", ""}, {"UIM06", "1"}});
  Click("ID_BUTTON8");
  EXPECT_EQ(CountOf(file, "UIM06_ext"), 4);
  ExpectCopyOf(Db(), "UIM06", 1, file, "UIM06_ext", 3);
  ExpectCopyOf(Db(), "UIM06", 3, file, "UIM06_ext", 4);
  ExpectCopyOf(Db(), "UIM06", 1, file, "UIM06_ext", 1);
  EXPECT_EQ(ListingOf("ID_TREECTRL2"), (Listing{{"UIM06_ext", 4}}));
  EXPECT_EQ(RowCount("UIM06"), 3);

  // A selection without rows copies nothing.
  Select("ID_TREECTRL1", {{"UIM06", ""}});
  Click("ID_BUTTON8");
  EXPECT_EQ(CountOf(file, "UIM06_ext"), 4);
  EXPECT_EQ(Status(0), "Ready");
  EXPECT_EQ(LoggedProblems(), "");
}

// ---------------------------------------------------------------------------------------------
// Import

TEST_F(ExchangeTest, ImportAppendsTheSelectedRowsToTheShownVersionInTreeOrder) {
  const wxString path = MakeFile("exchange.db", [](wxSQLite3Database& db) {
    for (const char* table : {"UIM06_ext", "Other_ext"}) {
      CreateTable(db, table, VersionSchema());
      AddPreset(db, table, wxString(table) + " 1");
      AddPreset(db, table, wxString(table) + " 2");
    }
  });
  struct Case {
    const char* what;
    std::vector<TreeItem> selection;
    std::vector<TreeItem> copied;  // the sources of presets 2, 3, ...
  };
  const Case cases[] = {
      {"two rows", {{"UIM06_ext", "1"}, {"UIM06_ext", "2"}}, {{"UIM06_ext", "1"}, {"UIM06_ext", "2"}}},
      {"the table item with its rows",
       {{"UIM06_ext", "2"}, {"UIM06_ext", ""}, {"UIM06_ext", "1"}},
       {{"UIM06_ext", "1"}, {"UIM06_ext", "2"}}},
      {"rows of two tables", {{"Other_ext", "2"}, {"UIM06_ext", "1"}}, {{"UIM06_ext", "1"}, {"Other_ext", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseFrame();
    wxSQLite3Database& program = ProgramDb();
    program.ExecuteUpdate("DELETE FROM UIM06 WHERE rowid > 1;");
    Start();
    m_frame->Exchange().LoadDatabase(path);
    m_statuses.seen.clear();
    Select("ID_TREECTRL2", c.selection);
    Click("ID_BUTTON7");

    ASSERT_EQ(RowCount("UIM06"), 1 + long(c.copied.size()));
    long preset = 2;
    for (const auto& [table, row] : c.copied)
      ExpectCopyOf(Other(path), table, wxAtol(row), Db(), "UIM06", preset++);
    EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetMax(), 3);
    EXPECT_EQ(ListingOf("ID_TREECTRL1"), (Listing{{"UIM06", 3}}));
    EXPECT_EQ(m_statuses.StatusesAt("SQLITE_INSERT"), std::vector<wxString>{"Importing"});
    EXPECT_EQ(Status(0), "Ready");
    EXPECT_EQ(LoggedProblems(), "");
  }
}

TEST_F(ExchangeTest, CustomImportAppendsToTheShownCustomTableOrToOneNamedAfterTheSource) {
  const wxString path = MakeFile("custom.db", [](wxSQLite3Database& db) {
    CreateTable(db, "Mods_CUST_ext", CustomSchema());
    AddCustomRow(db, "Mods_CUST_ext", "first");
    AddCustomRow(db, "Mods_CUST_ext", "it's second");
  });
  struct Case {
    const char* what;
    const char* shown;  // the custom page's table
    const char* destination;
    long rowsBefore;
  };
  const Case cases[] = {
      {"no table shown", "", "Mods_CUST", 0},
      {"a table shown", "Mine_CUST", "Mine_CUST", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseFrame();
    wxSQLite3Database& program = ProgramDb();
    for (const char* table : {"Mods_CUST", "Mine_CUST"})
      program.ExecuteUpdate(wxString("DROP TABLE IF EXISTS ") + table + ";");
    if (c.rowsBefore > 0) {
      CreateTable(program, c.destination, CustomSchema());
      AddCustomRow(program, c.destination, "mine");
    }
    Start();
    m_frame->Exchange().LoadDatabase(path);
    Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue(c.shown);
    Toggle("ID_CHECKBOX11");
    EXPECT_EQ(ListingOf("ID_TREECTRL2"), (Listing{{"Mods_CUST_ext", 2}}));
    Select("ID_TREECTRL2", {{"Mods_CUST_ext", "1"}, {"Mods_CUST_ext", "2"}});
    Click("ID_BUTTON7");

    ASSERT_EQ(RowCount(c.destination), c.rowsBefore + 2);
    ExpectCopyOf(Other(path), "Mods_CUST_ext", 1, Db(), c.destination, c.rowsBefore + 1);
    ExpectCopyOf(Other(path), "Mods_CUST_ext", 2, Db(), c.destination, c.rowsBefore + 2);
    // The destination has its offsets table, made with its one row when it was missing; no
    // other table is made.
    EXPECT_EQ(RowCount(wxString(c.destination) + "_OFFS"), 1);
    EXPECT_EQ(Db().TableExists("Mods_CUST"), c.rowsBefore == 0);
    EXPECT_EQ(RowCount("UIM06"), 1);
    EXPECT_EQ(ListingOf("ID_TREECTRL1"), (Listing{{c.destination, c.rowsBefore + 2}}));
    EXPECT_EQ(LoggedProblems(), "");
  }
}

TEST_F(ExchangeTest, AFailedImportOrExportLeavesBothFilesAsTheyWere) {
  // The second table of each selection cannot be copied: the destination lacks one of its
  // columns. The rows of the first table, copied before, go back out with it.
  const wxString path = MakeFile("exchange.db", [](wxSQLite3Database& db) {
    CreateTable(db, "UIM06_ext", VersionSchema());
    AddPreset(db, "UIM06_ext", "good");
    CreateTable(db, "Bonus_ext", VersionSchema() + ", Bonus char");
    AddPreset(db, "Bonus_ext", "bonus");
    CreateTable(db, "Narrow_ext", "Cell1_Storage char");
  });
  wxSQLite3Database& program = ProgramDb();
  CreateTable(program, "Narrow", VersionSchema());
  AddPreset(program, "Narrow", "narrow");
  struct Case {
    const char* what;
    const char* tree;
    std::vector<TreeItem> selection;
    const char* button;
    const char* message;
  };
  const Case cases[] = {
      {"Import", "ID_TREECTRL2", {{"UIM06_ext", "1"}, {"Bonus_ext", "1"}}, "ID_BUTTON7",
       "Import: cannot copy rows of \"Bonus_ext\": \"UIM06\" has no column named Bonus\n"},
      {"Export", "ID_TREECTRL1", {{"UIM06", "1"}, {"Narrow", "1"}}, "ID_BUTTON8",
       "Export: cannot copy rows of \"Narrow\": \"Narrow_ext\" has no columns named "},
  };
  Start();
  m_frame->Exchange().LoadDatabase(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoggedMessages().clear();
    const std::string programBytes = ReadFileBytes(m_frame->DatabasePath());
    const std::string otherBytes = ReadFileBytes(path);
    const Listing current = ListingOf("ID_TREECTRL1"), loaded = ListingOf("ID_TREECTRL2");
    const int presets = Find<wxSlider>("ID_SLIDER1")->GetMax();
    Select(c.tree, c.selection);
    Click(c.button);

    const wxString problems = LoggedProblems();
    EXPECT_NE(problems.Find(c.message), wxNOT_FOUND) << problems;
    EXPECT_EQ(problems.Freq('\n'), 1) << problems;
    EXPECT_EQ(ReadFileBytes(m_frame->DatabasePath()), programBytes);
    EXPECT_EQ(ReadFileBytes(path), otherBytes);
    EXPECT_EQ(ListingOf("ID_TREECTRL1"), current);
    EXPECT_EQ(ListingOf("ID_TREECTRL2"), loaded);
    EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetMax(), presets);
    EXPECT_EQ(Status(0), "Ready");
    EXPECT_TRUE(m_frame->Database().GetAutoCommit());
  }
}

TEST_F(ExchangeTest, ACancelledCopyLeavesBothFilesAsTheyWere) {
  const wxString path = MakeFile("exchange.db", [](wxSQLite3Database& db) {
    CreateTable(db, "UIM06_ext", VersionSchema());
    AddPreset(db, "UIM06_ext", "first");
    AddPreset(db, "UIM06_ext", "second");
    CreateTable(db, "Mods_CUST_ext", CustomSchema());
    AddCustomRow(db, "Mods_CUST_ext", "first");
    AddCustomRow(db, "Mods_CUST_ext", "second");
  });
  struct Case {
    const char* what;
    bool custom;  // custom mode, with no table shown: the import makes "Mods_CUST" and its offsets
    const char* tree;
    std::vector<TreeItem> selection;
    const char* button;
  };
  const Case cases[] = {
      {"Import of presets", false, "ID_TREECTRL2", {{"UIM06_ext", "1"}, {"UIM06_ext", "2"}}, "ID_BUTTON7"},
      {"Import that makes a custom patch table", true, "ID_TREECTRL2",
       {{"Mods_CUST_ext", "1"}, {"Mods_CUST_ext", "2"}}, "ID_BUTTON7"},
      {"Export into a new table", false, "ID_TREECTRL1", {{"UIM06", "1"}}, "ID_BUTTON8"},
  };
  Start();
  m_frame->Exchange().LoadDatabase(path);
  std::vector<std::pair<size_t, size_t>> told;
  m_frame->Exchange().SetCopyProgress([&](size_t copied, size_t total) {
    told.push_back({copied, total});
    return false;  // Cancel, after the first group of rows
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    if (Find<wxCheckBox>("ID_CHECKBOX11")->GetValue() != c.custom) Toggle("ID_CHECKBOX11");
    const std::string programBytes = ReadFileBytes(m_frame->DatabasePath());
    const std::string otherBytes = ReadFileBytes(path);
    Select(c.tree, c.selection);
    Click(c.button);

    // The selected rows follow one another: they are copied as one group, then cancelled.
    EXPECT_EQ(told, (std::vector<std::pair<size_t, size_t>>{{c.selection.size(), c.selection.size()}}));
    EXPECT_EQ(ReadFileBytes(m_frame->DatabasePath()), programBytes);
    EXPECT_EQ(ReadFileBytes(path), otherBytes);
    EXPECT_FALSE(Db().TableExists("Mods_CUST"));
    EXPECT_EQ(Status(0), "Ready");
    EXPECT_TRUE(m_frame->Database().GetAutoCommit());
    EXPECT_EQ(LoggedProblems(), "");
  }
}

// ---------------------------------------------------------------------------------------------
// A round trip: presets exported by one program database and imported into another arrive
// column for column, quotes, NULLs and all.

TEST_F(ExchangeTest, PresetsMakeARoundTripThroughASecondFile) {
  wxSQLite3Database& first = ProgramDb();
  first.ExecuteUpdate("UPDATE UIM06 SET Moth1_Name = 'Pilot''s \"Moth\"', Cell2_Mass = NULL;");
  AddPreset(first, "UIM06", "second");
  CreateTable(first, "Mine_CUST", CustomSchema());
  AddCustomRow(first, "Mine_CUST", "custom 1");
  AddCustomRow(first, "Mine_CUST", "custom's 2");
  ASSERT_EQ(ReadRow(first, "UIM06", 1).values[34], "Pilot's \"Moth\"");
  Start();
  const wxString path = m_files.File("exchange.db");
  m_frame->Exchange().LoadDatabase(path);
  Select("ID_TREECTRL1", {{"UIM06", "1"}, {"UIM06", "2"}});
  Click("ID_BUTTON8");
  Toggle("ID_CHECKBOX11");
  Select("ID_TREECTRL1", {{"Mine_CUST", "1"}, {"Mine_CUST", "2"}});
  Click("ID_BUTTON8");
  EXPECT_EQ(ListingOf("ID_TREECTRL2"), (Listing{{"Mine_CUST_ext", 2}}));
  Toggle("ID_CHECKBOX11");
  EXPECT_EQ(ListingOf("ID_TREECTRL2"), (Listing{{"UIM06_ext", 2}}));
  CloseFrame();

  // A second program in another folder, with a database of its own.
  ASSERT_TRUE(wxSetWorkingDirectory(m_otherFolder.Path()));
  Start();
  m_frame->Exchange().LoadDatabase(path);
  Select("ID_TREECTRL2", {{"UIM06_ext", "1"}, {"UIM06_ext", "2"}});
  Click("ID_BUTTON7");
  Toggle("ID_CHECKBOX11");
  Find<wxComboBox>("ID_COMBOBOX2")->ChangeValue("");
  Select("ID_TREECTRL2", {{"Mine_CUST_ext", "1"}, {"Mine_CUST_ext", "2"}});
  Click("ID_BUTTON7");
  Click("ID_BUTTON11");
  CloseFrame();
  EXPECT_EQ(LoggedProblems(), "");

  wxSQLite3Database& second = Other(m_otherFolder.File("Voraroz Patcher.db"));
  ASSERT_EQ(CountOf(second, "UIM06"), 3);
  ExpectCopyOf(Db(), "UIM06", 1, second, "UIM06", 2);
  ExpectCopyOf(Db(), "UIM06", 2, second, "UIM06", 3);
  ASSERT_EQ(CountOf(second, "Mine_CUST"), 2);
  ExpectCopyOf(Db(), "Mine_CUST", 1, second, "Mine_CUST", 1);
  ExpectCopyOf(Db(), "Mine_CUST", 2, second, "Mine_CUST", 2);
}

}  // namespace
}  // namespace voraroz::testing
