// Comparing a preset with a target file, and reading a version's values back from a game file.

#include "patch/patch_compare.h"

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/transaction.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace voraroz {
namespace {

// Builds the number from its highest byte down, so the file's order is little-endian on every
// platform: the bytes 01 02 00 00 give 0x201, which is 513. It makes no range check; callers must
// first make sure that four bytes lie at `position`.
std::int32_t ReadNumber(const std::string& bytes, std::size_t position) {
  std::uint32_t bits = 0;
  for (int index = 3; index >= 0; --index)
    bits = (bits << 8) | static_cast<unsigned char>(bytes[position + index]);
  return static_cast<std::int32_t>(bits);
}

// The text in a room: its bytes up to the first zero.
wxString ReadText(const std::string& bytes, std::size_t position, std::size_t room) {
  // The room is cut at the end of the file, so a text near the end is read as far as it goes.
  // `position` itself must not lie past the end, or `substr` below throws.
  const std::size_t end = std::min(bytes.size(), position + room);
  std::size_t stop = position;
  while (stop < end && bytes[stop] != '\0') ++stop;
  return DecodeWindows1252(bytes.substr(position, stop - position));
}

wxString Hex(const std::string& bytes) {
  wxString text;
  for (char byte : bytes) {
    if (!text.empty()) text += ' ';
    // The inner cast keeps a byte of 0x80 or more from being sign-extended where `char` is signed:
    // 0xFF must print as FF, not FFFFFFFF.
    text += wxString::Format("%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
  }
  return text;
}

}  // namespace

wxString Comparison::Summary() const {
  wxString text = wxString::Format("%s of %s values differ", FormatCount(differing),
                                   FormatCount(rows.size()));
  // Values that cannot be patched are not among the rows: the count alone would say "the same".
  if (!problems.empty())
    text += wxString::Format("; the preset cannot be patched (%s problem%s)",
                             FormatCount(problems.size()), problems.size() == 1 ? "" : "s");
  return text;
}

Comparison ComparePlanWithTarget(const PatchPlan& plan, const std::string& targetBytes) {
  Comparison comparison;
  comparison.problems = plan.problems;
  for (const PatchWrite& write : plan.writes) {
    // The sum is taken in 64 bits so that it cannot wrap. In a file of 1,000 bytes a 4-byte write
    // at 996 is compared, one at 997 is skipped and counts neither as a row nor as differing.
    if (std::uint64_t{write.position} + write.bytes.size() > targetBytes.size()) continue;
    CompareRow row;
    row.label = write.label;
    row.column = write.column;
    row.offset = write.position;
    row.presetText = write.value;
    const std::string held = targetBytes.substr(write.position, write.bytes.size());
    switch (write.kind) {
      case WriteKind::Number:
        row.gameText = wxString::Format("%ld", static_cast<long>(ReadNumber(targetBytes, write.position)));
        break;
      case WriteKind::Text:
        row.gameText = ReadText(targetBytes, write.position, write.bytes.size());
        break;
      case WriteKind::Bytes:
        row.gameText = Hex(held);
        break;
    }
    // The raw bytes decide, not the two texts shown: bytes after a text's first zero are invisible
    // in `gameText`, yet a patch would still change them.
    row.differs = held != write.bytes;
    if (row.differs) ++comparison.differing;
    comparison.rows.push_back(std::move(row));
  }
  return comparison;
}

Comparison ComparePresetWithTarget(wxSQLite3Database& db, const wxString& table, long preset,
                                   PatchTableKind kind, const wxString& targetName,
                                   const std::string& targetBytes) {
  // The plan gets only the file's name and size; its bytes come into play in the comparison
  // afterwards.
  const PatchPlan plan =
      PlanPatchFromDatabase(db, table, preset, kind, PatchTarget{targetName, targetBytes.size()});
  return ComparePlanWithTarget(plan, targetBytes);
}

wxString PresetMatch::Summary(const wxString& table) const {
  const wxString counts = wxString::Format("%s of %s values match", FormatCount(matching),
                                           FormatCount(total));
  if (matching == total)
    return wxString::Format("The game holds preset %ld of %s: %s", preset, table, counts);
  return wxString::Format("The game comes closest to preset %ld of %s: %s", preset, table, counts);
}

std::optional<PresetMatch> FindBestMatchingPreset(wxSQLite3Database& db, const wxString& table,
                                                  const wxString& targetName,
                                                  const std::string& targetBytes) {
  std::optional<PresetMatch> best;
  // A version that is not in the database is an ordinary "no match" here, not an error.
  if (!TableExists(db, table)) return best;
  const long presets = CountPresets(db, table);
  for (long preset = 1; preset <= presets; ++preset) {
    const Comparison comparison = ComparePresetWithTarget(db, table, preset, PatchTableKind::Version,
                                                          targetName, targetBytes);
    // A comparison without rows must not become the best one: with a total of 0, both products
    // below would be 0 for every later preset, and none could replace it.
    if (comparison.rows.empty()) continue;
    // Shares are compared by cross-multiplying, which avoids division and rounding. With 9 of 10
    // as the best so far, 19 of 20 wins because 19 * 10 = 190 is more than 9 * 20 = 180.
    const std::size_t matching = comparison.rows.size() - comparison.differing;
    // The share of values alike decides; the first preset wins a tie.
    if (!best || matching * best->total > best->matching * comparison.rows.size())
      best = PresetMatch{preset, matching, comparison.rows.size()};
  }
  return best;
}

// Gives exactly one value per field, in the order of `VersionFields()`, with empty text where
// nothing could be read. Entries must not be dropped: AppendPresetFromTarget takes a value's index
// as its column number.
std::vector<wxString> ReadPresetFromTarget(const std::vector<wxString>& offsets,
                                           const std::string& targetBytes) {
  std::vector<wxString> values;
  const std::vector<FieldInfo>& fields = VersionFields();
  values.reserve(fields.size());
  for (const FieldInfo& field : fields) {
    wxString value;
    // The column is checked against the list's length before indexing, so a short list of offsets
    // reads as missing offsets.
    const std::optional<std::uint32_t> position =
        field.column < static_cast<int>(offsets.size()) ? ParseOffset(offsets[field.column])
                                                        : std::nullopt;
    // A text needs only its first byte inside the file, as ReadText cuts the rest; a number needs
    // all four, or its value stays empty.
    if (position && *position < targetBytes.size()) {
      if (field.kind == FieldKind::Text) {
        value = ReadText(targetBytes, *position, field.room);
      } else if (std::uint64_t{*position} + 4 <= targetBytes.size()) {
        value = wxString::Format("%ld", static_cast<long>(ReadNumber(targetBytes, *position)));
      }
    }
    values.push_back(value);
  }
  return values;
}

// Turns each offset into a pretended write, so that the range check and its messages are those of
// WritesPastTheEnd. Unreadable offsets are listed first, fields outside the file after them.
std::vector<wxString> ReadProblems(const std::vector<wxString>& offsets,
                                   const PatchTarget& target) {
  std::vector<wxString> problems;
  std::vector<PatchWrite> reads;
  for (const FieldInfo& field : VersionFields()) {
    if (field.column >= static_cast<int>(offsets.size())) continue;
    const wxString& offsetText = offsets[field.column];
    // An empty offset is no problem: the field is simply not read, and ReadPresetFromTarget gives
    // it empty text.
    if (offsetText.empty()) continue;
    const std::optional<std::uint32_t> position = ParseOffset(offsetText);
    if (!position) {
      problems.push_back(wxString::Format("%s (%s): offset \"%s\" is not a file position",
                                          field.label, field.name, offsetText));
      continue;
    }
    // Each read covers what a patch would write there: the number's 4 bytes, the text's room.
    PatchWrite read;
    read.position = *position;
    // The zeros only give the read its length; they are not written to a file.
    read.bytes.assign(field.room, '\0');
    read.column = field.name;
    read.label = field.label;
    read.kind = field.kind == FieldKind::Number ? WriteKind::Number : WriteKind::Text;
    reads.push_back(std::move(read));
  }
  for (wxString& problem : WritesPastTheEnd(reads, target)) problems.push_back(std::move(problem));
  return problems;
}

long AppendPresetFromTarget(wxSQLite3Database& db, const wxString& table,
                            const wxString& targetName, const std::string& targetBytes) {
  const std::vector<wxString> names = ColumnsOfTable(db, table, kVersionColumnCount);
  const wxString offsetsTable = table + kOffsetsSuffix;
  if (!TableExists(db, offsetsTable))
    throw std::runtime_error(
        wxString::Format("table \"%s\" (offsets of \"%s\") does not exist", offsetsTable, table)
            .utf8_str()
            .data());
  const std::optional<PresetRow> offsets = ReadFirstRow(db, offsetsTable);
  if (!offsets)
    throw std::runtime_error(
        wxString::Format("table \"%s\" (offsets of \"%s\") has no row", offsetsTable, table)
            .utf8_str()
            .data());
  // A file that cannot hold the version (too short, or another file altogether) would give a
  // preset of empty values: it is refused, as a patch into it would be.
  const std::vector<wxString> problems =
      ReadProblems(offsets->values, PatchTarget{targetName, targetBytes.size()});
  if (!problems.empty()) {
    // Long lists are cut for the message: 13 problems show ten lines and then "... and 3 more".
    constexpr std::size_t kShown = 10;
    wxString message = wxString::Format("nothing was read: %s cannot hold version %s", targetName,
                                        table);
    for (std::size_t index = 0; index < problems.size() && index < kShown; ++index)
      message += "\n" + problems[index];
    if (problems.size() > kShown)
      message += wxString::Format("\n... and %s more", FormatCount(problems.size() - kShown));
    // Thrown before the transaction below begins, so a refused file leaves the table without a new
    // row.
    throw std::runtime_error(message.utf8_str().data());
  }
  const std::vector<wxString> values =
      ReadPresetFromTarget(offsets->values, targetBytes);
  std::vector<ColumnText> texts;
  texts.reserve(values.size());
  for (std::size_t column = 0; column < values.size(); ++column)
    texts.push_back({static_cast<int>(column), values[column]});

  // The row is appended empty and then filled under the number it was given. Both steps belong to
  // one transaction, so that a failure between them does not commit an empty preset.
  Transaction transaction(db);
  const long added = AppendEmptyPreset(db, table, names);
  WriteColumns(db, table, names, added, texts);
  transaction.Commit();
  return added;
}

}  // namespace voraroz
