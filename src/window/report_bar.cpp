#include "window/report_bar.h"

#include "window/window_ids.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace voraroz {

namespace {

// The space the bar keeps between and around its text, icon and buttons, at 96 DPI.
constexpr int kMarginsDip = 40;

}  // namespace

void ReportBar::Show(const wxString& text, bool offerComparison) {
  m_text = text;
  if (!m_bar) {
    // Made when first needed: most sessions start without a report, and the bar costs as much
    // to make as a page of controls.
    // GTK's own bar makes its buttons as GTK widgets that no toolkit window stands for; the
    // generic bar (the one Windows shows) makes real buttons on every platform.
    m_bar = new wxInfoBarGeneric(m_parent, WindowIds::ID_INFOBAR1);
    m_bar->SetName("ID_INFOBAR1");
    m_sizer->Insert(0, m_bar, 0, wxEXPAND, 0);
    // The bar takes every click of its buttons for itself and hides: the comparison button's
    // click goes on to the window instead, and the report stays.
    m_bar->Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
          wxCommandEvent forwarded(wxEVT_BUTTON, event.GetId());
          forwarded.SetEventObject(m_bar);
          m_parent->ProcessWindowEvent(forwarded);
        },
        WindowIds::ID_INFOBARCOMPARE);
    m_bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      WrapText();
    });
  }
  // The button stays when it is wanted again: adding one lays the bar out anew.
  const bool offered = m_bar->HasButtonId(WindowIds::ID_INFOBARCOMPARE);
  if (offered && !offerComparison) m_bar->RemoveButton(WindowIds::ID_INFOBARCOMPARE);
  if (!offered && offerComparison)
    m_bar->AddButton(WindowIds::ID_INFOBARCOMPARE, "Compare with Game");
  m_bar->ShowMessage(text, wxICON_INFORMATION);
  m_wrappedTo = 0;  // the new text is wrapped afresh
  WrapText();
}

void ReportBar::WrapText() {
  // The bar keeps its text on one line: a report longer than the window is wide would push the
  // buttons out of sight. It is wrapped to the room the icon and the buttons leave.
  wxStaticText* label = nullptr;
  int others = 0;
  for (wxWindow* child : m_bar->GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child))
      label = text;
    else if (child->IsShown())
      others += child->GetSize().x;
  }
  if (!label) return;
  const int room = m_bar->GetClientSize().x - others - m_bar->FromDIP(kMarginsDip);
  if (room <= 0 || room == m_wrappedTo) return;
  m_wrappedTo = room;
  label->SetLabel(m_text);
  label->Wrap(room);
  // The bar grows to the lines, and the window below it makes room.
  m_parent->Layout();
}

}  // namespace voraroz
