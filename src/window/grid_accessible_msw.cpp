// The grids' tables for screen readers on Windows, through wxAccessible (MSAA): the window of
// cells is a table whose children are its cells, numbered from 1 row by row. The cursor's cell
// holds the focus while the grid has the keyboard, and each move of the cursor says so.

#include "window/grid_accessible.h"

#include <wx/access.h>
#include <wx/grid.h>

#include <memory>

namespace voraroz {

#if wxUSE_ACCESSIBILITY

namespace {

// The grid, forgotten as soon as it starts to go.
struct GridLink {
  // Not owned. MakeGridAccessible fills it in and its destroy handler sets it back to null.
  wxGrid* grid = nullptr;
  // The second test covers the time in which the grid's destructor already runs but the pointer is
  // still set.
  bool Alive() const { return grid && !grid->IsBeingDeleted(); }
};

// Answers the screen reader's questions straight from the grid, with no copy of the cells to keep
// in step. Each question carries a child number: wxACC_SELF means the table, any other number goes
// through Holds and is then split by Row and Col.
class GridAccessible final : public wxAccessible {
 public:
  // `link->grid` must be set already: the base class is built from it, before `link` is moved into
  // the member.
  GridAccessible(std::shared_ptr<GridLink> link, const wxString& name, GridCellWords words)
      : wxAccessible(link->grid->GetGridWindow()),
        m_link(std::move(link)),
        m_name(name),
        m_words(std::move(words)) {}

