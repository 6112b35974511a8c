// Creating and deleting versions, and the compaction that follows every deletion.

#include "store/version_store.h"

#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace voraroz {
namespace {

using Names = std::vector<wxString>;

class VersionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { m_db.Open(m_folder.File("versions.db")); }

  Names AllTables() { return ListTables(m_db, wxString()); }
  wxString Value(const wxString& table, long rowid, int column) {
    wxSQLite3Statement statement =
        m_db.PrepareStatement("SELECT * FROM " + QuoteIdentifier(table) + " WHERE rowid = ?;");
    statement.Bind(1, wxLongLong(rowid));
    wxSQLite3ResultSet rows = statement.ExecuteQuery();
    return rows.NextRow() ? rows.GetAsString(column) : wxString("<no row>");
  }

  testing::TempFolder m_folder;
  wxSQLite3Database m_db;
};

TEST_F(VersionStoreTest, ANewVersionIsTwoTablesSeededFromTheBuiltInDataSet) {
  // Names are quoted identifiers: blanks and both kinds of quote are part of the name.
  for (const wxString name : {"B", "Build 2 \"x\" 'y'"}) {
    SCOPED_TRACE(name.utf8_str().data());
    CreateVersion(m_db, name);
    EXPECT_EQ(CountRows(m_db, name), 1);
    EXPECT_EQ(CountRows(m_db, name + "_OFFS"), 1);
    EXPECT_EQ(Value(name, 1, 0), "2000000");
    EXPECT_EQ(Value(name, 1, kVersionColumnCount - 1), BuiltinColumns().back().value);
    EXPECT_EQ(Value(name + "_OFFS", 1, 34), "0x105D04");
    EXPECT_EQ(ReadColumnNames(m_db, name).size(), static_cast<size_t>(kVersionColumnCount));
  }
  EXPECT_EQ(AllTables(), (Names{"B", "B_OFFS", "Build 2 \"x\" 'y'", "Build 2 \"x\" 'y'_OFFS"}));

  // Saving under an existing name adds a preset and an offsets row; no table is made.
  m_db.ExecuteUpdate("UPDATE B SET Cell1_Storage = 'mine';");
  CreateVersion(m_db, "b");
  EXPECT_EQ(CountRows(m_db, "B"), 2);
  EXPECT_EQ(CountRows(m_db, "B_OFFS"), 2);
  EXPECT_EQ(Value("B", 1, 0), "mine");
  EXPECT_EQ(Value("B", 2, 0), "2000000");
  EXPECT_EQ(AllTables().size(), 4u);
}

TEST_F(VersionStoreTest, AVersionThatCannotBeMadeWholeLeavesNothingBehind) {
  // The version table can be made, but an unrelated one-column table holds the offsets name:
  // its insert fails after the version table was created and seeded.
  m_db.ExecuteUpdate("CREATE TABLE \"C_OFFS\" (a char);");
  EXPECT_THROW(CreateVersion(m_db, "C"), wxSQLite3Exception);
  EXPECT_EQ(AllTables(), (Names{"C_OFFS"}));
  EXPECT_EQ(CountRows(m_db, "C_OFFS"), 0);
  EXPECT_TRUE(m_db.GetAutoCommit()) << "a transaction was left open";

  // The same when the name itself belongs to such a table.
  EXPECT_THROW(CreateVersion(m_db, "C_OFFS"), wxSQLite3Exception);
  EXPECT_EQ(AllTables(), (Names{"C_OFFS"}));
  EXPECT_TRUE(m_db.GetAutoCommit());
}

