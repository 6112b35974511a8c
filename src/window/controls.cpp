// The window's controls as every page makes them: sizes in device-independent pixels that grow
// with the screen's scaling, window names that are the identifiers' texts.

#include "window/controls.h"

#include "window/classic_scrollbars.h"
#include "window/control_names.h"
#include "window/grid_keys.h"
#include "window/mark_colours.h"
#include "window/drawn_text_renderer.h"
#include "window/grid_view.h"

#include <wx/infobar.h>  // declares the base of the generic bar
#include <wx/generic/infobar.h>
#include <wx/button.h>
#include <wx/colour.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/grid.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace voraroz {

// Fixed sizes are given in device-independent pixels and go through FromDIP, so that they grow
// with the screen's scaling as the fonts do. They are minimums: a control whose natural size is
// larger (a longer label, a larger font, another platform's controls) keeps its natural size.
wxSize AtLeastNatural(wxWindow* control, const wxSize& dip) {
  wxSize size = control->FromDIP(dip);
  size.IncTo(control->GetBestSize());
  return size;
}

wxButton* MakeButton(wxWindow* parent, long id, const wxString& label, const wxString& name,
                     const wxSize& dip) {
  long style = 0;
#ifdef __WXMSW__
  // Windows gives every button its standard size as natural size; an exact fit gives the
  // label's own, which the requested size then widens.
  if (dip != wxDefaultSize) style = wxBU_EXACTFIT;
#endif
  auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style,
                              wxDefaultValidator, name);
  if (dip != wxDefaultSize) button->SetInitialSize(AtLeastNatural(button, dip));
  return button;
}

wxComboBox* MakeComboBox(wxWindow* parent, long id, const wxString& name) {
  auto* combo = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               nullptr, wxCB_DROPDOWN, wxDefaultValidator, name);
  // Wide enough for a custom patch table's offsets table of a longer name.
  wxSize size = AtLeastNatural(combo, wxSize(141, 21));
  size.IncTo(wxSize(combo->GetTextExtent("MyTweaks_CUST_OFFS").x + combo->FromDIP(40), -1));
  combo->SetInitialSize(size);
  return combo;
}

wxSlider* MakePresetSlider(wxWindow* parent, long id, const wxString& name) {
  // Windows' slider cannot be created with a range of one value, but it can be given one
  // afterwards (GTK shows such a range as 1 to 2; the slider is disabled then). The label
  // beside it names the range ("Preset 3 of 7"): the slider shows its value only.
  auto* slider = new wxSlider(parent, id, 1, 1, 2, wxDefaultPosition, wxDefaultSize,
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_TOP | wxSL_VALUE_LABEL,
                              wxDefaultValidator, name);
  slider->SetRange(1, 1);
  slider->SetValue(1);
  slider->Disable();
  // Named for what it chooses; a screen reader says its value after the name.
  NameForScreenReaders(slider, "Preset");
  return slider;
}

// "Preset 1 of 1" beside a preset slider, wide enough for large numbers.
wxStaticText* MakePresetLabel(wxWindow* parent, const wxString& name) {
  auto* label = new wxStaticText(parent, wxID_ANY, "Preset 1 of 1", wxDefaultPosition,
                                 wxDefaultSize, wxST_NO_AUTORESIZE, name);
  label->SetInitialSize(wxSize(label->GetTextExtent("Preset 00000 of 00000").x, -1));
  return label;
}

wxGrid* MakeGrid(wxWindow* parent, long id, int rows, int cols, const wxString& name) {
  auto* grid = new wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, 0, name);
  grid->CreateGrid(rows, cols, wxGrid::wxGridSelectCells);
  DrawOnlyWhatShows(grid);
  UseClassicScrollbars(grid);
  // Tab walks the cells and leaves after the last one; Ctrl+Tab leaves at once.
  WalkCellsWithTab(grid);
  // A cell Find reached reads in the selection's colours while the find box has the keyboard.
  UseSelectionColours(grid);
  // The grids sit in scrolled pages: the cursor's cell is kept in view.
  KeepGridCursorInView(grid);
  return grid;
}

wxCheckBox* MakeCheckBox(wxWindow* parent, long id, const wxString& label, const wxString& name) {
  return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                        name);
}

wxStaticText* MakeLabel(wxWindow* parent, long id, const wxString& label, const wxString& name) {
  return new wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, name);
}

wxTextCtrl* MakeField(wxWindow* parent, long id, const wxString& name, long style,
                      const wxSize& dip) {
  auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style,
                               wxDefaultValidator, name);
  if (dip != wxDefaultSize) field->SetInitialSize(AtLeastNatural(field, dip));
  return field;
}

wxTreeCtrl* MakeTree(wxWindow* parent, long id, const wxString& name) {
  // The trees grow with the page; this is the least they keep.
  return new wxTreeCtrl(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(100, 150)),
                        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE | wxTR_HIDE_ROOT,
                        wxDefaultValidator, name);
}

// A page of the notebook: it scrolls when the window is smaller than its contents.
wxScrolledWindow* MakePage(wxWindow* notebook, long id, const wxString& name) {
  auto* page = new wxScrolledWindow(notebook, id, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxHSCROLL | wxVSCROLL, name);
  page->SetScrollRate(page->FromDIP(10), page->FromDIP(10));
  UseClassicScrollbars(page);
  return page;
}

// A horizontal box with a caption around one control.
wxStaticBoxSizer* Box(wxWindow* parent, const wxString& caption, wxWindow* content, int border,
                      bool expand) {
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, caption);
  box->Add(content, 1, (expand ? int(wxEXPAND) : int(wxALIGN_CENTER_VERTICAL)) | (border ? wxALL : 0),
           border);
  return box;
}

// A page whose contents keep their size, centred at the top when the page is larger.
void SetCentredContents(wxWindow* page, wxSizer* contents) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(contents, 0, wxALIGN_CENTER_HORIZONTAL);
  page->SetSizer(sizer);
}


void ChooseInList(wxComboBox* list, const wxString& name) {
  const int entry = list->FindString(name, true);
  if (entry != wxNOT_FOUND)
    list->SetSelection(entry);
  else
    list->ChangeValue(name);
}

void BindPaste(wxGrid* grid, std::function<void(int row, int col, const wxString& text)> paste) {
  grid->Bind(wxEVT_KEY_DOWN, [grid, paste](wxKeyEvent& event) {
    if (event.GetModifiers() != wxMOD_CONTROL || event.GetKeyCode() != 'V' ||
        grid->IsCellEditControlEnabled()) {
      event.Skip();
      return;
    }
    wxString text;
    if (wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = data.GetText();
      wxTheClipboard->Close();
    }
    paste(grid->GetGridCursorRow(), grid->GetGridCursorCol(), text);
  });
}

wxInfoBarGeneric* MakeMessageBar(wxWindow* parent, wxSizer* sizer, long id, const wxString& name,
                                 long actionButton) {
  auto* bar = new wxInfoBarGeneric(parent, id);
  bar->SetName(name);
  sizer->Insert(0, bar, 0, wxEXPAND, 0);
  bar->Bind(
      wxEVT_BUTTON,
      [parent, bar](wxCommandEvent& event) {
        wxCommandEvent forwarded(wxEVT_BUTTON, event.GetId());
        forwarded.SetEventObject(bar);
        parent->ProcessWindowEvent(forwarded);
      },
      actionButton);
  return bar;
}

}  // namespace voraroz
