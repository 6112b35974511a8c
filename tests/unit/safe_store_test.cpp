// The store's defences against lost or damaged data: values read as they are stored, writes that
// check the row they replace, statements that keep to the program's own database, commits that
// report their own failure, and name suffixes compared as the database compares names.

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/sql_names.h"
#include "store/stored_text.h"
#include "store/table_lists.h"
#include "store/transaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <clocale>
#include <string>

namespace voraroz {
namespace {

using testing::TempFolder;

class SafeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(m_folder.File("store.db"));
    m_db.ExecuteUpdate("CREATE TABLE T (a char, b char, c char);");
  }
  wxString Hex(const wxString& sql) {
    wxSQLite3ResultSet rows = m_db.ExecuteQuery(sql);
    return rows.NextRow() ? rows.GetAsString(0) : wxString("<no row>");
  }

  TempFolder m_folder;
  wxSQLite3Database m_db;
};

TEST_F(SafeStoreTest, ValuesAreReadByTheirLengthAsUtf8OrElseAsWindows1252) {
  const struct {
    const char* note;
    const char* blob;  // the stored bytes, as an SQL blob literal cast to text
    std::wstring text;
  } cases[] = {
      {"UTF-8", "X'4D6F6F6EC3A9'", L"Moon\u00e9"},
      {"8-bit Windows-1252", "X'4D6F6F6EE9'", L"Moon\u00e9"},
      {"the code page's own letters", "X'80969F'", L"\u20ac\u2013\u0178"},
      {"a byte the code page leaves undefined", "X'81'", L"\u0081"},
      {"a zero byte inside", "X'3431003030'", std::wstring(L"41\0" L"00", 5)},
      {"an overlong form", "X'C080'", L"\u00c0\u20ac"},
      {"a surrogate", "X'EDA080'", L"\u00ed\u00a0\u20ac"},
      {"cut off after its lead byte", "X'41E282'", L"A\u00e2\u201a"},
      {"empty", "X''", L""},
  };
  long rowid = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.note);
    m_db.ExecuteUpdate(wxString::Format("INSERT INTO T VALUES (CAST(%s AS TEXT), 'x', NULL);",
                                        test.blob));
    const std::optional<PresetRow> row = ReadPresetRow(m_db, "T", ++rowid);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text(0, "<NULL>").ToStdWstring(), test.text);
    EXPECT_EQ(row->Shown(2), "");
    EXPECT_TRUE(row->nulls[2]);
  }
  EXPECT_TRUE(IsUtf8("\xF0\x9F\x98\x80", 4));
  EXPECT_FALSE(IsUtf8("\xF4\x90\x80\x80", 4));  // past U+10FFFF
}

TEST_F(SafeStoreTest, AWriteChecksThatTheRowStillHoldsWhatWasLoaded) {
  m_db.ExecuteUpdate("INSERT INTO T VALUES ('a', '', NULL), ('b', 'x', 'y');");
  const PresetRow loaded = *ReadPresetRow(m_db, "T", 1);
  const struct {
    const char* note;
    const char* change;  // what another program did since the load
    bool refused;
  } cases[] = {
      {"nothing", "", false},
      {"a value changed", "UPDATE T SET a = 'other' WHERE rowid = 1;", true},
      {"NULL became empty text", "UPDATE T SET c = '' WHERE rowid = 1;", true},
      {"empty text became NULL", "UPDATE T SET b = NULL WHERE rowid = 1;", true},
      {"deleted, the next row moved up", "DELETE FROM T WHERE rowid = 1;", true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.note);
    m_db.ExecuteUpdate("DELETE FROM T;");
    m_db.ExecuteUpdate("INSERT INTO T (rowid, a, b, c) VALUES (1, 'a', '', NULL), (2, 'b', 'x', 'y');");
    if (*test.change) m_db.ExecuteUpdate(test.change);
    if (wxString(test.note).StartsWith("deleted"))
      m_db.ExecuteUpdate("UPDATE T SET rowid = rowid - 1;");
    if (test.refused)
      EXPECT_THROW(RequireRowAsLoaded(m_db, "T", 1, loaded), RowChangedElsewhere);
    else
      EXPECT_NO_THROW(RequireRowAsLoaded(m_db, "T", 1, loaded));
  }
}

