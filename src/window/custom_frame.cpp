// The "Custom" page: custom patch tables, their presets and their offsets. The page keeps to
// itself: it reads and writes the table named in its own list and never the main page's state.

#include "window/voraroz_patcher_frame.h"

#include "custom/custom_tables.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/version_store.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/slider.h>

using namespace voraroz;

void Voraroz_PatcherFrame::ListCustomTables() { FillCustomTableList(wxString()); }

void Voraroz_PatcherFrame::FillCustomTableList(const wxString& choose) {
  SetStatus("Loading");
  m_customList->Clear();
  m_customList->ChangeValue(wxEmptyString);
  for (const wxString& name : ListTables(m_db, m_filters.custom)) m_customList->Append(name);
  if (m_customList->GetCount() > 0) {
    const int entry = choose.empty() ? wxNOT_FOUND : m_customList->FindString(choose, false);
    m_customList->SetSelection(entry == wxNOT_FOUND ? 0 : entry);
  }
  const bool chosen = !m_customList->GetValue().empty();
  EnableCustomControls(chosen);
  if (chosen) {
    LoadCustomTable();
  } else {
    // The grid keeps its texts, but they belong to no table any more.
    m_customEditor.Clear();
    UpdateUnsavedMark();
  }
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::EnableCustomControls(bool enable) {
  // The list, "Display Offsets" and "Save New Version" stay usable so that a table can be made.
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           m_customSlider, m_customSaveButton, m_customSaveNewButton, m_customDeleteButton,
           m_customDefaultsButton, m_customPatchGameButton, m_customCompareButton,
           m_customDeleteVersionButton,
           m_customPatchFileButton, m_customGrid})
    control->Enable(enable);
}

wxString Voraroz_PatcherFrame::CustomTableChosen() const { return m_customList->GetValue(); }

long Voraroz_PatcherFrame::CustomPresetNumber() const { return m_customSlider->GetValue(); }

std::vector<wxString> Voraroz_PatcherFrame::CustomGridCells() {
  // An edit still open in a cell is taken: it reaches the editor as a step of its own.
  if (m_customGrid->IsCellEditControlEnabled()) m_customGrid->DisableCellEditControl();
  std::vector<wxString> cells;
  cells.reserve(kCustomColumnCount);
  int column = 0;
  for (int row = 0; row < m_customGrid->GetNumberRows(); ++row)
    for (int col = 0; col < m_customGrid->GetNumberCols(); ++col, ++column)
      cells.push_back(column < m_customEditor.ColumnCount() ? m_customEditor.Text(column)
                                                             : m_customGrid->GetCellValue(row, col));
  return cells;
}

void Voraroz_PatcherFrame::ShowCustomTexts() {
  m_customGrid->BeginBatch();
  int column = 0;
  for (int r = 0; r < m_customGrid->GetNumberRows(); ++r)
    for (int c = 0; c < m_customGrid->GetNumberCols(); ++c, ++column) {
      const wxString text = m_customEditor.Text(column);
      if (m_customGrid->GetCellValue(r, c) != text) m_customGrid->SetCellValue(r, c, text);
    }
  m_customGrid->EndBatch();
}

void Voraroz_PatcherFrame::OnCustomEditorChanged(const std::vector<int>& columns, bool reloaded) {
  if (!reloaded) {
    const int cols = m_customGrid->GetNumberCols();
    for (int column : columns) {
      const int row = column / cols;
      const int col = column % cols;
      if (row >= m_customGrid->GetNumberRows()) continue;
      const wxString text = m_customEditor.Text(column);
      if (m_customGrid->GetCellValue(row, col) != text) m_customGrid->SetCellValue(row, col, text);
    }
  }
  UpdateEditMenu();
}

void Voraroz_PatcherFrame::LoadCustomTable() {
  SetStatus("Loading");
  const wxString table = CustomTableChosen();
  // An edit left open in a cell must not land in the preset shown next.
  m_customGrid->DisableCellEditControl();

  wxString problem;
  std::optional<PresetRow> row = ReadShownPreset(m_customRows, m_customSlider, table,
                                                 kCustomColumnCount, "custom patch table", problem);
  if (!row) {
    m_customEditor.Clear();
    m_customGrid->ClearGrid();
    wxLogWarning("Cannot show custom patch table \"%s\": %s.", table, problem);
  } else {
    m_customEditor.Load(table, CustomPresetNumber(), std::move(*row), EditedPreset::Checks::None);
    ShowCustomTexts();
  }
  UpdateUnsavedMark();
  SetStatus("Ready");
}

bool Voraroz_PatcherFrame::HasUnsavedCustomEdits() {
  // A cell edit still open is not taken here (taking it reports the cell as changed, which asks
  // this again).
  return m_customEditor.HasUnsavedEdits();
}