  // Counted anew at each call, so added or removed rows need no notice here; a grid on its way out
  // has no children.
  wxAccStatus GetChildCount(int* count) override {
    *count = m_link->Alive() ? Rows() * Cols() : 0;
    return wxACC_OK;
  }
  // The cells are simple elements of the table, with no object of their own.
  wxAccStatus GetChild(int childId, wxAccessible** child) override {
    if (childId == wxACC_SELF) {
      *child = this;
      return wxACC_OK;
    }
    // Holds also refuses when the grid is gone, so the lines after it may use the grid freely.
    if (!Holds(childId)) return wxACC_INVALID_ARG;
    *child = nullptr;
    return wxACC_OK;
  }
  // The words come from the caller's function; where none was given, a cell's name is empty.
  wxAccStatus GetName(int childId, wxString* name) override {
    if (childId == wxACC_SELF) {
      *name = m_name;
      return wxACC_OK;
    }
    if (!Holds(childId)) return wxACC_INVALID_ARG;
    *name = m_words.name ? m_words.name(Row(childId), Col(childId)) : wxString();
    return wxACC_OK;
  }
  wxAccStatus GetRole(int childId, wxAccRole* role) override {
    if (childId != wxACC_SELF && !Holds(childId)) return wxACC_INVALID_ARG;
    *role = childId == wxACC_SELF ? wxROLE_SYSTEM_TABLE : wxROLE_SYSTEM_CELL;
    return wxACC_OK;
  }
  wxAccStatus GetValue(int childId, wxString* value) override {
    if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    if (!Holds(childId)) return wxACC_INVALID_ARG;
    *value = m_link->grid->GetCellValue(Row(childId), Col(childId));
    return wxACC_OK;
  }
  wxAccStatus GetDescription(int childId, wxString* description) override {
    if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    if (!Holds(childId)) return wxACC_INVALID_ARG;
    *description =
        m_words.description ? m_words.description(Row(childId), Col(childId)) : wxString();
    return wxACC_OK;
  }
  wxAccStatus GetState(int childId, long* state) override {
    if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    if (!Holds(childId)) return wxACC_INVALID_ARG;
    wxGrid* grid = m_link->grid;
    const int row = Row(childId);
    const int col = Col(childId);
    long states = wxACC_STATE_SYSTEM_FOCUSABLE | wxACC_STATE_SYSTEM_SELECTABLE;
    // A cell is read-only on its own account or because the whole grid takes no edits.
    if (!grid->IsEditable() || grid->IsReadOnly(row, col)) states |= wxACC_STATE_SYSTEM_READONLY;
    // With `false` a cell that is partly in sight counts as visible: the state is for cells wholly
    // scrolled away.
    if (!grid->IsVisible(row, col, false)) states |= wxACC_STATE_SYSTEM_OFFSCREEN;
    const bool atCursor = grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == col;
    // The cursor's cell counts as selected even when no block of cells is.
    if (atCursor || grid->IsInSelection(row, col)) states |= wxACC_STATE_SYSTEM_SELECTED;
    if (atCursor && HasKeyboard()) states |= wxACC_STATE_SYSTEM_FOCUSED;
    *state = states;
    return wxACC_OK;
  }
  wxAccStatus GetLocation(wxRect& rect, int childId) override {
    if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    if (!Holds(childId)) return wxACC_INVALID_ARG;
    wxGrid* grid = m_link->grid;
    // CellToRect ignores scrolling. A cell 500 pixels down in a grid scrolled by 300 lies at 200
    // in the window of cells, and from there goes to screen coordinates.
    const wxRect cell = grid->CellToRect(Row(childId), Col(childId));
    const wxPoint place = grid->CalcScrolledPosition(cell.GetTopLeft());
    rect = wxRect(grid->GetGridWindow()->ClientToScreen(place), cell.GetSize());
    return wxACC_OK;
  }
  wxAccStatus HitTest(const wxPoint& point, int* childId, wxAccessible** child) override {
    if (!m_link->Alive()) return wxACC_FAIL;
    wxGrid* grid = m_link->grid;
    // The way of GetLocation backwards: screen, window of cells, then the unscrolled position that
    // XYToCell expects.
    const wxPoint inGrid =
        grid->CalcUnscrolledPosition(grid->GetGridWindow()->ScreenToClient(point));
    const wxGridCellCoords cell = grid->XYToCell(inGrid);
    // Past the last row or column XYToCell gives coordinates that test as false.
    if (!cell) return wxACC_NOT_IMPLEMENTED;
    *childId = Id(cell.GetRow(), cell.GetCol());
    *child = nullptr;
    return wxACC_OK;
  }
  wxAccStatus GetFocus(int* childId, wxAccessible** child) override {
    // HasKeyboard is false for a grid that is gone, so this one test also protects the use of the
    // grid below.
    if (!HasKeyboard()) return wxACC_NOT_IMPLEMENTED;
    *childId = Id(m_link->grid->GetGridCursorRow(), m_link->grid->GetGridCursorCol());
    *child = nullptr;
    return wxACC_OK;
  }
  // Works out the target number first and checks it once at the end. In 3 rows of 4 columns, Next
  // from 4 is 5, the start of the second row, but Right from 4 leads nowhere, and Down from 10
  // gives 14, past the last cell 12.
  wxAccStatus Navigate(wxNavDir direction, int fromId, int* toId,
                       wxAccessible** toObject) override {
    if (!m_link->Alive()) return wxACC_FAIL;
    const int count = Rows() * Cols();
    // 0 is no cell's number, so it serves as "nowhere" in the final range check.
    int to = 0;
    switch (direction) {
      case wxNAVDIR_FIRSTCHILD: to = 1; break;
      case wxNAVDIR_LASTCHILD: to = count; break;
      case wxNAVDIR_NEXT: to = fromId + 1; break;
      case wxNAVDIR_PREVIOUS: to = fromId - 1; break;
      case wxNAVDIR_RIGHT: to = Col(fromId) + 1 < Cols() ? fromId + 1 : 0; break;
      case wxNAVDIR_LEFT: to = Col(fromId) > 0 ? fromId - 1 : 0; break;
      case wxNAVDIR_DOWN: to = fromId + Cols(); break;
      case wxNAVDIR_UP: to = fromId - Cols(); break;
    }
    // From the table itself just its first and last child can be reached; what the switch worked
    // out for other directions is dropped.
    if (fromId == wxACC_SELF && direction != wxNAVDIR_FIRSTCHILD && direction != wxNAVDIR_LASTCHILD)
      return wxACC_NOT_IMPLEMENTED;
    if (to < 1 || to > count) return wxACC_FALSE;
    *toId = to;
    *toObject = nullptr;
    return wxACC_OK;
  }
  wxAccStatus Select(int childId, wxAccSelectionFlags flags) override {
    // The table's own number, 0, fails this test as well.
    if (!Holds(childId)) return wxACC_NOT_IMPLEMENTED;
    if (flags & wxACC_SEL_TAKEFOCUS) {
      // The cursor moves before the keyboard comes, so that the focus is announced for the chosen
      // cell and not for the old one.
      m_link->grid->SetGridCursor(Row(childId), Col(childId));
      m_link->grid->SetFocus();
    }
    return wxACC_OK;
  }

