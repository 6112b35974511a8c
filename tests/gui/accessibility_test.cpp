// The window as a screen reader reads it and as the keyboard alone drives it: the grids are
// tables whose cells name their fields and give their values, the cursor's cell has the focus
// and follows the arrow keys, every control has a name, and Tab leaves a grid after its last
// cell. On GTK the accessible objects are read through ATK, from inside the process, as the
// accessibility bus reads them.

#include "gui/frame_fixture.h"

#include "presets/editor_layout.h"
#include "store/field_catalog.h"
#include "window/keyboard_help.h"

#include <wx/grid.h>
#include <wx/uiaction.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#include <oleacc.h>
#endif

#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

class Accessibility : public FrameTest {
 protected:
  static bool GridHasKeyboard(wxGrid* grid) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == grid || focus == grid->GetGridWindow());
  }
  /// A real click into a cell, as a user gives the grid the keyboard there.
  static bool ClickCell(wxGrid* grid, int row, int col) {
    wxUIActionSimulator input;
    const wxRect cell = grid->CellToRect(row, col);
    input.MouseMove(grid->GetGridWindow()->ClientToScreen(
        grid->CalcScrolledPosition(cell.GetPosition()) + wxPoint(cell.width / 2, cell.height / 2)));
    wxYield();
    input.MouseClick();
    return WaitFor([&] {
      return GridHasKeyboard(grid) && grid->GetGridCursorRow() == row &&
             grid->GetGridCursorCol() == col;
    });
  }
  static wxString Label(EditorGrid grid, int row, int col) {
    return VersionFields()[*ColumnOfCell(grid, row, col)].label;
  }
};

// Real keys: Tab walks the cells row by row and leaves after the last one, Shift+Tab walks back
// and leaves before the first, Ctrl+Tab leaves at once from anywhere.
TEST_F(Accessibility, TabWalksTheCellsAndLeavesTheGrid) {
  StartFrame();
  m_frame->Raise();
  auto* grid = Find<wxGrid>("ID_GRID1");  // 5 rows, 3 columns
  struct Case {
    int row, col;
    int modifiers;
    bool leaves;
    int toRow, toCol;
  };
  const Case cases[] = {
      {0, 0, wxMOD_NONE, false, 0, 1},
      {0, 2, wxMOD_NONE, false, 1, 0},  // on to the next row
      {4, 2, wxMOD_NONE, true, 0, 0},   // after the last cell
      {1, 0, wxMOD_SHIFT, false, 0, 2},
      {0, 0, wxMOD_SHIFT, true, 0, 0},  // before the first cell
      {2, 1, wxMOD_CONTROL, true, 0, 0},
  };
  wxUIActionSimulator input;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.row << "," << c.col << " modifiers " << c.modifiers);
    ASSERT_TRUE(ClickCell(grid, c.row, c.col));
    input.Char(WXK_TAB, c.modifiers);
    if (c.leaves) {
      EXPECT_TRUE(WaitFor([&] { return !GridHasKeyboard(grid); }));
      EXPECT_EQ(grid->GetGridCursorRow(), c.row);
      EXPECT_EQ(grid->GetGridCursorCol(), c.col);
    } else {
      EXPECT_TRUE(WaitFor([&] {
        return grid->GetGridCursorRow() == c.toRow && grid->GetGridCursorCol() == c.toCol;
      }));
      EXPECT_TRUE(GridHasKeyboard(grid));
    }
  }
  // An edit in progress is kept when Tab moves on, as Enter keeps it.
  ASSERT_TRUE(ClickCell(grid, 1, 1));
  input.Text("321");
  ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlEnabled(); }));
  input.Char(WXK_TAB);
  EXPECT_TRUE(WaitFor([&] { return grid->GetGridCursorCol() == 2; }));
  EXPECT_EQ(grid->GetCellValue(1, 1), "321");
  EXPECT_TRUE(m_frame->GetTitle().EndsWith(" *"));
  EXPECT_EQ(LoggedProblems(), "");
}

// Real keys: F1 opens Help › Keyboard, which tells the keys that reach every page and field.
TEST_F(Accessibility, F1ShowsTheKeys) {
  StartFrame();
  m_frame->Raise();
  Find<wxGrid>("ID_GRID1")->SetFocus();
  DialogAnswer answer(wxID_OK);
  wxUIActionSimulator input;
  input.Char(WXK_F1);
  EXPECT_TRUE(WaitFor([&] { return answer.shown == 1; }));
  for (const char* words : {"Ctrl+Page Down", "Ctrl+Tab", "Ctrl+F", "Price", "slider"})
    EXPECT_TRUE(KeyboardHelpText().Contains(words)) << words;
}

#if defined(__WXMSW__) && wxUSE_ACCESSIBILITY

