#include "window/page_host.h"

#include "presets/edited_preset.h"
#include "presets/preset_rows.h"
#include "store/field_catalog.h"

#include <algorithm>
#include <cstdint>

namespace voraroz {

bool PageHost::ConfirmLeaving(const EditedPreset& editor, const std::function<bool()>& save) {
  if (!editor.HasUnsavedEdits()) return true;
  const int answer = AskUser(
      wxString::Format("Save changes to preset %ld of %s?", editor.Preset(), editor.Table()),
      {"Save", "Discard", "Cancel"}, 0);
  if (answer == 1) return true;
  if (answer != 0) return false;
  // The edits go into the preset they were made in, whatever the controls say by now.
  return save();
}

bool PageHost::ConfirmDefaults(const EditedPreset& editor, const PresetRow& defaults) {
  // What the user sees change: the shown texts (edits included) against preset 1's.
  std::uint64_t changing = 0;
  const int columns = std::min(editor.ColumnCount(), defaults.ColumnCount());
  for (int column = 0; column < columns; ++column)
    if (editor.Text(column) != defaults.Shown(column)) ++changing;
  if (changing == 0) return true;
  const wxString question = wxString::Format(
      L"Put the values of preset 1 into preset %ld of %s and save it? %s %s. Undo brings "
      L"the values back as unsaved edits, and Edit \u203A History keeps them.",
      editor.Preset(), editor.Table(), FormatCount(changing),
      changing == 1 ? "field changes" : "fields change");
  return AskUser(question, {"Use Defaults", "Cancel"}, 1) == 0;
}

}  // namespace voraroz
