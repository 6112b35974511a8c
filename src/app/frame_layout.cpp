// Construction of the main window's controls: pages, grids, version row, menu, status bar and
// file dialogs, each created with its identifier as window name.

#include "app/voraroz_patcher_frame.h"

#include "app/status_bar.h"
#include "store/field_catalog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace {

// Every sizer item is centred in its cell with a 5-pixel border unless said otherwise.
constexpr int kCentred = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
constexpr int kBorder = 5;

// The name a control gets: the text of its identifier.
#define VORAROZ_NAME(id) wxString(#id)

// Fixed sizes are requests made for the game's platform. Where controls have larger natural
// sizes (GTK's buttons and combo boxes are taller and wider), a control gets at least its
// natural size so that no label is clipped.
wxSize Requested(wxWindow* control, const wxSize& requested) {
#ifdef __WXMSW__
  (void)control;
  return requested;
#else
  wxSize size = requested;
  // IncTo raises width and height separately. A request of 141 by 21 for a control whose best size
  // is 100 by 34 becomes 141 by 34.
  size.IncTo(control->GetBestSize());
  return size;
#endif
}

// Without a size the button keeps its natural one. A requested size is applied only after
// construction, because Requested may have to ask the finished button for its best size.
// SetInitialSize also makes the result the button's minimum, which the sizers then respect.
wxButton* MakeButton(wxWindow* parent, long id, const wxString& label, const wxString& name,
                     const wxSize& size = wxDefaultSize) {
  auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, name);
  if (size != wxDefaultSize) button->SetInitialSize(Requested(button, size));
  return button;
}

// The list starts empty, with no choices passed. Without wxCB_READONLY the user can type a text
// that is not in the list, so code reading the box cannot assume that its text matches an entry.
wxComboBox* MakeComboBox(wxWindow* parent, long id, const wxString& name) {
  auto* combo = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               nullptr, wxCB_DROPDOWN, wxDefaultValidator, name);
  combo->SetInitialSize(Requested(combo, wxSize(141, 21)));
  return combo;
}

wxSlider* MakePresetSlider(wxWindow* parent, long id, const wxString& name) {
  // Windows' slider cannot be created with a range of one value, but it can be given one
  // afterwards (GTK shows such a range as 1 to 2).
  auto* slider = new wxSlider(parent, id, 1, 1, 2, wxDefaultPosition, wxDefaultSize,
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_TOP | wxSL_LABELS,
                              wxDefaultValidator, name);
  // Minimum and maximum are both 1 from here on, which leaves a single position until the range is
  // widened elsewhere.
  slider->SetRange(1, 1);
  slider->SetValue(1);
  return slider;
}

// wxGrid has no cells until CreateGrid gives it a table, and that may be done only once per grid.
// Rows come before columns in the arguments. Labels and values can be set only within these
// dimensions.
wxGrid* MakeGrid(wxWindow* parent, long id, int rows, int cols, const wxString& name) {
  auto* grid = new wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, 0, name);
  grid->CreateGrid(rows, cols, wxGrid::wxGridSelectCells);
  return grid;
}

wxCheckBox* MakeCheckBox(wxWindow* parent, long id, const wxString& label, const wxString& name) {
  return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                        name);
}

wxStaticText* MakeLabel(wxWindow* parent, long id, const wxString& label, const wxString& name) {
  return new wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, name);
}

// Style 0 gives a single-line field; callers that want several lines pass the style bits and a
// size.
wxTextCtrl* MakeField(wxWindow* parent, long id, const wxString& name, long style = 0,
                      const wxSize& size = wxDefaultSize) {
  return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, style,
                        wxDefaultValidator, name);
}

// wxTR_MULTIPLE means that the selection has to be read with GetSelections, as GetSelection is not
// meant for such trees. With wxTR_HIDE_ROOT the root's children appear as the top level, so a tree
// still needs a root item before anything can show.
wxTreeCtrl* MakeTree(wxWindow* parent, long id, const wxString& name) {
  return new wxTreeCtrl(parent, id, wxDefaultPosition, wxSize(170, 370),
                        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE | wxTR_HIDE_ROOT,
                        wxDefaultValidator, name);
}

