/*
 * Reports the history as kept exactly when the companion file is attached.
 */
#include "store/history_tables.h"

namespace voraroz {

bool HasHistoryTables(wxSQLite3Database& db) { return CompanionAttached(db); }

}  // namespace voraroz
