#include "store/database_busy.h"

#include <wx/wxsqlite3.h>

namespace voraroz {

namespace {

// The engine's primary result codes for a database another connection holds (SQLITE_BUSY and
// SQLITE_LOCKED; its own header cannot be included beside the wrapper's, which reuses the names).
constexpr int kBusy = 5;
constexpr int kLocked = 6;

}  // namespace

bool IsDatabaseBusy(const wxSQLite3Exception& error) {
  return error.GetErrorCode() == kBusy || error.GetErrorCode() == kLocked;
}

wxString DatabaseBusyReason(const wxString& fileName) {
  return wxString::Format("another program is writing \"%s\" (it holds the database locked): try "
                          "again once that program has saved or closed it",
                          fileName);
}

}  // namespace voraroz