TEST_F(SafeStoreTest, WritesKeepToTheProgramsOwnDatabase) {
  m_db.ExecuteUpdate("INSERT INTO T VALUES ('a', 'b', 'c'), ('d', 'e', 'f');");
  // The loaded database holds a table the program's own lacks, and one of the same name.
  m_db.ExecuteUpdate("ATTACH DATABASE '" + m_folder.File("loaded.db") + "' AS ext;");
  m_db.ExecuteUpdate("CREATE TABLE ext.Other (a char, b char, c char);");
  m_db.ExecuteUpdate("INSERT INTO ext.Other VALUES ('x', 'y', 'z'), ('u', 'v', 'w');");
  m_db.ExecuteUpdate("CREATE TABLE ext.T (a char, b char, c char);");
  m_db.ExecuteUpdate("INSERT INTO ext.T VALUES ('x', 'y', 'z'), ('u', 'v', 'w');");
  const std::vector<wxString> names = {"a", "b", "c"};

  EXPECT_ANY_THROW(WriteColumns(m_db, "Other", names, 1, {{0, "written"}}));
  EXPECT_ANY_THROW(DeleteRowAndRenumber(m_db, "Other", 1));
  EXPECT_ANY_THROW(AppendEmptyPreset(m_db, "Other", names));
  EXPECT_ANY_THROW(HasPreset(m_db, "Other", 1));
  EXPECT_ANY_THROW(CountPresets(m_db, "Other"));
  EXPECT_EQ(Hex("SELECT group_concat(a) FROM ext.Other;"), "x,u");

  WriteColumns(m_db, "T", names, 1, {{0, "written"}, {2, "", true}});
  DeleteRowAndRenumber(m_db, "T", 2);
  EXPECT_EQ(Hex("SELECT a || '|' || b || '|' || ifnull(c, '<NULL>') FROM main.T;"),
            "written|b|<NULL>");
  EXPECT_EQ(Hex("SELECT group_concat(a) FROM ext.T;"), "x,u");
}

TEST_F(SafeStoreTest, AFailedCommitIsReportedWithItsOwnReasonAndRolledBack) {
  m_db.ExecuteUpdate("PRAGMA foreign_keys = ON;");
  m_db.ExecuteUpdate("CREATE TABLE Parent (id INTEGER PRIMARY KEY);");
  m_db.ExecuteUpdate(
      "CREATE TABLE Child (parent INTEGER REFERENCES Parent(id) DEFERRABLE INITIALLY DEFERRED);");
  // The row breaks a rule that is checked only at commit: the commit fails.
  std::string reason;
  try {
    Transaction transaction(m_db);
    m_db.ExecuteUpdate("INSERT INTO Child VALUES (7);");
    transaction.Commit();
  } catch (const wxSQLite3Exception& error) {
    reason = error.GetMessage().utf8_str().data();
  }
  EXPECT_NE(reason.find("FOREIGN KEY constraint failed"), std::string::npos) << reason;
  EXPECT_TRUE(m_db.GetAutoCommit()) << "the transaction was left open";
  EXPECT_EQ(Hex("SELECT count(*) FROM Child;"), "0");

  // Not committed: rolled back when it ends, whatever happens to the rollback.
  {
    Transaction transaction(m_db, Transaction::Kind::Immediate);
    m_db.ExecuteUpdate("INSERT INTO T VALUES ('gone', '', '');");
  }
  EXPECT_TRUE(m_db.GetAutoCommit());
  EXPECT_EQ(Hex("SELECT count(*) FROM T;"), "0");
}

TEST(NameSuffixes, ComparedAsTheDatabaseComparesNamesWhateverTheLocale) {
  // In a UTF-8 locale the long s folds to "S" and the Kelvin sign to "k"; names never do.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string restore = previous ? previous : "C";
  std::setlocale(LC_ALL, "C.UTF-8");
  const struct {
    const wchar_t* name;
    bool offsets;
    bool custom;
  } cases[] = {
      {L"UIM06_OFFS", true, false},
      {L"uim06_offs", true, false},
      {L"Engines_CUST", false, true},
      {L"ALT_cust", false, true},
      {L"A_OFF\u017f", false, false},  // long s
      {L"A_\u0441UST", false, false},  // Cyrillic es
      {L"A_CUS\u0442", false, false},
      {L"OFFS", false, false},
      {L"_OFFS", true, false},
      {L"", false, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(wxString(test.name).utf8_str().data());
    EXPECT_EQ(HasOffsetsSuffix(test.name), test.offsets);
    EXPECT_EQ(HasCustomSuffix(test.name), test.custom);
  }
  std::setlocale(LC_ALL, restore.c_str());
}

}  // namespace
}  // namespace voraroz
