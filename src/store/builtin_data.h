#pragma once
// The built-in data set: the 941 columns of a version table with their default values, default
// offsets, kinds and rooms, compiled into the program from data/builtin_columns.tsv, and the four
// texts built from them that go into SQL as they stand.

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace voraroz {

/// Columns of a version table (and of its offsets table).
constexpr int kVersionColumnCount = 941;
/// Columns of a custom patch table: a grid of 21 rows by 11 columns.
constexpr int kCustomGridRows = 21;
constexpr int kCustomGridColumns = 11;
constexpr int kCustomColumnCount = kCustomGridRows * kCustomGridColumns;

/// First column of each section of a version table; each section runs up to the next one.
constexpr int kCellsColumn = 0;
constexpr int kEnginesColumn = 15;
constexpr int kMothsColumn = 33;
constexpr int kPodsColumn = 121;
constexpr int kFirstItemColumn = 151;
constexpr int kRandomNamesColumn = 774;
constexpr int kThugNamesColumn = 867;
constexpr int kPilotNamesColumn = 884;

/// Items: 89 of them, 7 fields each, from kFirstItemColumn on.
constexpr int kItemCount = 89;
constexpr int kItemFieldCount = 7;

/// The name of the version that every database starts with.
inline const char kBuiltinVersionName[] = "UIM06";

/// What a column of a version table holds in the game file: a 4-byte number, or a text that
/// fills a fixed room (its characters, then zero bytes up to the room's end).
enum class FieldKind { Number, Text };

struct BuiltinColumn final {
  wxString name;
  wxString value;   ///< default value
  wxString offset;  ///< default offset in the game executable, "0x" and hexadecimal digits
  FieldKind kind = FieldKind::Number;
  std::uint32_t room = 4;  ///< bytes the value has in the game file
};

/// The 941 columns in schema order.
const std::vector<BuiltinColumn>& BuiltinColumns();

/// "Cell1_Storage char, Cell1_Recharge char, ..." — the column list of every version table.
const wxString& VersionSchema();
/// "'2000000','410',..." — the value list of a new preset.
const wxString& DefaultValues();
/// "'0x1061F4','0x1061F8',..." — the value list of a new offsets row.
const wxString& DefaultOffsets();
/// "'0_0' char, '0_1' char, ..., '20_10' char" — the column list of custom patch tables.
const wxString& CustomSchema();

}  // namespace voraroz
