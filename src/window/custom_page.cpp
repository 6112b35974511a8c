// The "Custom" page: its controls, its table list, its preset and the operations on them.

#include "window/custom_page.h"

#include "custom/custom_tables.h"
#include "presets/pasted_text.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/version_store.h"
#include "window/controls.h"
#include "window/control_names.h"
#include "window/grid_accessible.h"
#include "window/defaults_marks.h"
#include "window/history_setting.h"
#include "window/page_host.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

namespace voraroz {

CustomPage::CustomPage(wxWindow* notebook, PageHost& host, TableFilters& filters)
    // This page does not scroll: its grid does, so that the rows above it stay in view.
    : wxPanel(notebook, ID_PANEL3, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              VORAROZ_NAME(ID_PANEL3)),
      m_host(host),
      m_filters(filters),
      m_rows(host.Database()) {
  BuildControls();
  BindEvents();
}

void CustomPage::BuildControls() {
  const int border = FromDIP(kBorderDip);
  auto* sizer = new wxBoxSizer(wxVERTICAL);

  auto* presetRow = new wxBoxSizer(wxHORIZONTAL);
  m_slider = std::make_unique<PresetSlider>(this, ID_SLIDER2, VORAROZ_NAME(ID_SLIDER2),
                                            "CustomPresetPosition");
  presetRow->Add(m_slider->Label(), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  presetRow->Add(m_slider->Slider(), 1, wxALL | wxEXPAND, border);
  sizer->Add(presetRow, 0, wxEXPAND);

  // The table chooser and the buttons flow onto a second line when the page is narrow.
  auto* row = new wxWrapSizer(wxHORIZONTAL);
  wxStaticText* listLabel =
      MakeLabel(this, ID_STATICTEXT8, "Custom Databases", VORAROZ_NAME(ID_STATICTEXT8));
  row->Add(listLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_list = MakeComboBox(this, ID_COMBOBOX2, VORAROZ_NAME(ID_COMBOBOX2));
  TieLabel(listLabel, m_list);
  // How a table is made, said where its name goes, and room enough to read it.
  const wxString hint = "type a name, then Save New Version";
  m_list->SetHint(hint);
  m_list->SetMinSize(wxSize(std::max(m_list->GetMinSize().x,
                                     m_list->GetTextExtent(hint).x + FromDIP(48)),
                            m_list->GetMinSize().y));
  row->Add(m_list, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_offsetsCheck = MakeCheckBox(this, ID_CHECKBOX1, "Display &Offsets", VORAROZ_NAME(ID_CHECKBOX1));
  row->Add(m_offsetsCheck, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);

  m_saveButton = MakeButton(this, ID_BUTTON12, "&Save", VORAROZ_NAME(ID_BUTTON12), wxSize(38, 23));
  m_saveNewButton =
      MakeButton(this, ID_BUTTON13, "Save &New", VORAROZ_NAME(ID_BUTTON13), wxSize(61, 23));
  m_deleteButton =
      MakeButton(this, ID_BUTTON14, "&Delete", VORAROZ_NAME(ID_BUTTON14), wxSize(44, 23));
  m_defaultsButton =
      MakeButton(this, ID_BUTTON15, "Def&aults", VORAROZ_NAME(ID_BUTTON15), wxSize(49, 23));
  m_patchGameButton = MakeButton(this, ID_BUTTON16, "Patch &Game", VORAROZ_NAME(ID_BUTTON16));
  m_compareButton =
      MakeButton(this, ID_BUTTON21, "Co&mpare with Game", VORAROZ_NAME(ID_BUTTON21));
  m_patchFileButton =
      MakeButton(this, ID_BUTTON19, "Patch F&ile", VORAROZ_NAME(ID_BUTTON19), wxSize(58, 23));
  m_saveNewVersionButton =
      MakeButton(this, ID_BUTTON17, "Save New &Version", VORAROZ_NAME(ID_BUTTON17));
  m_deleteVersionButton =
      MakeButton(this, ID_BUTTON18, "Delete Ve&rsion", VORAROZ_NAME(ID_BUTTON18));
  for (wxWindow* button : std::initializer_list<wxWindow*>{
           m_saveButton, m_saveNewButton, m_deleteButton, m_defaultsButton, m_patchGameButton,
           m_compareButton, m_patchFileButton, m_saveNewVersionButton, m_deleteVersionButton})
    row->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  sizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, border);

  // The grid takes the rest of the page and scrolls on its own.
  m_grid = MakeGrid(this, ID_GRID5, 21, 11, VORAROZ_NAME(ID_GRID5));
  m_grid->SetMinSize(FromDIP(wxSize(320, 160)));
  sizer->Add(m_grid, 1, wxALL | wxEXPAND, border);

  SetSizer(sizer);
}

void CustomPage::BindEvents() {
  // Each action runs under the window's guard, so a failure is reported and never ends the
  // program. Patch Game, Patch File and Compare with Game reach the window, which runs them.
  auto guarded = [this](const wxString& what, std::function<void()> action) {
    return [this, what, action](wxCommandEvent&) { m_host.RunGuarded(what, action); };
  };
  m_slider->Slider()->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent&) {
    m_host.RunGuarded("Load custom preset", [this] { OnSliderChanged(); });
  });
  m_list->Bind(wxEVT_COMBOBOX, guarded("Load custom table", [this] { OnTablePicked(); }));
  m_offsetsCheck->Bind(wxEVT_CHECKBOX, guarded("Display Offsets", [this] { OnOffsetsClicked(); }));
  // A save keeps the grid as it is: the saved texts become the loaded ones, and the history of
  // edits stays. A refused one keeps the user's edits.
  m_saveButton->Bind(wxEVT_BUTTON, guarded("Save", [this] { SavePreset(); }));
  m_saveNewButton->Bind(wxEVT_BUTTON, guarded("Save New", [this] {
                          if (SaveNewPreset()) LoadTable();
                        }));
  m_deleteButton->Bind(wxEVT_BUTTON, guarded("Delete", [this] {
                         if (DeletePreset()) LoadTable();
                       }));
  m_defaultsButton->Bind(wxEVT_BUTTON, guarded("Defaults", [this] { ResetPreset(); }));
  m_saveNewVersionButton->Bind(wxEVT_BUTTON, guarded("Save New Version", [this] { SaveNewTable(); }));
  m_deleteVersionButton->Bind(wxEVT_BUTTON, guarded("Delete Version", [this] { DeleteTable(); }));

  // A cell typed into becomes a step of the editor; the grid shows what the editor tells.
  m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& event) {
    event.Skip();
    const int column = event.GetRow() * m_grid->GetNumberCols() + event.GetCol();
    if (column < m_editor.ColumnCount())
      m_editor.Edit(column, m_grid->GetCellValue(event.GetRow(), event.GetCol()));
  });
  BindPaste(m_grid, [this](int row, int col, const wxString& text) { Paste(row, col, text); });
  // A custom table's cells have no labels: a screen reader names them by their place.
  MakeGridAccessible(m_grid, "Custom Table",
                     {[this](int row, int col) {
                        const char* words = m_offsetsCheck->GetValue() ? "Offset, row %d, column %d"
                                                                       : "Row %d, column %d";
                        return wxString::Format(words, row + 1, col + 1);
                      },
                      {}});
  m_grid->GetGridWindow()->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    event.Skip();
    ShowTipAt(event.GetPosition());
  });
  m_editor.Observe([this](const std::vector<int>& columns, bool reloaded) {
    OnEditorChanged(columns, reloaded);
  });
}