// A horizontal box with a caption around one control.
wxStaticBoxSizer* Box(wxWindow* parent, const wxString& caption, wxWindow* content, int border) {
  // The sizer creates its own static box as a child of parent. The content must have that same
  // parent, as the sizer lays out both in one window's coordinates.
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, caption);
  // In a horizontal box sizer only vertical alignment has a meaning, so kCentred, which includes
  // the horizontal flag, is not used here. A border of 0 also drops wxALL, and the content then
  // touches the box.
  box->Add(content, 1, wxALIGN_CENTER_VERTICAL | (border ? wxALL : 0), border);
  return box;
}

// Fits a page to its sizer and makes the sizer's minimum the page's minimum.
void FitPage(wxPanel* page, wxSizer* sizer) {
  // The page takes ownership of the sizer. The sizes are computed from the items present at this
  // moment, so this has to come after the last control of the page has been added.
  page->SetSizer(sizer);
  sizer->Fit(page);
  sizer->SetSizeHints(page);
}

}  // namespace

// Builds the window from top to bottom: info bar, notebook, version row and slider. The pages are
// created as children of m_notebook, so that pointer must be set before a page builder is called.
// The sizes are worked out from the inside out: a page fits its own contents, the notebook takes
// the best size of its pages, and the frame is fitted last.
void Voraroz_PatcherFrame::BuildControls() {
  // Zero rows and one column make a stack that gains a row with each item added. The proportion of
  // 1 passed along with items has no effect in a grid sizer: its rows and columns stretch only if
  // declared growable, which is not done here.
  auto* topSizer = new wxFlexGridSizer(0, 1, 0, 0);

  // Reports after a run show here, at the top, without a modal box.
  m_infoBar = new wxInfoBar(this, ID_INFOBAR1);
  // The wxInfoBar constructor takes no window name, so it is set separately.
  m_infoBar->SetName(VORAROZ_NAME(ID_INFOBAR1));
  topSizer->Add(m_infoBar, 0, wxEXPAND, 0);

  m_notebook = new wxNotebook(this, ID_NOTEBOOK1, wxDefaultPosition, wxSize(995, 527), 0,
                              VORAROZ_NAME(ID_NOTEBOOK1));
  // The order of these calls fixes the page indexes: 0 for cells, 1 for pilot names, 2 for items
  // and 3 for the custom page.
  m_notebook->AddPage(BuildCellsPage(), "Cells/Engines", false);
  m_notebook->AddPage(BuildPilotNamesPage(), "Pilot Names", false);
  m_notebook->AddPage(BuildItemsPage(), "Items/Import/Export", false);
  m_notebook->AddPage(BuildCustomPage(), "Custom", false);
  // The requested size is a minimum: a notebook that clips its pages helps nobody.
  wxSize notebookSize = m_notebook->GetSize();
  // The best size depends on the pages, so it is read after all four have been added. If it were
  // 1100 by 500, the minimum would become 1100 by 527.
  notebookSize.IncTo(m_notebook->GetBestSize());
  m_notebook->SetMinSize(notebookSize);
  topSizer->Add(m_notebook, 1, wxALL | kCentred, kBorder);

  // The version row and the slider below it are children of the frame, not of a page, so changing
  // the page does not by itself hide them.
  topSizer->Add(BuildVersionRow(), 1, wxALL | kCentred, kBorder);

  m_presetSlider = MakePresetSlider(this, ID_SLIDER1, VORAROZ_NAME(ID_SLIDER1));
  // wxEXPAND gives the slider the full width of the single column, which is set by the widest row.
  topSizer->Add(m_presetSlider, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, kBorder);

  SetSizer(topSizer);
  // The menu and status bars take height from the frame, so they are in place before the frame is
  // fitted to the sizer.
  BuildMenuAndStatusBar();
  topSizer->Fit(this);
  topSizer->SetSizeHints(this);
  Centre();
}