// Windows: a screen reader's client asks the grid's window for its MSAA object and reads each
// cell's name and value, as the toolkit's own accessibility answers them.
TEST_F(Accessibility, WindowsReadsTheGridsCellsThroughMsaa) {
  StartFrame();
  auto* grid = Find<wxGrid>("ID_GRID1");
  IAccessible* table = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(static_cast<HWND>(grid->GetGridWindow()->GetHWND()),
                                       static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&table)),
            S_OK);
  auto text = [](BSTR value) {
    wxString result = value ? wxString(value) : wxString();
    SysFreeString(value);
    return result;
  };
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  EXPECT_EQ(table->get_accName(self, &name), S_OK);
  EXPECT_EQ(text(name), "Cells");
  long count = 0;
  EXPECT_EQ(table->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 15);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col) {
      VARIANT child;
      child.vt = VT_I4;
      child.lVal = 1 + row * 3 + col;
      BSTR cellName = nullptr, value = nullptr;
      EXPECT_EQ(table->get_accName(child, &cellName), S_OK);
      EXPECT_EQ(text(cellName), Label(EditorGrid::Cells, row, col));
      EXPECT_EQ(table->get_accValue(child, &value), S_OK);
      EXPECT_EQ(text(value), grid->GetCellValue(row, col));
      VARIANT role;
      EXPECT_EQ(table->get_accRole(child, &role), S_OK);
      EXPECT_EQ(role.lVal, ROLE_SYSTEM_CELL);
    }
  table->Release();
  EXPECT_EQ(LoggedProblems(), "");
}

#endif  // __WXMSW__ && wxUSE_ACCESSIBILITY

#ifdef __WXGTK__

std::string Name(AtkObject* object) {
  const gchar* name = atk_object_get_name(object);
  return name ? name : "";
}

std::string Text(AtkObject* object) {
  if (!ATK_IS_TEXT(object)) return "<no text>";
  gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

bool HasState(AtkObject* object, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool has = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return has;
}

AtkObject* AccessibleOf(wxWindow* window) { return gtk_widget_get_accessible(window->GetHandle()); }

/// Every accessible object of `role` under `root`, as a screen reader walks the tree.
void Collect(AtkObject* root, AtkRole role, std::vector<AtkObject*>& found, int depth = 0) {
  if (depth > 40) return;
  if (atk_object_get_role(root) == role) {
    found.push_back(root);
    return;  // a table's cells are read through the table
  }
  const int count = atk_object_get_n_accessible_children(root);
  for (int index = 0; index < count; ++index) {
    AtkObject* child = atk_object_ref_accessible_child(root, index);
    if (!child) continue;
    Collect(child, role, found, depth + 1);
    g_object_unref(child);  // the widgets keep their objects
  }
}

/// The cell of `table` that has the focus, or nullptr.
AtkObject* FocusedCell(AtkObject* table) {
  AtkObject* focused = nullptr;
  const int count = atk_object_get_n_accessible_children(table);
  for (int index = 0; index < count; ++index) {
    AtkObject* cell = atk_object_ref_accessible_child(table, index);
    if (HasState(cell, ATK_STATE_FOCUSED)) focused = cell;
    g_object_unref(cell);
  }
  return focused;
}

// The screen reader's walk from the window down finds every grid as a named table; each cell
// names its field, gives its value, and says whether it can be edited.
TEST_F(Accessibility, GridsAreTablesOfNamedCells) {
  StartFrame();
  std::vector<AtkObject*> tables;
  Collect(AccessibleOf(m_frame), ATK_ROLE_TABLE, tables);
  std::vector<std::string> names;
  for (AtkObject* table : tables) names.push_back(Name(table));
  for (const char* name : {"Cells", "Engines", "Moths", "Pods", "Random Names", "Random Thug Names",
                           "Starting Pilot Names", "Custom Table"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

  auto* grid = Find<wxGrid>("ID_GRID1");
  AtkObject* table = AccessibleOf(grid->GetGridWindow());
  ASSERT_EQ(atk_object_get_role(table), ATK_ROLE_TABLE);
  ASSERT_TRUE(ATK_IS_TABLE(table));
  EXPECT_EQ(atk_table_get_n_rows(ATK_TABLE(table)), 5);
  EXPECT_EQ(atk_table_get_n_columns(ATK_TABLE(table)), 3);
  EXPECT_EQ(atk_object_get_n_accessible_children(table), 15);
  EXPECT_STREQ(atk_table_get_column_description(ATK_TABLE(table), 1),
               grid->GetColLabelValue(1).utf8_str().data());

  AtkObject* cell = atk_table_ref_at(ATK_TABLE(table), 1, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(atk_object_get_role(cell), ATK_ROLE_TABLE_CELL);
  EXPECT_EQ(Name(cell), Label(EditorGrid::Cells, 1, 2).utf8_str().data());
  EXPECT_EQ(Text(cell), grid->GetCellValue(1, 2).utf8_str().data());
  EXPECT_EQ(atk_object_get_parent(cell), table);
  EXPECT_EQ(atk_object_get_index_in_parent(cell), 5);
  EXPECT_TRUE(HasState(cell, ATK_STATE_EDITABLE));
  gint row = -1, col = -1;
  ASSERT_TRUE(ATK_IS_TABLE_CELL(cell));
  EXPECT_TRUE(atk_table_cell_get_position(ATK_TABLE_CELL(cell), &row, &col));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 2);
  // The same object each time, so that a screen reader can compare what it is given.
  AtkObject* again = atk_object_ref_accessible_child(table, 5);
  EXPECT_EQ(again, cell);
  g_object_unref(again);

  // A value changed in the grid reads changed; a cell made read-only says so.
  EditCell("ID_GRID1", 1, 2, "4321");
  EXPECT_EQ(Text(cell), "4321");
  grid->SetReadOnly(1, 2);
  EXPECT_FALSE(HasState(cell, ATK_STATE_EDITABLE));
  g_object_unref(cell);

  // The Custom page's cells are named by their place.
  AtkObject* custom = AccessibleOf(Find<wxGrid>("ID_GRID5")->GetGridWindow());
  AtkObject* customCell = atk_table_ref_at(ATK_TABLE(custom), 2, 6);
  EXPECT_EQ(Name(customCell), "Row 3, column 7");
  g_object_unref(customCell);
  EXPECT_EQ(LoggedProblems(), "");
}

// Real keys: the cursor's cell has the focus and is the table's active descendant, so a screen
// reader speaks the field and its value at each arrow key; the edit box is named after its cell.
TEST_F(Accessibility, FocusFollowsTheGridCursor) {
  StartFrame();
  m_frame->Raise();
  auto* grid = Find<wxGrid>("ID_GRID1");
  AtkObject* table = AccessibleOf(grid->GetGridWindow());
  std::vector<AtkObject*> spoken;
  const gulong handler = g_signal_connect(
      table, "active-descendant-changed",
      G_CALLBACK(+[](AtkObject*, gpointer child, gpointer spoken) {
        static_cast<std::vector<AtkObject*>*>(spoken)->push_back(ATK_OBJECT(child));
      }),
      &spoken);

  ASSERT_TRUE(ClickCell(grid, 0, 1));
  AtkObject* focused = FocusedCell(table);
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(Name(focused), Label(EditorGrid::Cells, 0, 1).utf8_str().data());
  EXPECT_EQ(Text(focused), grid->GetCellValue(0, 1).utf8_str().data());
  ASSERT_FALSE(spoken.empty());
  EXPECT_EQ(spoken.back(), focused);

  wxUIActionSimulator input;
  input.Char(WXK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return grid->GetGridCursorRow() == 1; }));
  focused = FocusedCell(table);
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(Name(focused), Label(EditorGrid::Cells, 1, 1).utf8_str().data());
  EXPECT_EQ(Text(focused), grid->GetCellValue(1, 1).utf8_str().data());
  EXPECT_EQ(spoken.back(), focused);

  // Typing opens the cell's edit box, which a screen reader names after the cell.
  input.Text("9");
  ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlEnabled(); }));
  wxGridCellEditor* editor = grid->GetCellEditor(1, 1);
  EXPECT_EQ(Name(AccessibleOf(editor->GetControl())), Label(EditorGrid::Cells, 1, 1).utf8_str().data());
  editor->DecRef();
  input.Char(WXK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));

  // Away from the grid no cell holds the focus.
  input.Char(WXK_TAB, wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return !GridHasKeyboard(grid); }));
  EXPECT_TRUE(WaitFor([&] { return FocusedCell(table) == nullptr; }));
  g_signal_handler_disconnect(table, handler);
  EXPECT_EQ(LoggedProblems(), "");
}

