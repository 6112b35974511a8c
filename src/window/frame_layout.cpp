// Construction of the main window's controls: pages, grids, version row, menu, status bar and
// file dialogs, each created with its identifier as window name.

#include "window/voraroz_patcher_frame.h"

#include "window/controls.h"
#include "window/custom_page.h"
#include "window/game_actions.h"
#include "window/version_editor.h"
#include "window/editor_grids.h"
#include "window/exchange_panel.h"
#include "window/find_bar.h"
#include "window/items_page.h"
#include "window/mnemonic_keys.h"
#include "window/preset_slider.h"

#include "window/classic_scrollbars.h"
#include "window/status_bar.h"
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
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/treectrl.h>
#include <wx/wrapsizer.h>

#include "presets/editor_layout.h"
#include "store/sql_names.h"
#include "store/table_lists.h"

#include <algorithm>

using namespace voraroz;

namespace {

// The smallest notebook the window keeps: pages scroll below it. With the rows below it and the
// menu and status bars, the window stays well under 1024 x 700 on a screen of 96 DPI.
const wxSize kMinNotebookDip(640, 240);

}  // namespace


void Voraroz_PatcherFrame::BuildControls() {
  const int border = FromDIP(kBorderDip);
  // One panel holds the notebook, the version row and the slider, so that Tab moves between
  // all of them (a frame does not move the focus among its own children).
  m_rootPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                            "MainPanel");
  m_rootPanel->SetBackgroundColour(GetBackgroundColour());
  m_topSizer = new wxBoxSizer(wxVERTICAL);

  // Reports after a run show at the top, in a bar made with the first report.
  m_reportBar = std::make_unique<ReportBar>(m_rootPanel, m_topSizer);
  BuildFindBar();

  m_notebook = new wxNotebook(m_rootPanel, ID_NOTEBOOK1, wxDefaultPosition, wxDefaultSize, 0,
                              VORAROZ_NAME(ID_NOTEBOOK1));
  m_notebook->AddPage(m_grids->BuildCellsPage(m_notebook), "Cells/Engines", false);
  m_notebook->AddPage(m_grids->BuildPilotNamesPage(m_notebook), "Pilot Names", false);
  m_itemsPage = new ItemsPage(
      m_notebook, *this, m_versions->Editor(), *m_exchange,
      ItemsPage::Links{[this] { return m_versions->OffsetsShown(); },
                       [this] { return m_versions->NamesWhileOffsetsShown(); }});
  m_notebook->AddPage(m_itemsPage, "Items/Import/Export", false);
  m_customPage = new CustomPage(m_notebook, *this, m_filters);
  m_notebook->AddPage(m_customPage, "Custom", false);
  m_notebook->SetMinSize(FromDIP(kMinNotebookDip));
  m_topSizer->Add(m_notebook, 1, wxALL | wxEXPAND, border);

  m_versionRow = m_versions->BuildVersionRow(m_rootPanel);
  m_topSizer->Add(m_versionRow, 0, wxLEFT | wxRIGHT | wxEXPAND, border);
  m_presetRow = m_versions->BuildPresetRow(m_rootPanel);
  m_topSizer->Add(m_presetRow, 0, wxEXPAND);

  m_rootPanel->SetSizer(m_topSizer);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(m_rootPanel, 1, wxEXPAND);
  SetSizer(frameSizer);
  BuildMenuAndStatusBar();
}

