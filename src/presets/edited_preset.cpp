/*
 * Keeps a loaded row and lays the user's edits over it in m_edits, so a column shows its edit if
 * it has one, else the loaded text. Edits go through SetText, which drops an entry equal to the
 * loaded text, so an empty m_edits means nothing is unsaved. Edits become steps on m_undo; Undo
 * and Redo move a step between the two stacks and apply its before or after texts. Saved and
 * Replaced swap the loaded row beneath that history. Tell comes after the texts and steps are in
 * place, because observers may read them back.
 */
#include "presets/edited_preset.h"

#include "store/field_catalog.h"

#include <algorithm>

namespace voraroz {

namespace {

// UndoLabel and RedoLabel return references, so the empty label needs an object that outlives the
// call.
const wxString kNoLabel;

}  // namespace

void EditedPreset::Load(const wxString& table, long preset, PresetRow row, Checks checks) {
  m_loaded = std::move(row);
  m_table = table;
  m_preset = preset;
  m_checks = checks;
  m_edits.clear();
  m_undo.clear();
  m_redo.clear();
  m_lastStepOpen = false;
  Tell({}, true);
}

void EditedPreset::Clear() {
  m_loaded.reset();
  m_table.clear();
  m_preset = 0;
  m_checks = Checks::None;
  m_edits.clear();
  m_undo.clear();
  m_redo.clear();
  m_lastStepOpen = false;
  Tell({}, true);
}

// The history is kept, so Undo after a save makes a column unsaved again: 810 edited to 900 and
// saved, then undone, shows 810 over a loaded 900, and m_edits gets an entry.
void EditedPreset::Saved(std::optional<PresetRow> readBack) {
  if (!m_loaded) return;
  if (readBack && readBack->ColumnCount() == m_loaded->ColumnCount()) {
    m_loaded = std::move(readBack);
  } else {
    // The save stands even when it could not be read back: the written texts are what it holds.
    for (const auto& [column, text] : m_edits) {
      m_loaded->values[column] = text;
      // An edit is a text; a flag left from the old row would make AllColumns give the column as
      // NULL.
      m_loaded->nulls[column] = false;
    }
  }
  // Where the stored row shows a text otherwise, the editor shows the stored text.
  std::vector<int> changed;
  for (const auto& [column, text] : m_edits)
    if (m_loaded->Shown(column) != text) changed.push_back(column);
  m_edits.clear();
  // Typing after a save starts a new step, so Undo can stop at the saved text instead of jumping
  // past it.
  m_lastStepOpen = false;
  Tell(changed, false);
}

// The step's before texts include unsaved edits, so they must be read before m_loaded is replaced
// and m_edits emptied. Old steps cannot be matched to a row of another column count, so that one
// goes through Load, which drops them.
void EditedPreset::Replaced(PresetRow written, const wxString& label) {
  if (!m_loaded || written.ColumnCount() != m_loaded->ColumnCount()) {
    Load(m_table, m_preset, std::move(written), m_checks);
    return;
  }
  EditStep step{label, {}};
  for (int column = 0; column < written.ColumnCount(); ++column) {
    const wxString before = Text(column);
    const wxString after = written.Shown(column);
    if (before != after) step.edits.push_back({column, before, after});
  }
  m_loaded = std::move(written);
  m_edits.clear();
  std::vector<int> changed;
  for (const ColumnEdit& edit : step.edits) changed.push_back(edit.column);
  if (!step.edits.empty()) {
    m_undo.push_back(std::move(step));
    m_redo.clear();
  }
  m_lastStepOpen = false;
  Tell(changed, false);
}

wxString EditedPreset::Text(int column) const {
  const auto edit = m_edits.find(column);
  if (edit != m_edits.end()) return edit->second;
  if (!m_loaded || column < 0 || column >= m_loaded->ColumnCount()) return wxString();
  return m_loaded->Shown(column);
}

std::vector<ColumnText> EditedPreset::Changes() const {
  std::vector<ColumnText> changes;
  changes.reserve(m_edits.size());
  for (const auto& [column, text] : m_edits) changes.push_back({column, text});
  return changes;
}

std::vector<ColumnText> EditedPreset::AllColumns() const {
  std::vector<ColumnText> columns;
  if (!m_loaded) return columns;
  columns.reserve(m_loaded->ColumnCount());
  for (int column = 0; column < m_loaded->ColumnCount(); ++column) {
    const auto edit = m_edits.find(column);
    if (edit != m_edits.end())
      columns.push_back({column, edit->second});
    else
      columns.push_back({column, m_loaded->values[column], m_loaded->nulls[column]});
  }
  return columns;
}

std::optional<wxString> EditedPreset::Problem(int column) const {
  if (m_checks != Checks::VersionFields) return std::nullopt;
  const std::vector<FieldInfo>& fields = VersionFields();
  if (column < 0 || column >= static_cast<int>(fields.size())) return std::nullopt;
  return CheckFieldValue(fields[column], Text(column));
}

std::vector<wxString> EditedPreset::Problems() const {
  std::vector<wxString> problems;
  if (m_checks != Checks::VersionFields) return problems;
  for (int column = 0; column < ColumnCount(); ++column)
    if (const std::optional<wxString> problem = Problem(column))
      problems.push_back(VersionFields()[column].label + ": " + *problem);
  return problems;
}

wxString EditedPreset::ColumnLabel(int column) const {
  const std::vector<FieldInfo>& fields = VersionFields();
  if (m_checks == Checks::VersionFields && column >= 0 &&
      column < static_cast<int>(fields.size()))
    return fields[column].label;
  if (m_loaded && column >= 0 && column < m_loaded->ColumnCount()) return m_loaded->Name(column);
  return wxString::Format("column %d", column + 1);
}

// Keeps the rule that m_edits holds only texts differing from the loaded row. Emptying a column
// loaded as NULL leaves no edit, so the NULL stays. The column is not checked here; callers pass
// positions inside the loaded row.
void EditedPreset::SetText(int column, const wxString& text) {
  if (m_loaded && m_loaded->Shown(column) == text)
    m_edits.erase(column);
  else
    m_edits[column] = text;
}

void EditedPreset::Edit(const std::vector<std::pair<int, wxString>>& texts,
                        const wxString& label) {
  if (!m_loaded) return;
  EditStep step{label, {}};
  for (const auto& [column, text] : texts) {
    if (column < 0 || column >= m_loaded->ColumnCount()) continue;
    const wxString before = Text(column);
    if (before != text) step.edits.push_back({column, before, text});
  }
  // Returning here also spares the redo steps, which are dropped only when a step is added.
  if (step.edits.empty()) return;
  const std::vector<int> changed = Apply(step, true);
  m_undo.push_back(std::move(step));
  m_redo.clear();
  m_lastStepOpen = false;
  Tell(changed, false);
}

void EditedPreset::Edit(int column, const wxString& text, bool mergeWithLast) {
  if (!m_loaded || column < 0 || column >= m_loaded->ColumnCount()) return;
  // Merging keeps the step's first before text and moves only its after: 8 typed on to 81 and 810
  // is undone at once. Redo needs no clearing, since m_redo was emptied when the step was opened.
  if (mergeWithLast && m_lastStepOpen && !m_undo.empty() && m_undo.back().edits.size() == 1 &&
      m_undo.back().edits.front().column == column) {
    if (Text(column) == text) return;
    ColumnEdit& edit = m_undo.back().edits.front();
    edit.after = text;
    SetText(column, text);
    // Typed back to where the step began: the step is gone.
    if (edit.before == edit.after) {
      m_undo.pop_back();
      m_lastStepOpen = false;
    }
    Tell({column}, false);
    return;
  }
  const size_t steps = m_undo.size();
  Edit({{column, text}}, ColumnLabel(column));
  // Typing that changed nothing leaves the steps as they were: it never opens a step closed
  // before (by a save, say) to more typing.
  if (m_undo.size() == steps) return;
  m_lastStepOpen = mergeWithLast;
}

void EditedPreset::RevertToSaved() {
  std::vector<std::pair<int, wxString>> texts;
  // m_loaded needs no test, as edits exist only while a row is loaded. The texts are gathered
  // first because Edit erases entries from m_edits.
  for (const auto& edit : m_edits) texts.emplace_back(edit.first, m_loaded->Shown(edit.first));
  Edit(texts, "Revert to Saved");
}

const wxString& EditedPreset::UndoLabel() const {
  return m_undo.empty() ? kNoLabel : m_undo.back().label;
}

const wxString& EditedPreset::RedoLabel() const {
  return m_redo.empty() ? kNoLabel : m_redo.back().label;
}

std::vector<int> EditedPreset::Apply(const EditStep& step, bool forward) {
  std::vector<int> changed;
  changed.reserve(step.edits.size());
  for (const ColumnEdit& edit : step.edits) {
    SetText(edit.column, forward ? edit.after : edit.before);
    changed.push_back(edit.column);
  }
  return changed;
}

// The whole step moves to m_redo, so Redo can apply its after texts. Closing the last step keeps
// later typing out of the older step now on top.
std::vector<int> EditedPreset::Undo() {
  if (m_undo.empty()) return {};
  EditStep step = std::move(m_undo.back());
  m_undo.pop_back();
  const std::vector<int> changed = Apply(step, false);
  m_redo.push_back(std::move(step));
  m_lastStepOpen = false;
  Tell(changed, false);
  return changed;
}

std::vector<int> EditedPreset::Redo() {
  if (m_redo.empty()) return {};
  EditStep step = std::move(m_redo.back());
  m_redo.pop_back();
  const std::vector<int> changed = Apply(step, true);
  m_undo.push_back(std::move(step));
  m_lastStepOpen = false;
  Tell(changed, false);
  return changed;
}

void EditedPreset::Tell(const std::vector<int>& columns, bool reloaded) {
  for (const Observer& observer : m_observers) observer(columns, reloaded);
}

}  // namespace voraroz
