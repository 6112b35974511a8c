// The built-in data set: the four texts keep the exact forms that are pasted into SQL, the
// columns sit where the editors and the patcher look for them, and the offsets follow the game's
// layout.

#include "store/builtin_data.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/tokenzr.h>
#include <wx/wxsqlite3.h>

#include <set>

namespace voraroz {
namespace {

// Splits a list at each separator that stands outside single quotes, as SQL reads it.
std::vector<wxString> Items(const wxString& text, const wxString& separator) {
  // Starts with one empty item, so an empty text gives one item, not none.
  std::vector<wxString> items(1);
  bool quoted = false;
  for (size_t at = 0; at < text.length(); ++at) {
    if (!quoted && text.compare(at, separator.length(), separator) == 0) {
      items.emplace_back();
      // The loop's own increment steps over the separator's last character.
      at += separator.length() - 1;
      continue;
    }
    // A doubled quote inside a value flips the state twice and leaves it quoted, as SQL's escape
    // needs.
    if (text[at] == '\'') quoted = !quoted;
    items.back() += text[at];
  }
  return items;
}

TEST(BuiltinData, TheFourTextsHaveTheirExactForms) {
  const std::vector<wxString> schema = Items(VersionSchema(), ", ");
  ASSERT_EQ(schema.size(), 941u);
  EXPECT_TRUE(VersionSchema().StartsWith("Cell1_Storage char, Cell1_Recharge char, Cell1_Mass char"));
  EXPECT_TRUE(VersionSchema().EndsWith("Feyd_Carlos char, Harl_Cabers char"));
  for (const wxString& definition : schema) EXPECT_TRUE(definition.EndsWith(" char")) << definition;

  // Separators differ: the value lists use a bare comma, the schemas a comma and a blank. With the
  // wrong one the counts or the items would not match.
  const std::vector<wxString> values = Items(DefaultValues(), ",");
  ASSERT_EQ(values.size(), 941u);
  EXPECT_TRUE(DefaultValues().StartsWith("'2000000','410','10','4000000'"));
  const std::vector<wxString> offsets = Items(DefaultOffsets(), ",");
  ASSERT_EQ(offsets.size(), 941u);
  EXPECT_TRUE(DefaultOffsets().StartsWith("'0x1061F4','0x1061F8','0x1061FC'"));
  for (size_t index = 0; index < 941; ++index) {
    // Quoted, with no quote inside: the texts are valid SQL value lists without escaping.
    for (const wxString& item : {values[index], offsets[index]}) {
      // The length check rules out a lone quote, which would both start and end the item.
      EXPECT_TRUE(item.StartsWith("'") && item.EndsWith("'") && item.length() >= 2) << item;
      EXPECT_EQ(item.Mid(1, item.length() - 2).Find('\''), wxNOT_FOUND) << item;
    }
  }

  // 21 rows of 11 columns, named row_column from zero: item 23 is 2 * 11 + 1, hence '2_1', and the
  // last is 20 * 11 + 10 = 230.
  const std::vector<wxString> custom = Items(CustomSchema(), ", ");
  ASSERT_EQ(custom.size(), 231u);
  EXPECT_EQ(custom.front(), "'0_0' char");
  EXPECT_EQ(custom[1], "'0_1' char");
  EXPECT_EQ(custom[23], "'2_1' char");
  EXPECT_EQ(custom.back(), "'20_10' char");
}

TEST(BuiltinData, ColumnsSitWhereTheEditorsLookForThem) {
  const std::vector<BuiltinColumn>& columns = BuiltinColumns();
  struct Expected {
    int index;
    const char* name;
  };
  // Mostly the edges of sections: a shift by one column anywhere shows up as a wrong name at the
  // next edge. Column 150, for instance, is the last pod field and 151 the first item field.
  for (const Expected& expected : std::initializer_list<Expected>{
           {0, "Cell1_Storage"}, {14, "CellF_Mass"}, {15, "Engine1_MThrust"},
           {33, "Moth1_ObjID"}, {120, "Remote01_Price"}, {121, "Pod1_ID"}, {150, "Pod5_Model"},
           {151, "Ore_Term_Name"}, {152, "Ore_Ext_Name"}, {271, "Engine1_Ext_Name"},
           {773, "Narcotron_Mass"}, {940, "Harl_Cabers"}})
    EXPECT_EQ(columns[expected.index].name, expected.name) << "column " << expected.index;

  // Slot 24, the fusion cell, as the item form shows it.
  const int fusion = kFirstItemColumn + 24 * kItemFieldCount;
  EXPECT_EQ(columns[fusion].value, "fusioncell");
  EXPECT_EQ(columns[fusion + 1].value, "Fusion Cell");
  EXPECT_EQ(columns[fusion + 2].value, "15000");
  EXPECT_EQ(columns[fusion + 3].value, "67");
  EXPECT_EQ(columns[fusion + 4].value, "CELL5.SHP");
  EXPECT_EQ(columns[fusion + 6].value, "5");
  EXPECT_EQ(columns[kFirstItemColumn + 88 * kItemFieldCount + 1].value, "Narcotron");
  EXPECT_EQ(columns[kRandomNamesColumn - 1].name, "Narcotron_Mass");
  // Feyd_Carlos is column 939, the last but one, which puts the first pilot name at 884.
  EXPECT_EQ(columns[kPilotNamesColumn + 55].value, "Feyd Carlos");
}

TEST(BuiltinData, NameColumnsAreUniqueAndNineCarryADigit) {
  std::set<wxString> seen;
  int withDigit = 0;
  for (int index = 0; index < kVersionColumnCount; ++index) {
    const BuiltinColumn& column = BuiltinColumns()[index];
    // Compared in lower case because SQLite ignores case in column names; two that differ only in
    // case could not share a table.
    EXPECT_TRUE(seen.insert(column.name.Lower()).second) << "duplicate column " << column.name;
    // Earlier columns count for uniqueness but are not named after their values.
    if (index < kRandomNamesColumn) continue;
    // Named after the value: trailing blanks dropped, inner blanks turned into "_", maybe a digit.
    wxString base = column.value;
    base.Trim(true);
    base.Replace(" ", "_");
    // Accepts exactly one extra character, a digit at the end: base "Ann" allows "Ann2" but not
    // "Ann12".
    const bool digit = column.name.length() == base.length() + 1 &&
                       wxIsdigit(column.name.Last()) && column.name.StartsWith(base);
    EXPECT_TRUE(column.name == base || digit) << column.name << " for '" << column.value << "'";
    if (digit) ++withDigit;
  }
  EXPECT_EQ(withDigit, 9);
}

// The offset that each section's layout gives column `index`; Cells stand one by one.
long ExpectedOffset(int index) {
  static const long cells[15] = {0x1061F4, 0x1061F8, 0x1061FC, 0x106204, 0x106208,
                                 0x10620C, 0x106214, 0x106218, 0x10621C, 0x106224,
                                 0x106228, 0x10622C, 0x106234, 0x106238, 0x10623C};
  struct Section {
    int first, fields;
    long base, stride;
    std::vector<long> fieldOffsets;
  };
  // Kept in ascending order of first column, which the backward search below relies on.
  static const Section sections[] = {
      {kEnginesColumn, 6, 0x106260, 0x1C, {0x0, 0x4, 0x8, 0xC, 0x10, 0x14}},
      {kMothsColumn, 11, 0x105D00, 0x78,
       {0x0, 0x4, 0x24, 0x44, 0x48, 0x4C, 0x5C, 0x60, 0x64, 0x68, 0x6C}},
      {kPodsColumn, 6, 0x1060F0, 0x30, {0x0, 0x4, 0x8, 0xC, 0x10, 0x20}},
      {kFirstItemColumn, 7, 0xF2608, 0x15C, {0x0, 0x20, 0x40, 0x44, 0x48, 0x58, 0x158}},
      {kRandomNamesColumn, 1, 0xFE058, 0x8, {0}},
      {kThugNamesColumn, 1, 0xFE7B4, 0x8, {0}},
      {kPilotNamesColumn, 1, 0xFE340, 0x14, {0}},
  };
  if (index < kEnginesColumn) return cells[index];
  // Searching from the last section down, the first one that starts at or before the column is the
  // one that holds it.
  for (int section = 6; section >= 0; --section) {
    const Section& s = sections[section];
    if (index >= s.first) {
      // Column 150 is 29 past the first pod column 121: entry 4, field 5, so 0x1060F0 + 4 * 0x30 +
      // 0x20 = 0x1061D0.
      const int entry = (index - s.first) / s.fields, field = (index - s.first) % s.fields;
      return s.base + entry * s.stride + s.fieldOffsets[field];
    }
  }
  // Section 0 starts at kEnginesColumn, so an index that passed the cell check has already found
  // its section.
  return -1;
}

TEST(BuiltinData, OffsetsFollowTheGameLayout) {
  for (int index = 0; index < kVersionColumnCount; ++index) {
    const wxString& offset = BuiltinColumns()[index].offset;
    // The comparison is exact, letter case included: offsets before the items use capital hex
    // digits (0x1061F4), those from the items on small ones (0xf2608).
    const wxString digits = wxString::Format(index < kFirstItemColumn ? "%lX" : "%lx",
                                             ExpectedOffset(index));
    EXPECT_EQ(offset, "0x" + digits) << BuiltinColumns()[index].name;
  }
  // Every field of the first four sections lies on a 4-byte boundary.
  for (int index = 0; index < kFirstItemColumn; ++index) EXPECT_EQ(ExpectedOffset(index) % 4, 0);
}

TEST(BuiltinData, SeededVersionHoldsTheDefaultsWithEmptyTextsNotNulls) {
  testing::TempFolder folder;
  // Declared after the folder, so it closes before the folder is deleted.
  wxSQLite3Database db;
  db.Open(folder.File("seed.db"));
  PrepareProgramDatabase(db);
  PrepareProgramDatabase(db);  // a second start adds nothing
  // The rowid comes first, which makes 942 result columns and shifts each version column by one.
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT rowid, * FROM UIM06;");
  ASSERT_TRUE(rows.NextRow());
  EXPECT_EQ(rows.GetInt(0), 1);
  ASSERT_EQ(rows.GetColumnCount(), 942);
  for (int index = 0; index < kVersionColumnCount; ++index) {
    // Checked apart from the value, since a NULL read as a string can look like an empty text.
    ASSERT_FALSE(rows.IsNull(index + 1)) << BuiltinColumns()[index].name;
    EXPECT_EQ(rows.GetAsString(index + 1), BuiltinColumns()[index].value);
  }
  // A second row here would mean that the repeated preparation had seeded the version again.
  EXPECT_FALSE(rows.NextRow());
  // typeof answers "null" for a NULL and "text" for an empty string, so it settles the difference
  // inside SQLite.
  wxSQLite3ResultSet empty = db.ExecuteQuery(
      "SELECT MothA_Model, Remote01_Model, typeof(MothA_Model) FROM UIM06;");
  ASSERT_TRUE(empty.NextRow());
  EXPECT_EQ(empty.GetAsString(0), "");
  EXPECT_EQ(empty.GetAsString(1), "");
  EXPECT_EQ(empty.GetAsString(2), "text");
  EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM UIM06_OFFS;"), 1);
}

}  // namespace
}  // namespace voraroz
