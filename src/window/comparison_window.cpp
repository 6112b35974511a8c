// The comparison window: shows rows computed by ComparePresetWithTarget.

#include "window/comparison_window.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace voraroz {

namespace {

// Sizes in pixels at 96 DPI, scaled to the screen's (FromDIP).
const wxSize kWindowDip(900, 600);
// The list is created at this size, which enters the window's best size and through it the minimum
// set in the constructor.
const wxSize kSmallestListDip(560, 200);
constexpr int kBorderDip = 5;
// The widest the game's and the preset's values grow: a description of 256 characters would push
// the other columns out of view. Field names, offsets and the mark always show whole.
constexpr int kWidestValueDip = 300;
// These two are positions in the order of headings that the constructor inserts and FillList
// fills; FitColumns limits the width of just these columns. A column moved there has to be moved
// here too.
constexpr int kGameColumn = 2;
constexpr int kPresetColumn = 3;

}  // namespace

// wxNewId hands out these numbers at program start, so they may change with the order of
// initialisation. The window names given as strings, such as "ID_COMPARELIST", do not depend on
// it.
const long ComparisonWindow::ID_COMPARELIST = wxNewId();
const long ComparisonWindow::ID_ONLYDIFFERENCES = wxNewId();
const long ComparisonWindow::ID_COMPAREPATCH = wxNewId();
const long ComparisonWindow::ID_COMPAREREAD = wxNewId();
const long ComparisonWindow::ID_COMPARECLOSE = wxNewId();
const long ComparisonWindow::ID_COMPAREWITHPRESET = wxNewId();

// Builds the controls and binds the events; Show brings in the data later. The two callbacks are
// copied into their handlers and called without a test, so both must hold a function.
ComparisonWindow::ComparisonWindow(wxWindow* parent, std::function<void()> onPatch,
                                   std::function<void()> onRead)
    : wxDialog(parent, wxID_ANY, "Compare with Game", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "ComparisonWindow") {
  const int border = FromDIP(kBorderDip);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // Which build the game is comes first: values at the offsets of another build mean nothing.
  m_build = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             "ComparisonBuild");
  sizer->Add(m_build, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);
  m_title = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_title, 0, wxALL | wxEXPAND, border);
  m_summary = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               "ComparisonSummary");
  sizer->Add(m_summary, 0, wxLEFT | wxRIGHT | wxEXPAND, border);
  m_match = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             "ComparisonMatch");
  sizer->Add(m_match, 0, wxLEFT | wxRIGHT | wxEXPAND, border);
  m_problems = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_problems, 0, wxLEFT | wxRIGHT | wxEXPAND, border);
  m_onlyDifferences = new wxCheckBox(this, ID_ONLYDIFFERENCES, "only differences",
                                     wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                     "ID_ONLYDIFFERENCES");
  sizer->Add(m_onlyDifferences, 0, wxALL, border);

  m_list = new wxListCtrl(this, ID_COMPARELIST, wxDefaultPosition, FromDIP(kSmallestListDip),
                          wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "ID_COMPARELIST");
  // The columns fit their contents whenever the list is filled (FitColumns).
  int index = 0;
  for (const char* heading : {"Field", "Offset", "Game", "Preset", "Differs"})
    m_list->InsertColumn(index++, heading);
  sizer->Add(m_list, 1, wxLEFT | wxRIGHT | wxEXPAND, border);
  // In the list's place when it would be empty: a list without lines looks broken.
  m_nothing = new wxStaticText(this, wxID_ANY, "No differences", wxDefaultPosition,
                               wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "ComparisonNothing");
  sizer->Add(m_nothing, 1, wxALL | wxEXPAND, 4 * border);
  // The window starts with the list in place and this text hidden; FillList swaps the two when the
  // number of lines calls for it.
  m_nothing->Hide();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* patchButton = new wxButton(this, ID_COMPAREPATCH, "Patch", wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_COMPAREPATCH");
  m_readButton = new wxButton(this, ID_COMPAREREAD, "Read into New Preset", wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "ID_COMPAREREAD");
  auto* closeButton = new wxButton(this, ID_COMPARECLOSE, "Close", wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_COMPARECLOSE");
  buttons->Add(patchButton, 0, wxALL, border);
  buttons->Add(m_readButton, 0, wxALL, border);
  m_compareWithButton =
      new wxButton(this, ID_COMPAREWITHPRESET, wxString::FromUTF8("Compare with\u2026"),
                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_COMPAREWITHPRESET");
  m_compareWithButton->SetToolTip("Compare this preset with the one the game holds most of, or "
                                  "another, field by field");
  // Stays hidden until OfferCompareWith supplies something to call.
  m_compareWithButton->Hide();
  buttons->Add(m_compareWithButton, 0, wxALL, border);
  buttons->AddStretchSpacer();
  buttons->Add(closeButton, 0, wxALL, border);
  sizer->Add(buttons, 0, wxEXPAND);
  SetSizer(sizer);
  SetEscapeId(ID_COMPARECLOSE);
  // The minimum comes from the controls, while the opening size is the wanted one cut to the
  // screen by FitToScreen.
  SetMinSize(GetBestSize());
  SetSize(FitToScreen(FromDIP(kWindowDip)));

  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FillList(); }, ID_ONLYDIFFERENCES);
  Bind(wxEVT_BUTTON, [onPatch](wxCommandEvent&) { onPatch(); }, ID_COMPAREPATCH);
  Bind(wxEVT_BUTTON, [onRead](wxCommandEvent&) { onRead(); }, ID_COMPAREREAD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // Tested, unlike the other two callbacks, because it is set separately and may be empty.
    if (m_compareWith) m_compareWith();
  }, ID_COMPAREWITHPRESET);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, ID_COMPARECLOSE);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
}