bool Voraroz_PatcherFrame::ConfirmLeavingCustomPreset() {
  if (m_customGrid->IsCellEditControlEnabled()) m_customGrid->DisableCellEditControl();
  if (!HasUnsavedCustomEdits()) return true;
  const int answer = AskUser(wxString::Format("Save changes to preset %ld of %s?",
                                              m_customEditor.Preset(), m_customEditor.Table()),
                             {"Save", "Discard", "Cancel"}, 0);
  if (answer == 1) return true;
  if (answer != 0) return false;
  return WriteShownCustomPreset();
}

bool Voraroz_PatcherFrame::RequireShownCustomTable() {
  const wxString chosen = CustomTableChosen();
  if (m_customEditor.IsLoaded() && chosen == m_customEditor.Table()) return true;
  wxString message = m_customEditor.IsLoaded()
                         ? wxString::Format("The custom page shows %s, preset %ld.",
                                            m_customEditor.Table(), m_customEditor.Preset())
                         : wxString("The custom page shows no custom patch table.");
  if (chosen.empty())
    message += " Choose a table in \"Custom Databases\" to load it first.";
  else
    message += wxString::Format(" Choose \"%s\" in the list to load it first.", chosen);
  wxLogWarning("%s", message);
  return false;
}

void Voraroz_PatcherFrame::OnCustomSliderChanged() {
  if (!ConfirmLeavingCustomPreset()) {
    m_customSlider->SetValue(m_customEditor.Preset() > 0 ? m_customEditor.Preset() : 1);
    return;
  }
  LoadCustomTable();
}

void Voraroz_PatcherFrame::OnCustomTablePicked() {
  if (!ConfirmLeavingCustomPreset()) {
    const int entry = m_customList->FindString(m_customEditor.Table(), true);
    if (entry != wxNOT_FOUND)
      m_customList->SetSelection(entry);
    else
      m_customList->ChangeValue(m_customEditor.Table());
    return;
  }
  LoadCustomTable();
}

void Voraroz_PatcherFrame::OnCustomOffsetsClicked() {
  if (!ConfirmLeavingCustomPreset()) {
    m_customOffsetsCheck->SetValue(!m_customOffsetsCheck->GetValue());
    return;
  }
  ToggleCustomOffsets();
}

bool Voraroz_PatcherFrame::SaveCustomPreset() {
  return RequireShownCustomTable() && WriteShownCustomPreset();
}

bool Voraroz_PatcherFrame::WriteShownCustomPreset() {
  SetStatus("Saving");
  try {
    // Only changed cells are written; the row must still hold what was loaded.
    WriteCustomPreset(m_db, m_customEditor.Table(), m_customEditor.Preset(), CustomGridCells(),
                      &m_customEditor.Loaded());
  } catch (const RowChangedElsewhere& change) {
    SetStatus("Ready");
    OfferReload(change, [this] { LoadCustomTable(); });
    return false;
  }
  // The saved texts become the loaded ones; the history stays.
  std::optional<PresetRow> saved;
  try {
    saved = m_customRows.Read(m_customEditor.Table(), m_customEditor.Preset());
  } catch (const wxSQLite3Exception&) {
  }
  m_customEditor.Saved(std::move(saved));
  UpdateUnsavedMark();
  SetStatus("Ready");
  return true;
}

bool Voraroz_PatcherFrame::SaveNewCustomPreset() {
  if (!RequireShownCustomTable()) return false;
  SetStatus("Creating");
  // The new row and the grid's texts in it are written together, or not at all.
  const long preset = AppendCustomPreset(m_db, m_customEditor.Table(), CustomGridCells());
  m_treesStale = true;
  ShowPresetCount(m_customSlider, preset, preset);
  SetStatus("Ready");
  return true;
}

bool Voraroz_PatcherFrame::DeleteCustomPreset() {
  if (!RequireShownCustomTable()) return false;
  const wxString table = m_customEditor.Table();
  const long preset = m_customEditor.Preset();
  // Refusals come before the question.
  if (HasPreset(m_db, table, preset) && !HasSeveralRows(m_db, table)) {
    wxLogWarning("Preset %ld of \"%s\" was not deleted: it is the table's only preset.", preset,
                 table);
    return false;
  }
  if (AskUser(wxString::Format("Delete preset %ld of \"%s\"? The presets after it move down by "
                               "one. This cannot be undone.",
                               preset, table),
              {"Delete", "Cancel"}, 1) != 0)
    return false;
  SetStatus("Deleteing");
  PresetDeletion deletion = PresetDeletion::Deleted;
  try {
    deletion = voraroz::DeleteCustomPreset(m_db, table, preset, &m_customEditor.Loaded());
  } catch (const RowChangedElsewhere& change) {
    SetStatus("Ready");
    OfferReload(change, [this] { LoadCustomTable(); });
    return false;
  }
  switch (deletion) {
    case PresetDeletion::OnlyPreset:
      wxLogWarning("Preset %ld of \"%s\" was not deleted: it is the table's only preset.", preset,
                   table);
      SetStatus("Ready");
      return false;
    case PresetDeletion::NoSuchPreset:
      wxLogWarning("Nothing was deleted: \"%s\" has no preset %ld.", table, preset);
      SetStatus("Ready");
      return false;
    case PresetDeletion::Deleted:
      break;
  }
  RemoveLastTreeRow(table);
  CompactAfterDeletion();
  SetStatus("Ready");
  return true;
}