void CustomPage::Paste(int row, int col, const wxString& text) {
  std::vector<std::pair<int, wxString>> texts;
  // Read no further than the grid reaches from the cell the paste begins at.
  const int cols = m_grid->GetNumberCols();
  const std::vector<std::vector<wxString>> rows =
      ReadPastedText(text, static_cast<std::size_t>(std::max(0, m_grid->GetNumberRows() - row)),
                     static_cast<std::size_t>(std::max(0, cols - col)))
          .rows;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const int cellRow = row + static_cast<int>(r);
      const int cellCol = col + static_cast<int>(c);
      if (cellRow < m_grid->GetNumberRows() && cellCol < cols)
        texts.emplace_back(cellRow * cols + cellCol, rows[r][c]);
    }
  m_editor.Edit(texts, "Paste");
}

void CustomPage::CommitCellEdit() {
  if (m_grid->IsCellEditControlEnabled()) m_grid->DisableCellEditControl();
}

void CustomPage::ListTables() { FillTableList(wxString()); }

void CustomPage::FillTableList(const wxString& choose) {
  m_host.SetStatus("Loading");
  m_list->Clear();
  m_list->ChangeValue(wxEmptyString);
  for (const wxString& name : voraroz::ListTables(m_host.Database(), m_filters.custom)) m_list->Append(name);
  if (m_list->GetCount() > 0) {
    const int entry = choose.empty() ? wxNOT_FOUND : m_list->FindString(choose, false);
    m_list->SetSelection(entry == wxNOT_FOUND ? 0 : entry);
  }
  const bool chosen = !m_list->GetValue().empty();
  EnableControls(chosen);
  if (chosen) {
    LoadTable();
  } else {
    // The grid keeps its texts, but they belong to no table any more.
    m_editor.Clear();
  }
  m_host.SetStatus("Ready");
}