// Fills the labels and the list, lays them out, then widens the window if the columns need it, and
// shows it last. It hides the base class's Show by name, hence the explicit wxDialog::Show at the
// end.
void ComparisonWindow::Show(const wxString& title, const wxString& build,
                            const Comparison& comparison, const wxString& match, bool offerRead) {
  // A copy, because the checkbox refills the list from it long after this call has returned.
  m_comparison = comparison;
  // Kept as given, since Wrap below breaks the label's own text into lines.
  m_buildText = build;
  m_build->SetLabel(build);
  // The 10 is the border of 5 on the left and on the right with which m_build was added to the
  // sizer.
  m_build->Wrap(GetClientSize().x - 10);
  m_build->Show(!build.empty());
  m_title->SetLabel(title);
  m_summary->SetLabel(comparison.Summary());
  m_match->SetLabel(match);
  m_match->Show(!match.empty());
  if (comparison.problems.empty()) {
    m_problems->SetLabel(wxEmptyString);
  } else {
    // Names the first problem and counts the rest: three problems give the first one's text
    // followed by " (and 2 more)".
    m_problems->SetLabel(wxString::Format(
        "A patch would be refused: %s%s", comparison.problems.front(),
        comparison.problems.size() > 1
            ? wxString::Format(" (and %lu more)",
                               static_cast<unsigned long>(comparison.problems.size() - 1))
            : wxString()));
  }
  m_problems->Show(!comparison.problems.empty());
  m_readButton->Show(offerRead);
  FillList();
  // FillList lays out only when it swaps the list and the text, but the labels shown or hidden
  // above change the layout too, and the list's width is measured next.
  Layout();
  // Wide enough for every column, as far as the screen allows.
  int columns = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + FromDIP(kBorderDip);
  for (int column = 0; column < m_list->GetColumnCount(); ++column)
    columns += m_list->GetColumnWidth(column);
  // Compares the columns, with room for a scrollbar, to the list's inner width: 1100 needed and
  // 880 there makes the window 220 wider. A negative result changes nothing, so the window is not
  // narrowed here.
  const int missing = columns - m_list->GetClientSize().x;
  if (missing > 0) {
    SetSize(FitToScreen(GetSize() + wxSize(missing, 0)));
    Layout();
  }
  wxDialog::Show(true);
  Raise();
}

void ComparisonWindow::OfferCompareWith(std::function<void()> compareWith) {
  m_compareWith = std::move(compareWith);
  // An empty function withdraws the offer: the button disappears again.
  m_compareWithButton->Show(static_cast<bool>(m_compareWith));
  Layout();
}