// Builds four value grids, with cells and pods side by side above moths and engines. The row and
// column counts given here have to cover the captions that SetFirstPageLabels writes into the same
// grids later.
wxPanel* Voraroz_PatcherFrame::BuildCellsPage() {
  m_cellsPage = new wxPanel(m_notebook, ID_PANEL1, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL, VORAROZ_NAME(ID_PANEL1));
  auto* sizer = new wxFlexGridSizer(0, 1, 0, 0);

  auto* topRow = new wxFlexGridSizer(0, 3, 0, 0);
  m_cellsGrid = MakeGrid(m_cellsPage, ID_GRID1, 5, 3, VORAROZ_NAME(ID_GRID1));
  topRow->Add(Box(m_cellsPage, "Cells", m_cellsGrid, 0), 1, wxALL | kCentred, kBorder);
  m_podsGrid = MakeGrid(m_cellsPage, ID_GRID4, 5, 6, VORAROZ_NAME(ID_GRID4));
  topRow->Add(Box(m_cellsPage, "Pods", m_podsGrid, 0), 1, wxALL | kCentred, kBorder);
  sizer->Add(topRow, 1, wxALL | kCentred, kBorder);

  m_mothsGrid = MakeGrid(m_cellsPage, ID_GRID3, 8, 11, VORAROZ_NAME(ID_GRID3));
  sizer->Add(Box(m_cellsPage, "Moths", m_mothsGrid, 0), 1, wxALL | kCentred, kBorder);
  m_enginesGrid = MakeGrid(m_cellsPage, ID_GRID2, 3, 6, VORAROZ_NAME(ID_GRID2));
  sizer->Add(Box(m_cellsPage, "Engines", m_enginesGrid, 0), 1, wxALL | kCentred, kBorder);

  FitPage(m_cellsPage, sizer);
  return m_cellsPage;
}

// Builds three name grids side by side. SetFirstPageLabels leaves them alone, so they keep
// wxGrid's own labels, letters for columns and numbers for rows.
wxPanel* Voraroz_PatcherFrame::BuildPilotNamesPage() {
  m_pilotNamesPage = new wxPanel(m_notebook, ID_PANEL4, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL, VORAROZ_NAME(ID_PANEL4));
  auto* sizer = new wxFlexGridSizer(0, 3, 0, 0);
  m_randomNamesGrid = MakeGrid(m_pilotNamesPage, ID_GRID6, 24, 4, VORAROZ_NAME(ID_GRID6));
  // The cell names in this caption rely on the default grid labels: B24 is row 23, column 1 in
  // code. Of the 24 * 4 = 96 cells, 93 are left for names.
  sizer->Add(Box(m_pilotNamesPage, "Random Names (8 chars, B24, C24 and D24 are not used)",
                 m_randomNamesGrid, kBorder),
             1, wxALL | kCentred, kBorder);
  m_thugNamesGrid = MakeGrid(m_pilotNamesPage, ID_GRID7, 17, 1, VORAROZ_NAME(ID_GRID7));
  // The left border is left out because the box before it already has 5 pixels on its right; with
  // wxALL here the gap would be 10.
  sizer->Add(Box(m_pilotNamesPage, "Random Thug Names (8 char)", m_thugNamesGrid, kBorder), 1,
             wxTOP | wxRIGHT | wxBOTTOM | kCentred, kBorder);
  m_pilotNamesGrid = MakeGrid(m_pilotNamesPage, ID_GRID8, 19, 3, VORAROZ_NAME(ID_GRID8));
  sizer->Add(Box(m_pilotNamesPage, "Starting Pilot Names (20 char)", m_pilotNamesGrid, kBorder), 1,
             wxTOP | wxRIGHT | wxBOTTOM | kCentred, kBorder);
  FitPage(m_pilotNamesPage, sizer);
  return m_pilotNamesPage;
}

