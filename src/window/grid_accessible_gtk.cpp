// The grids' tables for screen readers on GTK, through ATK.
//
// The toolkit's grid draws its cells itself into one plain widget (the grid's window of cells),
// whose accessible object would be an empty panel. Here that widget gets an accessible object of
// its own: a table (AtkTable) whose children are the cells (AtkTableCell, with AtkText for the
// value and AtkComponent for the place on screen). GTK asks a widget's class for its accessible
// object; the class of the cells' widget is asked first for the grids made here and answers as
// before for every other widget. The cells follow the grid's cursor: the cursor's cell is the
// table's active descendant and holds the focus while the grid has the keyboard.

#include "window/grid_accessible.h"

#include <wx/grid.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>
#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace voraroz {

namespace {

// What the accessible objects of one grid share. The grid is forgotten as soon as it starts to
// go, and every object then answers as defunct.
struct GridLink {
  wxGrid* grid = nullptr;
  GridCellWords words;
  AtkObject* table = nullptr;  // not owned: the table owns this link
  std::map<std::pair<int, int>, AtkObject*> cells;  // one reference each
  std::pair<int, int> focused{-1, -1};
  // The table's answers that ATK takes as borrowed strings.
  std::map<int, std::string> rowLabels;
  std::map<int, std::string> colLabels;

  bool Alive() const { return grid && !grid->IsBeingDeleted(); }
  bool HasKeyboard() const {
    if (!Alive()) return false;
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == grid || focus == grid->GetGridWindow());
  }
  bool Holds(int row, int col) const {
    return Alive() && row >= 0 && col >= 0 && row < grid->GetNumberRows() &&
           col < grid->GetNumberCols();
  }
  /// Drops the cells, which hold the table as their parent.
  void ReleaseCells() {
    auto cells = std::move(this->cells);
    this->cells.clear();
    for (auto& [place, cell] : cells) g_object_unref(cell);
  }
};

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// ---- The cells ----

struct GridCell {
  AtkObject parent;
  std::shared_ptr<GridLink>* link;
  int row;
  int col;
  gchar* name;
  gchar* description;
};
struct GridCellClass {
  AtkObjectClass parent_class;
};

GType grid_cell_get_type();
void CellTextInit(AtkTextIface* iface);
void CellComponentInit(AtkComponentIface* iface);
void CellTableCellInit(AtkTableCellIface* iface);

G_DEFINE_TYPE_WITH_CODE(GridCell, grid_cell, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, CellTextInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, CellComponentInit)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL, CellTableCellInit))

GridCell* AsCell(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, grid_cell_get_type(), GridCell);
}
GridLink& LinkOf(GridCell* cell) { return **cell->link; }

void grid_cell_init(GridCell* cell) {
  cell->link = nullptr;
  cell->row = cell->col = -1;
  cell->name = cell->description = nullptr;
}

void CellFinalize(GObject* object) {
  GridCell* cell = AsCell(object);
  delete cell->link;
  g_free(cell->name);
  g_free(cell->description);
  G_OBJECT_CLASS(grid_cell_parent_class)->finalize(object);
}

const gchar* CellName(AtkObject* object) {
  GridCell* cell = AsCell(object);
  const GridLink& link = LinkOf(cell);
  if (!link.Holds(cell->row, cell->col) || !link.words.name) return "";
  g_free(cell->name);
  cell->name = g_strdup(Utf8(link.words.name(cell->row, cell->col)).c_str());
  return cell->name;
}

const gchar* CellDescription(AtkObject* object) {
  GridCell* cell = AsCell(object);
  const GridLink& link = LinkOf(cell);
  if (!link.Holds(cell->row, cell->col) || !link.words.description) return "";
  g_free(cell->description);
  cell->description = g_strdup(Utf8(link.words.description(cell->row, cell->col)).c_str());
  return cell->description;
}

gint CellIndexInParent(AtkObject* object) {
  GridCell* cell = AsCell(object);
  const GridLink& link = LinkOf(cell);
  if (!link.Holds(cell->row, cell->col)) return -1;
  return cell->row * link.grid->GetNumberCols() + cell->col;
}

