#pragma once
// Writing presets: storing texts into the columns of one row, appending an empty row, copying
// columns from one row to another, and deleting a row with the renumbering that keeps ROWIDs
// 1..N. The compaction that follows a deletion is CompactDatabase (store/version_store.h).
//
// None of these opens a transaction: callers that write several steps enclose them in one, so a
// failure leaves nothing half-written. Failures are thrown (wxSQLite3Exception from the engine,
// std::runtime_error with a UTF-8 message for the checks made here).

#include <wx/string.h>

#include <stdexcept>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// A text to store in the column at a position of a table, or SQL NULL.
struct ColumnText final {
  int column;
  wxString text;
  bool null = false;
};

struct PresetRow;
class PresetRowReader;

/// Thrown when a row no longer holds what the editor loaded from it: another program (or another
/// copy of this one) changed, deleted or renumbered it since. The message says so in the user's
/// words; the caller may offer to load the row again.
class RowChangedElsewhere final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Throws RowChangedElsewhere unless row `rowid` of `table` holds exactly the values of `loaded`
/// (NULLs in the same columns). Run it inside the transaction that writes the row, begun as an
/// immediate one, so that nothing can change the row between the check and the write.
void RequireRowAsLoaded(wxSQLite3Database& db, const wxString& table, long rowid,
                        const PresetRow& loaded);
/// The same, reading the row through a reader that keeps its statement.
void RequireRowAsLoaded(PresetRowReader& rows, const wxString& table, long rowid,
                        const PresetRow& loaded);

/// How many columns one UPDATE sets. Well below SQLite's lowest limit of bound parameters (999),
/// and enough that a whole preset takes two statements.
constexpr int kColumnsPerStatement = 500;

/// Throws a message that names the table unless it exists.
void RequireTable(wxSQLite3Database& db, const wxString& table);

/// The column names of `table` by position, when it is a table of at least `minColumns` columns;
/// otherwise throws a message that says what is wrong.
std::vector<wxString> ColumnsOfTable(wxSQLite3Database& db, const wxString& table, int minColumns);

/// True when `table` holds a row (a preset) whose ROWID is `rowid`.
bool HasPreset(wxSQLite3Database& db, const wxString& table, long rowid);

/// True when `table` holds two rows or more, found without walking the table.
bool HasSeveralRows(wxSQLite3Database& db, const wxString& table);

/// Stores each text into its column of row `rowid` of `table`, as text ("NULL" stays those four
/// letters), or SQL NULL where the ColumnText says so. `names` are the table's column names by position; they enter the statement as
/// quoted identifiers and the texts as bound parameters. Up to `columnsPerStatement` columns go
/// into one UPDATE (1 gives one update per column; the stored result is the same). Throws when
/// the row does not exist.
void WriteColumns(wxSQLite3Database& db, const wxString& table, const std::vector<wxString>& names,
                  long rowid, const std::vector<ColumnText>& texts,
                  int columnsPerStatement = kColumnsPerStatement);

/// Appends a row whose columns are all NULL (the table's first column is named, given NULL);
/// returns its ROWID, one past the largest.
long AppendEmptyPreset(wxSQLite3Database& db, const wxString& table,
                    const std::vector<wxString>& names);

/// Copies `count` columns from `firstColumn` on of row `fromRowid` onto row `toRowid`, as texts;
/// SQL NULL stays NULL. Throws when either row does not exist.
void CopyColumns(wxSQLite3Database& db, const wxString& table, const std::vector<wxString>& names,
                 long fromRowid, long toRowid, int firstColumn, int count);

/// Deletes row `rowid` and moves every later row down by one, so the ROWIDs stay 1..N without a
/// gap whatever the compaction afterwards does. Throws when the row does not exist.
void DeleteRowAndRenumber(wxSQLite3Database& db, const wxString& table, long rowid);

/// A moment of the program's database as its connection sees it: the commits of other
/// connections (PRAGMA data_version), the rows this connection has written (total_changes()) and
/// the schema (PRAGMA schema_version). Two equal stamps of one connection mean that its main
/// database holds the same rows and tables at both moments, so a row read at the first still
/// holds at the second without being read again.
struct DatabaseStamp final {
  long long dataVersion = -1;
  long long totalChanges = -1;
  long long schemaVersion = -1;
  bool operator==(const DatabaseStamp& other) const {
    return dataVersion == other.dataVersion && totalChanges == other.totalChanges &&
           schemaVersion == other.schemaVersion;
  }
  bool operator!=(const DatabaseStamp& other) const { return !(*this == other); }
};

DatabaseStamp StampDatabase(wxSQLite3Database& db);

/// True when every column of `table` keeps a text as it is written: the columns' declared types
/// give them text affinity or none (the program's own "char"), never a numeric one that would
/// store "007" as 7. A row read back after such a write holds exactly the texts written.
bool KeepsTextsAsWritten(wxSQLite3Database& db, const wxString& table);

}  // namespace voraroz