// Builds the item list, the item form and the exchange area, which become three columns of the
// page. The local name page and m_itemsPage are the same panel.
wxPanel* Voraroz_PatcherFrame::BuildItemsPage() {
  wxPanel* page = m_itemsPage = new wxPanel(m_notebook, ID_PANEL2, wxDefaultPosition,
                                            wxDefaultSize, wxTAB_TRAVERSAL, VORAROZ_NAME(ID_PANEL2));
  auto* sizer = new wxFlexGridSizer(0, 4, 0, 0);

  // The scroll bar is shown even for a short list, so the room for item names does not change with
  // the number of items.
  m_itemList = new wxListBox(page, ID_LISTBOX1, wxDefaultPosition, wxSize(132, 488), 0, nullptr,
                             wxLB_SINGLE | wxLB_ALWAYS_SB, wxDefaultValidator,
                             VORAROZ_NAME(ID_LISTBOX1));
  sizer->Add(m_itemList, 1, wxALL | kCentred, kBorder);

  // The item form: label and field pairs, the type flag boxes and the description.
  auto* form = new wxFlexGridSizer(0, 1, 0, 0);
  auto* fields = new wxFlexGridSizer(0, 4, 0, 0);
  // Adds a label and its field as two neighbouring cells. With four columns, two pairs fill a row,
  // and the six calls below make three rows. The lambda captures by reference, which works because
  // it is used only while this method runs.
  auto addPair = [&](long labelId, const wxString& labelName, const wxString& label, long fieldId,
                     const wxString& fieldName) {
    fields->Add(MakeLabel(page, labelId, label, labelName), 1, wxALL | kCentred, kBorder);
    wxTextCtrl* field = MakeField(page, fieldId, fieldName);
    fields->Add(field, 1, wxALL | kCentred, kBorder);
    return field;
  };
  // The labels are the field catalog's, so messages name a field as the form does.
  using voraroz::ItemFieldCaption;
  m_terminalNameText = addPair(ID_STATICTEXT3, VORAROZ_NAME(ID_STATICTEXT3), ItemFieldCaption(0),
                               ID_TEXTCTRL1, VORAROZ_NAME(ID_TEXTCTRL1));
  m_inGameNameText = addPair(ID_STATICTEXT4, VORAROZ_NAME(ID_STATICTEXT4), ItemFieldCaption(1),
                             ID_TEXTCTRL2, VORAROZ_NAME(ID_TEXTCTRL2));
  m_priceText = addPair(ID_STATICTEXT5, VORAROZ_NAME(ID_STATICTEXT5), ItemFieldCaption(2),
                        ID_TEXTCTRL3, VORAROZ_NAME(ID_TEXTCTRL3));
  m_modelText = addPair(ID_STATICTEXT6, VORAROZ_NAME(ID_STATICTEXT6), ItemFieldCaption(4),
                        ID_TEXTCTRL4, VORAROZ_NAME(ID_TEXTCTRL4));
  m_massText = addPair(ID_STATICTEXT7, VORAROZ_NAME(ID_STATICTEXT7), ItemFieldCaption(6),
                       ID_TEXTCTRL5, VORAROZ_NAME(ID_TEXTCTRL5));
  // The number passed to ItemFieldCaption is the catalog's index, not the place on the form: this
  // is the sixth pair but takes caption 3, while the fourth and fifth take 4 and 6. Moving a pair
  // must leave its number unchanged.
  m_itemTypeText = addPair(ID_STATICTEXT2, VORAROZ_NAME(ID_STATICTEXT2), ItemFieldCaption(3),
                           ID_TEXTCTRL7, VORAROZ_NAME(ID_TEXTCTRL7));
  form->Add(fields, 1, wxALL | kCentred, kBorder);

  auto* flagsBox = new wxStaticBoxSizer(wxHORIZONTAL, page, "Item Type Helper");
  auto* flags = new wxFlexGridSizer(0, 4, 0, 0);
  // The position in this table becomes the index in m_itemTypeFlags: 0 is Tradeable and 7 is
  // Building. Reordering the rows would therefore change which box an index refers to, not just
  // the layout. The names are written out as literals because the member is a const char*, while
  // VORAROZ_NAME yields a wxString.
  const struct {
    long id;
    const char* name;
    const char* label;
  } flagBoxes[] = {
      {ID_CHECKBOX3, "ID_CHECKBOX3", "Tradeable"},    {ID_CHECKBOX4, "ID_CHECKBOX4", "Mountable"},
      {ID_CHECKBOX5, "ID_CHECKBOX5", "Weapon"},       {ID_CHECKBOX6, "ID_CHECKBOX6", "New Moth"},
      {ID_CHECKBOX7, "ID_CHECKBOX7", "Energy Weapon"}, {ID_CHECKBOX8, "ID_CHECKBOX8", "Pod"},
      {ID_CHECKBOX9, "ID_CHECKBOX9", "Fusion"},       {ID_CHECKBOX10, "ID_CHECKBOX10", "Building"},
  };
  // The bound has to match the number of table rows. With four columns, indexes 0 to 3 form the
  // first line of boxes and 4 to 7 the second.
  for (int flag = 0; flag < 8; ++flag) {
    m_itemTypeFlags[flag] =
        MakeCheckBox(page, flagBoxes[flag].id, flagBoxes[flag].label, flagBoxes[flag].name);
    flags->Add(m_itemTypeFlags[flag], 1, wxALL | kCentred, kBorder);
  }
  flagsBox->Add(flags, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  form->Add(flagsBox, 1, wxALL | kCentred, kBorder);

  // Word wrap breaks lines only on screen and puts no newline into the text; a newline appears
  // only where one was entered. The size is given because a multi-line field has no natural height
  // that fits its text.
  m_descriptionText = MakeField(page, ID_TEXTCTRL6, VORAROZ_NAME(ID_TEXTCTRL6),
                                wxTE_MULTILINE | wxTE_WORDWRAP | wxVSCROLL, wxSize(343, 74));
  form->Add(Box(page, "Description (256 chars)", m_descriptionText, kBorder), 1, wxALL | kCentred,
            kBorder);
  sizer->Add(form, 1, wxALL | kCentred, kBorder);

  // Exchange with another database.
  auto* exchangeBox = new wxStaticBoxSizer(wxHORIZONTAL, page, "Import/Export");
  auto* exchange = new wxFlexGridSizer(0, 1, 0, 0);
  auto* buttons = new wxFlexGridSizer(0, 5, 0, 0);
  m_loadDatabaseButton =
      MakeButton(page, ID_BUTTON10, "Load DataBase", VORAROZ_NAME(ID_BUTTON10));
  m_importButton = MakeButton(page, ID_BUTTON7, "Import", VORAROZ_NAME(ID_BUTTON7), wxSize(44, 23));
  m_exportButton = MakeButton(page, ID_BUTTON8, "Export", VORAROZ_NAME(ID_BUTTON8), wxSize(44, 23));
  m_unloadDatabaseButton =
      MakeButton(page, ID_BUTTON11, "Unload Database", VORAROZ_NAME(ID_BUTTON11));
  m_customTreesCheck = MakeCheckBox(page, ID_CHECKBOX11, "Custom", VORAROZ_NAME(ID_CHECKBOX11));
  // The element type is spelled out because the list mixes buttons with a checkbox, and no common
  // type could be deduced from those pointers. Five controls in five columns make one row.
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           m_loadDatabaseButton, m_importButton, m_exportButton, m_unloadDatabaseButton,
           m_customTreesCheck})
    buttons->Add(control, 1, wxALL | kCentred, kBorder);
  // Import, Export and Unload Database start disabled, so of the database buttons only Load
  // DataBase can be used at first.
  m_importButton->Disable();
  m_exportButton->Disable();
  m_unloadDatabaseButton->Disable();
  exchange->Add(buttons, 1, wxLEFT | wxRIGHT | wxTOP | kCentred, kBorder);

  auto* trees = new wxFlexGridSizer(0, 3, 0, 0);
  m_currentTree = MakeTree(page, ID_TREECTRL1, VORAROZ_NAME(ID_TREECTRL1));
  trees->Add(Box(page, "Current Database", m_currentTree, kBorder), 1, wxALL | kCentred, kBorder);
  m_loadedTree = MakeTree(page, ID_TREECTRL2, VORAROZ_NAME(ID_TREECTRL2));
  trees->Add(Box(page, "Loaded Database", m_loadedTree, kBorder), 1, wxALL | kCentred, kBorder);
  exchange->Add(trees, 1, wxALL | kCentred, kBorder);
  exchangeBox->Add(exchange, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
  sizer->Add(exchangeBox, 1, wxALL | kCentred, kBorder);

  FitPage(page, sizer);
  return page;
}