void Voraroz_PatcherFrame::BuildMenuAndStatusBar() {
  auto* menuBar = new wxMenuBar();
  auto* fileMenu = new wxMenu();
  fileMenu->Append(ID_MENUOPENFOLDER, wxString::FromUTF8("&Open Game Folder\u2026\tCtrl+O"),
                   "Work in another game's folder");
  fileMenu->AppendSeparator();
  fileMenu->Append(new wxMenuItem(fileMenu, ID_MENUSAVE, "&Save\tCtrl+S",
                                  "Save the preset shown", wxITEM_NORMAL));
  fileMenu->Append(ID_MENUCOMPARE, wxString::FromUTF8("&Compare with Game\xE2\x80\xA6"),
                   "Compare the preset with the game");
  fileMenu->Append(ID_MENURESTORE, wxString::FromUTF8("&Restore Original\xE2\x80\xA6"),
                   "Put the game's backup back");
  // Named after the shown version once one is loaded (OnShownVersionChanged).
  fileMenu->Append(ID_MENURECORDBUILD, wxString::FromUTF8("Record Game as &Build\xE2\x80\xA6"),
                   "Record the game file as the build the shown version's offsets are for");
  fileMenu->Enable(ID_MENURECORDBUILD, false);
  fileMenu->Append(ID_MENUEXPORTPRESET, wxString::FromUTF8("&Export Preset\u2026"),
                   "Save the preset to a preset file");
  fileMenu->Append(ID_MENUIMPORTPRESET, wxString::FromUTF8("&Import Preset\u2026"),
                   "Add a preset from a preset file");
  fileMenu->Append(ID_MENUAPPLYMODS, wxString::FromUTF8("Apply &Mod Files\u2026"),
                   "Apply several preset files (mods) at once, with their conflicts shown");
  fileMenu->AppendSeparator();
  // Alt+F4 and the close box quit as well, through the window manager.
  fileMenu->Append(new wxMenuItem(fileMenu, ID_MENUQUIT, "&Quit\tCtrl+Q", "Quit the application",
                                  wxITEM_NORMAL));
  menuBar->Append(fileMenu, "&File");
  // Undo and Redo are named after their steps once there are any (UpdateEditMenu).
  auto* editMenu = new wxMenu();
  editMenu->Append(ID_MENUUNDO, "&Undo\tCtrl+Z", "Take back the last change to the preset shown");
  wxMenuItem* redo =
      editMenu->Append(ID_MENUREDO, "&Redo\tCtrl+Y", "Make the last change taken back again");
  redo->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z'));
  editMenu->AppendSeparator();
  editMenu->Append(ID_MENUREVERT, wxString::FromUTF8("Re&vert to Saved\u2026"),
                   "Drop every change not saved yet");
  editMenu->AppendSeparator();
  editMenu->Append(ID_MENUHISTORY, wxString::FromUTF8("&History\u2026\tCtrl+H"),
                   "See and restore saved states");
  editMenu->Append(ID_MENUCOMPAREPRESETS, wxString::FromUTF8("Compare &Presets\u2026\tCtrl+D"),
                   "Compare two presets, or a preset and a preset file, field by field");
  editMenu->Append(ID_MENUFIND, wxString::FromUTF8("&Find Field\u2026\tCtrl+F"),
                   "Find a field by label, column, item or value");
  editMenu->Enable(ID_MENUUNDO, false);
  editMenu->Enable(ID_MENUREDO, false);
  editMenu->Enable(ID_MENUREVERT, false);
  menuBar->Append(editMenu, "&Edit");
  auto* helpMenu = new wxMenu();
  helpMenu->Append(wxID_HELP, wxString::FromUTF8("&Keyboard\u2026\tF1"),
                   "Keys for every page and field");
  helpMenu->Append(new wxMenuItem(helpMenu, ID_MENUABOUT, "&About",
                                  "Show info about this application", wxITEM_NORMAL));
  menuBar->Append(helpMenu, "&Help");
  SetMenuBar(menuBar);

  // A text too long for its field loses its middle ("..."), so that the game's build at the end
  // of a long path stays in view, and shows whole in a tooltip.
  m_statusBar = new StatusBar(this, ID_STATUSBAR1, wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_MIDDLE,
                              VORAROZ_NAME(ID_STATUSBAR1));
  const int styles[4] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
  m_statusBar->SetFieldsCount(4);
  m_statusBar->SetStatusStyles(4, styles);
  SizeStatusFields(false);
  SetStatusBarPane(kGameField);
  SetStatusBar(m_statusBar);
  // The game's path is shortened to the room its field has.
  m_statusBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] { FitGameLocation(); });
  });
}

void Voraroz_PatcherFrame::SizeStatusFields(bool unsavedShown) {
  // Field 0 holds the status words: it is as wide as the usual ones ("Saved preset 2 of UIM06");
  // a longer one loses its middle and shows whole in a tooltip. Field 1 (where the game is, and
  // which build) takes the rest, with the room of the unsaved mark while there is none to show;
  // the menus' help texts show there too while a menu is open (SetStatusBarPane).
  int statusWidth = 0;
  for (const char* text : {"Deleteing Version", "Reorganizeing", "Saved preset 99 of UIM06"})
    statusWidth = std::max(statusWidth, m_statusBar->GetTextExtent(text).x);
  // Field 3 says how many fields differ from preset 1 (a version has 941).
  const int unsavedWidth = m_statusBar->GetTextExtent("Unsaved changes").x + FromDIP(16);
  const int differWidth =
      m_statusBar->GetTextExtent("999 fields differ from preset 1, 999 unsaved").x + FromDIP(16);
  const int widths[4] = {statusWidth + FromDIP(16), -1, unsavedShown ? unsavedWidth : 0,
                         differWidth};
  m_statusBar->SetStatusWidths(4, widths);
  FitGameLocation();
}

void Voraroz_PatcherFrame::FitToContents() {
  FitGridColumns();
  SizeWindowToScreen();
}

void Voraroz_PatcherFrame::FitGridColumns() {
  // The offsets row is read through the offsets reader, which Patch Game finds prepared then.
  const wxString version = m_versions->VersionName();
  std::optional<PresetRow> offsets;
  const wxString offsetsTable = HasOffsetsSuffix(version) ? version : version + kOffsetsSuffix;
  if (!version.empty() && TableExists(m_db, offsetsTable))
    offsets = m_game->OffsetRows().Read(offsetsTable, 1);
  m_grids->FitColumns(offsets ? &*offsets : nullptr);
  // Custom cells hold offsets such as "~0x105D04" or values of the same length.
  wxGrid* custom = m_customPage->Grid();
  const int customWidth = custom->GetTextExtent("~0x00000000").x + FromDIP(12);
  if (customWidth > custom->GetDefaultColSize()) custom->SetDefaultColSize(customWidth, true);
}

