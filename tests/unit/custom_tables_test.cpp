// Custom patch tables without a window: creating them, and saving, adding, deleting and resetting
// their presets.

#include "custom/custom_tables.h"

#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/version_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <stdexcept>

namespace voraroz {
namespace {

using Texts = std::vector<wxString>;

// A grid's texts: cell i holds "<tag><i>".
Texts Cells(const wxString& tag) {
  // Every cell gets a different text, so a value written to the wrong column shows up when whole
  // rows are compared.
  Texts cells;
  for (int i = 0; i < kCustomColumnCount; ++i) cells.push_back(wxString::Format("%s%d", tag, i));
  return cells;
}

// Each test gets a database file of its own in a fresh folder, so rowids start at 1 and no test
// sees another's tables.
class CustomTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { m_db.Open(m_folder.File("custom.db")); }

  /// Column `column` of row `rowid`, NULL read as "<NULL>".
  wxString Value(const wxString& table, long rowid, int column) {
    // A table name cannot be bound as a parameter, so it is quoted into the SQL; only the rowid is
    // bound.
    wxSQLite3Statement statement =
        m_db.PrepareStatement("SELECT * FROM " + QuoteIdentifier(table) + " WHERE rowid = ?;");
    statement.Bind(1, wxLongLong(rowid));
    wxSQLite3ResultSet rows = statement.ExecuteQuery();
    // A missing row gives this marker in every column, so a row comparison fails with a readable
    // text instead of throwing.
    if (!rows.NextRow()) return "<no row>";
    return rows.IsNull(column) ? wxString("<NULL>") : rows.GetAsString(column);
  }
  Texts Row(const wxString& table, long rowid) {
    Texts texts;
    for (int column = 0; column < kCustomColumnCount; ++column)
      texts.push_back(Value(table, rowid, column));
    return texts;
  }
  /// A custom patch table "T_CUST" whose presets hold Cells("p1"), Cells("p2"), ...
  void MakeTable(int presets) {
    // Creating the table already leaves one empty preset at rowid 1, so p1 is saved over it and
    // only p2 onwards are appended. MakeTable(3) thus gives rowids 1 to 3.
    CreateCustomTable(m_db, "T");
    WriteCustomPreset(m_db, "T_CUST", 1, Cells("p1"));
    for (int preset = 2; preset <= presets; ++preset)
      AppendCustomPreset(m_db, "T_CUST", Cells(wxString::Format("p%d", preset)));
  }