TEST_F(VersionStoreTest, OnlyVersionsAndCustomPatchTablesOfTheProgramsOwnDatabaseQualify) {
  for (const char* name : {"UIM06", "TAKEOFFS", "Engines_CUST"}) CreateVersion(m_db, name);
  m_db.ExecuteUpdate("CREATE TABLE ALT_cust (a char);");
  // A table only the loaded database holds is no table of the program's own.
  m_db.ExecuteUpdate("ATTACH DATABASE '" + m_folder.File("other.db") + "' AS ext;");
  m_db.ExecuteUpdate("CREATE TABLE ext.Other (a char);");
  m_db.ExecuteUpdate("CREATE TABLE ext.Other_CUST (a char);");
  const struct {
    const char* name;
    bool version;
    bool custom;
  } cases[] = {
      {"UIM06", true, false},
      {"uim06", true, false},  // names compare as the database compares them
      {"UIM06_OFFS", false, false},
      {"TAKEOFFS", false, false},  // listed with the offsets tables ("_" is any character)
      {"Engines_CUST", false, true},
      {"ALT_cust", false, true},
      {"Engines_CUST_OFFS", false, false},
      {"Other", false, false},
      {"Other_CUST", false, false},
      {"nothing", false, false},
      {"", false, false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(IsVersionTable(m_db, test.name), test.version) << test.name;
    EXPECT_EQ(IsCustomPatchTable(m_db, test.name), test.custom) << test.name;
  }
}

TEST_F(VersionStoreTest, DroppingAPairTakesTheTableAndItsOffsetsFromTheProgramsDatabaseOnly) {
  for (const char* name : {"UIM06", "B", "C"}) CreateVersion(m_db, name);
  m_db.ExecuteUpdate("DROP TABLE C_OFFS;");
  // The loaded database holds a version of the same name, and one the program's lacks.
  m_db.ExecuteUpdate("ATTACH DATABASE '" + m_folder.File("other.db") + "' AS ext;");
  for (const char* name : {"B", "B_OFFS", "D", "D_OFFS"})
    m_db.ExecuteUpdate(wxString::Format("CREATE TABLE ext.%s (a char);", name));

  DropTablePair(m_db, "B");
  EXPECT_EQ(AllTables(), (Names{"UIM06", "UIM06_OFFS", "C"}));
  // A missing offsets table is no error.
  DropTablePair(m_db, "C");
  EXPECT_EQ(AllTables(), (Names{"UIM06", "UIM06_OFFS"}));
  // A name the program's database lacks drops nothing, not even the loaded database's table.
  DropTablePair(m_db, "D");
  EXPECT_EQ(AllTables(), (Names{"UIM06", "UIM06_OFFS"}));
  EXPECT_EQ(ListTables(m_db, wxString(), Schema::External), (Names{"B", "B_OFFS", "D", "D_OFFS"}));
  EXPECT_TRUE(m_db.GetAutoCommit());
}

TEST_F(VersionStoreTest, StartUpSeedsEachBuiltInTableWhenItIsEmpty) {
  const struct {
    bool versionEmpty;
    bool offsetsEmpty;
    long versionRows;
    long offsetsRows;
  } cases[] = {
      {false, false, 2, 1},  // nothing to do: the second preset stays
      {true, false, 1, 1},   // the offsets row is not doubled
      {false, true, 2, 1},   // an emptied offsets table is seeded again
      {true, true, 1, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.versionEmpty << test.offsetsEmpty);
    m_db.ExecuteUpdate("DROP TABLE IF EXISTS UIM06;");
    m_db.ExecuteUpdate("DROP TABLE IF EXISTS UIM06_OFFS;");
    PrepareProgramDatabase(m_db);
    CreateVersion(m_db, "UIM06");  // a second preset, and a second offsets row
    m_db.ExecuteUpdate("DELETE FROM UIM06_OFFS WHERE rowid = 2;");
    if (test.versionEmpty) m_db.ExecuteUpdate("DELETE FROM UIM06;");
    if (test.offsetsEmpty) m_db.ExecuteUpdate("DELETE FROM UIM06_OFFS;");
    PrepareProgramDatabase(m_db);
    EXPECT_EQ(CountRows(m_db, "UIM06"), test.versionRows);
    EXPECT_EQ(CountRows(m_db, "UIM06_OFFS"), test.offsetsRows);
    EXPECT_EQ(Value("UIM06_OFFS", 1, 0), BuiltinColumns().front().offset);
  }
}

TEST_F(VersionStoreTest, CompactingNumbersTheRowsOneToNInTheirOrder) {
  m_db.ExecuteUpdate("CREATE TABLE T (a char);");
  m_db.ExecuteUpdate("INSERT INTO T VALUES ('one'), ('two'), ('three'), ('four');");
  m_db.ExecuteUpdate("DELETE FROM T WHERE rowid = 2;");
  CompactDatabase(m_db);
  EXPECT_EQ(Value("T", 1, 0), "one");
  EXPECT_EQ(Value("T", 2, 0), "three");
  EXPECT_EQ(Value("T", 3, 0), "four");
  EXPECT_EQ(CountPresets(m_db, "T"), 3);
}

}  // namespace
}  // namespace voraroz