// Builds the list anew from m_comparison, both for new data and when the checkbox changes. Freeze
// and Thaw enclose the work so that the steps between are not drawn one by one.
void ComparisonWindow::FillList() {
  const bool onlyDifferences = m_onlyDifferences->GetValue();
  m_list->Freeze();
  m_list->DeleteAllItems();
  long line = 0;
  // The lines that differ stand out in bold.
  const wxFont bold = m_list->GetFont().Bold();
  for (const CompareRow& row : m_comparison.rows) {
    if (onlyDifferences && !row.differs) continue;
    m_list->InsertItem(line, row.label);
    m_list->SetItem(line, 1, wxString::Format("0x%X", row.offset));
    m_list->SetItem(line, 2, row.gameText);
    m_list->SetItem(line, 3, row.presetText);
    m_list->SetItem(line, 4, row.differs ? "differs" : "");
    if (row.differs) m_list->SetItemFont(line, bold);
    ++line;
  }
  // Columns fitted to no lines would shrink to nothing: the list keeps them and steps aside.
  const bool empty = line == 0;
  if (!empty) FitColumns();
  m_list->Thaw();
  // Tells a comparison without rows from one whose rows were all filtered out as equal.
  m_nothing->SetLabel(m_comparison.rows.empty() ? "No values to compare" : "No differences");
  // True when either control is in the wrong state, for example an empty list that still shows.
  // Otherwise the swap and its Layout are left out. IsShown gives the control's own state, so this
  // works while the window itself is hidden.
  if (m_list->IsShown() == empty || m_nothing->IsShown() != empty) {
    m_list->Show(!empty);
    m_nothing->Show(empty);
    Layout();
  }
}

wxSize ComparisonWindow::FitToScreen(wxSize size) const {
  // Never larger than the part of the screen that windows may take.
  const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
  // DecTo cuts width and height separately: 2000 x 700 on a usable area of 1920 x 1040 becomes
  // 1920 x 700. A window on no display is measured against display 0.
  size.DecTo(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                 .GetClientArea()
                 .GetSize());
  return size;
}

void ComparisonWindow::FitColumns() {
  const int widestValue = FromDIP(kWidestValueDip);
  for (int column = 0; column < m_list->GetColumnCount(); ++column) {
    // The wider of the contents and the heading, so that neither is cut. (The toolkits' own
    // "fit the heading" means the heading alone on Windows, but both on GTK.)
    wxListItem heading;
    // GetColumn fills in just the parts named by the mask; without it the heading's text would not
    // be asked for.
    heading.SetMask(wxLIST_MASK_TEXT);
    m_list->GetColumn(column, heading);
    const int headingWidth = m_list->GetTextExtent(heading.GetText()).x + FromDIP(16);
    // Autosizing applies a width to the column, which is then read back as the width of the
    // contents and replaced by the final one.
    m_list->SetColumnWidth(column, wxLIST_AUTOSIZE);
    const int contents = m_list->GetColumnWidth(column);
    const bool value = column == kGameColumn || column == kPresetColumn;
    // With a limit of 300, a value column with contents of 900 and a heading of 60 gets 300, while
    // contents of 40 under a heading of 75 get 75. In the other columns 900 stays 900. The heading
    // is outside the limit, so it is not cut.
    m_list->SetColumnWidth(column,
                           std::max(headingWidth, value ? std::min(contents, widestValue) : contents));
  }
}

wxString ComparisonWindow::NothingText() const {
  // The hidden label keeps its last text, so it counts only while it stands in the list's place.
  return m_nothing->IsShown() ? m_nothing->GetLabel() : wxString();
}

// Counts the lines in the list, so rows left out by "only differences" are not included.
int ComparisonWindow::ShownLines() const { return m_list->GetItemCount(); }

wxString ComparisonWindow::TitleText() const { return m_title->GetLabel(); }

wxString ComparisonWindow::SummaryText() const { return m_summary->GetLabel(); }

wxString ComparisonWindow::MatchText() const { return m_match->GetLabel(); }

}  // namespace voraroz