void Voraroz_PatcherFrame::SizeWindowToScreen() {
  const int border = FromDIP(kBorderDip);
  wxSize minNotebook = FromDIP(kMinNotebookDip);
  // The custom page keeps its buttons in view: its rows, wrapped to the smallest width, and a
  // few lines of its grid.
  wxSizer* customSizer = m_customPage->GetSizer();
  customSizer->InformFirstDirection(wxHORIZONTAL, minNotebook.x, -1);
  minNotebook.IncTo(m_notebook->CalcSizeFromPage(customSizer->CalcMin()));

  // The size at which every page shows whole: the largest page's contents, the custom grid at
  // its full size. The items page, made when first shown, is smaller than the first page both
  // ways and scrolls should it not be.
  wxSize page(0, 0);
  for (wxWindow* shown : {static_cast<wxWindow*>(m_grids->CellsPage()),
                          static_cast<wxWindow*>(m_grids->PilotNamesPage()),
                          static_cast<wxWindow*>(m_customPage)})
    page.IncTo(shown->GetSizer()->GetMinSize());
  wxSize customPage = m_customPage->GetSizer()->GetMinSize();
  customPage += m_customPage->Grid()->GetBestSize() - m_customPage->Grid()->GetMinSize();
  page.IncTo(customPage);
  wxSize fullNotebook = m_notebook->CalcSizeFromPage(page);
  fullNotebook.IncTo(minNotebook);

  // The client size the rows need under a notebook of the given size, the version row wrapped to
  // that width.
  auto clientFor = [&](const wxSize& notebook) {
    m_notebook->SetMinSize(notebook);
    m_versionRow->InformFirstDirection(wxHORIZONTAL, notebook.x, -1);
    wxSize client = m_topSizer->CalcMin();
    client.IncTo(wxSize(notebook.x + 2 * border, -1));
    return client;
  };
  const wxSize fullClient = clientFor(fullNotebook);
  const wxSize minClient = clientFor(minNotebook);
  SetMinClientSize(minClient);

  // No larger than the work area of the screen the window is on.
  int display = wxDisplay::GetFromWindow(this);
  if (display == wxNOT_FOUND) display = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  wxSize size = ClientToWindowSize(fullClient);
  size.DecTo(area.GetSize());
  size.IncTo(GetMinSize());
  SetSize(size);
  Layout();
  CentreOnScreen();
}

void Voraroz_PatcherFrame::ShowControlsOfPage() {
  const bool versionsPage = m_notebook->GetCurrentPage() != m_customPage;
  if (m_topSizer->IsShown(m_versionRow) == versionsPage) return;
  m_topSizer->Show(m_versionRow, versionsPage, true);
  m_topSizer->Show(m_presetRow, versionsPage, true);
  m_rootPanel->Layout();
}

void Voraroz_PatcherFrame::OnPageShown() {
  // Pages taken down with the window change nothing.
  if (IsBeingDeleted()) return;
  ShowControlsOfPage();
  UpdateEditMenu();
  ShowDifferenceCount();
  if (m_notebook->GetCurrentPage() == m_itemsPage && !m_itemsPage->Built()) {
    RunGuarded("Items", [this] { m_itemsPage->BuildControls(); });
    m_mnemonics->Update();
  }
  RunGuarded("Database trees", [this] { m_exchange->FillTrees(); });
}

void Voraroz_PatcherFrame::OnCharHook(wxKeyEvent& event) {
  // The find box takes its own keys first (Enter, Shift+Enter, Escape).
  if (m_findBar && m_findBar->TakeKey(event)) return;
  // Ctrl+Page Up and Ctrl+Page Down turn the notebook's pages from anywhere in the window (a
  // grid would take them for its own paging otherwise).
  const int key = event.GetKeyCode();
  if (event.GetModifiers() == wxMOD_CONTROL &&
      (key == WXK_PAGEUP || key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEUP ||
       key == WXK_NUMPAD_PAGEDOWN)) {
    const bool forward = key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN;
    const int pages = static_cast<int>(m_notebook->GetPageCount());
    m_notebook->ChangeSelection((m_notebook->GetSelection() + (forward ? 1 : pages - 1)) % pages);
    OnPageShown();
    // The focus may have been on a control that is now out of sight.
    m_notebook->SetFocus();
    return;
  }
  // Escape closes the report bar, unless a cell being edited takes it to drop the typing.
  if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE && m_reportBar->IsShown()) {
    bool editingCell = false;
    for (wxWindow* window = wxWindow::FindFocus(); window && !editingCell;
         window = window->GetParent())
      if (auto* grid = dynamic_cast<wxGrid*>(window)) editingCell = grid->IsCellEditControlShown();
    if (!editingCell) {
      m_reportBar->Dismiss();
      return;
    }
  }
  // Ctrl+H reaches the menu from anywhere: a grid would take it for Backspace first.
  if (event.GetModifiers() == wxMOD_CONTROL && key == 'H') {
    RunGuarded("History", [this] { OpenHistory(); });
    return;
  }
  event.Skip();
}
