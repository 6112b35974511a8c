#pragma once
// A preset slider with the label beside it that names its range ("Preset 3 of 7"), and reading the
// preset it points at.

#include "presets/preset_rows.h"

#include <wx/string.h>

#include <optional>

class wxSQLite3Database;
class wxSlider;
class wxStaticText;
class wxWindow;

namespace voraroz {

class PresetSlider final {
 public:
  /// Makes the label and the slider (named `name`) on `parent`.
  PresetSlider(wxWindow* parent, long id, const wxString& name, const wxString& labelName);

  wxSlider* Slider() const { return m_slider; }
  wxStaticText* Label() const { return m_label; }
  long Position() const;
  /// Stands at `position` of `count` presets and says so. One preset (or none) cannot be moved.
  void ShowCount(long count, long position);
  /// Puts the slider back on `preset` (1 when none is shown), after a move the user cancelled.
  void StandAt(long preset);
  /// Whether the slider may be moved at all (the custom page's stays off while no table is
  /// chosen).
  void AllowMoving(bool allow) { m_movingAllowed = allow; }

 private:
  wxStaticText* m_label;
  wxSlider* m_slider;
  bool m_movingAllowed = true;
};

/// Fits a preset slider to the presets of `table` and reads the one it points at. Only the preset
/// count (the highest ROWID) and that row are read, so a load costs the same with one preset as
/// with thousands. A table that cannot be shown (no name, no such table, no presets, fewer than
/// `columns` columns) gives no row, the reason in `problem`, and the slider at 1. `kind` names
/// what the table should be ("version", "custom patch table").
std::optional<PresetRow> ReadShownPreset(wxSQLite3Database& db, PresetRowReader& reader,
                                         PresetSlider& slider, const wxString& table, int columns,
                                         const wxString& kind, wxString& problem);

}  // namespace voraroz
