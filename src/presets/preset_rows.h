#pragma once
// Reading one preset (one row) of a table, and its column names.

#include "store/table_lists.h"

#include <wx/string.h>

#include <optional>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// One row of a table as texts, with the table's column names.
struct PresetRow final {
  std::vector<wxString> names;
  std::vector<wxString> values;
  std::vector<bool> nulls;

  int ColumnCount() const { return static_cast<int>(names.size()); }
  /// The text of column i; nullText stands for SQL NULL.
  wxString Text(int column, const wxString& nullText) const {
    return nulls[column] ? nullText : values[column];
  }
  /// Every column's text; nullText stands for SQL NULL.
  std::vector<wxString> Texts(const wxString& nullText) const;
};

/// How the main page shows SQL NULL: as the text "NULL" (and stores it back as that text).
inline const char kNullText[] = "NULL";

/// The row whose ROWID is `rowid`, or nothing when there is none. The table must exist.
std::optional<PresetRow> ReadPresetRow(wxSQLite3Database& db, const wxString& table, long rowid,
                                       Schema schema = Schema::Main);

/// The first row in ROWID order, or nothing when the table is empty.
std::optional<PresetRow> ReadFirstRow(wxSQLite3Database& db, const wxString& table);

/// The table's column names in order, read from a statement that fetches no row.
std::vector<wxString> ReadColumnNames(wxSQLite3Database& db, const wxString& table,
                                      Schema schema = Schema::Main);

}  // namespace voraroz
