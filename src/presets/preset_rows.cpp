/*
 * Turns rows of SQLite tables into PresetRow texts and lists a table's column names. The row reads
 * all end in ReadOneRow, which steps the result once, decodes the cells and notes NULLs apart from
 * the texts. ReadPresetRow and ReadFirstRow run a new statement per call, while PresetRowReader
 * keeps one between calls: it compares table and schema version before a read and resets the
 * statement after it. The reader refers to its database without owning it, so the database object
 * has to outlive the reader.
 */
#include "presets/preset_rows.h"

#include "store/sql_names.h"
#include "store/stored_text.h"

#include <wx/wxsqlite3.h>

namespace voraroz {
namespace {

// The value's own bytes, by their length, read as UTF-8 or, failing that, as Windows-1252. A
// number is read as the text the engine gives it.
wxString StoredText(wxSQLite3ResultSet& rows, int column) {
  if (rows.GetColumnType(column) != WXSQLITE_TEXT && rows.GetColumnType(column) != WXSQLITE_BLOB)
    return rows.GetAsString(column);
  int length = 0;
  const unsigned char* bytes = rows.GetBlob(column, length);
  return DecodeStoredText(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::shared_ptr<const std::vector<wxString>> ColumnNamesOf(wxSQLite3ResultSet& rows) {
  auto names = std::make_shared<std::vector<wxString>>();
  names->reserve(rows.GetColumnCount());
  for (int column = 0; column < rows.GetColumnCount(); ++column)
    names->push_back(rows.GetColumnName(column));
  return names;
}

// The result's next row; `names`, when given, are its column names, read before.
std::optional<PresetRow> ReadOneRow(
    wxSQLite3ResultSet& rows, std::shared_ptr<const std::vector<wxString>> names = nullptr) {
  // A result has to be stepped onto a row before its cells can be read; no row means an empty
  // optional, not an error.
  if (!rows.NextRow()) return std::nullopt;
  PresetRow row;
  const int count = rows.GetColumnCount();
  // The parameter is this call's own copy of the pointer, so moving it leaves the caller's pointer
  // in place.
  row.names = names ? std::move(names) : ColumnNamesOf(rows);
  row.values.reserve(count);
  row.nulls.reserve(count);
  for (int column = 0; column < count; ++column) {
    const bool isNull = rows.IsNull(column);
    row.nulls.push_back(isNull);
    row.values.push_back(isNull ? wxString() : StoredText(rows, column));
  }
  return row;
}

}  // namespace

// The NULL flags are compared too, because a NULL is held as an empty text: without them a NULL
// and a stored '' would count as equal. Column names are not compared.
bool PresetRow::SameValues(const PresetRow& other) const {
  return nulls == other.nulls && values == other.values;
}

std::vector<wxString> PresetRow::Texts(const wxString& nullText) const {
  std::vector<wxString> texts;
  texts.reserve(values.size());
  for (int column = 0; column < ColumnCount(); ++column) texts.push_back(Text(column, nullText));
  return texts;
}

std::optional<PresetRow> ReadPresetRow(wxSQLite3Database& db, const wxString& table, long rowid,
                                       Schema schema) {
  wxSQLite3Statement statement =
      db.PrepareStatement("SELECT * FROM " + QuoteTable(table, schema) + " WHERE rowid = ?;");
  statement.Bind(1, wxLongLong(rowid));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  return ReadOneRow(rows);
}

PresetRowReader::PresetRowReader(wxSQLite3Database& db, Rows rows) : m_db(db), m_rows(rows) {}

PresetRowReader::~PresetRowReader() { Forget(); }

void PresetRowReader::Forget() {
  if (m_statement) {
    try {
      m_statement->Finalize();
    } catch (const wxSQLite3Exception&) {
      // Finalizing reports the statement's last failure again, which was reported then.
    }
  }
  m_statement.reset();
  m_table.clear();
  m_names.reset();
}

long long PresetRowReader::SchemaVersion() {
  wxSQLite3ResultSet rows = m_db.ExecuteQuery("PRAGMA main.schema_version;");
  return rows.NextRow() ? rows.GetInt64(0).GetValue() : -1;
}

std::optional<PresetRow> PresetRowReader::Read(const wxString& table, long rowid) {
  // Read before preparing, so a schema change that lands between the two leaves an older number
  // stored and the next Read() prepares again.
  const long long schemaVersion = SchemaVersion();
  if (!m_statement || table != m_table || schemaVersion != m_schemaVersion) {
    Forget();
    // Both forms take exactly one parameter, so the Bind below serves either mode. For the first
    // row the bound number is not NULL, the condition holds, and only the order and the limit
    // choose.
    const wxString which = m_rows == Rows::First ? " WHERE ? IS NOT NULL ORDER BY rowid LIMIT 1;"
                                                 : " WHERE rowid = ?;";
    m_statement = std::make_unique<wxSQLite3Statement>(
        m_db.PrepareStatement("SELECT * FROM " + QuoteMain(table) + which));
    // Set only once preparing has succeeded: if it throws, Forget() has left no statement and the
    // next call starts afresh.
    m_table = table;
    m_schemaVersion = schemaVersion;
  }
  // A statement left stepping would hold the read open, and a later VACUUM would fail: it is
  // reset however the read ends.
  struct ResetAtEnd {
    wxSQLite3Statement& statement;
    ~ResetAtEnd() {
      // An exception leaving a destructor would end the program, so a failed reset is dropped.
      try {
        statement.Reset();
      } catch (const wxSQLite3Exception&) {
      }
    }
  } resetAtEnd{*m_statement};
  m_statement->Bind(1, wxLongLong(rowid));
  wxSQLite3ResultSet rows = m_statement->ExecuteQuery();
  // Forget() clears the names, so they are read once per prepared statement, and again should the
  // column count differ.
  if (!m_names || static_cast<int>(m_names->size()) != rows.GetColumnCount())
    m_names = ColumnNamesOf(rows);
  return ReadOneRow(rows, m_names);
}

std::optional<PresetRow> ReadFirstRow(wxSQLite3Database& db, const wxString& table) {
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT * FROM " + QuoteMain(table) + " ORDER BY rowid LIMIT 1;");
  return ReadOneRow(rows);
}

std::vector<wxString> ReadColumnNames(wxSQLite3Database& db, const wxString& table,
                                      Schema schema) {
  // The names belong to the statement, not to a row, so an empty table gives them as well.
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT * FROM " + QuoteTable(table, schema) + " LIMIT 0;");
  return *ColumnNamesOf(rows);
}

}  // namespace voraroz
