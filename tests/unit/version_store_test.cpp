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

TEST_F(VersionStoreTest, TheCompanionIsDerivedOnlyFromARealOffsetsName) {
  const struct {
    const char* name;
    bool offsetsShown;
    const char* companion;
  } cases[] = {
      {"B", false, "B_OFFS"},
      {"B_OFFS", true, "B"},
      {"b_offs", true, "b"},
      {"Engines_CUST", false, "Engines_CUST_OFFS"},
      {"Engines_CUST_OFFS", true, "Engines_CUST"},
      // Listed among offsets tables (LIKE '%_OFFS' lets any character stand for "_"), but not
      // named after a version: no companion.
      {"TAKEOFFS", true, ""},
      {"OFFS", true, ""},
      {"_OFFS", true, ""},
      {"B", true, ""},
  };
  for (const auto& test : cases)
    EXPECT_EQ(CompanionToDrop(test.name, test.offsetsShown), test.companion) << test.name;
}

TEST_F(VersionStoreTest, DroppingAVersionTakesItsCompanionAndNothingElse) {
  for (const char* name : {"UIM06", "TAK", "TAKEOFFS", "B", "C"}) CreateVersion(m_db, name);
  m_db.ExecuteUpdate("DROP TABLE C_OFFS;");

  DropTableWithCompanion(m_db, "B", false);
  EXPECT_EQ(AllTables(),
            (Names{"UIM06", "UIM06_OFFS", "TAK", "TAK_OFFS", "TAKEOFFS", "TAKEOFFS_OFFS", "C"}));
  // A missing offsets table is no error.
  DropTableWithCompanion(m_db, "C", false);
  // Shown as an offsets table, TAKEOFFS is dropped alone: "TAK" is another version.
  DropTableWithCompanion(m_db, "TAKEOFFS", true);
  EXPECT_EQ(AllTables(), (Names{"UIM06", "UIM06_OFFS", "TAK", "TAK_OFFS", "TAKEOFFS_OFFS"}));
  DropTableWithCompanion(m_db, "uim06_offs", true);
  EXPECT_EQ(AllTables(), (Names{"TAK", "TAK_OFFS", "TAKEOFFS_OFFS"}));
  // A name of no table drops nothing.
  DropTableWithCompanion(m_db, "nothing", false);
  EXPECT_EQ(AllTables().size(), 3u);
  EXPECT_TRUE(m_db.GetAutoCommit());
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
