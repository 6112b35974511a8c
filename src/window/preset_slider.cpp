/*
 * Keeps a slider's range, position and label in step with a table's row count, and reads the row
 * it stands at. ReadShownPreset takes the slider's position, fits it to the current count through
 * ShowCount and then reads, so label and row agree. When a check fails, the same ShowCount resets
 * the slider.
 */
#include "window/preset_slider.h"

#include "presets/preset_writes.h"
#include "store/table_lists.h"
#include "window/controls.h"

#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

namespace voraroz {

PresetSlider::PresetSlider(wxWindow* parent, long id, const wxString& name,
                           const wxString& labelName)
    : m_label(MakePresetLabel(parent, labelName)), m_slider(MakePresetSlider(parent, id, name)) {}

long PresetSlider::Position() const { return m_slider->GetValue(); }

// Range and label stay as ShowCount last set them, so the preset must still lie within that range.
void PresetSlider::StandAt(long preset) { m_slider->SetValue(static_cast<int>(preset > 0 ? preset : 1)); }

void PresetSlider::ShowCount(long count, long position) {
  if (count <= 1) {
    // One value is no choice: GTK would show it as a range of 1 to 2.
    m_slider->SetRange(1, 1);
    m_slider->SetValue(1);
    m_slider->Disable();
    m_label->SetLabel(count == 1 ? "Preset 1 of 1" : "No preset");
    return;
  }
  // The early return leaves count at 2 or more, so the bounds are in order: of 7 presets, position
  // 9 becomes 7 and 0 becomes 1.
  position = std::clamp(position, 1L, count);
  m_slider->SetRange(1, static_cast<int>(count));
  m_slider->SetValue(static_cast<int>(position));
  if (m_movingAllowed) m_slider->Enable();
  m_label->SetLabel(wxString::Format("Preset %ld of %ld", position, count));
}

std::optional<PresetRow> ReadShownPreset(wxSQLite3Database& db, PresetRowReader& reader,
                                         PresetSlider& slider, const wxString& table, int columns,
                                         const wxString& kind, wxString& problem) {
  std::optional<PresetRow> row;
  long presets = 0;
  // The order matters: presets are counted only once the table is known to exist.
  if (table.empty()) {
    problem = "no " + kind + " is chosen";
  } else if (!TableExists(db, table)) {
    problem = "there is no table of that name";
  } else if ((presets = CountPresets(db, table)) < 1) {
    problem = "it has no presets";
  } else {
    // Keep the position inside the range: a native slider may report 0 after its range changed.
    const long preset = std::clamp<long>(slider.Position(), 1, presets);
    slider.ShowCount(presets, preset);
    row = reader.Read(table, preset);
    if (!row)
      problem = wxString::Format("it has no preset %ld", preset);
    else if (row->ColumnCount() < columns)
      problem = wxString::Format("it has %d columns, where a %s has %d", row->ColumnCount(), kind,
                                 columns);
  }
  // A row with too few columns was read but also set a problem, so it is dropped here.
  if (problem.empty()) return row;
  slider.ShowCount(0, 1);
  return std::nullopt;
}

}  // namespace voraroz
