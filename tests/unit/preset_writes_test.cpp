// Preset writes on a real database file: texts land in the named columns of one row as text, rows
// are appended, copied and deleted with their numbers kept 1..N, and a failure inside a
// transaction leaves the row as it was.

#include "presets/preset_writes.h"

#include "presets/preset_rows.h"
#include "store/version_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <stdexcept>
#include <vector>

namespace voraroz {
namespace {

using testing::TempFolder;

// A small table whose names need quoting: a quote, a blank and a keyword.
const char kTable[] = "my \"odd\" version";
const std::vector<wxString> kColumns = {"a", "it's", "select", "we\"ird", "e"};

class PresetWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(m_folder.File("writes.db"));
    m_db.ExecuteUpdate(
        "CREATE TABLE \"my \"\"odd\"\" version\" (a char, \"it's\" char, \"select\" char, "
        "\"we\"\"ird\" char, e char);");
  }

  // Appends a row whose column i holds `prefix` + i; column 4 is left NULL.
  void AddRow(const wxString& prefix) {
    wxSQLite3Statement insert =
        m_db.PrepareStatement("INSERT INTO \"my \"\"odd\"\" version\" VALUES (?, ?, ?, ?, NULL);");
    for (int column = 0; column < 4; ++column)
      insert.Bind(column + 1, wxString::Format("%s%d", prefix, column));
    insert.ExecuteUpdate();
  }

  // Every row in ROWID order: "rowid:" then the columns, NULL as "<NULL>", joined by "|".
  std::vector<wxString> Rows() {
    std::vector<wxString> rows;
    wxSQLite3ResultSet result =
        m_db.ExecuteQuery("SELECT rowid, * FROM \"my \"\"odd\"\" version\" ORDER BY rowid;");
    while (result.NextRow()) {
      wxString row = result.GetAsString(0) + ":";
      for (int column = 1; column < result.GetColumnCount(); ++column)
        row += (column > 1 ? "|" : "") +
               (result.IsNull(column) ? wxString("<NULL>") : result.GetAsString(column));
      rows.push_back(row);
    }
    return rows;
  }

  TempFolder m_folder;
  wxSQLite3Database m_db;
};

TEST_F(PresetWritesTest, WritesStoreTextsAlikeWhateverTheColumnsPerStatement) {
  const std::vector<ColumnText> texts = {
      {0, "it's"}, {1, "NULL"}, {3, wxString::FromUTF8("\"; DROP TABLE x; -- \xc3\xa9")}, {4, ""}};
  for (int perStatement : {1, 2, kColumnsPerStatement}) {
    SCOPED_TRACE(perStatement);
    m_db.ExecuteUpdate("DELETE FROM \"my \"\"odd\"\" version\";");
    AddRow("p");
    AddRow("q");
    WriteColumns(m_db, kTable, kColumns, 2, texts, perStatement);
    EXPECT_EQ(Rows(), (std::vector<wxString>{
                          "1:p0|p1|p2|p3|<NULL>",
                          wxString::FromUTF8("2:it's|NULL|q2|\"; DROP TABLE x; -- \xc3\xa9|")}));
    // "NULL" is four letters of text, not SQL NULL.
    wxSQLite3ResultSet types = m_db.ExecuteQuery(
        "SELECT typeof(\"it's\"), typeof(e) FROM \"my \"\"odd\"\" version\" WHERE rowid = 2;");
    ASSERT_TRUE(types.NextRow());
    EXPECT_EQ(types.GetAsString(0), "text");
    EXPECT_EQ(types.GetAsString(1), "text");
  }
}

TEST_F(PresetWritesTest, AWriteToAMissingRowOrColumnFailsAndTheTransactionUndoesItsFirstPart) {
  AddRow("p");
  EXPECT_THROW(WriteColumns(m_db, kTable, kColumns, 2, {{0, "x"}}), std::runtime_error);
  EXPECT_EQ(Rows(), std::vector<wxString>{"1:p0|p1|p2|p3|<NULL>"});

  // One column per statement: column 0 is written before column 9 is found missing.
  {
    wxSQLite3Transaction transaction(&m_db);
    EXPECT_THROW(WriteColumns(m_db, kTable, kColumns, 1, {{0, "x"}, {9, "y"}}, 1),
                 std::runtime_error);
  }
  EXPECT_EQ(Rows(), std::vector<wxString>{"1:p0|p1|p2|p3|<NULL>"});
}