void CustomPage::EnableControls(bool enable) {
  // The list, "Display Offsets" and "Save New Version" stay usable so that a table can be made.
  m_slider->AllowMoving(enable);
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           m_slider->Slider(), m_saveButton, m_saveNewButton, m_deleteButton,
           m_defaultsButton, m_patchGameButton, m_compareButton,
           m_deleteVersionButton,
           m_patchFileButton, m_grid})
    control->Enable(enable);
}

wxString CustomPage::TableChosen() const { return m_list->GetValue(); }

std::vector<wxString> CustomPage::CellTexts() {
  // An edit still open in a cell is taken: it reaches the editor as a step of its own.
  if (m_grid->IsCellEditControlEnabled()) m_grid->DisableCellEditControl();
  std::vector<wxString> cells;
  cells.reserve(kCustomColumnCount);
  int column = 0;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row)
    for (int col = 0; col < m_grid->GetNumberCols(); ++col, ++column)
      cells.push_back(column < m_editor.ColumnCount() ? m_editor.Text(column)
                                                             : m_grid->GetCellValue(row, col));
  return cells;
}

void CustomPage::ShowTexts() {
  m_grid->BeginBatch();
  int column = 0;
  for (int r = 0; r < m_grid->GetNumberRows(); ++r)
    for (int c = 0; c < m_grid->GetNumberCols(); ++c, ++column) {
      const wxString text = m_editor.Text(column);
      if (m_grid->GetCellValue(r, c) != text) m_grid->SetCellValue(r, c, text);
    }
  m_grid->EndBatch();
}

void CustomPage::OnEditorChanged(const std::vector<int>& columns, bool reloaded) {
  const int cols = m_grid->GetNumberCols();
  if (!reloaded) {
    for (int column : columns) {
      const int row = column / cols;
      const int col = column % cols;
      if (row >= m_grid->GetNumberRows()) continue;
      const wxString text = m_editor.Text(column);
      if (m_grid->GetCellValue(row, col) != text) m_grid->SetCellValue(row, col, text);
      MarkCell(column);
    }
  } else {
    m_offsetsRead = false;
    m_offsets.reset();
  }
  // A save, a revert or a load changes the marks of every edited cell: all are looked at again.
  if (reloaded || columns.empty()) {
    m_grid->BeginBatch();
    for (int column = 0; column < m_grid->GetNumberRows() * cols; ++column) MarkCell(column);
    m_grid->EndBatch();
  }
}

void CustomPage::MarkCell(int column) {
  const int cols = m_grid->GetNumberCols();
  const int row = column / cols;
  const int col = column % cols;
  if (row >= m_grid->GetNumberRows()) return;
  const bool edited = column < m_editor.ColumnCount() && m_editor.IsEdited(column);
  const wxFont font = MarkedFont(m_grid->GetDefaultCellFont(), ChangeMark(false, edited));
  if (m_grid->GetCellFont(row, col) == font) return;
  m_grid->SetCellFont(row, col, font);
  m_grid->SetCellTextColour(row, col, edited ? EditedColour() : m_grid->GetDefaultCellTextColour());
  m_grid->RefreshBlock(row, col, row, col);
}

