// The "Custom" page: custom patch tables, their presets and their offsets. The page keeps to
// itself: it reads and writes the table named in its own list and never the main page's state.

#include "app/voraroz_patcher_frame.h"

#include "custom/custom_tables.h"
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
  if (chosen) LoadCustomTable();
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::EnableCustomControls(bool enable) {
  // The list, "Display Offsets" and "Save New Version" stay usable so that a table can be made.
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           m_customSlider, m_customSaveButton, m_customSaveNewButton, m_customDeleteButton,
           m_customDefaultsButton, m_customPatchGameButton, m_customDeleteVersionButton,
           m_customPatchFileButton, m_customGrid})
    control->Enable(enable);
}

wxString Voraroz_PatcherFrame::CustomTableChosen() const { return m_customList->GetValue(); }

long Voraroz_PatcherFrame::CustomPresetNumber() const { return m_customSlider->GetValue(); }

std::vector<wxString> Voraroz_PatcherFrame::CustomGridCells() {
  m_customGrid->SaveEditControlValue();
  std::vector<wxString> cells;
  cells.reserve(kCustomColumnCount);
  for (int row = 0; row < m_customGrid->GetNumberRows(); ++row)
    for (int col = 0; col < m_customGrid->GetNumberCols(); ++col)
      cells.push_back(m_customGrid->GetCellValue(row, col));
  return cells;
}

void Voraroz_PatcherFrame::LoadCustomTable() {
  SetStatus("Loading");
  const wxString table = CustomTableChosen();
  // An edit left open in a cell must not land in the preset shown next.
  m_customGrid->DisableCellEditControl();

  wxString problem;
  const std::optional<PresetRow> row =
      ReadShownPreset(m_customSlider, table, kCustomColumnCount, "custom patch table", problem);
  if (!row) {
    m_customGrid->ClearGrid();
    wxLogWarning("Cannot show custom patch table \"%s\": %s.", table, problem);
  } else {
    m_customGrid->BeginBatch();
    int column = 0;
    for (int r = 0; r < m_customGrid->GetNumberRows(); ++r)
      for (int c = 0; c < m_customGrid->GetNumberCols(); ++c, ++column)
        m_customGrid->SetCellValue(r, c, row->Text(column, wxEmptyString));
    m_customGrid->EndBatch();
  }
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::SaveCustomPreset() {
  SetStatus("Saving");
  WriteCustomPreset(m_db, CustomTableChosen(), CustomPresetNumber(), CustomGridCells());
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::SaveNewCustomPreset() {
  SetStatus("Creating");
  // The new row and the grid's texts in it are written together, or not at all.
  const long preset = AppendCustomPreset(m_db, CustomTableChosen(), CustomGridCells());
  m_treesStale = true;
  ShowPresetCount(m_customSlider, preset, preset);
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::DeleteCustomPreset() {
  SetStatus("Deleteing");
  const wxString table = CustomTableChosen();
  const long preset = CustomPresetNumber();
  switch (voraroz::DeleteCustomPreset(m_db, table, preset)) {
    case PresetDeletion::OnlyPreset:
      wxLogWarning("Preset %ld of \"%s\" was not deleted: it is the table's only preset.", preset,
                   table);
      SetStatus("Ready");
      return;
    case PresetDeletion::NoSuchPreset:
      wxLogWarning("Nothing was deleted: \"%s\" has no preset %ld.", table, preset);
      SetStatus("Ready");
      return;
    case PresetDeletion::Deleted:
      break;
  }
  m_treesStale = true;
  CompactAfterDeletion();
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::ResetCustomPreset() {
  CopyFirstCustomPreset(m_db, CustomTableChosen(), CustomPresetNumber());
  LoadCustomTable();
}

void Voraroz_PatcherFrame::SaveNewCustomTable() {
  SetStatus("Creating");
  const wxString base = CustomTableChosen();
  if (base.empty()) {
    wxLogWarning(
        "No custom patch table was saved: type the new table's name into \"Custom Databases\" "
        "first.");
    SetStatus("Ready");
    return;
  }
  CreateCustomTable(m_db, base);
  m_treesStale = true;
  // Choose what was just made: the table, or its offsets table while "Display Offsets" is
  // checked, on its newest row.
  wxString made = CustomTableName(base);
  if (m_customOffsetsCheck->GetValue()) made += kOffsetsSuffix;
  const long presets = CountPresets(m_db, made);
  ShowPresetCount(m_customSlider, presets, presets);
  FillCustomTableList(made);
}

void Voraroz_PatcherFrame::DeleteCustomTable() {
  SetStatus("Deleteing Version");
  const wxString table = CustomTableChosen();
  if (table.empty()) {
    wxLogWarning("No custom patch table was deleted: choose it in \"Custom Databases\" first.");
    SetStatus("Ready");
    return;
  }
  // With "Display Offsets" checked the list names an offsets table; its custom table goes too.
  DropTableWithCompanion(m_db, table, m_customOffsetsCheck->GetValue());
  m_treesStale = true;
  CompactAfterDeletion();
  ListCustomTables();
}

void Voraroz_PatcherFrame::ToggleCustomOffsets() {
  m_filters.ShowCustomOffsets(m_customOffsetsCheck->GetValue());
  // The trees list custom tables through these filters while "Custom" is checked.
  m_treesStale = true;
  ListCustomTables();
  LoadPreset();
}