AtkStateSet* CellStates(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(grid_cell_parent_class)->ref_state_set(object);
  GridCell* cell = AsCell(object);
  const GridLink& link = LinkOf(cell);
  if (!link.Holds(cell->row, cell->col)) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  wxGrid* grid = link.grid;
  for (AtkStateType state : {ATK_STATE_VISIBLE, ATK_STATE_FOCUSABLE, ATK_STATE_SELECTABLE,
                             ATK_STATE_TRANSIENT, ATK_STATE_SINGLE_LINE})
    atk_state_set_add_state(states, state);
  if (grid->IsEnabled()) {
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  }
  if (grid->IsShownOnScreen() && grid->IsVisible(cell->row, cell->col, false))
    atk_state_set_add_state(states, ATK_STATE_SHOWING);
  if (grid->IsEditable() && !grid->IsReadOnly(cell->row, cell->col))
    atk_state_set_add_state(states, ATK_STATE_EDITABLE);
  const bool atCursor =
      grid->GetGridCursorRow() == cell->row && grid->GetGridCursorCol() == cell->col;
  if (atCursor || grid->IsInSelection(cell->row, cell->col))
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
  if (atCursor && link.HasKeyboard()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

void grid_cell_class_init(GridCellClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = CellFinalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = CellName;
  atk->get_description = CellDescription;
  atk->get_index_in_parent = CellIndexInParent;
  atk->ref_state_set = CellStates;
}

// The cell's value, as the grid shows it.
wxString CellValue(AtkText* text) {
  GridCell* cell = AsCell(text);
  const GridLink& link = LinkOf(cell);
  return link.Holds(cell->row, cell->col) ? link.grid->GetCellValue(cell->row, cell->col)
                                          : wxString();
}

gchar* CellText(AtkText* text, gint start, gint end) {
  const wxString value = CellValue(text);
  const int count = static_cast<int>(value.length());
  if (end < 0 || end > count) end = count;
  start = std::clamp(start, 0, end);
  return g_strdup(Utf8(value.Mid(start, end - start)).c_str());
}

gint CellCharacterCount(AtkText* text) { return static_cast<gint>(CellValue(text).length()); }

gunichar CellCharacterAt(AtkText* text, gint offset) {
  const wxString value = CellValue(text);
  if (offset < 0 || offset >= static_cast<int>(value.length())) return 0;
  return static_cast<gunichar>(value[offset].GetValue());
}

gint CellCaret(AtkText*) { return 0; }

// A cell holds one short line: every unit larger than a character is the whole text.
gchar* CellStringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                    gint* end) {
  const wxString value = CellValue(text);
  const int count = static_cast<int>(value.length());
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    if (offset < 0 || offset >= count) {
      *start = *end = std::clamp(offset, 0, count);
      return g_strdup("");
    }
    *start = offset;
    *end = offset + 1;
    return g_strdup(Utf8(value.Mid(offset, 1)).c_str());
  }
  *start = 0;
  *end = count;
  return g_strdup(Utf8(value).c_str());
}

void CellTextInit(AtkTextIface* iface) {
  iface->get_text = CellText;
  iface->get_character_count = CellCharacterCount;
  iface->get_character_at_offset = CellCharacterAt;
  iface->get_caret_offset = CellCaret;
  iface->get_string_at_offset = CellStringAt;
}

void CellExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coordinates) {
  *x = *y = *width = *height = 0;
  GridCell* cell = AsCell(component);
  const GridLink& link = LinkOf(cell);
  if (!link.Holds(cell->row, cell->col)) return;
  wxGrid* grid = link.grid;
  const wxRect rect = grid->CellToRect(cell->row, cell->col);
  const wxPoint onScreen =
      grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(rect.GetTopLeft()));
  *x = onScreen.x;
  *y = onScreen.y;
  *width = rect.width;
  *height = rect.height;
  if (coordinates == ATK_XY_SCREEN) return;
  // Window and parent coordinates count from the top-level window's origin, as GTK's own
  // widgets' objects do.
  if (wxWindow* top = wxGetTopLevelParent(grid))
    if (GdkWindow* window = gtk_widget_get_window(top->GetHandle())) {
      gint originX = 0, originY = 0;
      gdk_window_get_origin(window, &originX, &originY);
      *x -= originX;
      *y -= originY;
    }
}

gboolean CellGrabFocus(AtkComponent* component) {
  GridCell* cell = AsCell(component);
  const GridLink& link = LinkOf(cell);
  if (!link.Holds(cell->row, cell->col)) return FALSE;
  link.grid->SetGridCursor(cell->row, cell->col);
  link.grid->SetFocus();
  return TRUE;
}

