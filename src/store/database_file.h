#pragma once
// Opening the program's database beside the game: made when missing, and when its folder may not
// be written, a message that says so and what to do instead of the engine's "unable to open
// database file".

#include "store/companion_file.h"

#include <wx/string.h>

class wxSQLite3Database;

namespace voraroz {

/// Opens the program's database at `path` (making it when missing), waits up to
/// `busyTimeoutMilliseconds` for a database another program has locked, and prepares it
/// (PrepareProgramDatabase, which attaches the companion file beside it and returns what became
/// of that). When this user may not write the database or its folder, throws std::runtime_error
/// saying which and what to do. A database this call made and could not finish is removed, with
/// the journal files the engine made beside it: nothing half-made stays. A database that was
/// there before is never removed.
CompanionState OpenProgramDatabase(wxSQLite3Database& db, const wxString& path,
                                   int busyTimeoutMilliseconds = kBusyTimeoutMilliseconds);

}  // namespace voraroz
