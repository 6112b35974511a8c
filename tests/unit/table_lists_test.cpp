// The filters that turn the engine's table list into the lists the user sees: SQL LIKE patterns,
// where "_" matches any one character and letters match in any case.

#include "store/table_lists.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace voraroz {
namespace {

class TableListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(m_folder.File("lists.db"));
    // Creation order, not alphabetical order, is the order of every list.
    for (const char* name : {"UIM06", "UIM06_OFFS", "Zeta", "Zeta_OFFS", "Alpha", "Alpha_OFFS",
                             "TAKEOFFS", "ALT_cust", "Engines_CUST", "Engines_CUST_OFFS",
                             "UIM06_ext", "UIM06_OFFS_ext", "Engines_CUST_ext"})
      m_db.ExecuteUpdate(wxString::Format("CREATE TABLE \"%s\" (a char);", name));
  }
  std::vector<wxString> List(const wxString& filter) { return ListTables(m_db, filter); }

  testing::TempFolder m_folder;
  wxSQLite3Database m_db;
};

using Names = std::vector<wxString>;

TEST_F(TableListsTest, EachFilterListsItsFamilyInCreationOrder) {
  TableFilters filters;
  EXPECT_EQ(List(filters.version),
            (Names{"UIM06", "Zeta", "Alpha", "UIM06_ext", "UIM06_OFFS_ext", "Engines_CUST_ext"}));
  EXPECT_EQ(List(filters.custom), (Names{"ALT_cust", "Engines_CUST"}));
  EXPECT_EQ(List(filters.externalVersion),
            (Names{"UIM06", "UIM06_OFFS", "Zeta", "Zeta_OFFS", "Alpha", "Alpha_OFFS", "TAKEOFFS",
                   "ALT_cust", "Engines_CUST", "Engines_CUST_OFFS", "UIM06_ext"}));
  EXPECT_EQ(List(filters.externalCustom), (Names{"Engines_CUST_ext"}));

  filters.ShowVersionOffsets(true);
  // TAKEOFFS ends in a character and "offs": it counts as an offsets table.
  EXPECT_EQ(List(filters.version), (Names{"UIM06_OFFS", "Zeta_OFFS", "Alpha_OFFS", "TAKEOFFS"}));
  EXPECT_EQ(List(filters.externalVersion), (Names{"UIM06_OFFS_ext"}));
  filters.ShowCustomOffsets(true);
  EXPECT_EQ(List(filters.custom), (Names{"Engines_CUST_OFFS"}));

  filters.ShowVersionOffsets(false);
  filters.ShowCustomOffsets(false);
  EXPECT_EQ(filters.version, TableFilters().version);
  EXPECT_EQ(filters.externalVersion, TableFilters().externalVersion);
  EXPECT_EQ(filters.custom, TableFilters().custom);
  EXPECT_EQ(filters.externalCustom, TableFilters().externalCustom);
}

TEST_F(TableListsTest, CountsAndExistenceOfTables) {
  m_db.ExecuteUpdate("INSERT INTO Zeta VALUES ('1'), ('2'), ('3');");
  EXPECT_EQ(CountRows(m_db, "Zeta"), 3);
  EXPECT_EQ(CountPresets(m_db, "Zeta"), 3);
  EXPECT_EQ(CountPresets(m_db, "Alpha"), 0);
  EXPECT_TRUE(TableExists(m_db, "zeta"));
  EXPECT_FALSE(TableExists(m_db, "Zet"));
  EXPECT_FALSE(TableExists(m_db, "Zeta' OR '1'='1"));
}

}  // namespace
}  // namespace voraroz
