// Copying rows between the program's database and a second file attached as "ext": which rows a
// tree selection names, creating destinations, and appending copies that are whole or absent.

#include "exchange/row_copy.h"

#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>
// After wxsqlite3.h, whose enumerations use names that sqlite3.h defines as macros.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace voraroz {
namespace {

using testing::TempFolder;

wxString U8(const char* text) { return wxString::FromUTF8(text); }

// Copies one table's rows as Import and Export do: inside one transaction, which a failure or a
// stop rolls back whole.
bool Copy(wxSQLite3Database& db, const TableRef& source, const std::vector<long>& numbers,
          const TableRef& destination, const CopyProgress& progress = {}) {
  wxSQLite3Transaction copy(&db);
  if (!AppendRowCopies(db, {{source, numbers, destination}}, progress)) return false;
  copy.Commit();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Selections

TEST(SelectedRowRuns, GroupsRowItemsOfOneTableInTreeOrderAndSkipsTableItems) {
  struct Case {
    const char* what;
    std::vector<SelectedTreeItem> items;
    std::vector<RowRun> runs;
  };
  auto table = [](const char* name) { return SelectedTreeItem{true, name, name}; };
  auto row = [](const char* name, const char* label) { return SelectedTreeItem{false, name, label}; };
  const Case cases[] = {
      {"nothing selected", {}, {}},
      {"table items only copy nothing", {table("A"), table("B")}, {}},
      {"a table item before its rows is skipped",
       {table("A"), row("A", "1"), row("A", "3")},
       {{"A", {1, 3}}}},
      {"each table is one run", {row("A", "1"), row("A", "2"), row("B", "1")}, {{"A", {1, 2}}, {"B", {1}}}},
      {"a table item between runs", {row("A", "2"), table("B"), row("B", "4"), row("B", "10")},
       {{"A", {2}}, {"B", {4, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RowRun> runs = SelectedRowRuns(c.items);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t index = 0; index < runs.size(); ++index) {
      EXPECT_EQ(runs[index].table, c.runs[index].table);
      EXPECT_EQ(runs[index].numbers, c.runs[index].numbers);
    }
  }
  EXPECT_THROW(SelectedRowRuns({row("A", "Root")}), std::runtime_error);
}

// ---------------------------------------------------------------------------------------------
// Creating and copying, with a real program database and a real second file attached as "ext".

class RowCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(m_folder.File("Voraroz Patcher.db"));
    wxSQLite3Statement attach = m_db.PrepareStatement("ATTACH DATABASE ? AS ext;");
    attach.Bind(1, m_folder.File("loaded.db"));
    attach.ExecuteUpdate();
  }

  /// Runs `work`, turning a database error into a failure that names it: wxSQLite3Exception is
  /// no std::exception, so GoogleTest would only call it an unknown exception.
  template <typename Work>
  static auto Checked(Work work) -> decltype(work()) {
    try {
      return work();
    } catch (const wxSQLite3Exception& error) {
      throw std::runtime_error("database error: " + std::string(error.GetMessage().utf8_str()));
    }
  }

  bool CopyRows(const TableRef& source, const std::vector<long>& numbers,
                const TableRef& destination, const CopyProgress& progress = {}) {
    return Checked([&] { return Copy(m_db, source, numbers, destination, progress); });
  }

  void Execute(const wxString& sql) {
    Checked([&] { m_db.ExecuteUpdate(sql); });
  }

  /// All rows of a table in ROWID order, each led by its ROWID; NULL reads as "<NULL>".
  std::vector<std::vector<wxString>> Rows(const TableRef& table) {
    return Checked([&] {
      std::vector<std::vector<wxString>> rows;
      wxSQLite3ResultSet result =
          m_db.ExecuteQuery("SELECT rowid, * FROM " + table.Sql() + " ORDER BY rowid;");
      while (result.NextRow()) {
        std::vector<wxString>& row = rows.emplace_back();
        for (int column = 0; column < result.GetColumnCount(); ++column)
          row.push_back(result.IsNull(column) ? wxString("<NULL>") : result.GetAsString(column));
      }
      return rows;
    });
  }

  /// Appends a row of texts to a table; a null pointer stores NULL.
  void Insert(const TableRef& table, const std::vector<const char*>& values) {
    wxString marks;
    for (size_t index = 0; index < values.size(); ++index) marks += index ? ", ?" : "?";
    Checked([&] {
      wxSQLite3Statement insert =
          m_db.PrepareStatement("INSERT INTO " + table.Sql() + " VALUES (" + marks + ");");
      for (size_t index = 0; index < values.size(); ++index) {
        if (values[index])
          insert.Bind(static_cast<int>(index) + 1, U8(values[index]));
        else
          insert.BindNull(static_cast<int>(index) + 1);
      }
      insert.ExecuteUpdate();
    });
  }

  /// The message of the failure that `action` throws.
  template <typename Action>
  std::string FailureOf(Action action) {
    try {
      action();
    } catch (const std::exception& error) {
      return error.what();
    } catch (const wxSQLite3Exception& error) {
      return std::string(error.GetMessage().utf8_str());
    }
    return "<no failure>";
  }

  TempFolder m_folder;
  wxSQLite3Database m_db;
};

TEST_F(RowCopyTest, CreatesMissingTablesWithTheVersionOrCustomSchema) {
  EXPECT_TRUE(CreateTableIfMissing(m_db, {"UIM06_ext", Schema::External}, TableKind::Version));
  EXPECT_TRUE(CreateTableIfMissing(m_db, {"Mods_CUST", Schema::Main}, TableKind::Custom));

  wxSQLite3ResultSet version = m_db.ExecuteQuery("SELECT * FROM ext.UIM06_ext LIMIT 0;");
  ASSERT_EQ(version.GetColumnCount(), kVersionColumnCount);
  EXPECT_EQ(version.GetColumnName(0), "Cell1_Storage");
  EXPECT_EQ(version.GetColumnName(940), "Harl_Cabers");
  wxSQLite3ResultSet custom = m_db.ExecuteQuery("SELECT * FROM main.Mods_CUST LIMIT 0;");
  ASSERT_EQ(custom.GetColumnCount(), kCustomColumnCount);
  EXPECT_EQ(custom.GetColumnName(0), "0_0");
  EXPECT_EQ(custom.GetColumnName(230), "20_10");
  EXPECT_FALSE(m_db.TableExists("UIM06_ext", "main"));

  // An existing table, named in any case, is used as it is.
  Execute("CREATE TABLE ext.\"Odd_ext\" (a char);");
  Insert({"Odd_ext", Schema::External}, {"kept"});
  EXPECT_FALSE(CreateTableIfMissing(m_db, {"ODD_EXT", Schema::External}, TableKind::Version));
  EXPECT_EQ(Rows({"Odd_ext", Schema::External}), (std::vector<std::vector<wxString>>{{"1", "kept"}}));
}

TEST_F(RowCopyTest, CopiesRowsByPositionAsTextsByColumnName) {
  // The source lacks the destination's column "extra" and orders its columns differently; names
  // with quotes must not break the statements.
  Execute("CREATE TABLE \"Odd \"\"name\" (b char, \"a\"\"q\" char, c);");
  Insert({"Odd \"name", Schema::Main}, {"b1", "it's \"quoted\"", nullptr});
  Insert({"Odd \"name", Schema::Main}, {"b2", "a2", "c2"});
  Insert({"Odd \"name", Schema::Main}, {"Gr\xC3\xBC\xC3\x9F" "e", "a3", "c3"});
  Execute("CREATE TABLE ext.\"Odd \"\"name_ext\" (\"a\"\"q\" char, extra char, b char, c char);");
  Insert({"Odd \"name_ext", Schema::External}, {"old", "old", "old", "old"});

  EXPECT_TRUE(CopyRows({"Odd \"name"}, {3, 1}, {"Odd \"name_ext", Schema::External}));
  const std::vector<std::vector<wxString>> expected = {
      {"1", "old", "old", "old", "old"},
      {"2", "a3", "<NULL>", U8("Gr\xC3\xBC\xC3\x9F" "e"), "c3"},
      {"3", U8("it's \"quoted\""), "<NULL>", "b1", ""},  // NULL arrives as the empty text
  };
  EXPECT_EQ(Rows({"Odd \"name_ext", Schema::External}), expected);
}

TEST_F(RowCopyTest, RowsAreFoundByPositionAndAppendedAfterTheLastRowWhateverTheGaps) {
  // Files written by other programs may have ROWID gaps; a copy must neither read the wrong row
  // nor write over a row that is there.
  Execute("CREATE TABLE ext.S_ext (v char);");
  for (const char* value : {"s1", "s2", "s3", "s4"}) Insert({"S_ext", Schema::External}, {value});
  Execute("DELETE FROM ext.S_ext WHERE rowid IN (1, 3);");
  Execute("CREATE TABLE T (v char);");
  for (const char* value : {"t1", "t2", "t3"}) Insert({"T"}, {value});
  Execute("DELETE FROM T WHERE rowid = 2;");

  // Positions 1 and 2 of S_ext are its rows with ROWIDs 2 and 4.
  EXPECT_TRUE(CopyRows({"S_ext", Schema::External}, {1, 2}, {"T"}));
  const std::vector<std::vector<wxString>> expected = {
      {"1", "t1"}, {"3", "t3"}, {"4", "s2"}, {"5", "s4"}};
  EXPECT_EQ(Rows({"T"}), expected);

  EXPECT_EQ(FailureOf([&] { CopyRows({"S_ext", Schema::External}, {1, 3}, {"T"}); }),
            "\"S_ext\" has no row 3");
  EXPECT_EQ(Rows({"T"}), expected);
}

TEST_F(RowCopyTest, ADestinationWithoutTheSourceColumnsTakesNothingAndIsNamed) {
  Execute("CREATE TABLE ext.Bonus_ext (" + VersionSchema() + ", Bonus char, Malus char);");
  std::vector<const char*> values(kVersionColumnCount + 2, "v");
  Insert({"Bonus_ext", Schema::External}, values);
  CreateTableIfMissing(m_db, {"UIM06"}, TableKind::Version);
  CreateTableIfMissing(m_db, {"Mods_CUST"}, TableKind::Custom);

  EXPECT_EQ(FailureOf([&] {
              CopyRows({"Bonus_ext", Schema::External}, {1}, {"UIM06"});
            }),
            "cannot copy rows of \"Bonus_ext\": \"UIM06\" has no columns named Bonus, Malus");
  // A version row into a custom table: the message names the first columns and counts the rest.
  EXPECT_EQ(FailureOf([&] {
              CopyRows({"Bonus_ext", Schema::External}, {1}, {"Mods_CUST"});
            }),
            "cannot copy rows of \"Bonus_ext\": \"Mods_CUST\" has no columns named Cell1_Storage, "
            "Cell1_Recharge, Cell1_Mass, Cell2_Storage, Cell2_Recharge, Cell2_Mass, "
            "Cell3_Storage, Cell3_Recharge, Cell3_Mass, Cell4_Storage and 933 more");
  EXPECT_EQ(FailureOf([&] {
              CopyRows({"Bonus_ext", Schema::External}, {1}, {"Missing"});
            }),
            "there is no table \"Missing\" to copy into");
  EXPECT_TRUE(Rows({"UIM06"}).empty());
  EXPECT_TRUE(Rows({"Mods_CUST"}).empty());

  // Column names match without regard to case, as in SQL.
  Execute("CREATE TABLE Upper (" + VersionSchema().Upper() + ", BONUS char, malus char);");
  EXPECT_TRUE(CopyRows({"Bonus_ext", Schema::External}, {1}, {"Upper"}));
  EXPECT_EQ(Rows({"Upper"}).size(), 1u);
}

TEST_F(RowCopyTest, AFailureOrAStopHalfwayLeavesTheDestinationAsItWas) {
  // The destination refuses the second of three rows: the copy stops there, and the caller's
  // transaction takes the first row back with it.
  Execute("CREATE TABLE ext.UIM06_ext (" + VersionSchema() + ");");
  for (const char* last : {"Harl Cabers", "refused", "Feyd Carlos"}) {
    std::vector<const char*> values(kVersionColumnCount, "v");
    values.back() = last;
    Insert({"UIM06_ext", Schema::External}, values);
  }
  Execute("CREATE TABLE UIM06 (" + VersionSchema() +
                     ", CHECK (Harl_Cabers IS NOT 'refused'));");
  Insert({"UIM06"}, std::vector<const char*>(kVersionColumnCount, "preset 1"));
  const std::vector<std::vector<wxString>> before = Rows({"UIM06"});

  const std::string failure =
      FailureOf([&] { CopyRows({"UIM06_ext", Schema::External}, {1, 2, 3}, {"UIM06"}); });
  EXPECT_NE(failure.find("CHECK constraint failed"), std::string::npos) << failure;
  EXPECT_EQ(Rows({"UIM06"}), before);
  EXPECT_TRUE(m_db.GetAutoCommit()) << "no transaction may stay open";

  // Progress is told after each group of rows with consecutive ROWIDs (rows 1 and 3 are two
  // groups), counted over all runs; answering false stops the copy.
  std::vector<std::pair<size_t, size_t>> told;
  const bool complete = CopyRows({"UIM06_ext", Schema::External}, {1, 3}, {"UIM06"},
                             [&](size_t copied, size_t total) {
                               told.push_back({copied, total});
                               return copied < 2;
                             });
  EXPECT_FALSE(complete);
  EXPECT_EQ(told, (std::vector<std::pair<size_t, size_t>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(Rows({"UIM06"}), before);
  EXPECT_TRUE(m_db.GetAutoCommit());
}

/// A connection that hands out its engine handle, to watch what the engine does.
class WatchedDatabase final : public wxSQLite3Database {
 public:
  using wxSQLite3Database::GetDatabaseHandle;
};

TEST(RowCopyLocks, TheProgramsOwnFileLoadedAsExtIsCopiedThroughMainAndWaitsForNoLock) {
  // A user may load the program's own database file: both schemas are then one file, and a copy
  // between them in one transaction would wait at its commit for the read lock the program holds
  // itself. Such a file is recognised, and copied within the main schema. Every wait is counted,
  // and refused.
  TempFolder folder;
  WatchedDatabase db;
  db.Open(folder.File("Voraroz Patcher.db"));
  auto attach = [&](const wxString& path) {
    wxSQLite3Statement statement = db.PrepareStatement("ATTACH DATABASE ? AS ext;");
    statement.Bind(1, path);
    statement.ExecuteUpdate();
  };
  attach(folder.File("other.db"));
  EXPECT_FALSE(AttachedIsMainFile(db));
  db.ExecuteUpdate("DETACH DATABASE ext;");
  attach(folder.File("Voraroz Patcher.db"));
  EXPECT_TRUE(AttachedIsMainFile(db));

  int waits = 0;
  sqlite3_busy_handler(
      static_cast<sqlite3*>(db.GetDatabaseHandle()),
      [](void* count, int) {
        ++*static_cast<int*>(count);
        return 0;
      },
      &waits);
  CreateTableIfMissing(db, {"UIM06"}, TableKind::Version);
  db.ExecuteUpdate("INSERT INTO UIM06 VALUES (" + DefaultValues() + ");");
  CreateTableIfMissing(db, {"UIM06_ext"}, TableKind::Version);
  EXPECT_TRUE(Copy(db, {"UIM06"}, {1}, {"UIM06_ext"}));
  EXPECT_TRUE(Copy(db, {"UIM06_ext"}, {1}, {"UIM06"}));
  EXPECT_EQ(waits, 0);
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT count(*) FROM ext.UIM06;");
  ASSERT_TRUE(rows.NextRow());
  EXPECT_EQ(rows.GetInt(0), 2);
}

}  // namespace
}  // namespace voraroz
