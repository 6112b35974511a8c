// Planning a patch run: pairing a preset's values with their offsets and encoding each value.

#include "patch/patch_plan.h"

#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"
#include "store/sql_names.h"
#include "store/table_lists.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace voraroz {
namespace {

// A column's label in problems: its name, or its place when the caller gave no name.
wxString ColumnLabel(const std::vector<wxString>& columnNames, std::size_t index) {
  // Places are shown counting from 1, so index 4 without a name reads "column 5".
  if (index < columnNames.size() && !columnNames[index].empty()) return columnNames[index];
  return wxString::Format("column %lu", static_cast<unsigned long>(index + 1));
}

// Gives four bytes, lowest first: 258 (0x102) becomes 02 01 00 00 and -1 becomes FF FF FF FF. The
// shifts work on the unsigned copy, so a negative number keeps its two's complement bits.
std::string LittleEndian(std::int32_t number) {
  const auto bits = static_cast<std::uint32_t>(number);
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<char>(static_cast<unsigned char>((bits >> shift) & 0xFF)));
  return bytes;
}

// "<label> (<column>)" for a field of a version table, the column name for any other.
wxString Subject(const PatchWrite& write) {
  if (write.kind == WriteKind::Bytes || write.label == write.column) return write.label;
  return write.label + " (" + write.column + ")";
}

wxString FieldSubject(const FieldInfo& field) { return field.label + " (" + field.name + ")"; }

// Problems of writes that overlap: after sorting by position, a write that starts before the
// furthest end seen so far overlaps the write that reached that end.
void CheckNoOverlaps(PatchPlan& plan) {
  // The pointers lead into plan.writes, which must not grow or move while they are in use; only
  // plan.problems changes here. The stable sort keeps table order between writes at the same
  // position, so a message names the earlier one first.
  std::vector<const PatchWrite*> sorted;
  for (const PatchWrite& write : plan.writes) sorted.push_back(&write);
  std::stable_sort(sorted.begin(), sorted.end(), [](const PatchWrite* a, const PatchWrite* b) {
    return a->position < b->position;
  });
  const PatchWrite* furthest = nullptr;
  std::uint64_t furthestEnd = 0;
  for (const PatchWrite* write : sorted) {
    const std::uint64_t end = std::uint64_t{write->position} + write->bytes.size();
    // Writes that merely touch are allowed: after 4 bytes at 0x10, a write at 0x14 passes and one
    // at 0x13 is a problem.
    if (furthest && write->position < furthestEnd) {
      plan.problems.push_back(wxString::Format(
          "%s and %s overlap: %lu bytes at 0x%X and %lu bytes at 0x%X", Subject(*furthest),
          Subject(*write), static_cast<unsigned long>(furthest->bytes.size()), furthest->position,
          static_cast<unsigned long>(write->bytes.size()), write->position));
    }
    // Comparing with the furthest end, not with the previous write, also catches overlaps across a
    // short write. With 0x10..0x30, 0x12..0x16 and 0x20..0x24, the third is clear of the second
    // but still lies inside the first.
    if (!furthest || end > furthestEnd) {
      furthest = write;
      furthestEnd = end;
    }
  }
}

}  // namespace

// A problem does not end the loop, so one run reports the faults of all columns. The plan can
// therefore hold writes beside its problems, and a caller must ask IsWritable before using them.
// Writes stay in column order, which decides the winner where custom offsets overlap. Offsets
// beyond the last value are ignored.
PatchPlan PlanPatch(const std::vector<wxString>& columnNames, const std::vector<wxString>& values,
                    const std::vector<wxString>& offsets, bool textMarker) {
  PatchPlan plan;
  // Reserved: a write's strings would be copied, not moved, each time the list grew.
  plan.writes.reserve(values.size());
  for (std::size_t index = 0; index < values.size(); ++index) {
    const wxString column = ColumnLabel(columnNames, index);
    if (index >= offsets.size()) {
      plan.problems.push_back(wxString::Format(
          "%s: no offset for this column (the offsets row has %lu columns, the preset %lu)",
          column, static_cast<unsigned long>(offsets.size()),
          static_cast<unsigned long>(values.size())));
      continue;
    }
    const wxString& offsetText = offsets[index];
    // A column without an offset is left out before its value is looked at, so even a value that
    // could not be encoded is no problem there.
    if (offsetText.empty()) continue;

    bool forceText = false;
    wxString positionText = offsetText;
    // StartsWith stores the rest of the text only when the prefix matches; otherwise positionText
    // keeps the whole offset. "~1F40" gives position 0x1F40 and forces text, while a lone "~"
    // leaves no digits and is reported below.
    if (textMarker && offsetText.StartsWith("~", &positionText)) forceText = true;

    const std::optional<std::uint32_t> position = ParseOffset(positionText);
    // There is no skip here: the value is still checked, so a column with a bad offset and a bad
    // value shows both problems at once.
    if (!position) {
      plan.problems.push_back(
          wxString::Format("%s: offset \"%s\" is not a file position", column, offsetText));
    }

    const wxString& value = values[index];
    if (value.empty()) continue;
    std::string bytes;
    // The number reading is tried first. "100" becomes 64 00 00 00, but 31 30 30 when forced to
    // text. "3000000000" is outside the 32-bit range and so is written as its ten characters.
    if (const std::optional<std::int32_t> number = forceText ? std::nullopt : ParseInteger(value)) {
      bytes = LittleEndian(*number);
    } else if (const std::optional<wxString> problem = Windows1252Problem(value)) {
      plan.problems.push_back(column + ": the value " + *problem);
      continue;
    } else {
      // Windows1252Problem found nothing, so the encoding has a value to take.
      bytes = *EncodeWindows1252(value);
      // Only text reaches this test; the zero bytes inside an encoded number such as 64 00 00 00
      // are not affected.
      if (bytes.find('\0') != std::string::npos) {
        plan.problems.push_back(column + ": the value holds a zero character");
        continue;
      }
    }

    if (position) {
      PatchWrite write;
      write.position = *position;
      write.bytes = std::move(bytes);
      write.column = column;
      write.columnIndex = static_cast<int>(index);
      // A custom table has no field labels, so the column name serves as the label too, and
      // Subject prints it once.
      write.label = column;
      write.value = value;
      write.kind = WriteKind::Bytes;
      plan.writes.push_back(std::move(write));
    }
  }
  return plan;
}