void CellComponentInit(AtkComponentIface* iface) {
  iface->get_extents = CellExtents;
  iface->grab_focus = CellGrabFocus;
}

gboolean CellPosition(AtkTableCell* tableCell, gint* row, gint* col) {
  GridCell* cell = AsCell(tableCell);
  *row = cell->row;
  *col = cell->col;
  return TRUE;
}
gint CellSpan(AtkTableCell*) { return 1; }
gboolean CellRowColumnSpan(AtkTableCell* tableCell, gint* row, gint* col, gint* rowSpan,
                           gint* colSpan) {
  *rowSpan = *colSpan = 1;
  return CellPosition(tableCell, row, col);
}
AtkObject* CellTable(AtkTableCell* tableCell) {
  AtkObject* table = LinkOf(AsCell(tableCell)).table;
  return table ? ATK_OBJECT(g_object_ref(table)) : nullptr;
}

void CellTableCellInit(AtkTableCellIface* iface) {
  iface->get_position = CellPosition;
  iface->get_row_span = CellSpan;
  iface->get_column_span = CellSpan;
  iface->get_row_column_span = CellRowColumnSpan;
  iface->get_table = CellTable;
}

// ---- The table ----

struct GridTable {
  GtkWidgetAccessible parent;
  std::shared_ptr<GridLink>* link;
};
struct GridTableClass {
  GtkWidgetAccessibleClass parent_class;
};

GType grid_table_get_type();
void TableInit(AtkTableIface* iface);

G_DEFINE_TYPE_WITH_CODE(GridTable, grid_table, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, TableInit))

GridTable* AsTable(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, grid_table_get_type(), GridTable);
}
GridLink& LinkOf(GridTable* table) { return **table->link; }

void grid_table_init(GridTable* table) { table->link = nullptr; }

void TableFinalize(GObject* object) {
  GridTable* table = AsTable(object);
  if (table->link) {
    LinkOf(table).table = nullptr;
    LinkOf(table).ReleaseCells();
    delete table->link;
  }
  G_OBJECT_CLASS(grid_table_parent_class)->finalize(object);
}

// The cell at `row`, `col`, made on first use and kept: a screen reader compares the objects it
// is given. The caller gets no reference of its own.
AtkObject* CellAt(GridTable* table, int row, int col) {
  GridLink& link = LinkOf(table);
  if (!link.Holds(row, col)) return nullptr;
  AtkObject*& cell = link.cells[{row, col}];
  if (!cell) {
    GridCell* made = AsCell(g_object_new(grid_cell_get_type(), nullptr));
    made->link = new std::shared_ptr<GridLink>(*table->link);
    made->row = row;
    made->col = col;
    cell = ATK_OBJECT(made);
    cell->role = ATK_ROLE_TABLE_CELL;
    cell->layer = ATK_LAYER_WIDGET;
    atk_object_set_parent(cell, ATK_OBJECT(table));
  }
  return cell;
}

gint TableChildCount(AtkObject* object) {
  const GridLink& link = LinkOf(AsTable(object));
  return link.Alive() ? link.grid->GetNumberRows() * link.grid->GetNumberCols() : 0;
}

AtkObject* TableChild(AtkObject* object, gint index) {
  GridTable* table = AsTable(object);
  const GridLink& link = LinkOf(table);
  if (!link.Alive() || index < 0 || link.grid->GetNumberCols() == 0) return nullptr;
  AtkObject* cell =
      CellAt(table, index / link.grid->GetNumberCols(), index % link.grid->GetNumberCols());
  return cell ? ATK_OBJECT(g_object_ref(cell)) : nullptr;
}

AtkStateSet* TableStates(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(grid_table_parent_class)->ref_state_set(object);
  atk_state_set_add_state(states, ATK_STATE_MANAGES_DESCENDANTS);
  return states;
}

void grid_table_class_init(GridTableClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = TableFinalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = TableChildCount;
  atk->ref_child = TableChild;
  atk->ref_state_set = TableStates;
}

