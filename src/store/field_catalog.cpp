/*
 * Turns the built-in column list into a catalogue of fields, each with a readable label, and
 * checks typed values against it. The list is built once, on first use, by walking the built-in
 * columns in schema order and deriving each label from the column's position alone. The lookup by
 * name is a second table, filled from that list and pointing into it, so the list must never
 * change after it is made. The value check and the room message take a field from the catalogue
 * and use its kind, room and label.
 */
#include "store/field_catalog.h"

#include "patch/patch_plan.h"
#include "store/message_text.h"


#include <map>
#include <stdexcept>
#include <string>

namespace voraroz {
namespace {

// `grid` is not checked: it must be 0 to 3, in the same order as the section starts in LabelOf,
// which picks captions by that index.
const GridCaptions& Captions(int grid) {
  static const GridCaptions captions[] = {
      {"Cells",
       {"Cell 1", "Cell 2", "Cell 3", "Cell 4", "Fusion Cell"},
       {"Power Capacity", "Recharge Time", "Mass"}},
      {"Engines",
       {"Engine 1", "Engine 2", "Engine 3"},
       {"Max Thrust", "Directional Thrust", "Idle", "Full Throttle Power", "Directional Power",
        "Mass"}},
      {"Moths",
       {"Moon Moth", "Silver Y", "Neo Tiger", "Hawk", "Deaths Head", "Police", "Alien", "Swallow"},
       {"Item ID", "Name", "Model Name", "Mass", "Drag Factor", "Model Base Name",
        "Weapon points (in models)", "Passenger seat (bool)", "Artic ID", "Hit Points", "Price"}},
      {"Pods",
       {"Pod1", "Pod2", "Pod3", "Pod4", "Pod5"},
       {"Item ID", "Max Item Types", "Max Items", "Mass", "Texture", "Model"}},
  };
  return captions[grid];
}

// The separator goes in only once the label holds some text, so an empty first part leaves no
// separator in front.
wxString Join(std::initializer_list<wxString> parts) {
  wxString label;
  for (const wxString& part : parts) {
    if (!label.empty()) label += LabelSeparator();
    label += part;
  }
  return label;
}

// A cell of a grid with default captions, as its box caption names them: column letter, row number.
wxString CellReference(int row, int col) {
  return wxString::Format("%c%d", static_cast<char>('A' + col), row + 1);
}

// Works only from the sections' first columns, so the tests must run in ascending order: each `if`
// relies on the earlier ones having returned.
wxString LabelOf(int column) {
  // The fifth entry is no grid; it only marks where the pods end.
  const int firstGrids[] = {kCellsColumn, kEnginesColumn, kMothsColumn, kPodsColumn,
                            kFirstItemColumn};
  for (int grid = 0; grid < 4; ++grid) {
    if (column >= firstGrids[grid] && column < firstGrids[grid + 1]) {
      const GridCaptions& captions = Captions(grid);
      const int width = static_cast<int>(captions.columns.size());
      // Grids are stored row by row. Column 22 is offset 7 in Engines, which is 6 wide: row 1,
      // column 1, giving Engine 2 and Directional Thrust.
      const int offset = column - firstGrids[grid];
      return Join({captions.title, captions.rows[offset / width], captions.columns[offset % width]});
    }
  }
  if (column < kRandomNamesColumn) {
    // Items are named by their in-game name as the built-in data set has it.
    const int item = (column - kFirstItemColumn) / kItemFieldCount;
    const int field = (column - kFirstItemColumn) % kItemFieldCount;
    // The in-game name is the second field of an item, hence the + 1. Column 160 is 9 past the
    // first item: item 1, field 2, so its name comes from column 159 and its caption is Price.
    const wxString& name = BuiltinColumns()[kFirstItemColumn + item * kItemFieldCount + 1].value;
    return Join({"Items", name, ItemFieldCaption(field)});
  }
  if (column < kThugNamesColumn) {
    const int index = column - kRandomNamesColumn;
    // The 93 random names lie four to a row, so the last row is short: index 92 is row 23, column
    // 0, shown as A24.
    return Join({"Random Names", CellReference(index / 4, index % 4)});
  }
  if (column < kPilotNamesColumn)
    return Join({"Random Thug Names", CellReference(column - kThugNamesColumn, 0)});
  const int index = column - kPilotNamesColumn;
  return Join({"Starting Pilot Names", CellReference(index / 3, index % 3)});
}

// Changes only the bytes A to Z; the bytes of other characters in UTF-8 are all above that range
// and pass through unchanged.
std::string AsciiLower(const wxString& text) {
  std::string lower = text.utf8_str().data();
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// A value as messages quote it: long texts are cut short, control characters escaped.
wxString Quoted(const wxString& value) { return QuotedInMessage(value); }

// Tells digits with an optional sign from other text, whatever their size; an empty text or a lone
// sign is refused.
bool LooksLikeWholeNumber(const wxString& trimmed) {
  size_t i = 0;
  if (i < trimmed.length() && (trimmed[i] == '+' || trimmed[i] == '-')) ++i;
  if (i == trimmed.length()) return false;
  for (; i < trimmed.length(); ++i)
    if (trimmed[i] < '0' || trimmed[i] > '9') return false;
  return true;
}

}  // namespace

const wxString& LabelSeparator() {
  static const wxString separator = wxString::FromUTF8(" \xE2\x80\xBA ");
  return separator;
}

wxString RoomMessage(const FieldInfo& field) {
  return wxString::Format("%s holds at most %u characters", field.label,
                          static_cast<unsigned>(field.room));
}

const GridCaptions& CellsCaptions() { return Captions(0); }
const GridCaptions& EnginesCaptions() { return Captions(1); }
const GridCaptions& MothsCaptions() { return Captions(2); }
const GridCaptions& PodsCaptions() { return Captions(3); }

const wxString& ItemFieldCaption(int field) {
  static const wxString captions[kItemFieldCount] = {
      "Terminal Name", "In Game Name", "Price", "Item Type", "Model", "Description", "Mass"};
  if (field < 0 || field >= kItemFieldCount) throw std::out_of_range("no such item field");
  return captions[field];
}

const std::vector<FieldInfo>& VersionFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> list;
    list.reserve(kVersionColumnCount);
    int column = 0;
    for (const BuiltinColumn& builtin : BuiltinColumns()) {
      // LabelOf must not call VersionFields: the list is still being initialised here, and
      // re-entering that is undefined behaviour.
      list.push_back({column, builtin.name, builtin.kind, builtin.room, LabelOf(column)});
      ++column;
    }
    return list;
  }();
  return fields;
}