// Builds a page with its own slider, table list, offsets box and buttons, similar to those the
// frame holds below the notebook. The two sets have separate identifiers and members, so an event
// or a value from one does not stand for the other.
wxPanel* Voraroz_PatcherFrame::BuildCustomPage() {
  wxPanel* page = m_customPage = new wxPanel(m_notebook, ID_PANEL3, wxDefaultPosition,
                                             wxDefaultSize, wxTAB_TRAVERSAL, VORAROZ_NAME(ID_PANEL3));
  auto* sizer = new wxFlexGridSizer(0, 1, 0, 0);

  m_customSlider = MakePresetSlider(page, ID_SLIDER2, VORAROZ_NAME(ID_SLIDER2));
  // The slider is expanded rather than centred, so it spans the column, whose width comes from the
  // wider of the button row and the grid.
  sizer->Add(m_customSlider, 1, wxALL | wxEXPAND, kBorder);

  auto* row = new wxFlexGridSizer(0, 3, 0, 0);
  auto* chooser = new wxFlexGridSizer(0, 4, 0, 0);
  chooser->Add(MakeLabel(page, ID_STATICTEXT8, "Custom Databases", VORAROZ_NAME(ID_STATICTEXT8)), 1,
               wxALL | kCentred, kBorder);
  m_customList = MakeComboBox(page, ID_COMBOBOX2, VORAROZ_NAME(ID_COMBOBOX2));
  chooser->Add(m_customList, 1, wxALL | kCentred, kBorder);
  m_customOffsetsCheck =
      MakeCheckBox(page, ID_CHECKBOX1, "Display Offsets", VORAROZ_NAME(ID_CHECKBOX1));
  chooser->Add(m_customOffsetsCheck, 1, wxALL | kCentred, kBorder);
  row->Add(chooser, 1, kCentred, 0);

  // The nine buttons fit one row of ten columns; an eleventh button would start a second row.
  auto* buttons = new wxFlexGridSizer(0, 10, 0, 0);
  m_customSaveButton = MakeButton(page, ID_BUTTON12, "Save", VORAROZ_NAME(ID_BUTTON12), wxSize(38, 23));
  m_customSaveNewButton =
      MakeButton(page, ID_BUTTON13, "Save New", VORAROZ_NAME(ID_BUTTON13), wxSize(61, 23));
  m_customDeleteButton =
      MakeButton(page, ID_BUTTON14, "Delete", VORAROZ_NAME(ID_BUTTON14), wxSize(44, 23));
  m_customDefaultsButton =
      MakeButton(page, ID_BUTTON15, "Defaults", VORAROZ_NAME(ID_BUTTON15), wxSize(49, 23));
  m_customPatchGameButton = MakeButton(page, ID_BUTTON16, "Patch Game", VORAROZ_NAME(ID_BUTTON16));
  m_customCompareButton =
      MakeButton(page, ID_BUTTON21, "Compare with Game", VORAROZ_NAME(ID_BUTTON21));
  m_customPatchFileButton =
      MakeButton(page, ID_BUTTON19, "Patch File", VORAROZ_NAME(ID_BUTTON19), wxSize(58, 23));
  m_customSaveNewVersionButton =
      MakeButton(page, ID_BUTTON17, "Save New Version", VORAROZ_NAME(ID_BUTTON17));
  m_customDeleteVersionButton =
      MakeButton(page, ID_BUTTON18, "Delete Version", VORAROZ_NAME(ID_BUTTON18));
  // The list order is the order on screen from left to right. The buttons were created in the same
  // order, which is what the Tab key follows, so a new button belongs in the same place in both.
  for (wxWindow* button : std::initializer_list<wxWindow*>{
           m_customSaveButton, m_customSaveNewButton, m_customDeleteButton, m_customDefaultsButton,
           m_customPatchGameButton, m_customCompareButton, m_customPatchFileButton,
           m_customSaveNewVersionButton,
           m_customDeleteVersionButton})
    buttons->Add(button, 1, wxALL | kCentred, kBorder);
  row->Add(buttons, 1, kCentred, 0);
  sizer->Add(row, 1, kCentred, 0);

  m_customGrid = MakeGrid(page, ID_GRID5, 21, 11, VORAROZ_NAME(ID_GRID5));
  sizer->Add(m_customGrid, 1, wxALL | kCentred, kBorder);

  FitPage(page, sizer);
  return page;
}

