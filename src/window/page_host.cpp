#include "window/page_host.h"

#include "presets/edited_preset.h"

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

}  // namespace voraroz
