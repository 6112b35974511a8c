#pragma once
// Copying presets between the program's database and the loaded database (attached as "ext"):
// which rows a tree selection names and appending copies of rows to tables, all inside the
// caller's one transaction. A missing destination is made with CreateTableIfMissing
// (store/version_store.h).
//
// Failures are thrown: wxSQLite3Exception from the engine, std::runtime_error with a UTF-8
// message for the checks made here.

#include "store/table_lists.h"
#include "store/version_store.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// One selected item of a database tree. Table items hang under the hidden root; row items hang
/// under a table item and are labelled with the row's position plus one.
struct SelectedTreeItem final {
  bool isTable = false;
  wxString table;  ///< a table item's own label, or a row item's parent label
  wxString label;  ///< the item's own label
};

/// The selected rows of one table, in row order: a row's place in `numbers` plus one is its run
/// position, its place among the selected rows of its table.
struct RowRun final {
  wxString table;
  std::vector<long> numbers;  ///< row labels read as numbers: position in the table plus one
};

/// Groups the selected items of a tree, taken in tree order, into runs of rows: a row item starts
/// a new run when the item selected before it is not a row of the same table. Table items are
/// skipped: no table is ever copied whole. Throws when a row label is not a row number.
std::vector<RowRun> SelectedRowRuns(const std::vector<SelectedTreeItem>& items);

/// The rows of one source table to append to one destination table.
struct CopyRun final {
  TableRef source;
  std::vector<long> numbers;  ///< positions in row order plus one, as the trees label them
  TableRef destination;
};

/// Told after each group of copied rows (a few dozen at most) how many rows of all runs are copied
/// so far; returns false to stop the copy. The caller then rolls its transaction back.
using CopyProgress = std::function<bool(size_t copied, size_t total)>;

/// Appends to each run's destination a copy of each row of its source that its numbers name, run
/// after run, each run in the order of its numbers. A value is copied into the destination
/// column of the same name as text, SQL NULL as the empty text; destination columns the source
/// lacks stay NULL.
///
/// Opens no transaction: the caller runs the whole copy inside one, so that all of it lands or
/// none of it does. Each run is checked before its first row is copied: both tables must exist,
/// the destination must hold every column of the source (else the message names the missing
/// columns), and every number must name a row. Each run prepares one statement, which then copies
/// its rows inside the engine, rows with consecutive ROWIDs a group at a time. Returns false
/// when `progress` asked to stop.
bool AppendRowCopies(wxSQLite3Database& db, const std::vector<CopyRun>& runs,
                     const CopyProgress& progress);

/// True when the two schemas of the connection are one and the same file: the user loaded the
/// program's own database.
bool AttachedIsMainFile(wxSQLite3Database& db);

}  // namespace voraroz
