#pragma once
// Reading one preset (one row) of a table, and its column names.

#include "store/table_lists.h"

#include <wx/string.h>

#include <memory>
#include <optional>
#include <vector>

class wxSQLite3Database;
class wxSQLite3Statement;

namespace voraroz {

/// One row of a table as texts, with the table's column names. A text value is read by its
/// length, as UTF-8 or, when its bytes are not UTF-8, as Windows-1252.
struct PresetRow final {
  /// The columns' names. Rows read through one statement share them: a version has 941, and
  /// copying them at every read cost as much as decoding the values.
  std::shared_ptr<const std::vector<wxString>> names;
  /// The columns' texts, an empty text for SQL NULL.
  std::vector<wxString> values;
  std::vector<bool> nulls;

  int ColumnCount() const { return names ? static_cast<int>(names->size()) : 0; }
  const wxString& Name(int column) const { return (*names)[column]; }
  /// The text of column i; nullText stands for SQL NULL.
  wxString Text(int column, const wxString& nullText) const {
    return nulls[column] ? nullText : values[column];
  }
  /// What an editor shows for column i: its text, and nothing for SQL NULL.
  wxString Shown(int column) const { return Text(column, wxEmptyString); }
  /// Every column's text; nullText stands for SQL NULL.
  std::vector<wxString> Texts(const wxString& nullText) const;
  /// True when both rows hold the same values, NULLs in the same columns.
  bool SameValues(const PresetRow& other) const;
};

/// The row whose ROWID is `rowid`, or nothing when there is none. The table must exist.
std::optional<PresetRow> ReadPresetRow(wxSQLite3Database& db, const wxString& table, long rowid,
                                       Schema schema = Schema::Main);

/// Reads rows of the main schema's tables by ROWID through one statement kept prepared: preparing
/// a SELECT of a version's 941 columns takes longer than running it, and the editor reads the
/// same table again and again. Another table, or a schema changed since, prepares anew.
/// Forget() it before its database closes: a statement left open keeps the file open.
class PresetRowReader final {
 public:
  /// Which row Read() reads.
  enum class Rows {
    ByRowid,  ///< the row of the ROWID asked for
    First,    ///< the first row in ROWID order, whatever ROWID is asked for (an offsets table)
  };
  explicit PresetRowReader(wxSQLite3Database& db, Rows rows = Rows::ByRowid);
  ~PresetRowReader();
  PresetRowReader(const PresetRowReader&) = delete;
  PresetRowReader& operator=(const PresetRowReader&) = delete;

  /// As ReadPresetRow.
  std::optional<PresetRow> Read(const wxString& table, long rowid);
  /// Finalizes the kept statement.
  void Forget();

 private:
  long long SchemaVersion();

  wxSQLite3Database& m_db;
  Rows m_rows;
  wxString m_table;
  long long m_schemaVersion = -1;
  std::unique_ptr<wxSQLite3Statement> m_statement;
  std::shared_ptr<const std::vector<wxString>> m_names;
};

/// The first row in ROWID order, or nothing when the table is empty.
std::optional<PresetRow> ReadFirstRow(wxSQLite3Database& db, const wxString& table);

/// The table's column names in order, read from a statement that fetches no row.
std::vector<wxString> ReadColumnNames(wxSQLite3Database& db, const wxString& table,
                                      Schema schema = Schema::Main);

}  // namespace voraroz