// Returns a bare sizer rather than a panel: the controls are children of the frame, and the sizer
// belongs to whichever sizer the caller adds it to.
wxSizer* Voraroz_PatcherFrame::BuildVersionRow() {
  auto* row = new wxFlexGridSizer(0, 2, 0, 0);

  auto* chooser = new wxFlexGridSizer(0, 4, 0, 0);
  chooser->Add(MakeLabel(this, ID_STATICTEXT1, "Version", VORAROZ_NAME(ID_STATICTEXT1)), 1,
               wxALL | kCentred, kBorder);
  m_versionList = MakeComboBox(this, ID_COMBOBOX1, VORAROZ_NAME(ID_COMBOBOX1));
  chooser->Add(m_versionList, 1, wxALL | kCentred, kBorder);
  m_displayOffsetsCheck =
      MakeCheckBox(this, ID_CHECKBOX2, "Display Offsets", VORAROZ_NAME(ID_CHECKBOX2));
  chooser->Add(m_displayOffsetsCheck, 1, wxALL | kCentred, kBorder);
  row->Add(chooser, 1, kCentred, 0);

  auto* buttons = new wxFlexGridSizer(0, 9, 0, 0);
  // A braced list is evaluated from left to right, so creation order, and with it the Tab order,
  // matches the order on screen. The pointers are not kept in members; the buttons are reached by
  // their identifiers instead.
  for (wxWindow* button : std::initializer_list<wxWindow*>{
           MakeButton(this, ID_BUTTON1, "Save", VORAROZ_NAME(ID_BUTTON1), wxSize(38, 23)),
           MakeButton(this, ID_BUTTON2, "Save New", VORAROZ_NAME(ID_BUTTON2), wxSize(61, 23)),
           MakeButton(this, ID_BUTTON3, "Delete", VORAROZ_NAME(ID_BUTTON3), wxSize(44, 23)),
           MakeButton(this, ID_BUTTON9, "Defaults", VORAROZ_NAME(ID_BUTTON9), wxSize(49, 23)),
           MakeButton(this, ID_BUTTON4, "Patch Game", VORAROZ_NAME(ID_BUTTON4)),
           MakeButton(this, ID_BUTTON20, "Compare with Game", VORAROZ_NAME(ID_BUTTON20)),
           MakeButton(this, ID_BUTTON5, "Save New Version", VORAROZ_NAME(ID_BUTTON5)),
           MakeButton(this, ID_BUTTON6, "Delete Version", VORAROZ_NAME(ID_BUTTON6))})
    buttons->Add(button, 1, wxALL | kCentred, kBorder);
  row->Add(buttons, 1, kCentred, 0);
  return row;
}

