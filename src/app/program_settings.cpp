#include "app/program_settings.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#ifdef __WINDOWS__
#include <wx/msw/registry.h>
#endif

namespace voraroz {
namespace {

// The portable file in use, when there is one: messages name it.
wxString& PortableFileInUse() {
  static wxString file;
  return file;
}

#ifdef __WINDOWS__
// Earlier releases kept the settings one key deeper (Software\voraroz-patcher\voraroz-patcher):
// they move up once, so the window's place and the game's folder are not forgotten. Only when the
// key above holds nothing else, and quietly: the settings are a comfort, never a reason to stop.
void MoveEarlierSettings() {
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
}
#endif

}  // namespace

wxString PortableSettingsFile(const wxString& programFolder) {
  const wxFileName file(programFolder, kPortableSettingsFileName);
  return file.FileExists() ? file.GetFullPath() : wxString();
}

void KeepSettingsIn(const wxString& file) {
  // Backslashes in values (Windows folders) are escaped in the file and read back as written.
  delete wxConfigBase::Set(new wxFileConfig(wxString(), wxString(), file, wxString(),
                                            wxCONFIG_USE_LOCAL_FILE));
  PortableFileInUse() = file;
}

void OpenProgramSettings() {
#ifdef __WINDOWS__
  const wxString portable =
      PortableSettingsFile(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
  if (!portable.empty()) {
    KeepSettingsIn(portable);
    return;
  }
  // Otherwise the registry, under HKEY_CURRENT_USER\Software\voraroz-patcher: the toolkit makes
  // that settings object when it is first asked for one. A portable copy never looks there, so
  // the earlier key is moved only here.
  MoveEarlierSettings();
#else
  // Settings go where the desktop keeps them.
  wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
  // Their folder (~/.config) is missing on a fresh account; they could not be written without it.
  // Should it not be made, the end of the program says that the settings were not saved.
  const wxString settingsFolder = wxStandardPaths::Get().GetUserConfigDir();
  if (!wxDirExists(settingsFolder)) {
    wxLogNull quiet;
    wxFileName::Mkdir(settingsFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  }
#endif
}

wxString ProgramSettingsPlace() {
  if (!PortableFileInUse().empty()) return PortableFileInUse();
#ifdef __WINDOWS__
  return "HKEY_CURRENT_USER\\Software\\" + wxTheApp->GetAppName();
#else
  return wxStandardPaths::Get().GetUserConfigDir();
#endif
}

}  // namespace voraroz
