#pragma once
// Where the program keeps its settings (the window's size and place, the game folder chosen last,
// how many history entries a version keeps): the system's usual place, or, for a portable copy on
// Windows, the file portable.ini beside the program.

#include <wx/string.h>

namespace voraroz {

/// A file of this name beside VorarozPatcher.exe makes that copy portable: its settings go into
/// the file and nothing into the registry. The Windows zip ships one (empty).
inline constexpr char kPortableSettingsFileName[] = "portable.ini";

/// The full path of portable.ini in `programFolder` when the file is there; else an empty text.
wxString PortableSettingsFile(const wxString& programFolder);

/// Keeps the settings of this process in `file` from now on (the settings object in use until
/// then is closed): what the program writes lands there, and what it reads comes from there.
void KeepSettingsIn(const wxString& file);

/// Chooses where the settings live, before anything reads them. On Windows a portable.ini beside
/// the program is used when there is one, and the registry otherwise; elsewhere the desktop's
/// settings folder (~/.config), made when missing.
void OpenProgramSettings();

/// Where the settings are kept, as a user would look for them: the portable file, the registry
/// key or the settings folder. For the message saying that they could not be saved.
wxString ProgramSettingsPlace();

}  // namespace voraroz