bool Voraroz_PatcherFrame::ResetCustomPreset() {
  if (!RequireShownCustomTable()) return false;
  CustomGridCells();  // an edit open in a cell becomes a step, which the copy's undo keeps
  const wxString table = m_customEditor.Table();
  const long preset = m_customEditor.Preset();
  try {
    CopyFirstCustomPreset(m_db, table, preset, &m_customEditor.Loaded());
  } catch (const RowChangedElsewhere& change) {
    OfferReload(change, [this] { LoadCustomTable(); });
    return false;
  }
  std::optional<PresetRow> copied = m_customRows.Read(table, preset);
  if (!copied) {
    LoadCustomTable();
    return true;
  }
  m_customEditor.Replaced(std::move(*copied), "Defaults");
  ShowCustomTexts();
  UpdateUnsavedMark();
  return true;
}

void Voraroz_PatcherFrame::SaveNewCustomTable() {
  SetStatus("Creating");
  const wxString base = CustomTableChosen();
  auto refuse = [this](const wxString& message) {
    wxLogWarning("%s", message);
    SetStatus("Ready");
  };
  if (m_customOffsetsCheck->GetValue())
    return refuse(
        "No custom patch table was saved: tables are made while the custom page's \"Display "
        "Offsets\" is cleared. Clear it, type the new table's name into \"Custom Databases\" and "
        "press \"Save New Version\" again.");
  if (base.empty())
    return refuse(
        "No custom patch table was saved: type the new table's name into \"Custom Databases\" "
        "first.");
  // The page moves to the new table: edits not saved are offered for saving first.
  if (!ConfirmLeavingCustomPreset()) {
    SetStatus("Ready");
    return;
  }
  CreateCustomTable(m_db, base);
  m_treesStale = true;
  // Choose what was just made, on its newest row.
  const wxString made = CustomTableName(base);
  const long presets = CountPresets(m_db, made);
  ShowPresetCount(m_customSlider, presets, presets);
  FillCustomTableList(made);
}

void Voraroz_PatcherFrame::DeleteCustomTable() {
  SetStatus("Deleteing Version");
  const wxString table = CustomTableChosen();
  auto refuse = [this](const wxString& message) {
    wxLogWarning("%s", message);
    SetStatus("Ready");
  };
  if (m_customOffsetsCheck->GetValue())
    return refuse(
        "No custom patch table was deleted: \"Display Offsets\" lists offsets tables, which go "
        "only with their table. Clear it and choose the table to delete.");
  if (table.empty())
    return refuse("No custom patch table was deleted: choose it in \"Custom Databases\" first.");
  // Only a custom patch table of the program's own database, with its offsets table: never a
  // version, an offsets table on its own or a table of the loaded database.
  if (!IsCustomPatchTable(m_db, table))
    return refuse(wxString::Format(
        "No custom patch table was deleted: the program's database holds no custom patch table "
        "\"%s\" (their names end in \"_CUST\").",
        table));
  const long presets = CountTablePresets(m_db, table);
  const bool withOffsets = TableExists(m_db, table + kOffsetsSuffix);
  if (AskUser(wxString::Format("Delete custom patch table \"%s\" with its %ld %s%s? This cannot "
                               "be undone.",
                               table, presets, presets == 1 ? "preset" : "presets",
                               withOffsets ? " and its offsets" : ""),
              {"Delete", "Cancel"}, 1) != 0) {
    SetStatus("Ready");
    return;
  }
  // Another table than the one shown: the page reloads afterwards, so its edits are offered first.
  if (table.CmpNoCase(m_customEditor.Table()) != 0 && !ConfirmLeavingCustomPreset()) {
    SetStatus("Ready");
    return;
  }
  DropTablePair(m_db, table);
  m_treesStale = true;
  CompactAfterDeletion();
  FillCustomTableList(m_customEditor.Table());
}

void Voraroz_PatcherFrame::ToggleCustomOffsets() {
  m_filters.ShowCustomOffsets(m_customOffsetsCheck->GetValue());
  ListCustomTables();
  // The trees list custom tables through these filters while "Custom" is checked; the main
  // editor stays as it is.
  RefreshTrees();
}