wxString CustomPage::CellTip(int row, int col) {
  const int column = row * m_grid->GetNumberCols() + col;
  if (!m_editor.IsLoaded() || column >= m_editor.ColumnCount()) return wxString();
  const wxString cell = wxString::Format("%c%d", static_cast<char>('A' + col), row + 1);
  const wxString table = m_editor.Table();
  wxString tip;
  if (HasOffsetsSuffix(table)) {
    // An offsets table: its first row gives each cell's file position; later rows are not read.
    tip = m_editor.Preset() == 1
              ? wxString::Format("%s: where the value of cell %s is patched, a file position in "
                                 "hex such as 0x105D04; \"~\" before it patches the value as "
                                 "text, and an empty cell is not patched",
                                 cell, cell)
              : wxString::Format("%s: this row of offsets is not used; patches read the first row",
                                 cell);
  } else {
    if (!m_offsetsRead) {
      m_offsetsRead = true;
      const wxString offsetsTable = table + kOffsetsSuffix;
      try {
        if (TableExists(m_host.Database(), offsetsTable))
          m_offsets = ReadFirstRow(m_host.Database(), offsetsTable);
      } catch (const wxSQLite3Exception&) {
        // The tooltip says less; the patch names the fault when it runs.
      }
    }
    const wxString offset = m_offsets && column < m_offsets->ColumnCount()
                                ? m_offsets->Shown(column).Strip(wxString::both)
                                : wxString();
    tip = offset.empty()
              ? wxString::Format("%s: not patched, its offset in %s%s is empty", cell, table,
                                 kOffsetsSuffix)
              : wxString::Format("%s: patched at %s%s (from %s%s)", cell, offset,
                                 offset.StartsWith("~") ? " as text" : "", table, kOffsetsSuffix);
  }
  if (m_editor.IsEdited(column))
    tip += wxString::Format("\nedited \"%s\", saved \"%s\"", m_editor.Text(column),
                            m_editor.Loaded().Shown(column));
  return tip;
}

void CustomPage::ShowTipAt(const wxPoint& position) {
  wxWindow* window = m_grid->GetGridWindow();
  const wxPoint at = m_grid->CalcUnscrolledPosition(position);
  const int row = m_grid->YToRow(at.y);
  const int col = m_grid->XToCol(at.x);
  const wxString tip = row != wxNOT_FOUND && col != wxNOT_FOUND ? CellTip(row, col) : wxString();
  if (window->GetToolTipText() == tip) return;
  if (tip.empty())
    window->UnsetToolTip();
  else
    window->SetToolTip(tip);
}

void CustomPage::LoadTable() {
  m_host.SetStatus("Loading");
  const wxString table = TableChosen();
  // An edit left open in a cell must not land in the preset shown next.
  m_grid->DisableCellEditControl();

  wxString problem;
  std::optional<PresetRow> row = ReadShownPreset(m_host.Database(), m_rows, *m_slider, table,
                                                 kCustomColumnCount, "custom patch table", problem);
  if (!row) {
    m_editor.Clear();
    m_grid->ClearGrid();
    wxLogWarning("Cannot show custom patch table \"%s\": %s.", table, problem);
  } else {
    m_editor.Load(table, m_slider->Position(), std::move(*row), EditedPreset::Checks::None);
    ShowTexts();
  }
  m_host.SetStatus("Ready");
}

bool CustomPage::ConfirmLeavingPreset() {
  if (m_grid->IsCellEditControlEnabled()) m_grid->DisableCellEditControl();
  return m_host.ConfirmLeaving(m_editor, [this] { return WriteShownPreset(); });
}

bool CustomPage::RequireShownTable() {
  const wxString chosen = TableChosen();
  if (m_editor.IsLoaded() && chosen == m_editor.Table()) return true;
  wxString message = m_editor.IsLoaded()
                         ? wxString::Format("The custom page shows %s, preset %ld.",
                                            m_editor.Table(), m_editor.Preset())
                         : wxString("The custom page shows no custom patch table.");
  if (chosen.empty())
    message += " Choose a table in \"Custom Databases\" to load it first.";
  else
    message += wxString::Format(" Choose \"%s\" in the list to load it first.", chosen);
  wxLogWarning("%s", message);
  return false;
}

bool CustomPage::ShowPresetOf(const wxString& table, long preset) {
  // A cell being edited becomes a step first, so that it cannot land over what comes next.
  CommitCellEdit();
  if (m_editor.IsLoaded() && m_editor.Table() == table && m_editor.Preset() == preset) return true;
  const int entry = m_list->FindString(table, true);
  if (entry == wxNOT_FOUND) {
    wxLogWarning("\"Custom Databases\" does not list \"%s\"%s, so its preset %ld cannot be "
                 "loaded.",
                 table, m_offsetsCheck->GetValue() ? " while \"Display Offsets\" is checked" : "",
                 preset);
    return false;
  }
  if (!ConfirmLeavingPreset()) return false;
  m_list->SetSelection(entry);
  m_slider->Slider()->SetRange(1, static_cast<int>(std::max(1L, CountPresets(m_host.Database(), table))));
  m_slider->Slider()->SetValue(static_cast<int>(preset));
  LoadTable();
  if (m_editor.IsLoaded() && m_editor.Table() == table && m_editor.Preset() == preset) return true;
  wxLogWarning("Preset %ld of \"%s\" could not be loaded.", preset, table);
  return false;
}

