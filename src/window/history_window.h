#pragma once
// The window "History": the kept states of one version's presets (or one custom patch table's),
// newest first; for the entry picked, each field it kept with its value before and after the
// write; "Restore Into Editor", which lays the kept values over the editor as unsaved edits in
// one undo step; "Restore as New Preset", which appends them to the table; and the setting of how
// many entries each version keeps. It reads and restores through the core (preset_history); the
// editor it restores into, and how that editor is brought to a preset, are the main window's.

#include "presets/edited_preset.h"
#include "presets/preset_history.h"

#include <wx/dialog.h>

#include <functional>
#include <optional>
#include <vector>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxSpinCtrl;
class wxStaticText;

namespace voraroz {

class PageHost;

class HistoryWindow final : public wxDialog {
 public:
  /// The table whose history is shown, and the editor that shows its presets.
  struct Target {
    wxString table;
    /// A custom patch table: its fields are named by their place in the page's grid.
    bool customTable = false;
    EditedPreset* editor = nullptr;
    /// Brings the editor to preset `preset` of the table, asking about unsaved edits first;
    /// false when it is not there afterwards (the user cancelled, or it could not be loaded).
    std::function<bool(long preset)> showPreset;
    /// After a restore into the editor: the columns it changed, to bring into view.
    std::function<void(const std::vector<int>& columns)> restored;
    /// After a preset was appended to the table.
    std::function<void()> appended;
    /// Compares a kept state (`texts`, by the table's columns, called `name`) with the preset it
    /// belongs to now (nothing when it is gone); not given for tables that are no versions.
    std::function<void(const wxString& name, std::vector<wxString> texts,
                       std::optional<long> presetNow)>
        compareWith;
  };

  HistoryWindow(wxWindow* parent, PageHost& host);

  /// Shows the history of `target`'s table, its newest entry picked.
  void ShowFor(Target target);
  /// Reads the entries again (after writes made meanwhile), keeping the entry picked.
  void Refill();
  /// Picks the entry on line `line` of the list, as a click does, and shows its fields.
  void PickLine(long line);
  /// The number of the entry picked, 0 when none is.
  long PickedEntry() const;

  /// "Restore Into Editor": the picked entry's values become unsaved edits of the preset it
  /// belongs to, loaded first when another is shown.
  void RestoreIntoEditor();
  /// "Restore as New Preset": the picked entry's values are appended to the table.
  void RestoreAsNewPreset();
  /// "Compare with…": the picked entry's values beside the preset as it is now, in the Compare
  /// Presets window.
  void CompareWith();

  const wxString& Table() const { return m_target.table; }
  wxListCtrl* Entries() const { return m_entries; }
  wxListCtrl* Fields() const { return m_fields; }
  wxSpinCtrl* LimitField() const { return m_limit; }
  /// What the window says under the lists: about the entry picked, or what a restore did.
  wxString Message() const;

  static const long ID_HISTORYENTRIES, ID_HISTORYFIELDS, ID_HISTORYMESSAGE, ID_HISTORYRESTORE,
      ID_HISTORYRESTORENEW, ID_HISTORYLIMIT, ID_HISTORYCLOSE, ID_HISTORYCOMPARE;

 private:
  void BindEvents();
  void FillEntries();
  /// Selects line `line` without the list's event: the caller shows the entry.
  void Select(long line);
  void ShowPickedEntry();
  /// What the message says about the picked entry, and which restores it allows.
  void DescribePickedEntry();
  void SetMessage(const wxString& text);
  const HistoryEntry* PickedHistoryEntry() const;
  /// The text of the "Preset" column: the number then, and where the preset is now.
  wxString PresetText(const HistoryEntry& entry, const std::optional<long>& now) const;
  /// A field's label; a custom patch table's names its cell in the page's grid.
  wxString FieldLabel(const HistoryField& field) const;

  PageHost& m_host;
  Target m_target;
  /// The table's whole history, newest first, as the list shows it.
  std::vector<HistoryEntry> m_history;
  wxStaticText* m_heading = nullptr;
  wxListCtrl* m_entries = nullptr;
  wxListCtrl* m_fields = nullptr;
  wxStaticText* m_message = nullptr;
  wxButton* m_restoreButton = nullptr;
  wxButton* m_restoreNewButton = nullptr;
  wxButton* m_compareButton = nullptr;
  wxSpinCtrl* m_limit = nullptr;
  /// The message as said, before it was wrapped, and the width it was wrapped to.
  wxString m_messageText;
  int m_wrappedAt = -1;
  /// True while the program selects a line: the list's event is not the user's.
  bool m_picking = false;
};

}  // namespace voraroz
