/*
 * Converts between item numbers and table columns, and between a type's decimal text and its flag
 * bits, using plain arithmetic and no stored state.
 */
#include "items/item_slots.h"

#include "store/builtin_data.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace voraroz {

int ItemColumn(int item, ItemField field) {
  return kFirstItemColumn + kItemFieldCount * item + static_cast<int>(field);
}

// The limit is 2^31, one above the largest result, so that "-2147483648" is read exactly. Digits
// after the magnitude has passed it are skipped, which keeps it far inside 64 bits however long
// the text is.
std::int32_t ParseItemType(const wxString& text) {
  const std::wstring chars = text.ToStdWstring();
  size_t at = 0;
  while (at < chars.size() && (chars[at] == ' ' || (chars[at] >= '\t' && chars[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < chars.size() && (chars[at] == '+' || chars[at] == '-')) negative = chars[at++] == '-';
  // Accumulate in 64 bits and saturate once past the 32-bit range.
  std::int64_t magnitude = 0;
  const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; at < chars.size() && chars[at] >= '0' && chars[at] <= '9'; ++at)
    if (magnitude <= limit) magnitude = magnitude * 10 + (chars[at] - '0');
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The unsigned cast makes a negative type show its two's complement bits: -1 has each flag set.
bool HasItemTypeFlag(std::int32_t type, int flag) {
  return (static_cast<std::uint32_t>(type) & (1u << flag)) != 0;
}

wxString ItemTypeText(const bool (&checked)[kItemTypeFlagCount]) {
  int sum = 0;
  for (int flag = 0; flag < kItemTypeFlagCount; ++flag)
    if (checked[flag]) sum += 1 << flag;
  return wxString::Format("%i", sum);
}

// The range test must come first, because division truncates toward zero: the column just before
// the first would otherwise count as item 0.
int ItemOfColumn(int column) {
  if (column < kFirstItemColumn || column >= kFirstItemColumn + kItemCount * kItemFieldCount)
    return -1;
  return (column - kFirstItemColumn) / kItemFieldCount;
}

}  // namespace voraroz