// Every control is named for what it holds, not by its value; a field's label is tied to it.
TEST_F(Accessibility, ControlsAreNamedByTheirLabels) {
  StartFrame();
  ShowPage(kItemsPage);
  const struct {
    const char* control;
    const char* name;
  } cases[] = {
      {"ID_TEXTCTRL3", "Price"},           {"ID_TEXTCTRL1", "Terminal Name"},
      {"ID_TEXTCTRL6", "Description"},     {"ID_SLIDER1", "Preset"},
      {"ID_COMBOBOX1", "Version"},         {"ID_COMBOBOX2", "Custom Databases"},
      {"ID_TREECTRL1", "Current Database"}, {"ID_TREECTRL2", "Loaded Database"},
      {"ID_LISTBOX1", "Items"},
  };
  for (const auto& c : cases) {
    auto* control = Find<wxWindow>(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(Name(AccessibleOf(control)), c.name) << c.control;
  }
  // The version list is named, not read by the version it shows; so is its entry, which takes
  // the keyboard.
  GtkWidget* versions = Find<wxWindow>("ID_COMBOBOX1")->GetHandle();
  EXPECT_EQ(Name(gtk_widget_get_accessible(gtk_bin_get_child(GTK_BIN(versions)))), "Version");
  // The label says which field it names: a screen reader finds one from the other.
  GtkWidget* label = Find<wxWindow>("ID_STATICTEXT5")->GetHandle();
  EXPECT_EQ(gtk_label_get_mnemonic_widget(GTK_LABEL(label)), Find<wxWindow>("ID_TEXTCTRL3")->GetHandle());
  EXPECT_EQ(LoggedProblems(), "");
}

#endif  // __WXGTK__

}  // namespace
}  // namespace voraroz::testing
