#pragma once
// A database that another program holds for writing (a database browser with unsaved edits, a
// second copy of this program in the middle of a save): how to tell it from other failures, and
// how to say it in the user's words rather than the engine's "database is locked".

#include <wx/string.h>

class wxSQLite3Exception;

namespace voraroz {

/// True when a statement failed because another connection holds the database (busy or locked).
bool IsDatabaseBusy(const wxSQLite3Exception& error);

/// "another program is writing "Voraroz Patcher.db" (it holds the database locked): try again
/// once that program has saved or closed it"; `fileName` is the database's file name.
wxString DatabaseBusyReason(const wxString& fileName);

}  // namespace voraroz
