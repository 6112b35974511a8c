// Reports after a run: an info bar at the top of the window instead of a modal box.

#include "app/voraroz_patcher_frame.h"

#include <wx/infobar.h>

void Voraroz_PatcherFrame::ShowReport(const wxString& text, bool offerComparison) {
  m_infoBarText = text;
  // The button stays when it is wanted again: adding one lays the bar out anew.
  const bool offered = m_infoBar->HasButtonId(ID_INFOBARCOMPARE);
  if (offered && !offerComparison) m_infoBar->RemoveButton(ID_INFOBARCOMPARE);
  if (!offered && offerComparison) m_infoBar->AddButton(ID_INFOBARCOMPARE, "Compare with Game");
  m_infoBar->ShowMessage(text, wxICON_INFORMATION);
}
