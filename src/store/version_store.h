#pragma once
// Creating, seeding and deleting versions: a version is a version table and its offsets table.

#include <wx/string.h>

class wxSQLite3Database;

namespace voraroz {

/// Makes sure the built-in version exists: creates "UIM06" and "UIM06_OFFS" when missing, and
/// when "UIM06" has no row, seeds it with the default values and its offsets table with the
/// default offsets (both inserts in one transaction). Only the row count of "UIM06" decides.
void PrepareProgramDatabase(wxSQLite3Database& db);

}  // namespace voraroz
