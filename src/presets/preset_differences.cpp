/*
 * Compares a row, or the texts an editor shows, with the default row column by column, and words
 * the result. Both CompareWithDefaults overloads hand Compare a way to read a column's text, so
 * the two follow the same rules. The resulting flags answer for columns and items, and the count
 * kept beside them gives the summary.
 */
#include "presets/preset_differences.h"

#include "items/item_slots.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/message_text.h"

namespace voraroz {
namespace {

// Only the compared side's columns are walked, so columns that the defaults alone have are not
// counted. The bounds test comes first to keep defaults.Text off a missing column.
template <typename TextOf>
DefaultsComparison Compare(int columns, const TextOf& textOf, const PresetRow& defaults) {
  DefaultsComparison comparison;
  comparison.differs.assign(columns, false);
  for (int column = 0; column < columns; ++column) {
    const bool differs =
        column >= defaults.ColumnCount() || textOf(column) != defaults.Text(column, wxEmptyString);
    comparison.differs[column] = differs;
    if (differs) ++comparison.count;
  }
  return comparison;
}

// An empty text gets no quotes, which sets it apart from a value that reads (empty).
wxString Shown(const wxString& text) {
  // Quoted, so that blanks at either end can be seen.
  return text.empty() ? wxString("(empty)") : QuotedInMessage(text);
}

}  // namespace

std::vector<int> DefaultsComparison::Columns() const {
  std::vector<int> columns;
  for (int column = 0; column < static_cast<int>(differs.size()); ++column)
    if (differs[column]) columns.push_back(column);
  return columns;
}

bool DefaultsComparison::ItemDiffers(int item) const {
  if (item < 0 || item >= kItemCount) return false;
  // Relies on the ItemField values running from 0 to kItemFieldCount - 1 without gaps.
  for (int field = 0; field < kItemFieldCount; ++field)
    if (Differs(ItemColumn(item, static_cast<ItemField>(field)))) return true;
  return false;
}

wxString DefaultsComparison::Summary() const {
  if (count == 0) return "No field differs from preset 1";
  if (count == 1) return "1 field differs from preset 1";
  return FormatCount(static_cast<std::uint64_t>(count)) + " fields differ from preset 1";
}

DefaultsComparison CompareWithDefaults(const PresetRow& row, const PresetRow& defaults) {
  return Compare(
      row.ColumnCount(), [&row](int column) { return row.Text(column, wxEmptyString); }, defaults);
}

DefaultsComparison CompareWithDefaults(const std::vector<wxString>& texts,
                                       const PresetRow& defaults) {
  return Compare(
      static_cast<int>(texts.size()), [&texts](int column) { return texts[column]; }, defaults);
}

wxString DifferenceTip(const wxString& label, const wxString& defaultText,
                       const wxString& savedText, const std::optional<wxString>& editedText) {
  wxString tip = label + wxString::FromUTF8(" \xE2\x80\x94 default ") + Shown(defaultText) +
                 ", saved " + Shown(savedText);
  if (editedText) tip += ", edited " + Shown(*editedText);
  return tip;
}

}  // namespace voraroz
