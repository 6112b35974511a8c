#pragma once
// What a preset changes against the defaults of its version (preset 1): the columns that differ,
// the items that have a changed field, and the words the window marks them with. Pure: it reads
// two rows and writes nothing.

#include "presets/preset_rows.h"

#include <wx/string.h>

#include <optional>
#include <vector>

namespace voraroz {

/// A preset compared with preset 1 of its version, column by column. Texts compare as a
/// changes-only preset file compares them: SQL NULL reads as the empty text.
struct DefaultsComparison final {
  /// True for each column whose text differs from the defaults; a column the defaults lack
  /// differs.
  std::vector<bool> differs;
  /// How many columns differ.
  int count = 0;

  bool Differs(int column) const {
    return column >= 0 && column < static_cast<int>(differs.size()) && differs[column];
  }
  /// The differing columns, in column order.
  std::vector<int> Columns() const;
  /// True when a field of item `item` (0..88) differs: the item list marks it.
  bool ItemDiffers(int item) const;
  /// What the status bar says: "12 fields differ from preset 1", "1 field differs from preset
  /// 1", "No field differs from preset 1".
  wxString Summary() const;
};

/// Compares `row` with `defaults` (preset 1 of the same version): the saved row, which the marks
/// and the status bar describe (unsaved edits are marked apart). Preset 1 against itself differs
/// nowhere, so it shows no marks.
DefaultsComparison CompareWithDefaults(const PresetRow& row, const PresetRow& defaults);

/// The same for the texts an editor shows (one per column), against the defaults.
DefaultsComparison CompareWithDefaults(const std::vector<wxString>& texts,
                                       const PresetRow& defaults);

/// The tooltip of a marked field: `Cells › Cell 2 › Recharge Time — default "810", saved "900"`,
/// and `, edited "950"` after it while an unsaved edit is shown. Values are quoted so that blanks
/// show; empty texts read "(empty)"; long texts are cut short and control characters escaped.
wxString DifferenceTip(const wxString& label, const wxString& defaultText,
                       const wxString& savedText,
                       const std::optional<wxString>& editedText = std::nullopt);

}  // namespace voraroz
