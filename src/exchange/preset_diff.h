#pragma once
// Two states of a version's preset side by side, field by field: two presets, or a preset and a
// preset file as Import would store it. Both the Compare Presets window and "voraroz diff" show
// what this computes; it writes nothing.

#include "exchange/preset_file.h"

#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

class PresetRowReader;

/// One field of the two sides.
struct FieldComparison final {
  int column = 0;
  wxString name;   ///< the column's name
  wxString label;  ///< the field's label ("Cells › Cell 2 › Recharge Time"), else its name
  wxString a;
  wxString b;
  bool differs = false;
  bool aFromDefaults = false;  ///< A's text is not preset 1's
  bool bFromDefaults = false;  ///< B's text is not preset 1's

  /// Which side differs from preset 1: "A", "B", "A and B", or nothing.
  wxString FromDefaultsText() const;
};

/// Every field of the two sides, in column order.
struct PresetComparison final {
  std::vector<FieldComparison> fields;
  int differing = 0;

  int Total() const { return static_cast<int>(fields.size()); }
  /// "14 of 941 fields differ", "1 of 941 fields differs", "No field of 941 differs".
  wxString CountText() const;
};

/// Compares texts by column (SQL NULL as the empty text, as preset files have it). `defaults` is
/// preset 1's, for the column that says which side differs from it; the three hold one text per
/// name.
PresetComparison ComparePresetTexts(const std::vector<wxString>& names,
                                    const std::vector<wxString>& a,
                                    const std::vector<wxString>& b,
                                    const std::vector<wxString>& defaults);

/// A preset's texts by column, NULL as the empty text. Throws naming the preset when the version
/// lacks it.
std::vector<wxString> PresetTexts(wxSQLite3Database& db, const wxString& version, long preset);
/// The same through `rows`, whose statement is prepared once for several presets.
std::vector<wxString> PresetTexts(PresetRowReader& rows, const wxString& version, long preset);

/// A preset file as one side: the texts Import would store (its base preset with the file's
/// values over it), or the problems that stop it, checked as Import checks it.
struct PresetFileSide final {
  std::vector<wxString> texts;
  std::vector<wxString> problems;
  /// The only problem is that the file comes from another build than the version's.
  bool otherBuild = false;
  bool Readable() const { return problems.empty(); }
};

/// Reads a preset file's text as a side of version `version` (column names `names`). A file of
/// another build is refused unless `acceptOtherBuild`.
PresetFileSide ReadPresetFileSide(wxSQLite3Database& db, const wxString& version,
                                  const std::vector<wxString>& names, const std::string& text,
                                  bool acceptOtherBuild);

/// The differences as JSON for scripts: the version, what A and B are, the counts, and each
/// differing field's column, label and two texts.
std::string ComparisonJson(const PresetComparison& comparison, const wxString& version,
                           const wxString& aName, const wxString& bName);

}  // namespace voraroz
