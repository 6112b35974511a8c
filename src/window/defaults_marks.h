#pragma once
// What the main pages mark: the fields whose saved value differs from preset 1 of their version
// (the defaults), the fields with an unsaved edit, the tooltips that name both, and the words of
// the status bar. Preset 1 is read once per version and kept, so that moving the slider costs
// one comparison of texts and no further read.

#include "presets/preset_differences.h"
#include "presets/preset_rows.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>

namespace voraroz {

class EditedPreset;

/// How a field is marked, as bits: its saved value differs from the defaults (bold), it holds an
/// unsaved edit (italic, in EditedColour()). A value that will not patch keeps its pink
/// background beside either.
constexpr unsigned char kDiffersMark = 1;
constexpr unsigned char kEditedMark = 2;
inline unsigned char ChangeMark(bool differs, bool edited) {
  return static_cast<unsigned char>((differs ? kDiffersMark : 0) | (edited ? kEditedMark : 0));
}
/// `base` in bold and or italic, as `mark` says.
wxFont MarkedFont(const wxFont& base, unsigned char mark);
/// The text colour of an unsaved edit: a dark blue that reads on white and on the pink of a
/// value that will not patch.
const wxColour& EditedColour();

class DefaultsMarks final {
 public:
  /// Reads preset 1 of a version, or nothing when it has none.
  using ReadDefaults = std::function<std::optional<PresetRow>(const wxString& table)>;

  /// `off` tells when the editor shows what is not a version's values (its offsets): nothing is
  /// compared then.
  DefaultsMarks(const EditedPreset& editor, ReadDefaults readDefaults, std::function<bool()> off);

  /// Compares the editor's saved row with the defaults, reading them first when the editor shows
  /// another version than the one kept, or taking its own row when it shows preset 1.
  void Update();
  /// Preset 1 may have changed in the database (a preset or version was deleted, tables were
  /// written): it is dropped with the comparison made from it, so that nothing is marked until
  /// the next Update() reads it again. The window calls Update() and marks its views anew at once.
  void Forget();

  /// True while a comparison is held: the editor shows a version's preset and its preset 1 was
  /// read.
  bool Active() const { return m_compared.has_value(); }
  /// The saved value of `column` differs from the defaults (never for preset 1).
  bool Differs(int column) const { return m_compared && m_compared->comparison.Differs(column); }
  /// An item (0..88) has a field whose saved value differs from the defaults.
  bool ItemDiffers(int item) const {
    return m_compared && m_compared->comparison.ItemDiffers(item);
  }
  /// "12 fields differ from preset 1", or nothing while no version's preset is compared.
  wxString Summary() const { return m_compared ? m_compared->comparison.Summary() : wxString(); }
  /// How many fields differ from preset 1 as the editor shows them, unsaved edits included; -1
  /// while no version's preset is compared.
  int ShownDifferences() const;
  /// The tooltip of a field: its label, the default, the saved value and the unsaved edit, when
  /// it differs or is edited; what keeps it from patching, when it will not; else nothing.
  wxString Tip(int column) const;

 private:
  /// A comparison and the defaults it was made from, held together: what the marks say and what
  /// their tooltips quote as the default can never come from two different reads.
  struct Compared {
    std::shared_ptr<const PresetRow> defaults;
    DefaultsComparison comparison;
  };

  const EditedPreset& m_editor;
  ReadDefaults m_readDefaults;
  std::function<bool()> m_off;
  /// Preset 1 of m_defaultsTable, as last read; null when it is to be read again.
  std::shared_ptr<const PresetRow> m_defaults;
  wxString m_defaultsTable;
  /// Nothing while nothing is compared.
  std::optional<Compared> m_compared;
};

}  // namespace voraroz
