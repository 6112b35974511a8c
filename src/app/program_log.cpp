#include "app/program_log.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#ifdef __WINDOWS__
#include <wx/msw/registry.h>
#endif

namespace voraroz {

void NameApplication() {
  wxTheApp->SetAppName("voraroz-patcher");
  wxTheApp->SetAppDisplayName("Voraroz Patcher");
  // No vendor name: Windows keeps the settings under Software\<vendor>\<program>, which would
  // repeat the program's name.
#ifdef __WINDOWS__
  // Earlier releases kept them one key deeper (Software\voraroz-patcher\voraroz-patcher): they
  // move up once, so the window's place and the game's folder are not forgotten. Only when the
  // key above holds nothing else, and quietly: the settings are a comfort, never a reason to stop.
  wxLogNull quiet;
  wxRegKey earlier(wxRegKey::HKCU, "Software\\voraroz-patcher\\voraroz-patcher");
  if (!earlier.Exists()) return;
  wxRegKey settings(wxRegKey::HKCU, "Software\\voraroz-patcher");
  size_t subkeys = 0;
  size_t values = 0;
  if (!settings.Open(wxRegKey::Read) ||
      !settings.GetKeyInfo(&subkeys, nullptr, &values, nullptr))
    return;
  settings.Close();
  if (subkeys == 1 && values == 0 && earlier.Copy(settings)) earlier.DeleteSelf();
#endif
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
