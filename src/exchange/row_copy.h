#pragma once
// Copying presets between the program's database and the loaded database (attached as "ext"):
// which rows a tree selection names, creating a missing destination table, and appending copies
// of rows to a table, each copy a transaction of its own.
//
// Failures are thrown: wxSQLite3Exception from the engine, std::runtime_error with a UTF-8
// message for the checks made here.

#include "store/table_lists.h"

#include <wx/string.h>

#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// A table of one of the two databases.
struct TableRef final {
  wxString name;
  Schema schema = Schema::Main;

  /// The table as it enters SQL: "name", or "ext"."name" for the loaded database.
  wxString Sql() const;
};

/// The layout a missing destination table is created with.
enum class TableKind {
  Version,  ///< the 941 columns of a version table (offsets tables use the same)
  Custom,   ///< the 231 columns of a custom patch table (custom offsets tables use the same)
};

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

/// Creates `table` with the version or the custom schema unless a table of that name exists
/// (names compare without regard to case). Returns true when it created the table.
bool CreateTableIfMissing(wxSQLite3Database& db, const TableRef& table, TableKind kind);

/// Appends to `destination` a copy of each row of `source` that `numbers` names (positions in
/// row order plus one, as the trees label them), in the order given. A value is copied into the
/// destination column of the same name as text, SQL NULL as the empty text; destination columns
/// the source lacks stay NULL.
///
/// Each copy is one transaction, so a failing row leaves nothing of itself behind while the rows
/// copied before it stay. Before the first copy the destination is checked: it must exist and
/// hold every column of the source, else nothing is copied and the message names the missing
/// columns. Returns the ROWIDs of the new rows.
std::vector<long> AppendRowCopies(wxSQLite3Database& db, const TableRef& source,
                                  const std::vector<long>& numbers, const TableRef& destination);

}  // namespace voraroz
