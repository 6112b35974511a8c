#include "app/program_log.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace voraroz {

void NameApplication() {
  wxTheApp->SetAppName("voraroz-patcher");
  wxTheApp->SetAppDisplayName("Voraroz Patcher");
  // No vendor name: Windows keeps the settings under Software\<vendor>\<program>, which would
  // repeat the program's name (program_settings.cpp says where they go).
}

void ProgramLog::ShowMessageBox(const wxString& message, const wxString& title, int style) {
  wxMessageBox(message, title, wxOK | style);
}

void ProgramLog::DoShowSingleLogMessage(const wxString& message, const wxString&, int style) {
  ShowMessageBox(message, wxTheApp->GetAppDisplayName(), style);
}

void ProgramLog::DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt&,
                                           const wxArrayLong&, const wxString&, int style) {
  // The messages of one action, in the order they came, in one box.
  wxString text;
  for (const wxString& message : messages) text += (text.empty() ? "" : "\n\n") + message;
  ShowMessageBox(text, wxTheApp->GetAppDisplayName(), style);
}

}  // namespace voraroz
