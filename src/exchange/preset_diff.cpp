/*
 * Lines up two lists of preset texts by column and reports where they part. PresetTexts takes such
 * a list from a stored preset and ReadPresetFileSide makes one from a file laid over its base
 * preset; ComparePresetTexts then joins two of them with the texts of preset 1. Its
 * PresetComparison carries the counts and fields that CountText and ComparisonJson put into words
 * or JSON.
 */
#include "exchange/preset_diff.h"

#include "presets/preset_rows.h"
#include "store/field_catalog.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace voraroz {
namespace {

// The JSON library expects UTF-8 and throws while dumping a string that is not, so texts are
// converted here before they go into a document.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

wxString LabelOf(const wxString& column) {
  const FieldInfo* field = FindVersionField(column);
  return field ? field->label : column;
}

// The empty text is static, so the returned reference stays valid. A list that is too short
// compares as if it were filled up with empty texts.
const wxString& TextAt(const std::vector<wxString>& texts, std::size_t column) {
  static const wxString kNone;
  return column < texts.size() ? texts[column] : kNone;
}

}  // namespace

wxString FieldComparison::FromDefaultsText() const {
  if (aFromDefaults && bFromDefaults) return "A and B";
  if (aFromDefaults) return "A";
  if (bFromDefaults) return "B";
  return wxString();
}

wxString PresetComparison::CountText() const {
  if (differing == 0) return wxString::Format("No field of %s differs", FormatCount(Total()));
  return wxString::Format(differing == 1 ? "%s of %s fields differs" : "%s of %s fields differ",
                          FormatCount(differing), FormatCount(Total()));
}

PresetComparison ComparePresetTexts(const std::vector<wxString>& names,
                                    const std::vector<wxString>& a,
                                    const std::vector<wxString>& b,
                                    const std::vector<wxString>& defaults) {
  PresetComparison comparison;
  comparison.fields.reserve(names.size());
  // The names set the length: texts beyond the last name are ignored.
  for (std::size_t column = 0; column < names.size(); ++column) {
    FieldComparison field;
    field.column = static_cast<int>(column);
    field.name = names[column];
    field.label = LabelOf(field.name);
    field.a = TextAt(a, column);
    field.b = TextAt(b, column);
    field.differs = field.a != field.b;
    const wxString& reference = TextAt(defaults, column);
    // These flags do not depend on "differs". With 810 in preset 1 and 900 on both sides, both
    // flags are set although the field does not differ.
    field.aFromDefaults = field.a != reference;
    field.bFromDefaults = field.b != reference;
    if (field.differs) ++comparison.differing;
    comparison.fields.push_back(std::move(field));
  }
  return comparison;
}

std::vector<wxString> PresetTexts(wxSQLite3Database& db, const wxString& version, long preset) {
  PresetRowReader rows(db);
  return PresetTexts(rows, version, preset);
}

std::vector<wxString> PresetTexts(PresetRowReader& rows, const wxString& version, long preset) {
  const std::optional<PresetRow> row = rows.Read(version, preset);
  if (!row)
    throw std::runtime_error(
        wxString::Format("version \"%s\" has no preset %ld", version, preset).utf8_str().data());
  return row->Texts(wxEmptyString);
}

PresetFileSide ReadPresetFileSide(wxSQLite3Database& db, const wxString& version,
                                  const std::vector<wxString>& names, const std::string& text,
                                  bool acceptOtherBuild) {
  PresetFileSide side;
  PresetFileCheck check = CheckPresetFileText(db, version, names, text);
  if (!check.problems.empty()) {
    side.problems = std::move(check.problems);
    return side;
  }
  // Compared only after the file's own check has passed, so otherBuild is set only when the build
  // is the sole problem.
  if (std::optional<wxString> otherBuild = OtherBuildProblem(db, version, check.build)) {
    if (!acceptOtherBuild) {
      side.problems.push_back(std::move(*otherBuild));
      side.otherBuild = true;
      return side;
    }
  }
  side.texts = PresetTexts(db, version, check.base);
  // Makes the list exactly as long as the names. The columns in check.texts are positions in those
  // names, so each index below is then in range.
  side.texts.resize(names.size());
  for (const ColumnText& value : check.texts)
    side.texts[static_cast<std::size_t>(value.column)] = value.text;
  return side;
}

std::string ComparisonJson(const PresetComparison& comparison, const wxString& version,
                           const wxString& aName, const wxString& bName) {
  nlohmann::ordered_json document;
  document["version"] = Utf8(version);
  document["a"] = Utf8(aName);
  document["b"] = Utf8(bName);
  // Counts all compared fields, while the "differences" list holds only those that differ.
  document["fields"] = comparison.Total();
  document["differing"] = comparison.differing;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const FieldComparison& field : comparison.fields) {
    if (!field.differs) continue;
    nlohmann::ordered_json entry;
    entry["column"] = Utf8(field.name);
    entry["label"] = Utf8(field.label);
    entry["a"] = Utf8(field.a);
    entry["b"] = Utf8(field.b);
    list.push_back(std::move(entry));
  }
  document["differences"] = std::move(list);
  return document.dump(2) + "\n";
}

}  // namespace voraroz
