// The preset editor of the main window: loading a preset into the grids, and saving, adding,
// deleting and resetting presets.

#include "app/voraroz_patcher_frame.h"

#include "presets/editor_layout.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/slider.h>

#include <algorithm>
#include <stdexcept>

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

// Stops an operation before it writes anything; the action guard reports the reason.
[[noreturn]] void Refuse(const wxString& reason) {
  throw std::runtime_error(reason.utf8_str().data());
}

}  // namespace

std::optional<PresetRow> Voraroz_PatcherFrame::ReadShownPreset(wxSlider* slider,
                                                               const wxString& table, int columns,
                                                               const wxString& kind,
                                                               wxString& problem) {
  std::optional<PresetRow> row;
  long presets = 0;
  if (table.empty()) {
    problem = "no " + kind + " is chosen";
  } else if (!TableExists(m_db, table)) {
    problem = "there is no table of that name";
  } else if ((presets = CountPresets(m_db, table)) < 1) {
    problem = "it has no presets";
  } else {
    // Keep the position inside the range: a native slider may report 0 after its range changed.
    const long preset = std::clamp<long>(slider->GetValue(), 1, presets);
    ShowPresetCount(slider, presets, preset);
    row = ReadPresetRow(m_db, table, preset);
    if (!row)
      problem = wxString::Format("it has no preset %ld", preset);
    else if (row->ColumnCount() < columns)
      problem = wxString::Format("it has %d columns, where a %s has %d", row->ColumnCount(), kind,
                                 columns);
  }
  if (problem.empty()) return row;
  ShowPresetCount(slider, 0, 1);
  return std::nullopt;
}

void Voraroz_PatcherFrame::LoadPreset() {
  SetStatus("Loading");
  const wxString table = VersionName();
  wxString problem;
  m_loadedPreset = ReadShownPreset(m_presetSlider, table, kVersionColumnCount, "version", problem);
  if (!m_loadedPreset) {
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

void Voraroz_PatcherFrame::CommitGridEdits() {
  for (EditorGrid grid : {EditorGrid::Cells, EditorGrid::Engines, EditorGrid::Moths,
                          EditorGrid::Pods, EditorGrid::RandomNames, EditorGrid::ThugNames,
                          EditorGrid::PilotNames}) {
    wxGrid* control = GridOf(grid);
    if (control->IsCellEditControlEnabled()) control->DisableCellEditControl();
  }
}

void Voraroz_PatcherFrame::WriteEditor(const wxString& table, const std::vector<wxString>& names,
                                       long rowid) {
  auto gridTexts = [this](const std::vector<EditorCell>& cells) {
    std::vector<ColumnText> texts;
    texts.reserve(cells.size());
    for (const EditorCell& cell : cells)
      texts.push_back({cell.column, GridOf(cell.grid)->GetCellValue(cell.row, cell.col)});
    return texts;
  };
  WriteColumns(m_db, table, names, rowid, gridTexts(ValueGridCells()));
  SaveItemForm(table, rowid);
  WriteColumns(m_db, table, names, rowid, gridTexts(NameGridCells()));
}

void Voraroz_PatcherFrame::SavePreset() {
  SetStatus("Saving");
  CommitGridEdits();
  const wxString table = VersionName();
  const long rowid = PresetNumber();
  // The version may have changed under the editor (renamed, dropped, another name typed): check
  // it before writing, so a save either lands whole in the right row or writes nothing.
  const std::vector<wxString> names = ColumnsOfTable(m_db, table, kVersionColumnCount);
  if (!HasPreset(m_db, table, rowid))
    Refuse(wxString::Format("\"%s\" has no preset %ld; nothing was saved", table, rowid));
  wxSQLite3Transaction transaction(&m_db);
  WriteEditor(table, names, rowid);
  transaction.Commit();
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::SaveNewPreset() {
  SetStatus("Creating");
  CommitGridEdits();
  const wxString table = VersionName();
  const std::vector<wxString> names = ColumnsOfTable(m_db, table, kVersionColumnCount);
  // The new row, its items and the editor's values go in together: a failure at any step leaves
  // no empty row behind.
  wxSQLite3Transaction transaction(&m_db);
  const long added = AppendEmptyPreset(m_db, table, names);
  // The items come from the preset that was last before; a table that was empty gives them from
  // the new row itself, as the text "NULL".
  const long source = added >= 2 ? added - 1 : added;
  CopyColumns(m_db, table, names, source, added, kFirstItemColumn,
              kItemCount * kItemFieldCount, kNullText);
  SetStatus("Saving");
  WriteEditor(table, names, added);
  transaction.Commit();
  m_treesStale = true;
  ShowPresetCount(m_presetSlider, added, added);
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::DeletePreset() {
  const wxString table = VersionName();
  const long rowid = PresetNumber();
  ColumnsOfTable(m_db, table, kVersionColumnCount);
  if (!HasPreset(m_db, table, rowid))
    Refuse(wxString::Format("\"%s\" has no preset %ld", table, rowid));
  // The editor cannot show a version without presets: its last one stays.
  if (!HasSeveralRows(m_db, table))
    Refuse(wxString::Format("preset %ld is the only preset of \"%s\", and a version keeps at "
                            "least one; it was not deleted",
                            rowid, table));

  SetStatus("Deleteing");
  {
    wxSQLite3Transaction transaction(&m_db);
    DeleteRowAndRenumber(m_db, table, rowid);
    transaction.Commit();
  }
  m_treesStale = true;
  LoadPreset();

  // The delete is complete and the presets are numbered without a gap by now: a compaction that
  // fails only leaves the file its unused space.
  CompactAfterDeletion();
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::ResetPreset() {
  const wxString table = VersionName();
  const long rowid = PresetNumber();
  const std::vector<wxString> names = ColumnsOfTable(m_db, table, kVersionColumnCount);
  {
    wxSQLite3Transaction transaction(&m_db);
    CopyColumns(m_db, table, names, 1, rowid, 0, static_cast<int>(names.size()), kNullText);
    transaction.Commit();
  }
  // Show what was copied: a "Save" pressed next must not write the old values back over it.
  LoadPreset();
}
