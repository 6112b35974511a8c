// Reports after a run: an info bar at the top of the window instead of a modal box.

#include "window/voraroz_patcher_frame.h"

#include <wx/infobar.h>
#include <wx/panel.h>
#include <wx/sizer.h>

void Voraroz_PatcherFrame::ShowReport(const wxString& text, bool offerComparison) {
  m_infoBarText = text;
  if (!m_infoBar) {
    // Made when first needed, at the top of the window: most sessions start without a report,
    // and the bar costs as much to make as a page of controls.
    m_infoBar = new wxInfoBar(m_rootPanel, ID_INFOBAR1);
    m_infoBar->SetName("ID_INFOBAR1");
    m_topSizer->Insert(0, m_infoBar, 0, wxEXPAND, 0);
  }
  // The button stays when it is wanted again: adding one lays the bar out anew.
  const bool offered = m_infoBar->HasButtonId(ID_INFOBARCOMPARE);
  if (offered && !offerComparison) m_infoBar->RemoveButton(ID_INFOBARCOMPARE);
  if (!offered && offerComparison) m_infoBar->AddButton(ID_INFOBARCOMPARE, "Compare with Game");
  m_infoBar->ShowMessage(text, wxICON_INFORMATION);
}
