// Reports after a run: an info bar at the top of the window instead of a modal box.

#include "app/voraroz_patcher_frame.h"

#include <wx/infobar.h>

void Voraroz_PatcherFrame::ShowReport(const wxString& text, bool offerComparison) {
  m_infoBarText = text;
  if (m_infoBar->HasButtonId(ID_INFOBARCOMPARE)) m_infoBar->RemoveButton(ID_INFOBARCOMPARE);
  if (offerComparison) m_infoBar->AddButton(ID_INFOBARCOMPARE, "Compare with Game");
  m_infoBar->ShowMessage(text, wxICON_INFORMATION);
}
