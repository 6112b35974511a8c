#include "app/voraroz_patcher_app.h"

#include "app/voraroz_patcher_frame.h"

#include <wx/msgdlg.h>

bool Voraroz_PatcherApp::OnInit() {
  auto* frame = new Voraroz_PatcherFrame(nullptr, -1);
  if (frame->StartupFailed()) {
    // No window without a database: say why, then end with a failure status.
    const wxString message = frame->StartupError();
    frame->Destroy();
    wxMessageBox(message, "Voraroz Patcher", wxOK | wxICON_ERROR | wxCENTRE);
    return false;
  }
  frame->Show();
  SetTopWindow(frame);
  return true;
}
