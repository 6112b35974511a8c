#pragma once
// The grids of the pages "Cells/Engines" and "Pilot Names": the cells, engines, moths and pods,
// and the three name lists. They show the main editor's preset and send each cell edit to it;
// a value that will not patch is marked pink where it stands, and text cells take no more
// characters than their room.

#include "presets/editor_layout.h"
#include "window/window_ids.h"

#include <wx/gdicmn.h>
#include <wx/font.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

class wxGrid;
class wxScrolledWindow;
class wxSizerItem;
class wxWindow;

namespace voraroz {

class DefaultsMarks;
class EditedPreset;
struct PresetRow;

class EditorGrids final : private WindowIds {
 public:
  /// `offsetsShown` tells when the cells hold offsets, which are not checked as values; `say`
  /// puts a short message in the status bar.
  EditorGrids(EditedPreset& editor, std::function<bool()> offsetsShown,
              std::function<void(const wxString&)> say);

  /// Make the two pages with their grids on `notebook`.
  wxScrolledWindow* BuildCellsPage(wxWindow* notebook);
  wxScrolledWindow* BuildPilotNamesPage(wxWindow* notebook);
  wxScrolledWindow* CellsPage() const { return m_cellsPage; }
  wxScrolledWindow* PilotNamesPage() const { return m_pilotNamesPage; }
  wxGrid* Grid(EditorGrid grid) const { return m_grids[static_cast<int>(grid)]; }
  const std::array<wxGrid*, 7>& Grids() const { return m_grids; }

  /// The editor's texts in the value grids, and in the name grids. A cell that shows its text
  /// already is left alone: presets of one version differ in few cells.
  void ShowValues();
  void ShowNames();
  /// Every cell emptied.
  void Clear();
  /// Ends a cell edit in progress, so that the editor holds what the user typed.
  void CommitEdits();
  /// The editor changed `columns`: their cells show them, marked when they will not patch, and
  /// their grid columns fit them.
  void ShowColumns(const std::vector<int>& columns);
  /// The page that shows `column`, with the cell scrolled into view; nullptr for a column the
  /// grids do not show.
  wxWindow* RevealColumn(int column);
  /// Pastes `text` (rows on lines, cells between tabs) into `grid` from the cell at `row`, `col`
  /// on, as one step of the editor; what falls outside the grid is left out.
  void Paste(EditorGrid grid, int row, int col, const wxString& text);
  /// Marks every cell whose text will not patch.
  void MarkUnfitCells();
  /// Sizes every column for its label, the rooms of its fields and `offsets` (the version's
  /// offsets row, when there is one), in bold as marks show values, so that moving between
  /// presets moves no column. A value wider still widens its column until another version is
  /// shown. A grid wider than its page scrolls sideways itself, its row labels in view.
  void FitColumns(const PresetRow* offsets);
  /// Marks cells as `marks` tells (bold: the saved value differs from preset 1; italic and
  /// coloured: an unsaved edit), from now on, and gives marked cells their tooltips.
  void UseDefaultsMarks(const DefaultsMarks* marks);

 private:
  void SetCaptions();
  void SetUpCells();
  void MarkUnfitCell(const EditorCell& cell);
  void Fill(const std::vector<EditorCell>& cells);
  /// Bold, italic and the text colour of one cell, as the marks say.
  void MarkChange(const EditorCell& cell);
  /// The tooltip of the cell under the mouse in grid `index`.
  void ShowTipAt(int index, const wxPoint& position);
  /// Shows `text` in `cell` (when it shows another); once the columns are sized, a text wider
  /// than its column marks the column for widening.
  void ShowText(const EditorCell& cell, const wxString& text);
  /// Gives each column marked by ShowText or SizeColumnsForTable its width, and fits the pages
  /// whose grids changed width.
  void FitChangedColumns();
  /// When the editor shows another table than the columns were sized for, each column goes back
  /// to its own width (label, rooms, offsets).
  void SizeColumnsForTable();
  /// The width of `text` in the widest font a mark uses, measured once per text.
  int TextWidth(wxGrid* grid, const wxString& text) const;
  /// The width of the widest value that version column `column` can hold, about.
  int RoomWidth(wxGrid* grid, int column) const;
  wxScrolledWindow* PageOf(EditorGrid grid) const;
  /// Keeps each grid of `page` within the page's width: a grid that does not fit scrolls sideways
  /// itself, its row labels in view.
  void FitGridsToPage(wxScrolledWindow* page);

  /// A grid column's widths: its own (label, rooms of its fields and the version's offsets, with
  /// a margin), and the one it has now, wider while the version shows a value wider still.
  struct ColumnFit {
    int baseWidth = 0;
    int width = 0;
    bool changed = false;
  };
  static constexpr int kColumnMarginDip = 12;
  std::array<std::vector<ColumnFit>, 7> m_columnFits;
  std::vector<std::pair<int, int>> m_changedColumns;
  bool m_columnsFitted = false;
  /// The table the columns are sized for.
  wxString m_sizedTable;
  /// The widths of the texts measured so far, in the font they were measured in (TextWidth).
  mutable std::unordered_map<wxString, int, wxStringHash, wxStringEqual> m_measuredWidths;
  mutable wxFont m_measuredFont;
  /// That font in bold, and in bold and italic, as the marks show values.
  mutable wxFont m_boldFont;
  mutable wxFont m_boldItalicFont;
  /// The rows of grids of each page, as their sizer items hold them, left to right.
  struct GridRow {
    wxSizerItem* item;
    std::vector<wxGrid*> grids;
  };
  std::vector<GridRow> m_cellsRows;
  std::vector<GridRow> m_pilotNamesRows;
  bool m_fittingPage = false;

  EditedPreset& m_editor;
  std::function<bool()> m_offsetsShown;
  std::function<void(const wxString&)> m_say;
  wxScrolledWindow* m_cellsPage = nullptr;
  wxScrolledWindow* m_pilotNamesPage = nullptr;
  std::array<wxGrid*, 7> m_grids = {};
  const DefaultsMarks* m_marks = nullptr;
  /// The marks each column's cell shows (ChangeMark bits), so that only changed ones are set.
  std::vector<unsigned char> m_changeMarks;
};

}  // namespace voraroz
