#pragma once
// The preset an editor shows: the row as loaded, the user's edits on top of it, whether they are
// saved, whether each value fits its field in the game file, and the steps to undo and redo.
// The window's pages show it and send it each edit; Save, the unsaved mark, the "Save changes?"
// question, Undo and Redo read it. It knows no window.

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace voraroz {

/// A column's text before and after one edit.
struct ColumnEdit final {
  int column;
  wxString before;
  wxString after;
};

/// One undoable step: what it is called ("Cells › Cell 2 › Recharge Time", "Defaults") and the
/// columns it changed.
struct EditStep final {
  wxString label;
  std::vector<ColumnEdit> edits;
};

class EditedPreset final {
 public:
  /// How values are checked: a version's columns against their fields in the game file; the
  /// columns of an offsets table or of a custom patch table are free form.
  enum class Checks { VersionFields, None };

  /// Told after every change: `columns` are those whose shown text changed (empty when only the
  /// state changed: saved, history), `reloaded` when a whole preset was loaded or cleared.
  using Observer = std::function<void(const std::vector<int>& columns, bool reloaded)>;

  /// Adds an observer; observers are told in the order they were added.
  void Observe(Observer observer) { m_observers.push_back(std::move(observer)); }

  /// Shows row `row` of preset `preset` of `table`: the edits and the undo history are dropped.
  void Load(const wxString& table, long preset, PresetRow row, Checks checks);
  /// Shows nothing.
  void Clear();
  /// The shown texts were written (Save): they become the loaded row and the history stays, as
  /// in a text editor. `readBack` is the row read again after the write, when it could be read
  /// (a column of another declared type may store a text otherwise: "007" as 7).
  void Saved(std::optional<PresetRow> readBack);
  /// The row was replaced in the database by `written` (Defaults): it is shown as saved, and
  /// the replacement is one step named `label`, whose undo puts the texts before it back as
  /// unsaved edits.
  void Replaced(PresetRow written, const wxString& label);

  bool IsLoaded() const { return m_loaded.has_value(); }
  const wxString& Table() const { return m_table; }
  long Preset() const { return m_preset; }
  /// The row as loaded (or saved last). Only while IsLoaded().
  const PresetRow& Loaded() const { return *m_loaded; }
  int ColumnCount() const { return m_loaded ? m_loaded->ColumnCount() : 0; }

  /// The text column `column` shows: its edit, else the loaded text (empty for SQL NULL).
  wxString Text(int column) const;
  bool IsEdited(int column) const { return m_edits.count(column) != 0; }
  /// True when a shown text differs from the loaded row.
  bool HasUnsavedEdits() const { return !m_edits.empty(); }
  /// The edited columns with their texts, in column order: what Save writes.
  std::vector<ColumnText> Changes() const;
  /// Every column: the edited ones with their texts, the others as loaded (a NULL stays NULL).
  std::vector<ColumnText> AllColumns() const;
  /// What is wrong with column `column`'s text for its field, or nothing when it will patch (an
  /// empty text, any text while values are not checked).
  std::optional<wxString> Problem(int column) const;
  /// "<label>: <problem>" for every shown text that will not patch.
  std::vector<wxString> Problems() const;
  /// The name a step of column `column` gets: its field's label, or its column name.
  wxString ColumnLabel(int column) const;

  /// One step that sets the texts of some columns; columns whose text does not change are left
  /// out, and a step that changes nothing is not kept. Redo steps are dropped.
  void Edit(const std::vector<std::pair<int, wxString>>& texts, const wxString& label);
  /// An edit of one column, labelled with it. With `mergeWithLast`, it joins the last step when
  /// that step changed this column alone and nothing was undone since (typing into a field).
  void Edit(int column, const wxString& text, bool mergeWithLast = false);
  /// Drops every unsaved edit, as one step that can be undone.
  void RevertToSaved();

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  /// The label of the step Undo or Redo would take back or do again.
  const wxString& UndoLabel() const;
  const wxString& RedoLabel() const;
  /// Takes the last step back, or does the last undone step again; returns the columns changed.
  std::vector<int> Undo();
  std::vector<int> Redo();

 private:
  void SetText(int column, const wxString& text);
  std::vector<int> Apply(const EditStep& step, bool forward);
  void Tell(const std::vector<int>& columns, bool reloaded);

  std::optional<PresetRow> m_loaded;
  wxString m_table;
  long m_preset = 0;
  Checks m_checks = Checks::None;
  /// Shown texts that differ from the loaded row, by column.
  std::map<int, wxString> m_edits;
  std::vector<EditStep> m_undo;
  std::vector<EditStep> m_redo;
  /// True while the last undo step may take more typing into its column.
  bool m_lastStepOpen = false;
  std::vector<Observer> m_observers;
};

}  // namespace voraroz
