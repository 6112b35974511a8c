#pragma once
// The window's controls as every page makes them. Fixed sizes are given in device-independent
// pixels and go through FromDIP, so that they grow with the screen's scaling as the fonts do; they
// are minimums, and a control whose natural size is larger keeps it. Each control's window name is
// the text of its identifier (VORAROZ_NAME).

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxButton;
class wxInfoBarGeneric;
class wxColour;
class wxCheckBox;
class wxComboBox;
class wxGrid;
class wxScrolledWindow;
class wxSizer;
class wxSlider;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxWindow;

/// The name a control gets: the text of its identifier.
#define VORAROZ_NAME(id) wxString(#id)

namespace voraroz {

/// Items are centred in their cells, with a border of 5 device-independent pixels unless said
/// otherwise.
constexpr int kCentred = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
constexpr int kBorderDip = 5;

/// The background of a value that will not patch: a pink that the text reads on under the
/// system's theme (mark_colours.cpp).
const wxColour& UnfitColour();

/// `dip` in the control's pixels, or its natural size where that is larger.
wxSize AtLeastNatural(wxWindow* control, const wxSize& dip);
wxButton* MakeButton(wxWindow* parent, long id, const wxString& label, const wxString& name,
                     const wxSize& dip = wxDefaultSize);
wxComboBox* MakeComboBox(wxWindow* parent, long id, const wxString& name);
/// A preset slider: disabled at 1 of 1 until a table is shown.
wxSlider* MakePresetSlider(wxWindow* parent, long id, const wxString& name);
/// "Preset 1 of 1" beside a preset slider, wide enough for large numbers.
wxStaticText* MakePresetLabel(wxWindow* parent, const wxString& name);
/// A grid of the editors: Tab walks its cells and leaves after the last one (grid_keys.h).
wxGrid* MakeGrid(wxWindow* parent, long id, int rows, int cols, const wxString& name);
wxCheckBox* MakeCheckBox(wxWindow* parent, long id, const wxString& label, const wxString& name);
wxStaticText* MakeLabel(wxWindow* parent, long id, const wxString& label, const wxString& name);
wxTextCtrl* MakeField(wxWindow* parent, long id, const wxString& name, long style = 0,
                      const wxSize& dip = wxDefaultSize);
wxTreeCtrl* MakeTree(wxWindow* parent, long id, const wxString& name);
/// A bar above the pages (inserted first into `sizer`), for a report or an offer. It is the
/// generic bar on every platform: GTK's own makes its buttons as widgets no toolkit window stands
/// for. A bar takes its buttons' clicks for itself and hides; the click of `actionButton` goes on
/// to `parent` instead, as a button event with that identifier, and the bar stays.
wxInfoBarGeneric* MakeMessageBar(wxWindow* parent, wxSizer* sizer, long id, const wxString& name,
                                 long actionButton);
/// Ctrl+V on `grid`, outside a cell being edited, hands the clipboard's text to `paste` with the
/// row and column of the grid's cursor.
void BindPaste(wxGrid* grid, std::function<void(int row, int col, const wxString& text)> paste);
/// Puts `list` back on `name`: its entry when listed, else the text typed.
void ChooseInList(wxComboBox* list, const wxString& name);
/// A page of the notebook: it scrolls when the window is smaller than its contents.
wxScrolledWindow* MakePage(wxWindow* notebook, long id, const wxString& name);
/// A horizontal box with a caption around one control.
wxStaticBoxSizer* Box(wxWindow* parent, const wxString& caption, wxWindow* content, int border,
                      bool expand = false);
/// A page whose contents keep their size, centred at the top when the page is larger.
void SetCentredContents(wxWindow* page, wxSizer* contents);

}  // namespace voraroz