  // Declared before the database: members are destroyed in reverse order, so the database closes
  // before its folder goes.
  testing::TempFolder m_folder;
  wxSQLite3Database m_db;
};

TEST_F(CustomTablesTest, ANewTableAndItsOffsetsTableHoldOneEmptyPresetEach) {
  // The second name holds both kinds of SQL quote, so it breaks any statement that inserts the
  // name unescaped.
  for (const wxString base : {"Engines", "it's \"odd\""}) {
    SCOPED_TRACE(base.utf8_str().data());
    CreateCustomTable(m_db, base);
    for (const wxString& table : {base + "_CUST", base + "_CUST_OFFS"}) {
      EXPECT_EQ(CountRows(m_db, table), 1);
      EXPECT_EQ(Row(table, 1), Texts(kCustomColumnCount, "<NULL>"));
      const Texts names = ReadColumnNames(m_db, table);
      ASSERT_EQ(names.size(), static_cast<size_t>(kCustomColumnCount));
      EXPECT_EQ(names[0], "0_0");
      // Names are zero-based "row_column" over 11 columns a row: 2 * 11 + 1 = 23, and the last
      // cell is 20 * 11 + 10 = 230.
      EXPECT_EQ(names[23], "2_1");  // grid row 2, column 1: row label 3, column label B
      EXPECT_EQ(names[230], "20_10");
    }
  }
  // Again under an existing name: each table gains one empty row, no table is made.
  CreateCustomTable(m_db, "ENGINES");
  // SQLite compares table names without regard to ASCII case, so "ENGINES" reaches the tables made
  // for "Engines".
  EXPECT_EQ(CountRows(m_db, "Engines_CUST"), 2);
  EXPECT_EQ(CountRows(m_db, "Engines_CUST_OFFS"), 2);
  EXPECT_EQ(ListTables(m_db, wxString()).size(), 4u);
}

TEST_F(CustomTablesTest, ATableThatCannotBeMadeWholeLeavesNothingBehind) {
  // This table already holds the offsets name, and its NOT NULL column refuses an empty row, so
  // the pair cannot be completed and no X_CUST may remain.
  m_db.ExecuteUpdate("CREATE TABLE \"X_CUST_OFFS\" (a char NOT NULL);");
  EXPECT_THROW(CreateCustomTable(m_db, "X"), wxSQLite3Exception);
  EXPECT_EQ(ListTables(m_db, wxString()), Texts{"X_CUST_OFFS"});
  EXPECT_TRUE(m_db.GetAutoCommit()) << "a transaction was left open";
}

TEST_F(CustomTablesTest, SavingWritesEveryCellIntoTheShownPresetOnly) {
  MakeTable(3);
  Texts cells = Cells("new");
  // An apostrophe would end a text literal early if the cell were pasted into the SQL unescaped.
  cells[23] = "it's";
  cells[24] = "";  // an empty cell is stored as empty text, not NULL
  WriteCustomPreset(m_db, "T_CUST", 2, cells);
  EXPECT_EQ(Row("T_CUST", 2), cells);
  EXPECT_EQ(Row("T_CUST", 1), Cells("p1"));
  EXPECT_EQ(Row("T_CUST", 3), Cells("p3"));
}

TEST_F(CustomTablesTest, ASaveThatCannotBeDoneWritesNothing) {
  MakeTable(1);
  m_db.ExecuteUpdate("CREATE TABLE Narrow_CUST (a char);");
  m_db.ExecuteUpdate("INSERT INTO Narrow_CUST VALUES ('kept');");
  const struct {
    const char* table;
    long preset;
    const char* reason;
    bool appendFails;  // an append needs no existing preset
  } cases[] = {
      {"Missing_CUST", 1, "there is no table \"Missing_CUST\"", true},
      {"Narrow_CUST", 1, "\"Narrow_CUST\" has 1 columns, where a custom patch table has 231",
       true},
      {"T_CUST", 2, "\"T_CUST\" has no preset 2", false},
  };
  for (const auto& test : cases) {
    try {
      WriteCustomPreset(m_db, test.table, test.preset, Cells("x"));
      ADD_FAILURE() << test.table << " was saved";
    } catch (const std::runtime_error& error) {
      // Only a std::runtime_error is caught here; a wxSQLite3Exception is not one, so an engine
      // error in place of the worded reason fails the test.
      EXPECT_STREQ(error.what(), test.reason);
    }
    // T_CUST is left out because an append there would succeed and add a second preset.
    if (test.appendFails) {
      EXPECT_THROW(AppendCustomPreset(m_db, test.table, Cells("x")), std::runtime_error)
          << test.table;
    }
  }
  EXPECT_EQ(Value("Narrow_CUST", 1, 0), "kept");
  EXPECT_EQ(CountRows(m_db, "Narrow_CUST"), 1);
  EXPECT_EQ(Row("T_CUST", 1), Cells("p1"));
  EXPECT_TRUE(m_db.GetAutoCommit());
}

TEST_F(CustomTablesTest, AnAppendedPresetComesLastWithTheGivenCells) {
  MakeTable(3);
  EXPECT_EQ(AppendCustomPreset(m_db, "T_CUST", Cells("four")), 4);
  EXPECT_EQ(Row("T_CUST", 4), Cells("four"));
  EXPECT_EQ(CountPresets(m_db, "T_CUST"), 4);
}

TEST_F(CustomTablesTest, DeletingAPresetAndCompactingRenumbersTheRest) {
  MakeTable(4);
  // Rowids 1, 3 and 4 remain after this; compacting closes the gap, so p3 is then read at 2 and p4
  // at 3.
  EXPECT_EQ(DeleteCustomPreset(m_db, "T_CUST", 2), PresetDeletion::Deleted);
  CompactDatabase(m_db);
  EXPECT_EQ(CountRows(m_db, "T_CUST"), 3);
  EXPECT_EQ(Row("T_CUST", 1), Cells("p1"));
  EXPECT_EQ(Row("T_CUST", 2), Cells("p3"));
  EXPECT_EQ(Row("T_CUST", 3), Cells("p4"));

  EXPECT_EQ(DeleteCustomPreset(m_db, "T_CUST", 4), PresetDeletion::NoSuchPreset);
  // With no compacting in between, the numbers hold still: 3 is p4 and 1 is p1, which leaves p3 at
  // rowid 2 until the next compacting moves it to 1.
  EXPECT_EQ(DeleteCustomPreset(m_db, "T_CUST", 3), PresetDeletion::Deleted);
  EXPECT_EQ(DeleteCustomPreset(m_db, "T_CUST", 1), PresetDeletion::Deleted);
  CompactDatabase(m_db);
  // The last preset stays: a table without rows cannot be shown.
  EXPECT_EQ(DeleteCustomPreset(m_db, "T_CUST", 1), PresetDeletion::OnlyPreset);
  EXPECT_EQ(Row("T_CUST", 1), Cells("p3"));
  EXPECT_THROW(DeleteCustomPreset(m_db, "Missing_CUST", 1), std::runtime_error);
}

TEST_F(CustomTablesTest, DefaultsCopyTheFirstPresetKeepingNulls) {
  MakeTable(3);
  // A copy that went through plain texts would turn this NULL into an empty text.
  m_db.ExecuteUpdate("UPDATE T_CUST SET \"0_0\" = NULL WHERE rowid = 1;");
  CopyFirstCustomPreset(m_db, "T_CUST", 3);
  Texts expected = Cells("p1");
  expected[0] = "<NULL>";
  EXPECT_EQ(Row("T_CUST", 3), expected);
  EXPECT_EQ(Row("T_CUST", 2), Cells("p2"));
  EXPECT_THROW(CopyFirstCustomPreset(m_db, "T_CUST", 4), std::runtime_error);
  // Autocommit is off inside a transaction, so this shows that the failed copy left none open.
  EXPECT_TRUE(m_db.GetAutoCommit());
}

}  // namespace
}  // namespace voraroz
