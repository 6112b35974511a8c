/*
 * Runs the find bar: a text box that asks the window, through the callbacks in Links, which fields
 * match, and steps through them in either direction. The bar keeps no list of hits; it remembers
 * the column shown last and looks for it in a fresh search at each step. Typing only counts the
 * hits and forgets that column, while Enter and the buttons move to a field. The control that took
 * the keyboard is remembered too, so that TakeKey can treat Enter and Escape there as if pressed
 * in the box.
 */
#include "window/find_bar.h"

#include "window/controls.h"
#include "window/control_names.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace voraroz {

namespace {

bool IsEnter(int key) { return key == WXK_RETURN || key == WXK_NUMPAD_ENTER; }

}  // namespace

FindBar::FindBar(wxWindow* parent, Links links)
    : wxPanel(parent, ID_FINDBAR, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              VORAROZ_NAME(ID_FINDBAR)),
      m_links(std::move(links)) {
  const int border = FromDIP(kBorderDip);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  wxStaticText* label = MakeLabel(this, wxID_ANY, "Find field:", "FindLabel");
  row->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_query = MakeField(this, ID_FINDTEXT, VORAROZ_NAME(ID_FINDTEXT), wxTE_PROCESS_ENTER,
                      wxSize(180, -1));
  TieLabel(label, m_query);
  m_query->SetHint("Label, column, item name or value");
  m_query->SetToolTip(
      "Finds fields by label (\"recharge\"), column name (\"Cell2_Recharge\"), item name "
      "(\"Fusion Trigger\") or value. Enter: next; Shift+Enter: previous; Escape: close.");
  row->Add(m_query, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  // Without wxST_NO_AUTORESIZE each SetLabel would shrink or widen the control to its text and
  // undo the width set below.
  m_position = new wxStaticText(this, ID_FINDPOSITION, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxST_NO_AUTORESIZE, VORAROZ_NAME(ID_FINDPOSITION));
  // Wide enough for its longest words, so that the buttons beside it never move.
  int width = 0;
  for (const char* text : {"No field found", "941 of 941", "941 found"})
    width = std::max(width, m_position->GetTextExtent(text).x);
  m_position->SetInitialSize(wxSize(width + FromDIP(8), -1));
  row->Add(m_position, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  auto* next = MakeButton(this, ID_FINDNEXT, "Next", VORAROZ_NAME(ID_FINDNEXT));
  auto* previous = MakeButton(this, ID_FINDPREVIOUS, "Previous", VORAROZ_NAME(ID_FINDPREVIOUS));
  auto* close = MakeButton(this, ID_FINDCLOSE, "Close", VORAROZ_NAME(ID_FINDCLOSE));
  next->SetToolTip("The next field found (Enter)");
  previous->SetToolTip("The field found before (Shift+Enter)");
  close->SetToolTip("Close the find box (Escape)");
  for (wxButton* button : {next, previous})
    row->Add(button, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, border);
  row->AddStretchSpacer();
  row->Add(close, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  SetSizer(row);
  // Hidden until Open, which also has the window lay itself out again.
  Hide();

  m_query->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnQueryChanged(); });
  // Enter in the box and Escape anywhere in the bar are taken before the box, a button or the
  // window's default button sees them.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Enter on a button falls through to Skip, so a focused Previous or Close still does its own
    // work.
    if (IsEnter(key) && !event.ControlDown() && !event.AltDown() &&
        event.GetEventObject() == m_query)
      GoToNextHit(event.ShiftDown());
    else if (key == WXK_ESCAPE && !event.HasAnyModifiers())
      Close();
    else
      event.Skip();
  });
  next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GoToNextHit(false); });
  previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GoToNextHit(true); });
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
}

void FindBar::Open() {
  // When the bar is already open only the text is selected again; the place to return to keeps its
  // first value.
  if (!IsShown()) {
    wxWindow* focus = FindFocus();
    m_focusBefore = focus && !IsDescendant(focus) ? focus : nullptr;
    Show();
    m_links.layout();
  }
  m_query->SetFocus();
  m_query->SelectAll();
}

void FindBar::Close() {
  if (!IsShown()) return;
  // Asked before Hide, which can itself move the focus out of the bar.
  const bool inBar = IsDescendant(FindFocus());
  Hide();
  m_links.layout();
  // m_shownColumn is kept, so after reopening with the same text Enter goes on from there.
  m_focusedField = nullptr;
  // The keyboard goes where the user was taken, or back where it was.
  if (m_shownColumn)
    m_links.focus(*m_shownColumn);
  else if (inBar && m_focusBefore)
    m_focusBefore->SetFocus();
}

