#pragma once
// Items: item k (0..88) owns seven consecutive columns of a version table, and its type is a set
// of bit flags kept as decimal text.

#include <wx/string.h>

#include <cstdint>

namespace voraroz {

/// The seven fields of an item, in column order.
enum class ItemField { TerminalName, InGameName, Price, Type, Model, Description, Mass };

/// The column of field f of item k.
int ItemColumn(int item, ItemField field);

/// The item whose field column `column` is, or -1 for a column that belongs to no item.
int ItemOfColumn(int column);

/// The eight type flags that the "Item Type Helper" boxes show, lowest bit first.
constexpr int kItemTypeFlagCount = 8;

/// Reads a type text as C's strtol does in base 10: leading white space, an optional sign, the
/// digits up to the first other character; no digits gives 0, and a number beyond the 32-bit
/// range gives the nearest limit.
std::int32_t ParseItemType(const wxString& text);

/// Whether flag i (bit value 1 << i) is set in a type value.
bool HasItemTypeFlag(std::int32_t type, int flag);

/// The type text of a set of checked flags: their sum in plain decimal ("0" for none).
wxString ItemTypeText(const bool (&checked)[kItemTypeFlagCount]);

}  // namespace voraroz