// Unlike PlanPatch, this takes the meaning of a column from the catalog, not from the look of its
// value, and it checks overlaps and the target's size itself.
PatchPlan PlanVersionPatch(const std::vector<wxString>& values,
                           const std::vector<wxString>& offsets, const PatchTarget& target) {
  PatchPlan plan;
  const std::vector<FieldInfo>& fields = VersionFields();
  // Both rows are indexed by field.column below, so their sizes must match the catalog exactly.
  // With a different count the pairing means nothing, and the plan ends with this single problem.
  if (values.size() != fields.size() || offsets.size() != fields.size()) {
    plan.problems.push_back(wxString::Format(
        "the preset has %lu columns and its offsets %lu, where a version has %lu",
        static_cast<unsigned long>(values.size()), static_cast<unsigned long>(offsets.size()),
        static_cast<unsigned long>(fields.size())));
    return plan;
  }
  plan.writes.reserve(fields.size());
  for (const FieldInfo& field : fields) {
    const wxString& offsetText = offsets[field.column];
    if (offsetText.empty()) continue;
    const std::optional<std::uint32_t> position = ParseOffset(offsetText);
    if (!position) {
      plan.problems.push_back(wxString::Format("%s: offset \"%s\" is not a file position",
                                               FieldSubject(field), offsetText));
    }
    const wxString& value = values[field.column];
    if (value.empty()) continue;
    // This check must come before the encoding below, which takes the number or the encoded text
    // without testing for a missing result, and whose resize would cut a text longer than its
    // room.
    if (const std::optional<wxString> problem = CheckFieldValue(field, value)) {
      plan.problems.push_back(field.label + ": " + *problem + " (" + field.name + ")");
      continue;
    }
    // A bad offset was reported above; leaving only now lets the value's own problem be reported
    // as well.
    if (!position) continue;

    PatchWrite write;
    write.position = *position;
    write.column = field.name;
    write.columnIndex = field.column;
    write.label = field.label;
    write.value = value;
    if (field.kind == FieldKind::Number) {
      write.kind = WriteKind::Number;
      // ParseInteger accepts nothing after the last digit, so trailing white space is cut from a
      // copy: "12 " gives 0C 00 00 00. write.value keeps the preset's text unchanged.
      write.bytes = LittleEndian(*ParseInteger(wxString(value).Trim(true)));
    } else {
      // The room is filled to its end, so no tail of a longer old text stays behind.
      write.kind = WriteKind::Text;
      // A text of 5 characters in a room of 8 gets three zero bytes. CheckNoOverlaps then compares
      // whole rooms, not only the characters in them.
      write.bytes = *EncodeWindows1252(value);
      write.bytes.resize(field.room, '\0');
    }
    plan.writes.push_back(std::move(write));
  }
  // Both checks need the complete list of writes, so they run after the loop. Columns already
  // refused have no write and take no part.
  CheckNoOverlaps(plan);
  CheckPlanInsideTarget(plan, target);
  return plan;
}

// The offending writes stay in the plan; the added problems are what make it unwritable.
void CheckPlanInsideTarget(PatchPlan& plan, const PatchTarget& target) {
  for (wxString& problem : WritesPastTheEnd(plan.writes, target))
    plan.problems.push_back(std::move(problem));
}

