// Planning a patch run: pairing a preset's values with their offsets and encoding each value.

#include "patch/patch_plan.h"

#include "presets/preset_rows.h"
#include "store/sql_names.h"
#include "store/table_lists.h"

#include <wx/wxsqlite3.h>

namespace voraroz {
namespace detail {
// Defined with the code page table in offset_and_value.cpp.
std::optional<char32_t> EncodeWindows1252Into(const wxString& text, std::string& bytes);
}  // namespace detail

namespace {

// A column's label in problems: its name, or its place when the caller gave no name.
wxString ColumnLabel(const std::vector<wxString>& columnNames, std::size_t index) {
  if (index < columnNames.size() && !columnNames[index].empty()) return columnNames[index];
  return wxString::Format("column %lu", static_cast<unsigned long>(index + 1));
}

wxString DescribeCharacter(char32_t c) {
  wxString code = wxString::Format("U+%04X", static_cast<unsigned>(c));
  // Control characters and lone surrogates are shown by their code only.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    return code;
  }
  wxString shown;
  if (c > 0xFFFF && sizeof(wchar_t) == 2) {
    const char32_t v = c - 0x10000;
    shown << wxUniChar(static_cast<unsigned>(0xD800 + (v >> 10)))
          << wxUniChar(static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
  } else {
    shown << wxUniChar(static_cast<unsigned>(c));
  }
  return "'" + shown + "' (" + code + ")";
}

}  // namespace

PatchPlan PlanPatch(const std::vector<wxString>& columnNames, const std::vector<wxString>& values,
                    const std::vector<wxString>& offsets, bool textMarker) {
  PatchPlan plan;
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
    if (offsetText.empty()) continue;

    bool forceText = false;
    wxString positionText = offsetText;
    if (textMarker && offsetText.StartsWith("~", &positionText)) forceText = true;

    const std::optional<std::uint32_t> position = ParseOffset(positionText);
    if (!position) {
      plan.problems.push_back(
          wxString::Format("%s: offset \"%s\" is not a file position", column, offsetText));
    }

    const wxString& value = values[index];
    std::string bytes;
    if (const std::optional<std::int32_t> number = forceText ? std::nullopt : ParseInteger(value)) {
      const auto bits = static_cast<std::uint32_t>(*number);
      for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>(static_cast<unsigned char>((bits >> shift) & 0xFF)));
      }
    } else if (const std::optional<char32_t> bad = detail::EncodeWindows1252Into(value, bytes)) {
      plan.problems.push_back(wxString::Format(
          "%s: the value has %s, a character Windows-1252 cannot hold", column,
          DescribeCharacter(*bad)));
      continue;
    }

    if (position && !bytes.empty()) plan.writes.push_back(PatchWrite{*position, bytes, column});
  }
  return plan;
}

PatchPlan PlanPatchFromDatabase(wxSQLite3Database& db, const wxString& table, long preset,
                                bool textMarker) {
  PatchPlan plan;
  const wxString offsetsTable = table + kOffsetsSuffix;

  std::optional<PresetRow> values;
  if (!TableExists(db, table)) {
    plan.problems.push_back(wxString::Format("table \"%s\" does not exist", table));
  } else if (!(values = ReadPresetRow(db, table, preset))) {
    plan.problems.push_back(wxString::Format("\"%s\" has no preset %ld", table, preset));
  }

  std::optional<PresetRow> offsets;
  if (!TableExists(db, offsetsTable)) {
    plan.problems.push_back(wxString::Format("table \"%s\" (offsets of \"%s\") does not exist",
                                             offsetsTable, table));
  } else if (!(offsets = ReadFirstRow(db, offsetsTable))) {
    plan.problems.push_back(wxString::Format("table \"%s\" (offsets of \"%s\") has no row",
                                             offsetsTable, table));
  }

  if (values && offsets) {
    PatchPlan paired = PlanPatch(values->names, values->Texts(wxEmptyString),
                                 offsets->Texts(wxEmptyString), textMarker);
    plan.writes = std::move(paired.writes);
    plan.problems.insert(plan.problems.end(), paired.problems.begin(), paired.problems.end());
  }
  return plan;
}

}  // namespace voraroz