// Ignores the case of ASCII letters and returns null for an unknown name. The pointer stays valid
// for later use, since it points into the static list.
const FieldInfo* FindVersionField(const wxString& columnName) {
  static const std::map<std::string, const FieldInfo*> byName = [] {
    std::map<std::string, const FieldInfo*> map;
    for (const FieldInfo& field : VersionFields()) map.emplace(AsciiLower(field.name), &field);
    return map;
  }();
  const auto found = byName.find(AsciiLower(columnName));
  return found == byName.end() ? nullptr : found->second;
}

// No result means the value is acceptable; otherwise the text says what is wrong. An empty value
// passes for both kinds.
std::optional<wxString> CheckFieldValue(const FieldInfo& field, const wxString& value) {
  if (value.empty()) return std::nullopt;
  if (field.kind == FieldKind::Number) {
    wxString trimmed = value;
    trimmed.Trim(true).Trim(false);
    if (ParseInteger(trimmed)) return std::nullopt;
    // Reached only after parsing has failed, so this just chooses the wording: 2147483648 is
    // reported as out of range, 12a as no whole number.
    if (LooksLikeWholeNumber(trimmed))
      return Quoted(value) + " is outside the range of a whole number (-2147483648 to 2147483647)";
    return Quoted(value) + " is not a whole number";
  }
  if (std::optional<wxString> problem = Windows1252Problem(value))
    return Quoted(value) + " " + *problem;
  if (value.Find(wxUniChar(0)) != wxNOT_FOUND)
    return Quoted(value) + " holds a zero character, where the game would end the text";
  // The room is in bytes, and Windows-1252 takes one byte per character, so the length can be
  // compared directly once the encoding check above has passed. A text that fills the room exactly
  // is accepted.
  if (value.length() > field.room)
    return wxString::Format("%s is %lu characters long; the field holds %lu", Quoted(value),
                            static_cast<unsigned long>(value.length()),
                            static_cast<unsigned long>(field.room));
  return std::nullopt;
}

wxString FormatCount(std::uint64_t count) {
  // Built digit by digit: printf's 64-bit formats differ between C libraries.
  wxString digits;
  // The test comes last so that zero still yields one digit.
  do {
    digits.insert(0, 1, static_cast<char>('0' + count % 10));
    count /= 10;
  } while (count > 0);
  // Commas go in from the right, so the positions still to come do not shift: 1234567 gets one at
  // 4, then one at 1, giving 1,234,567. With three digits the start is 0 and nothing is inserted.
  for (int at = static_cast<int>(digits.length()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace voraroz