AtkObject* TableRefAt(AtkTable* object, gint row, gint col) {
  AtkObject* cell = CellAt(AsTable(object), row, col);
  return cell ? ATK_OBJECT(g_object_ref(cell)) : nullptr;
}
gint TableIndexAt(AtkTable* object, gint row, gint col) {
  const GridLink& link = LinkOf(AsTable(object));
  return link.Holds(row, col) ? row * link.grid->GetNumberCols() + col : -1;
}
gint TableColumnAtIndex(AtkTable* object, gint index) {
  const GridLink& link = LinkOf(AsTable(object));
  return link.Alive() && link.grid->GetNumberCols() > 0 ? index % link.grid->GetNumberCols() : -1;
}
gint TableRowAtIndex(AtkTable* object, gint index) {
  const GridLink& link = LinkOf(AsTable(object));
  return link.Alive() && link.grid->GetNumberCols() > 0 ? index / link.grid->GetNumberCols() : -1;
}
gint TableColumnCount(AtkTable* object) {
  const GridLink& link = LinkOf(AsTable(object));
  return link.Alive() ? link.grid->GetNumberCols() : 0;
}
gint TableRowCount(AtkTable* object) {
  const GridLink& link = LinkOf(AsTable(object));
  return link.Alive() ? link.grid->GetNumberRows() : 0;
}
const gchar* TableColumnDescription(AtkTable* object, gint col) {
  GridLink& link = LinkOf(AsTable(object));
  if (!link.Holds(0, col)) return nullptr;
  return (link.colLabels[col] = Utf8(link.grid->GetColLabelValue(col))).c_str();
}
const gchar* TableRowDescription(AtkTable* object, gint row) {
  GridLink& link = LinkOf(AsTable(object));
  if (!link.Holds(row, 0)) return nullptr;
  return (link.rowLabels[row] = Utf8(link.grid->GetRowLabelValue(row))).c_str();
}
gboolean TableIsSelected(AtkTable* object, gint row, gint col) {
  const GridLink& link = LinkOf(AsTable(object));
  return link.Holds(row, col) && link.grid->IsInSelection(row, col);
}

void TableInit(AtkTableIface* iface) {
  iface->ref_at = TableRefAt;
  iface->get_index_at = TableIndexAt;
  iface->get_column_at_index = TableColumnAtIndex;
  iface->get_row_at_index = TableRowAtIndex;
  iface->get_n_columns = TableColumnCount;
  iface->get_n_rows = TableRowCount;
  iface->get_column_description = TableColumnDescription;
  iface->get_row_description = TableRowDescription;
  iface->is_selected = TableIsSelected;
}

// ---- The widget's class answers with the table ----

GQuark TableQuark() {
  static const GQuark quark = g_quark_from_static_string("voraroz-grid-table");
  return quark;
}

using GetAccessible = AtkObject* (*)(GtkWidget*);
std::map<GType, GetAccessible>& ClassAnswers() {
  static std::map<GType, GetAccessible> answers;
  return answers;
}

AtkObject* AccessibleOfWidget(GtkWidget* widget) {
  if (gpointer table = g_object_get_qdata(G_OBJECT(widget), TableQuark()))
    return ATK_OBJECT(table);
  // Every other widget of the class (or of a class made from it since) answers as before.
  for (GType type = G_OBJECT_TYPE(widget); type; type = g_type_parent(type)) {
    const auto answer = ClassAnswers().find(type);
    if (answer != ClassAnswers().end()) return answer->second(widget);
  }
  return nullptr;
}

void AnswerForGrids(GtkWidget* widget) {
  GtkWidgetClass* klass = GTK_WIDGET_GET_CLASS(widget);
  if (klass->get_accessible == AccessibleOfWidget) return;
  ClassAnswers()[G_OBJECT_TYPE(widget)] = klass->get_accessible;
  klass->get_accessible = AccessibleOfWidget;
}

// The widget goes: GTK lets go of the accessible objects it made itself, and of this one here.
void OnWidgetDestroyed(GtkWidget* widget, gpointer) {
  gpointer object = g_object_get_qdata(G_OBJECT(widget), TableQuark());
  if (!object) return;
  GridLink& link = LinkOf(AsTable(object));
  link.grid = nullptr;
  link.ReleaseCells();
  gtk_accessible_set_widget(GTK_ACCESSIBLE(object), nullptr);
  g_object_set_qdata(G_OBJECT(widget), TableQuark(), nullptr);
}