void CustomPage::PresetAppended(const wxString& table) {
  m_host.TablesChanged();
  if (m_editor.IsLoaded() && m_editor.Table() == table)
    m_slider->ShowCount(CountPresets(m_host.Database(), table), m_editor.Preset());
}

void CustomPage::OnSliderChanged() {
  if (!ConfirmLeavingPreset()) {
    m_slider->StandAt(m_editor.Preset());
    return;
  }
  LoadTable();
}

void CustomPage::OnTablePicked() {
  if (!ConfirmLeavingPreset()) {
    ChooseInList(m_list, m_editor.Table());
    return;
  }
  LoadTable();
}

void CustomPage::OnOffsetsClicked() {
  if (!ConfirmLeavingPreset()) {
    m_offsetsCheck->SetValue(!m_offsetsCheck->GetValue());
    return;
  }
  ToggleOffsets();
}

bool CustomPage::SavePreset() {
  return RequireShownTable() && WriteShownPreset();
}

bool CustomPage::WriteShownPreset() {
  m_host.SetStatus("Saving");
  try {
    // Only changed cells are written; the row must still hold what was loaded.
    WriteCustomPreset(m_host.Database(), m_editor.Table(), m_editor.Preset(), CellTexts(),
                      &m_editor.Loaded(), HistoryLimitSetting());
  } catch (const RowChangedElsewhere& change) {
    m_host.SetStatus("Ready");
    m_host.OfferReload(change, [this] { LoadTable(); });
    return false;
  }
  // The saved texts become the loaded ones; the history stays.
  std::optional<PresetRow> saved;
  try {
    saved = m_rows.Read(m_editor.Table(), m_editor.Preset());
  } catch (const wxSQLite3Exception&) {
  }
  m_editor.Saved(std::move(saved));
  m_host.SetStatus(
      wxString::Format("Saved preset %ld of %s", m_editor.Preset(), m_editor.Table()));
  return true;
}

bool CustomPage::SaveNewPreset() {
  if (!RequireShownTable()) return false;
  m_host.SetStatus("Creating");
  // The new row and the grid's texts in it are written together, or not at all.
  const long preset = AppendCustomPreset(m_host.Database(), m_editor.Table(), CellTexts());
  m_host.TablesChanged();
  m_slider->ShowCount(preset, preset);
  m_host.SetStatus("Ready");
  return true;
}

bool CustomPage::DeletePreset() {
  if (!RequireShownTable()) return false;
  const wxString table = m_editor.Table();
  const long preset = m_editor.Preset();
  // Refusals come before the question.
  if (HasPreset(m_host.Database(), table, preset) && !HasSeveralRows(m_host.Database(), table)) {
    wxLogWarning("Preset %ld of \"%s\" was not deleted: it is the table's only preset.", preset,
                 table);
    return false;
  }
  if (m_host.AskUser(wxString::Format(L"Delete preset %ld of \"%s\"? The presets after it move down by "
                               "one. Should you want it back, Edit \u203A History keeps it: \"Restore as New "
                               "Preset\" adds it again as the last preset.",
                               preset, table),
              {"Delete", "Cancel"}, 1) != 0)
    return false;
  m_host.SetStatus("Deleteing");
  PresetDeletion deletion = PresetDeletion::Deleted;
  try {
    deletion = voraroz::DeleteCustomPreset(m_host.Database(), table, preset, &m_editor.Loaded(),
                                           HistoryLimitSetting());
  } catch (const RowChangedElsewhere& change) {
    m_host.SetStatus("Ready");
    m_host.OfferReload(change, [this] { LoadTable(); });
    return false;
  }
  switch (deletion) {
    case PresetDeletion::OnlyPreset:
      wxLogWarning("Preset %ld of \"%s\" was not deleted: it is the table's only preset.", preset,
                   table);
      m_host.SetStatus("Ready");
      return false;
    case PresetDeletion::NoSuchPreset:
      wxLogWarning("Nothing was deleted: \"%s\" has no preset %ld.", table, preset);
      m_host.SetStatus("Ready");
      return false;
    case PresetDeletion::Deleted:
      break;
  }
  m_host.RemoveLastTreeRow(table);
  m_host.PresetDeleted(table, preset);
  m_host.CompactAfterDeletion();
  m_host.SetStatus("Ready");
  return true;
}