void FindBar::OnQueryChanged() {
  // The old place means nothing for a new text: the next step starts at the first hit, or at the
  // last one going backwards.
  m_shownColumn.reset();
  m_focusedField = nullptr;
  const wxString query = m_query->GetValue();
  // Blank text is not searched for. Its count of 0 is told apart below, so that it shows nothing
  // rather than the words for no hits.
  const size_t count = query.Strip(wxString::both).empty() ? 0 : m_links.find(query).size();
  if (query.Strip(wxString::both).empty())
    ShowPosition(wxEmptyString);
  else if (count == 0)
    ShowPosition(HitPosition(0, 0));
  else
    ShowPosition(wxString::Format("%lu found", static_cast<unsigned long>(count)));
}

void FindBar::GoToNextHit(bool backwards) {
  const wxString query = m_query->GetValue();
  // Found again each time: the preset may have changed since the last step.
  const std::vector<FieldHit> hits = m_links.find(query);
  if (hits.empty()) {
    m_shownColumn.reset();
    ShowPosition(query.Strip(wxString::both).empty() ? wxString() : HitPosition(0, 0));
    return;
  }
  size_t next = backwards ? hits.size() - 1 : 0;
  if (m_shownColumn) {
    const int shown = *m_shownColumn;
    auto at = std::find_if(hits.begin(), hits.end(),
                           [shown](const FieldHit& hit) { return hit.column == shown; });
    if (at != hits.end()) {
      // The place is found by column, not by a stored index, so it holds when hits before it come
      // or go.
      next = NextHit(static_cast<size_t>(at - hits.begin()), hits.size(), backwards);
    } else {
      // The field shown last is found no more: the one after (or before) its place.
      auto after = std::find_if(hits.begin(), hits.end(),
                                [shown](const FieldHit& hit) { return hit.column > shown; });
      // With hits in columns 3, 8 and 12 and column 9 shown last, "after" is index 2: forwards
      // goes to 12, backwards to index 1, column 8. Past either end the step wraps round.
      if (backwards)
        next = after == hits.begin() ? hits.size() - 1 : static_cast<size_t>(after - hits.begin()) - 1;
      else
        next = after == hits.end() ? 0 : static_cast<size_t>(after - hits.begin());
    }
  }
  m_shownColumn = hits[next].column;
  ShowPosition(HitPosition(next, hits.size()));
  // Null when the keyboard stays in the box, and TakeKey then takes nothing. The weak reference
  // also turns null if the control is destroyed.
  m_focusedField = m_links.show(hits[next].column);
}

// Only the words change here; no field is shown and the focus stays put.
void FindBar::PresetChanged() {
  const wxString query = m_query->GetValue();
  if (!IsShown() || query.Strip(wxString::both).empty()) return;
  const std::vector<FieldHit> hits = m_links.find(query);
  // The field shown last stays the place Enter goes on from.
  for (size_t index = 0; m_shownColumn && index < hits.size(); ++index)
    if (hits[index].column == *m_shownColumn) return ShowPosition(HitPosition(index, hits.size()));
  // Reached when no column was shown yet or the last one is not among the hits. That column is
  // still remembered, so the next step goes to its neighbour.
  ShowPosition(hits.empty() ? HitPosition(0, 0)
                            : wxString::Format("%lu found", static_cast<unsigned long>(hits.size())));
}

wxString FindBar::Position() const { return m_position->GetLabel(); }

void FindBar::ShowPosition(const wxString& text) {
  // Setting an unchanged label would only repaint it.
  if (m_position->GetLabel() != text) m_position->SetLabel(text);
}

// Called from the frame's key hook before its own keys; false lets the key go on to them.
bool FindBar::TakeKey(const wxKeyEvent& event) {
  // The control itself must have the focus: once the user moves elsewhere, Enter and Escape have
  // their usual meaning again.
  if (!IsShown() || !m_focusedField || FindFocus() != m_focusedField.get()) return false;
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE && !event.HasAnyModifiers()) {
    Close();
    return true;
  }
  // A field of several lines takes Enter for its own.
  auto* field = dynamic_cast<wxTextCtrl*>(m_focusedField.get());
  // The cast gives null for a control that is no text box, and Enter is then taken as for a
  // single-line field.
  if (IsEnter(key) && !event.ControlDown() && !event.AltDown() &&
      !(field && field->IsMultiLine())) {
    GoToNextHit(event.ShiftDown());
    return true;
  }
  return false;
}

}  // namespace voraroz