  // With 4 columns, row 2 and column 1 give 1 + 2 * 4 + 1 = 10. Reads the grid, so the caller
  // makes sure that it is alive.
  int Id(int row, int col) const { return 1 + row * Cols() + col; }
  // The focus may sit on the grid or on its window of cells. Another child, such as an open cell
  // editor, does not count.
  bool HasKeyboard() const {
    if (!m_link->Alive()) return false;
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == m_link->grid || focus == m_link->grid->GetGridWindow());
  }

 private:
  int Rows() const { return m_link->grid->GetNumberRows(); }
  int Cols() const { return m_link->grid->GetNumberCols(); }
  // The reverse of Id: with 4 columns, 10 gives row 9 / 4 = 2 and column 9 % 4 = 1. Both divide by
  // Cols(), which must not be 0.
  int Row(int childId) const { return (childId - 1) / Cols(); }
  int Col(int childId) const { return (childId - 1) % Cols(); }
  bool Holds(int childId) const {
    // The order matters: Cols() and Rows() dereference the grid, so Alive() is asked first.
    return m_link->Alive() && Cols() > 0 && childId >= 1 && childId <= Rows() * Cols();
  }

  // Shared with the event handlers, so the null set at destruction is seen here at once.
  std::shared_ptr<GridLink> m_link;
  wxString m_name;
  GridCellWords m_words;
};

}  // namespace

void MakeGridAccessible(wxGrid* grid, const wxString& name, GridCellWords words) {
  auto link = std::make_shared<GridLink>();
  link->grid = grid;
  wxWindow* cells = grid->GetGridWindow();
  // SetAccessible hands the object to the window of cells, which deletes it; `tell` keeps a plain
  // pointer to it, for handlers of the grid and that window.
  auto* accessible = new GridAccessible(link, name, std::move(words));
  cells->SetAccessible(accessible);
  grid->Bind(wxEVT_DESTROY, [grid, link](wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events also travel up from child windows, such as a cell editor that closes; those
    // must not cut the link.
    if (event.GetEventObject() == grid) link->grid = nullptr;
  });
  // The cursor's cell takes the focus: a screen reader speaks it.
  auto tell = [link, cells, accessible](int row, int col) {
    if (accessible->HasKeyboard())
      wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_FOCUS, cells, wxOBJID_CLIENT,
                                accessible->Id(row, col));
  };
  grid->Bind(wxEVT_GRID_SELECT_CELL, [tell](wxGridEvent& event) {
    event.Skip();
    // The event's cell is used because the grid's own cursor has not moved yet when this event is
    // sent.
    tell(event.GetRow(), event.GetCol());
  });
  // Coming into the grid moves no cursor, so the cell that now has the keyboard is announced from
  // here.
  cells->Bind(wxEVT_SET_FOCUS, [tell, link](wxFocusEvent& event) {
    event.Skip();
    if (link->Alive()) tell(link->grid->GetGridCursorRow(), link->grid->GetGridCursorCol());
  });
}

#else

// Without the toolkit's accessibility there is nothing to give the grid.
void MakeGridAccessible(wxGrid*, const wxString&, GridCellWords) {}

#endif

}  // namespace voraroz
