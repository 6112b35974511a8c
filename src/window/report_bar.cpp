#include "window/report_bar.h"

#include "window/window_ids.h"

#include <wx/sizer.h>

namespace voraroz {

void ReportBar::Show(const wxString& text, bool offerComparison) {
  m_text = text;
  if (!m_bar) {
    // Made when first needed: most sessions start without a report, and the bar costs as much
    // to make as a page of controls.
    m_bar = new wxInfoBar(m_parent, WindowIds::ID_INFOBAR1);
    m_bar->SetName("ID_INFOBAR1");
    m_sizer->Insert(0, m_bar, 0, wxEXPAND, 0);
  }
  // The button stays when it is wanted again: adding one lays the bar out anew.
  const bool offered = m_bar->HasButtonId(WindowIds::ID_INFOBARCOMPARE);
  if (offered && !offerComparison) m_bar->RemoveButton(WindowIds::ID_INFOBARCOMPARE);
  if (!offered && offerComparison)
    m_bar->AddButton(WindowIds::ID_INFOBARCOMPARE, "Compare with Game");
  m_bar->ShowMessage(text, wxICON_INFORMATION);
}

}  // namespace voraroz