std::vector<wxString> WritesPastTheEnd(const std::vector<PatchWrite>& writes,
                                       const PatchTarget& target) {
  std::vector<wxString> problems;
  for (const PatchWrite& write : writes) {
    const std::uint64_t end = std::uint64_t{write.position} + write.bytes.size();
    // A write may end exactly at the target's size: in 256 bytes, 4 bytes at 0xFC pass and 4 bytes
    // at 0xFD do not.
    if (end <= target.size) continue;
    // The wording tells a write that starts outside the target from one that straddles its end.
    // For 256 bytes, offset 0x100 "lies" past the end, while 4 bytes at 0xFE "run" past it.
    const wxString where = write.position >= target.size
                               ? wxString::Format("offset 0x%X lies", write.position)
                               : wxString::Format("%lu bytes at offset 0x%X run",
                                                  static_cast<unsigned long>(write.bytes.size()),
                                                  write.position);
    problems.push_back(wxString::Format("%s: %s past the end of %s (%s)", Subject(write),
                                        where, target.name, FormatBytes(target.size)));
  }
  return problems;
}

namespace {

using RowRead = std::function<std::optional<PresetRow>(const wxString& table, long preset)>;

// Common body of both PlanPatchFromDatabase overloads, which differ only in how a row is fetched.
// Both rows are read before anything is decided, so a missing preset and missing offsets are
// reported together.
PatchPlan PlanFromRows(wxSQLite3Database& db, const RowRead& readValues, const RowRead& readOffsets,
                       const wxString& table, long preset, PatchTableKind kind,
                       const PatchTarget& target) {
  PatchPlan plan;
  const wxString offsetsTable = table + kOffsetsSuffix;

  // A row is read straight away; only a read that fails looks whether its table is missing.
  auto read = [&db](const RowRead& reader, const wxString& name, long row, bool& missing) {
    try {
      return reader(name, row);
    } catch (const wxSQLite3Exception&) {
      // When the table exists the failure has another cause, and the exception goes on to the
      // caller instead of becoming a problem of the plan.
      if (TableExists(db, name)) throw;
      missing = true;
      return std::optional<PresetRow>();
    }
  };
  bool missing = false;
  const std::optional<PresetRow> values = read(readValues, table, preset, missing);
  if (missing) {
    plan.problems.push_back(wxString::Format("table \"%s\" does not exist", table));
  } else if (!values) {
    plan.problems.push_back(wxString::Format("\"%s\" has no preset %ld", table, preset));
  }

  // The reader only ever sets this flag, so without the reset a missing preset table would make
  // the offsets table be reported as missing too.
  missing = false;
  const std::optional<PresetRow> offsets = read(readOffsets, offsetsTable, 1, missing);
  if (missing) {
    plan.problems.push_back(wxString::Format("table \"%s\" (offsets of \"%s\") does not exist",
                                             offsetsTable, table));
  } else if (!offsets) {
    plan.problems.push_back(wxString::Format("table \"%s\" (offsets of \"%s\") has no row",
                                             offsetsTable, table));
  }

  if (values && offsets) {
    PatchPlan paired;
    if (kind == PatchTableKind::Version) {
      paired = PlanVersionPatch(values->values, offsets->values, target);
    } else {
      // PlanPatch knows nothing of the target, so the size check follows separately;
      // PlanVersionPatch has already done its own.
      paired = PlanPatch(*values->names, values->values, offsets->values, true);
      CheckPlanInsideTarget(paired, target);
    }
    plan.writes = std::move(paired.writes);
    plan.problems.insert(plan.problems.end(), paired.problems.begin(), paired.problems.end());
  }
  return plan;
}

}  // namespace

PatchPlan PlanPatchFromDatabase(wxSQLite3Database& db, const wxString& table, long preset,
                                PatchTableKind kind, const PatchTarget& target) {
  // The offsets reader drops the row number it is given and calls ReadFirstRow, so the 1 passed by
  // PlanFromRows has no effect here.
  return PlanFromRows(
      db, [&db](const wxString& name, long rowid) { return ReadPresetRow(db, name, rowid); },
      [&db](const wxString& name, long) { return ReadFirstRow(db, name); }, table, preset, kind,
      target);
}

PatchPlan PlanPatchFromDatabase(wxSQLite3Database& db, PresetRowReader& valueRows,
                                PresetRowReader& offsetRows, const wxString& table, long preset,
                                PatchTableKind kind, const PatchTarget& target) {
  // Here the row number 1 is passed on to offsetRows. Both readers are borrowed for the length of
  // the call only.
  return PlanFromRows(
      db, [&valueRows](const wxString& name, long rowid) { return valueRows.Read(name, rowid); },
      [&offsetRows](const wxString& name, long rowid) { return offsetRows.Read(name, rowid); },
      table, preset, kind, target);
}

}  // namespace voraroz
