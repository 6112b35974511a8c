// The comparison window: shows rows computed by ComparePresetWithTarget.

#include "window/comparison_window.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace voraroz {

const long ComparisonWindow::ID_COMPARELIST = wxNewId();
const long ComparisonWindow::ID_ONLYDIFFERENCES = wxNewId();
const long ComparisonWindow::ID_COMPAREPATCH = wxNewId();
const long ComparisonWindow::ID_COMPAREREAD = wxNewId();
const long ComparisonWindow::ID_COMPARECLOSE = wxNewId();

ComparisonWindow::ComparisonWindow(wxWindow* parent, std::function<void()> onPatch,
                                   std::function<void()> onRead)
    : wxDialog(parent, wxID_ANY, "Compare with Game", wxDefaultPosition, wxSize(900, 600),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "ComparisonWindow") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // Which build the game is comes first: values at the offsets of another build mean nothing.
  m_build = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             "ComparisonBuild");
  sizer->Add(m_build, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);
  m_title = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_title, 0, wxALL | wxEXPAND, 5);
  m_summary = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               "ComparisonSummary");
  sizer->Add(m_summary, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
  m_match = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             "ComparisonMatch");
  sizer->Add(m_match, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
  m_problems = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_problems, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
  m_onlyDifferences = new wxCheckBox(this, ID_ONLYDIFFERENCES, "only differences",
                                     wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                     "ID_ONLYDIFFERENCES");
  sizer->Add(m_onlyDifferences, 0, wxALL, 5);

  m_list = new wxListCtrl(this, ID_COMPARELIST, wxDefaultPosition, wxSize(880, 400),
                          wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "ID_COMPARELIST");
  const struct {
    const char* heading;
    int width;
  } columns[] = {{"Field", 300}, {"Offset", 90}, {"Game", 190}, {"Preset", 190}, {"Differs", 70}};
  int index = 0;
  for (const auto& column : columns) m_list->InsertColumn(index++, column.heading, 0, column.width);
  sizer->Add(m_list, 1, wxLEFT | wxRIGHT | wxEXPAND, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* patchButton = new wxButton(this, ID_COMPAREPATCH, "Patch", wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_COMPAREPATCH");
  m_readButton = new wxButton(this, ID_COMPAREREAD, "Read into New Preset", wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "ID_COMPAREREAD");
  auto* closeButton = new wxButton(this, ID_COMPARECLOSE, "Close", wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_COMPARECLOSE");
  buttons->Add(patchButton, 0, wxALL, 5);
  buttons->Add(m_readButton, 0, wxALL, 5);
  buttons->AddStretchSpacer();
  buttons->Add(closeButton, 0, wxALL, 5);
  sizer->Add(buttons, 0, wxEXPAND);
  SetSizer(sizer);
  SetEscapeId(ID_COMPARECLOSE);

  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FillList(); }, ID_ONLYDIFFERENCES);
  Bind(wxEVT_BUTTON, [onPatch](wxCommandEvent&) { onPatch(); }, ID_COMPAREPATCH);
  Bind(wxEVT_BUTTON, [onRead](wxCommandEvent&) { onRead(); }, ID_COMPAREREAD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, ID_COMPARECLOSE);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
}

void ComparisonWindow::Show(const wxString& title, const wxString& build,
                            const Comparison& comparison, const wxString& match, bool offerRead) {
  m_comparison = comparison;
  m_buildText = build;
  m_build->SetLabel(build);
  m_build->Wrap(GetClientSize().x - 10);
  m_build->Show(!build.empty());
  m_title->SetLabel(title);
  m_summary->SetLabel(comparison.Summary());
  m_match->SetLabel(match);
  m_match->Show(!match.empty());
  if (comparison.problems.empty()) {
    m_problems->SetLabel(wxEmptyString);
  } else {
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
  Layout();
  wxDialog::Show(true);
  Raise();
}

void ComparisonWindow::FillList() {
  const bool onlyDifferences = m_onlyDifferences->GetValue();
  m_list->Freeze();
  m_list->DeleteAllItems();
  long line = 0;
  for (const CompareRow& row : m_comparison.rows) {
    if (onlyDifferences && !row.differs) continue;
    m_list->InsertItem(line, row.label);
    m_list->SetItem(line, 1, wxString::Format("0x%X", row.offset));
    m_list->SetItem(line, 2, row.gameText);
    m_list->SetItem(line, 3, row.presetText);
    m_list->SetItem(line, 4, row.differs ? "differs" : "");
    ++line;
  }
  m_list->Thaw();
}

int ComparisonWindow::ShownLines() const { return m_list->GetItemCount(); }

wxString ComparisonWindow::SummaryText() const { return m_summary->GetLabel(); }

wxString ComparisonWindow::MatchText() const { return m_match->GetLabel(); }

}  // namespace voraroz
