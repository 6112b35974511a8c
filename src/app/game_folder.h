#pragma once
// Working in the game's folder: asked for when the program is started from a menu
// (--choose-folder) or through File › "Open Game Folder…", and remembered for the next choice.

#include <wx/string.h>

namespace voraroz {

/// The folder chosen last time, when it still exists; else the user's home folder.
wxString ProposedGameFolder();

/// Remembers `folder` as the game's folder, which the next choice proposes.
void RememberGameFolder(const wxString& folder);

/// Makes `folder` the working folder, where the program keeps its database and looks for the
/// game, and remembers it. False, with nothing changed, when it cannot be entered.
bool UseGameFolder(const wxString& folder);

/// The question to ask before working in `folder`: empty when it holds the game or a database
/// already; else it would get a new database beside no game, so the question says so.
wxString QuestionBeforeUsing(const wxString& folder);

/// Asks for the game's folder, proposing the last one, and uses it; a folder without the game
/// and without a database is used only when the user agrees. False when the user cancels or the
/// folder cannot be used (then the reason has been shown).
bool ChooseGameFolder();

}  // namespace voraroz