bool CustomPage::ResetPreset() {
  if (!RequireShownTable()) return false;
  CellTexts();  // an edit open in a cell becomes a step, which the copy's undo keeps
  const wxString table = m_editor.Table();
  const long preset = m_editor.Preset();
  if (const std::optional<PresetRow> first = m_rows.Read(table, 1);
      first && !m_host.ConfirmDefaults(m_editor, *first))
    return false;
  try {
    CopyFirstCustomPreset(m_host.Database(), table, preset, &m_editor.Loaded(),
                          HistoryLimitSetting());
  } catch (const RowChangedElsewhere& change) {
    m_host.OfferReload(change, [this] { LoadTable(); });
    return false;
  }
  std::optional<PresetRow> copied = m_rows.Read(table, preset);
  if (!copied) {
    LoadTable();
    return true;
  }
  m_editor.Replaced(std::move(*copied), "Defaults");
  ShowTexts();
  return true;
}

void CustomPage::SaveNewTable() {
  m_host.SetStatus("Creating");
  const wxString base = TableChosen();
  auto refuse = [this](const wxString& message) {
    wxLogWarning("%s", message);
    m_host.SetStatus("Ready");
  };
  if (m_offsetsCheck->GetValue())
    return refuse(
        "No custom patch table was saved: tables are made while the custom page's \"Display "
        "Offsets\" is cleared. Clear it, type the new table's name into \"Custom Databases\" and "
        "press \"Save New Version\" again.");
  if (base.empty())
    return refuse(
        "No custom patch table was saved: type the new table's name into \"Custom Databases\" "
        "first.");
  // The page moves to the new table: edits not saved are offered for saving first.
  if (!ConfirmLeavingPreset()) {
    m_host.SetStatus("Ready");
    return;
  }
  const wxString made = CustomTableName(base);
  const bool existed = TableExists(m_host.Database(), made);
  CreateCustomTable(m_host.Database(), base);
  m_host.TablesChanged();
  // Choose what was just made, on its newest row.
  const long presets = CountPresets(m_host.Database(), made);
  m_slider->ShowCount(presets, presets);
  FillTableList(made);
  // The name stored may not be the one typed: custom patch tables end in "_CUST".
  m_host.SetStatus(existed ? wxString::Format("Added preset %ld to %s", presets, made)
                           : wxString::Format("Made custom patch table %s", made));
}

void CustomPage::DeleteTable() {
  m_host.SetStatus("Deleteing Version");
  const wxString table = TableChosen();
  auto refuse = [this](const wxString& message) {
    wxLogWarning("%s", message);
    m_host.SetStatus("Ready");
  };
  if (m_offsetsCheck->GetValue())
    return refuse(
        "No custom patch table was deleted: \"Display Offsets\" lists offsets tables, which go "
        "only with their table. Clear it and choose the table to delete.");
  if (table.empty())
    return refuse("No custom patch table was deleted: choose it in \"Custom Databases\" first.");
  // Only a custom patch table of the program's own database, with its offsets table: never a
  // version, an offsets table on its own or a table of the loaded database.
  if (!IsCustomPatchTable(m_host.Database(), table))
    return refuse(wxString::Format(
        "No custom patch table was deleted: the program's database holds no custom patch table "
        "\"%s\" (their names end in \"_CUST\").",
        table));
  const long presets = CountTablePresets(m_host.Database(), table);
  const bool withOffsets = TableExists(m_host.Database(), table + kOffsetsSuffix);
  if (m_host.AskUser(wxString::Format("Delete custom patch table \"%s\" with its %ld %s%s? This cannot "
                               "be undone.",
                               table, presets, presets == 1 ? "preset" : "presets",
                               withOffsets ? " and its offsets" : ""),
              {"Delete", "Cancel"}, 1) != 0) {
    m_host.SetStatus("Ready");
    return;
  }
  // Another table than the one shown: the page reloads afterwards, so its edits are offered first.
  if (table.CmpNoCase(m_editor.Table()) != 0 && !ConfirmLeavingPreset()) {
    m_host.SetStatus("Ready");
    return;
  }
  DropTablePair(m_host.Database(), table, HistoryLimitSetting());
  m_host.TablesChanged();
  m_host.CompactAfterDeletion();
  FillTableList(m_editor.Table());
}

void CustomPage::ToggleOffsets() {
  m_filters.ShowCustomOffsets(m_offsetsCheck->GetValue());
  ListTables();
  // The trees list custom tables through these filters while "Custom" is checked; the main
  // editor stays as it is.
  m_host.RefreshTrees();
}

}  // namespace voraroz
