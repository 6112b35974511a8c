// The preset editor of the main window: loading a preset into the grids, and saving, adding,
// deleting and resetting presets.

#include "app/voraroz_patcher_frame.h"

#include "presets/editor_layout.h"
#include "store/builtin_data.h"

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/slider.h>

using namespace voraroz;

namespace {

// Writes the loaded row into the cells of a list of grid cells, one grid batch at a time.
template <typename GridOf>
void FillCells(const std::vector<EditorCell>& cells, const PresetRow& row, GridOf gridOf) {
  wxGrid* batched = nullptr;
  for (const EditorCell& cell : cells) {
    wxGrid* grid = gridOf(cell.grid);
    if (grid != batched) {
      if (batched) batched->EndBatch();
      grid->BeginBatch();
      batched = grid;
    }
    grid->SetCellValue(cell.row, cell.col, row.Text(cell.column, kNullText));
  }
  if (batched) batched->EndBatch();
}

}  // namespace

void Voraroz_PatcherFrame::LoadPreset() {
  SetStatus("Loading");
  const wxString table = VersionName();
  m_loadedPreset.reset();

  // Only what this preset needs is read: the preset count from the highest ROWID and the one
  // row, so moving the slider costs the same with one preset as with thousands.
  wxString problem;
  long presets = 0;
  if (table.empty()) {
    problem = "no version is chosen";
  } else if (!TableExists(m_db, table)) {
    problem = "there is no table of that name";
  } else if ((presets = CountPresets(m_db, table)) < 1) {
    problem = "it has no presets";
  }
  if (problem.empty()) {
    m_presetSlider->SetRange(1, presets);
    if (m_presetSlider->GetValue() > presets) m_presetSlider->SetValue(presets);
    m_loadedPreset = ReadPresetRow(m_db, table, PresetNumber());
    if (!m_loadedPreset)
      problem = wxString::Format("it has no preset %ld", PresetNumber());
    else if (m_loadedPreset->ColumnCount() < kVersionColumnCount)
      problem = wxString::Format("it has %d columns, where a version has %d",
                                 m_loadedPreset->ColumnCount(), kVersionColumnCount);
  }

  if (!problem.empty()) {
    m_loadedPreset.reset();
    m_presetSlider->SetRange(1, 1);
    m_presetSlider->SetValue(1);
    ClearEditor();
    wxLogWarning("Cannot show version \"%s\": %s.", table, problem);
  } else {
    auto gridOf = [this](EditorGrid grid) { return GridOf(grid); };
    FillCells(ValueGridCells(), *m_loadedPreset, gridOf);
    FillItemList();
    FillCells(NameGridCells(), *m_loadedPreset, gridOf);
    ClearItemForm();
  }
  FillTableTrees();
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::ClearEditor() {
  for (EditorGrid grid : {EditorGrid::Cells, EditorGrid::Engines, EditorGrid::Moths,
                          EditorGrid::Pods, EditorGrid::RandomNames, EditorGrid::ThugNames,
                          EditorGrid::PilotNames})
    GridOf(grid)->ClearGrid();
  m_itemList->Clear();
  ClearItemForm();
}

void Voraroz_PatcherFrame::SavePreset() {}
void Voraroz_PatcherFrame::SaveNewPreset() {}
void Voraroz_PatcherFrame::DeletePreset() {}
void Voraroz_PatcherFrame::ResetPreset() {}