// Creates what lies outside the frame's sizer: the menu bar, the status bar and two file dialogs.
// Menus own their items, the menu bar owns its menus, and the frame owns the bars and the dialogs,
// so nothing here is deleted by hand.
void Voraroz_PatcherFrame::BuildMenuAndStatusBar() {
  auto* menuBar = new wxMenuBar();
  auto* fileMenu = new wxMenu();
  // The text after the tab is the shortcut: wxWidgets shows it at the right of the item and also
  // makes the key trigger it.
  fileMenu->Append(new wxMenuItem(fileMenu, ID_MENUSAVE, "Save\tCtrl+S",
                                  "Save the preset shown", wxITEM_NORMAL));
  // The three bytes are the UTF-8 form of the ellipsis, and FromUTF8 decodes them whatever the
  // locale is. They stand last in the literal for good reason: a letter from A to F or a digit
  // right after them would be read as part of the escape.
  fileMenu->Append(ID_MENUCOMPARE, wxString::FromUTF8("Compare with Game\xE2\x80\xA6"),
                   "Compare the shown preset with RezozuvE.exe");
  fileMenu->Append(ID_MENURESTORE, wxString::FromUTF8("Restore Original\xE2\x80\xA6"),
                   "Put the backup RezozuvE.exe.bak back in place of RezozuvE.exe");
  fileMenu->Append(ID_MENUEXPORTPRESET, wxString::FromUTF8("Export Preset\u2026"),
                   "Write the shown preset to a preset file");
  fileMenu->Append(ID_MENUIMPORTPRESET, wxString::FromUTF8("Import Preset\u2026"),
                   "Add the preset of a preset file to the shown version");
  fileMenu->AppendSeparator();
  fileMenu->Append(new wxMenuItem(fileMenu, ID_MENUQUIT, "Quit\tAlt-F4", "Quit the application",
                                  wxITEM_NORMAL));
  menuBar->Append(fileMenu, "&File");
  auto* helpMenu = new wxMenu();
  helpMenu->Append(new wxMenuItem(helpMenu, ID_MENUABOUT, "About\tF1",
                                  "Show info about this application", wxITEM_NORMAL));
  menuBar->Append(helpMenu, "Help");
  SetMenuBar(menuBar);

  m_statusBar = new StatusBar(this, ID_STATUSBAR1, VORAROZ_NAME(ID_STATUSBAR1));
  // Negative widths are shares of the free space, not pixels: 1 part for the first field and 10
  // for the second. In a bar of 1100 pixels that is about 100 and 1000.
  const int widths[2] = {-1, -10};
  const int styles[2] = {wxSB_NORMAL, wxSB_NORMAL};
  // The field count is set before the styles, because SetStatusStyles expects as many styles as
  // there are fields.
  m_statusBar->SetFieldsCount(2, widths);
  m_statusBar->SetStatusStyles(2, styles);
  // Constructing the bar with the frame as parent is not enough: this call makes it the bar that
  // the frame positions and writes its status texts to.
  SetStatusBar(m_statusBar);

  // Creating a file dialog does not show it, so both are made once here and wait until they are
  // opened.
  m_databaseDialog = new wxFileDialog(this, "Select DataBase", wxEmptyString, wxEmptyString, "*.db",
                                      wxFD_DEFAULT_STYLE | wxFD_OPEN, wxDefaultPosition,
                                      wxDefaultSize, "wxFileDialog");
  // wxFD_FILE_MUST_EXIST limits the choice to files that are already there; the database dialog
  // above does not ask for this.
  m_patchFileDialog = new wxFileDialog(this, "Select file to patch", wxEmptyString, wxEmptyString,
                                       "*.*", wxFD_DEFAULT_STYLE | wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                                       wxDefaultPosition, wxDefaultSize, "wxFileDialog");
}