// The cursor's cell takes the focus (while the grid has the keyboard) and is the table's active
// descendant; the cell it leaves loses the focus.
void FollowCursor(const std::shared_ptr<GridLink>& link, int row, int col) {
  if (!link->table || !link->Alive()) return;
  const bool keyboard = link->HasKeyboard();
  const std::pair<int, int> now = keyboard ? std::make_pair(row, col) : std::make_pair(-1, -1);
  if (now == link->focused) return;
  GridTable* table = AsTable(link->table);
  if (link->focused.first >= 0)
    if (AtkObject* left = CellAt(table, link->focused.first, link->focused.second))
      atk_object_notify_state_change(left, ATK_STATE_FOCUSED, FALSE);
  link->focused = now;
  if (!keyboard) return;
  if (AtkObject* cell = CellAt(table, row, col)) {
    g_signal_emit_by_name(link->table, "active-descendant-changed", cell);
    atk_object_notify_state_change(cell, ATK_STATE_FOCUSED, TRUE);
  }
}

// The edit box of a cell is named after the cell, so the field is said while typing too.
void NameEditBox(const std::shared_ptr<GridLink>& link, wxWindow* box, int row, int col) {
  if (!box || !link->Holds(row, col) || !link->words.name) return;
  if (GtkWidget* widget = box->GetHandle())
    atk_object_set_name(gtk_widget_get_accessible(widget),
                        Utf8(link->words.name(row, col)).c_str());
}

}  // namespace

void MakeGridAccessible(wxGrid* grid, const wxString& name, GridCellWords words) {
  wxWindow* cells = grid->GetGridWindow();
  GtkWidget* widget = cells->GetHandle();
  if (!widget || g_object_get_qdata(G_OBJECT(widget), TableQuark())) return;
  AnswerForGrids(widget);

  auto link = std::make_shared<GridLink>();
  link->grid = grid;
  link->words = std::move(words);
  GridTable* table = AsTable(g_object_new(grid_table_get_type(), "widget", widget, nullptr));
  table->link = new std::shared_ptr<GridLink>(link);
  link->table = ATK_OBJECT(table);
  atk_object_initialize(ATK_OBJECT(table), widget);
  atk_object_set_role(ATK_OBJECT(table), ATK_ROLE_TABLE);
  atk_object_set_name(ATK_OBJECT(table), Utf8(name).c_str());
  g_object_set_qdata_full(G_OBJECT(widget), TableQuark(), table, g_object_unref);
  g_signal_connect(widget, "destroy", G_CALLBACK(OnWidgetDestroyed), nullptr);

  // The grid starts to go before its window of cells does.
  grid->Bind(wxEVT_DESTROY, [grid, link](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == grid) link->grid = nullptr;
  });
  grid->Bind(wxEVT_GRID_SELECT_CELL, [link](wxGridEvent& event) {
    event.Skip();
    FollowCursor(link, event.GetRow(), event.GetCol());
  });
  for (wxWindow* part : {static_cast<wxWindow*>(grid), cells}) {
    part->Bind(wxEVT_SET_FOCUS, [link](wxFocusEvent& event) {
      event.Skip();
      if (link->Alive())
        FollowCursor(link, link->grid->GetGridCursorRow(), link->grid->GetGridCursorCol());
    });
    // The keyboard may only pass between the grid and its cells: the focus is known after.
    part->Bind(wxEVT_KILL_FOCUS, [link](wxFocusEvent& event) {
      event.Skip();
      if (link->Alive())
        link->grid->CallAfter([link] {
          if (link->Alive())
            FollowCursor(link, link->grid->GetGridCursorRow(), link->grid->GetGridCursorCol());
        });
    });
  }
  // An editor's box is made the first time it is shown, and serves its other cells after.
  grid->Bind(wxEVT_GRID_EDITOR_CREATED, [link](wxGridEditorCreatedEvent& event) {
    event.Skip();
    NameEditBox(link, event.GetControl(), event.GetRow(), event.GetCol());
  });
  grid->Bind(wxEVT_GRID_EDITOR_SHOWN, [link](wxGridEvent& event) {
    event.Skip();
    if (!link->Holds(event.GetRow(), event.GetCol())) return;
    wxGridCellEditor* editor = link->grid->GetCellEditor(event.GetRow(), event.GetCol());
    if (editor->IsCreated())
      NameEditBox(link, editor->GetControl(), event.GetRow(), event.GetCol());
    editor->DecRef();
  });
}

}  // namespace voraroz
