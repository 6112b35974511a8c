#pragma once
// The "Custom" page: custom patch tables, their presets and their offsets. The page keeps to
// itself: it reads and writes the table named in its own list and never the main page's state.
// Patching and comparing its preset are the window's (they share the report bar and the
// comparison window with the main page); the page says what it shows.

#include "presets/edited_preset.h"
#include "presets/preset_rows.h"
#include "store/table_lists.h"
#include "window/preset_slider.h"
#include "window/window_ids.h"

#include <wx/panel.h>

#include <memory>
#include <optional>
#include <vector>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxGrid;

namespace voraroz {

class PageHost;

class CustomPage final : public wxPanel, private WindowIds {
 public:
  /// Makes the page's controls on `notebook`; `filters` are the window's table filters, whose
  /// custom part "Display Offsets" switches.
  CustomPage(wxWindow* notebook, PageHost& host, TableFilters& filters);

  /// The preset the page shows, with its edits and their history.
  EditedPreset& Editor() { return m_editor; }
  /// The rows of the shown table are read through it; its statement stays prepared.
  PresetRowReader& Rows() { return m_rows; }
  wxGrid* Grid() const { return m_grid; }

  /// Fills the table list anew and shows its first table.
  void ListTables();
  /// Shows the preset the slider points at of the table the list names.
  void LoadTable();
  /// The table the page works on: the text of its list.
  wxString TableChosen() const;
  bool HasUnsavedEdits() const { return m_editor.HasUnsavedEdits(); }
  /// With unsaved edits, asks whether to save them before the page leaves its preset; false when
  /// the user cancels (or the save fails).
  bool ConfirmLeavingPreset();
  /// True when the list names the table the page shows; otherwise says how to load it first.
  bool RequireShownTable();
  /// Shows preset `preset` of `table`, putting the table list on it; with unsaved edits in
  /// another preset, asks about them first. False when the page does not show that preset
  /// afterwards.
  bool ShowPresetOf(const wxString& table, long preset);
  /// After a preset was appended to `table` from outside the page (a restore from the history).
  void PresetAppended(const wxString& table);
  /// Pastes `text` (rows on lines, cells between tabs) into the grid from the cell at `row`,
  /// `col` on, as one step of the editor.
  void Paste(int row, int col, const wxString& text);
  /// Ends an edit open in a cell: what was typed becomes a step of the editor.
  void CommitCellEdit();

  // The page's operations; each returns true when it did its work.
  bool SavePreset();
  bool SaveNewPreset();
  bool DeletePreset();
  bool ResetPreset();
  void SaveNewTable();
  void DeleteTable();

 private:
  void BuildControls();
  void BindEvents();
  void FillTableList(const wxString& choose);
  void EnableControls(bool enable);
  /// The cells' texts, row by row, as the editor holds them.
  std::vector<wxString> CellTexts();
  void ShowTexts();
  void OnEditorChanged(const std::vector<int>& columns, bool reloaded);
  bool WriteShownPreset();
  /// The edited mark (italic, in the edits' colour) of the cell of `column`, as the editor says.
  void MarkCell(int column);
  /// The tooltip of the grid cell under the mouse: where its value is patched, or what an offset
  /// means, and its unsaved edit.
  void ShowTipAt(const wxPoint& position);
  wxString CellTip(int row, int col);
  void ToggleOffsets();
  void OnSliderChanged();
  void OnTablePicked();
  void OnOffsetsClicked();

  PageHost& m_host;
  TableFilters& m_filters;
  EditedPreset m_editor;
  PresetRowReader m_rows;

  std::unique_ptr<PresetSlider> m_slider;
  wxComboBox* m_list = nullptr;
  wxCheckBox* m_offsetsCheck = nullptr;
  wxButton* m_saveButton = nullptr;
  wxButton* m_saveNewButton = nullptr;
  wxButton* m_deleteButton = nullptr;
  wxButton* m_defaultsButton = nullptr;
  wxButton* m_patchGameButton = nullptr;
  wxButton* m_compareButton = nullptr;
  wxButton* m_patchFileButton = nullptr;
  wxButton* m_saveNewVersionButton = nullptr;
  wxButton* m_deleteVersionButton = nullptr;
  wxGrid* m_grid = nullptr;
  /// The offsets row of the table shown, read for the tooltips when first needed after a load.
  std::optional<PresetRow> m_offsets;
  bool m_offsetsRead = false;
};

}  // namespace voraroz