// Writes row and column captions into the four grids of the first page. It needs the grids to
// exist, and a caption list must not be longer than its grid; rows or columns beyond the end of a
// list keep their default labels.
void Voraroz_PatcherFrame::SetFirstPageLabels() {
  // The captions are the field catalog's, so messages name a cell as the grid does.
  auto label = [](wxGrid* grid, const voraroz::GridCaptions& captions) {
    for (size_t index = 0; index < captions.rows.size(); ++index)
      grid->SetRowLabelValue(static_cast<int>(index), captions.rows[index]);
    for (size_t index = 0; index < captions.columns.size(); ++index)
      grid->SetColLabelValue(static_cast<int>(index), captions.columns[index]);
  };
  label(m_cellsGrid, voraroz::CellsCaptions());
  label(m_enginesGrid, voraroz::EnginesCaptions());
  label(m_mothsGrid, voraroz::MothsCaptions());
  label(m_podsGrid, voraroz::PodsCaptions());
  // The automatic size is measured from the labels present at the time of the call, so it comes
  // after they have been set.
  for (wxGrid* grid : {m_cellsGrid, m_enginesGrid, m_mothsGrid, m_podsGrid})
    grid->SetRowLabelSize(wxGRID_AUTOSIZE);
}

// Meant to run once labels and values are in the grids, since it measures what they hold. It works
// outwards from columns to pages, notebook and window, because each step takes its size from the
// one before.
void Voraroz_PatcherFrame::FitToContents() {
  // Labels and the first preset's values are read in full: the value grids' columns are made wide
  // enough for both, and the page, the notebook and the window grow to match.
  for (wxGrid* grid : {m_cellsGrid, m_enginesGrid, m_mothsGrid, m_podsGrid, m_pilotNamesGrid})
    grid->AutoSizeColumns(false);
  // Only the two pages whose grids were just resized need a new minimum. GetSizer returns the
  // sizer that FitPage installed.
  for (wxPanel* page : {m_cellsPage, m_pilotNamesPage}) page->GetSizer()->SetSizeHints(page);
  // A window caches its best size, so without this the notebook could report the one from before
  // the columns grew.
  m_notebook->InvalidateBestSize();
  // Starting from the present minimum means that the notebook can only grow here, not fall below
  // the size set in BuildControls.
  wxSize notebookSize = m_notebook->GetMinSize();
  notebookSize.IncTo(m_notebook->GetBestSize());
  m_notebook->SetMinSize(notebookSize);
  GetSizer()->SetSizeHints(this);
  Fit();
  // The window may have grown, so it is centred again.
  Centre();
}
