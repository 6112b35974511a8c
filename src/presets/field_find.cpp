/*
 * Searches the shown texts and the field catalog for a query, and steps through the hits.
 * FindFields lowers and trims the query, works out which items match by name, then walks the
 * columns once, testing label, column name, item name and value in that order, so a column gives
 * at most one hit. The overload for an EditedPreset gathers its shown texts and passes them on.
 * NextHit and HitPosition work on positions and counts alone.
 */
#include "presets/field_find.h"

#include "items/item_slots.h"
#include "presets/edited_preset.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"

#include <wx/tokenzr.h>

#include <algorithm>

namespace voraroz {
namespace {

std::vector<wxString> WordsOf(const wxString& lowered) {
  std::vector<wxString> words;
  wxStringTokenizer tokens(lowered, " \t\r\n", wxTOKEN_STRTOK);
  while (tokens.HasMoreTokens()) words.push_back(tokens.GetNextToken());
  return words;
}

// True for an empty word list, so FindFields has to turn away a blank query first, or every label
// would match.
bool HasEveryWord(const wxString& lowered, const std::vector<wxString>& words) {
  return std::all_of(words.begin(), words.end(),
                     [&lowered](const wxString& word) { return lowered.Contains(word); });
}

// The labels and column names lowered once: a find runs at every key typed into its box.
struct LoweredField final {
  wxString label;
  wxString name;
};

const std::vector<LoweredField>& LoweredFields() {
  static const std::vector<LoweredField> fields = [] {
    std::vector<LoweredField> list;
    for (const FieldInfo& field : VersionFields())
      list.push_back({field.label.Lower(), field.name.Lower()});
    return list;
  }();
  return fields;
}

}  // namespace

std::vector<FieldHit> FindFields(const std::vector<wxString>& texts, const wxString& query) {
  std::vector<FieldHit> hits;
  wxString whole = query.Lower();
  whole.Trim(true).Trim(false);
  const std::vector<wxString> words = WordsOf(whole);
  if (words.empty()) return hits;

  const std::vector<LoweredField>& fields = LoweredFields();
  // Texts and catalog may differ in length; only columns that both have are searched.
  const int columns = static_cast<int>(std::min(texts.size(), fields.size()));
  auto textAt = [&texts, columns](int column) {
    return column < columns ? texts[column].Lower() : wxString();
  };
  // Worked out once per item, since its fields share the answer. The two names are tested
  // separately: words split between them do not match.
  std::vector<bool> itemFound(kItemCount, false);
  for (int item = 0; item < kItemCount; ++item)
    itemFound[item] = HasEveryWord(textAt(ItemColumn(item, ItemField::TerminalName)), words) ||
                      HasEveryWord(textAt(ItemColumn(item, ItemField::InGameName)), words);

  for (int column = 0; column < columns; ++column) {
    const int item = ItemOfColumn(column);
    if (HasEveryWord(fields[column].label, words))
      hits.push_back({column, FindReason::Label});
    else if (fields[column].name.Contains(whole))
      hits.push_back({column, FindReason::ColumnName});
    else if (item >= 0 && itemFound[item])
      hits.push_back({column, FindReason::ItemName});
    else if (texts[column].Lower().Contains(whole))
      hits.push_back({column, FindReason::Value});
  }
  return hits;
}

std::vector<FieldHit> FindFields(const EditedPreset& preset, const wxString& query) {
  std::vector<wxString> texts;
  texts.reserve(preset.ColumnCount());
  for (int column = 0; column < preset.ColumnCount(); ++column) texts.push_back(preset.Text(column));
  return FindFields(texts, query);
}

// A current beyond the last hit is accepted: it goes to the first hit forwards and to the last
// backwards. Of 7 hits, 6 goes on to 0, and 0 goes back to 6.
size_t NextHit(size_t current, size_t count, bool backwards) {
  if (count == 0) return 0;
  if (backwards) return current == 0 || current > count ? count - 1 : current - 1;
  return current + 1 >= count ? 0 : current + 1;
}

wxString HitPosition(size_t current, size_t count) {
  if (count == 0) return "No field found";
  return wxString::Format("%lu of %lu", static_cast<unsigned long>(current + 1),
                          static_cast<unsigned long>(count));
}

}  // namespace voraroz
