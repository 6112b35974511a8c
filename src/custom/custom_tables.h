#pragma once
// Custom patch tables: free tables of 231 text cells, a grid of 21 rows by 11 columns, each with
// an offsets table ("<base>_CUST_OFFS") whose first row gives every cell's file position. Their
// rows are presets numbered 1..N by ROWID, like those of a version table. Cell i of the grid (row
// by row) is column i of the table; columns are addressed by position, their names come from the
// table itself.

#include "store/history_tables.h"

#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

namespace voraroz {

struct PresetRow;

/// The custom patch table made from a base name: base + "_CUST", or the name itself when it ends
/// in "_CUST" already (in any case of its ASCII letters).
wxString CustomTableName(const wxString& base);

/// Creates "<base>_CUST" and "<base>_CUST_OFFS" with the custom column list when they are missing
/// and appends one empty preset (every cell NULL) to each, all in one transaction. For tables that
/// exist already, each gains one empty row. `base` must not be empty.
void CreateCustomTable(wxSQLite3Database& db, const wxString& base);

/// Writes `cells` into preset `preset` of `table`, cell i into column i, in one transaction; an
/// empty cell is stored as empty text. The values it replaces are kept as a "Save" entry of the
/// table's history in the same transaction, the history pruned to `historyLimit` entries. Given the row as it was `loaded`, the transaction first
/// checks that the row still holds it (else RowChangedElsewhere), and a cell that still shows
/// what was loaded keeps its stored value (a NULL stays NULL). Throws std::runtime_error, writing
/// nothing, when the table does not exist, has fewer columns than there are cells, or has no
/// such preset.
void WriteCustomPreset(wxSQLite3Database& db, const wxString& table, long preset,
                       const std::vector<wxString>& cells, const PresetRow* loaded = nullptr,
                       int historyLimit = kDefaultHistoryLimit);

/// Appends a preset holding `cells` and returns its number, the new preset count. The new row
/// and its cells are written in one transaction, so a failure leaves no empty row behind. Throws
/// as WriteCustomPreset does.
long AppendCustomPreset(wxSQLite3Database& db, const wxString& table,
                        const std::vector<wxString>& cells);

enum class PresetDeletion { Deleted, OnlyPreset, NoSuchPreset };

/// Deletes preset `preset` of `table`, unless it is the table's only preset (a table without rows
/// cannot be shown), and numbers the presets after it down by one, in one transaction, keeping
/// the deleted preset as a "Delete" entry of the table's history. The caller
/// compacts the file afterwards (CompactDatabase). Throws when the table does not exist, and
/// RowChangedElsewhere when the row no longer holds what was `loaded` (when given).
PresetDeletion DeleteCustomPreset(wxSQLite3Database& db, const wxString& table, long preset,
                                  const PresetRow* loaded = nullptr,
                                  int historyLimit = kDefaultHistoryLimit);

/// Copies the first preset of `table` (a NULL stays NULL) onto preset `preset`, column by column,
/// in one transaction, keeping the values it replaces as a "Defaults" entry of the table's
/// history. Throws, writing nothing, when the table does not exist, lacks the 231 cell
/// columns or has no such preset, and RowChangedElsewhere when the row no longer holds what was
/// `loaded` (when given).
void CopyFirstCustomPreset(wxSQLite3Database& db, const wxString& table, long preset,
                           const PresetRow* loaded = nullptr,
                           int historyLimit = kDefaultHistoryLimit);

}  // namespace voraroz