TEST_F(PresetWritesTest, ChecksNameTablesWithTheirRowsAndColumns) {
  EXPECT_EQ(ColumnsOfTable(m_db, kTable, 5), kColumns);
  EXPECT_THROW(ColumnsOfTable(m_db, kTable, 6), std::runtime_error);
  EXPECT_THROW(ColumnsOfTable(m_db, "missing", 1), std::runtime_error);
  EXPECT_THROW(ColumnsOfTable(m_db, "", 1), std::runtime_error);

  EXPECT_FALSE(HasSeveralRows(m_db, kTable));
  EXPECT_FALSE(HasPreset(m_db, kTable, 1));
  AddRow("p");
  EXPECT_FALSE(HasSeveralRows(m_db, kTable));
  EXPECT_TRUE(HasPreset(m_db, kTable, 1));
  EXPECT_FALSE(HasPreset(m_db, kTable, 2));
  AddRow("q");
  AddRow("r");
  EXPECT_TRUE(HasSeveralRows(m_db, kTable));
}

TEST_F(PresetWritesTest, AppendsAnEmptyRowAndCopiesColumnsKeepingNulls) {
  AddRow("p");
  AddRow("q");
  EXPECT_EQ(AppendEmptyPreset(m_db, kTable, kColumns), 3);
  EXPECT_EQ(Rows().back(), "3:<NULL>|<NULL>|<NULL>|<NULL>|<NULL>");

  // Columns 2 to 4 of row 2 onto row 3; a NULL arrives as NULL, not as text.
  m_db.ExecuteUpdate("UPDATE \"my \"\"odd\"\" version\" SET e = 'x' WHERE rowid = 3;");
  CopyColumns(m_db, kTable, kColumns, 2, 3, 2, 3);
  EXPECT_EQ(Rows().back(), "3:<NULL>|<NULL>|q2|q3|<NULL>");
  // A row onto itself changes nothing.
  CopyColumns(m_db, kTable, kColumns, 1, 1, 0, 5);
  EXPECT_EQ(Rows().front(), "1:p0|p1|p2|p3|<NULL>");

  EXPECT_THROW(CopyColumns(m_db, kTable, kColumns, 7, 3, 0, 5), std::runtime_error);
  EXPECT_THROW(CopyColumns(m_db, kTable, kColumns, 1, 7, 0, 5), std::runtime_error);
  EXPECT_THROW(CopyColumns(m_db, kTable, kColumns, 1, 3, 3, 5), std::runtime_error);
  EXPECT_EQ(Rows().back(), "3:<NULL>|<NULL>|q2|q3|<NULL>");
}

TEST_F(PresetWritesTest, DeletingARowMovesTheLaterRowsDownAndCompactionKeepsThem) {
  struct Case {
    long deleted;
    std::vector<wxString> rows;
  };
  const Case cases[] = {
      {1, {"1:b0|b1|b2|b3|<NULL>", "2:c0|c1|c2|c3|<NULL>", "3:d0|d1|d2|d3|<NULL>"}},
      {2, {"1:a0|a1|a2|a3|<NULL>", "2:c0|c1|c2|c3|<NULL>", "3:d0|d1|d2|d3|<NULL>"}},
      {4, {"1:a0|a1|a2|a3|<NULL>", "2:b0|b1|b2|b3|<NULL>", "3:c0|c1|c2|c3|<NULL>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    m_db.ExecuteUpdate("DELETE FROM \"my \"\"odd\"\" version\";");
    m_db.ExecuteUpdate("VACUUM;");
    for (const char* prefix : {"a", "b", "c", "d"}) AddRow(prefix);
    {
      wxSQLite3Transaction transaction(&m_db);
      DeleteRowAndRenumber(m_db, kTable, c.deleted);
      transaction.Commit();
    }
    EXPECT_EQ(Rows(), c.rows);
    CompactDatabase(m_db);
    EXPECT_EQ(Rows(), c.rows);
    // The next row appended follows the last without a gap.
    EXPECT_EQ(AppendEmptyPreset(m_db, kTable, kColumns), 4);
  }
  EXPECT_THROW(DeleteRowAndRenumber(m_db, kTable, 9), std::runtime_error);
  EXPECT_EQ(Rows().size(), 4u);
}

}  // namespace
}  // namespace voraroz
