/*
 * Checks, writes, copies, deletes and compares preset rows, reporting its own refusals through
 * Fail or RowChangedElsewhere. Texts reach a table through WriteColumns, which splits them over
 * several UPDATEs; CopyColumns reads a whole source row and hands a range of it to the same
 * function. Several operations take more than one statement, so a failure midway leaves the
 * earlier ones done unless the caller's transaction undoes them. A caller obtains the column names
 * first, from ColumnsOfTable, and passes them on by position.
 */
#include "presets/preset_writes.h"

#include "presets/preset_rows.h"
#include "store/sql_names.h"
#include "store/table_lists.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace voraroz {
namespace {

// The message is stored as UTF-8, so whoever shows what() has to decode it as such.
[[noreturn]] void Fail(const wxString& message) {
  throw std::runtime_error(message.utf8_str().data());
}

wxString NoRow(const wxString& table, long rowid) {
  return wxString::Format("\"%s\" has no preset %ld", table, rowid);
}

}  // namespace

void RequireTable(wxSQLite3Database& db, const wxString& table) {
  if (!TableExists(db, table)) Fail(wxString::Format("there is no table \"%s\"", table));
}

// The checks run from the broadest to the narrowest, so the message names the first thing wrong.
// More columns than `minColumns` are accepted; only fewer are refused.
std::vector<wxString> ColumnsOfTable(wxSQLite3Database& db, const wxString& table, int minColumns) {
  if (table.empty()) Fail("no version is chosen");
  RequireTable(db, table);
  std::vector<wxString> names = ReadColumnNames(db, table);
  if (static_cast<int>(names.size()) < minColumns)
    Fail(wxString::Format("\"%s\" has %d columns, where a version has %d", table, static_cast<int>(names.size()),
                          minColumns));
  return names;
}

bool HasPreset(wxSQLite3Database& db, const wxString& table, long rowid) {
  wxSQLite3Statement statement =
      db.PrepareStatement("SELECT 1 FROM " + QuoteMain(table) + " WHERE rowid = ?;");
  statement.Bind(1, wxLongLong(rowid));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  return rows.NextRow();
}

bool HasSeveralRows(wxSQLite3Database& db, const wxString& table) {
  // The inner LIMIT stops the scan at the second row, so the count is 0, 1 or 2: a table of 5000
  // rows gives 2.
  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT count(*) FROM (SELECT 1 FROM " +
                                            QuoteMain(table) + " LIMIT 2);");
  return rows.NextRow() && rows.GetInt(0) >= 2;
}

// Works in batches: 1200 texts at 500 per statement become texts 0 to 499, 500 to 999 and 1000 to
// 1199. A bad column position is found only when its batch is built, after earlier batches have
// run. An empty list runs no statement, so the row is not looked for either.
void WriteColumns(wxSQLite3Database& db, const wxString& table, const std::vector<wxString>& names,
                  long rowid, const std::vector<ColumnText>& texts, int columnsPerStatement) {
  // At least one column per statement: a step of zero would keep the loop from advancing.
  const size_t perStatement = static_cast<size_t>(std::max(1, columnsPerStatement));
  for (size_t first = 0; first < texts.size(); first += perStatement) {
    const size_t end = std::min(texts.size(), first + perStatement);
    wxString sql = "UPDATE " + QuoteMain(table) + " SET ";
    for (size_t at = first; at < end; ++at) {
      const int column = texts[at].column;
      if (column < 0 || column >= static_cast<int>(names.size()))
        Fail(wxString::Format("\"%s\" has no column %d", table, column));
      if (at > first) sql += ", ";
      sql += QuoteIdentifier(names[column]) + " = ?";
    }
    sql += " WHERE rowid = ?;";
    wxSQLite3Statement statement = db.PrepareStatement(sql);
    // Parameters count from 1 and follow the order of the SET list, which this second pass over
    // the same range repeats. The ROWID takes the number after the last text, so 500 columns bind
    // 501 parameters.
    int parameter = 1;
    for (size_t at = first; at < end; ++at) {
      if (texts[at].null)
        statement.BindNull(parameter++);
      else
        statement.Bind(parameter++, texts[at].text);
    }
    statement.Bind(parameter, wxLongLong(rowid));
    // An UPDATE counts the rows it matched, changed or not: none means the row is gone.
    if (statement.ExecuteUpdate() == 0) Fail(NoRow(table, rowid));
  }
}

long AppendEmptyPreset(wxSQLite3Database& db, const wxString& table,
                    const std::vector<wxString>& names) {
  if (names.empty()) Fail(wxString::Format("\"%s\" has no columns", table));
  db.ExecuteUpdate("INSERT INTO " + QuoteMain(table) + " (" + QuoteIdentifier(names[0]) +
                   ") VALUES (NULL);");
  // The engine keeps this number per connection and replaces it at the next insert, so it is read
  // straight after this one.
  return static_cast<long>(db.GetLastRowId().GetValue());
}

void CopyColumns(wxSQLite3Database& db, const wxString& table, const std::vector<wxString>& names,
                 long fromRowid, long toRowid, int firstColumn, int count) {
  // The source is read in full before anything is written, so copying a row onto itself only
  // rewrites its own values.
  const std::optional<PresetRow> source = ReadPresetRow(db, table, fromRowid);
  if (!source) Fail(NoRow(table, fromRowid));
  // The end is exclusive: from column 2, a count of 3 takes columns 2, 3 and 4 and needs a row of
  // at least 5.
  if (firstColumn < 0 || firstColumn + count > source->ColumnCount())
    Fail(wxString::Format("\"%s\" has no columns %d to %d", table, firstColumn,
                          firstColumn + count - 1));
  std::vector<ColumnText> texts;
  texts.reserve(count);
  for (int column = firstColumn; column < firstColumn + count; ++column)
    texts.push_back({column, source->values[column], source->nulls[column]});
  WriteColumns(db, table, names, toRowid, texts);
}

namespace {
// Compares texts, so a stored number 7 equals the text "7". If row 5 was deleted elsewhere and the
// rest renumbered, the former row 6 now answers to 5 and is reported as changed; if 5 was the last
// row, nothing answers and it is reported as deleted.
void RequireSameRow(const std::optional<PresetRow>& stored, const wxString& table, long rowid,
                    const PresetRow& loaded) {
  if (stored && stored->SameValues(loaded)) return;
  throw RowChangedElsewhere(
      wxString::Format("preset %ld of \"%s\" was %s by another program since it was loaded", rowid,
                       table, stored ? "changed" : "deleted")
          .utf8_str()
          .data());
}
}  // namespace

void RequireRowAsLoaded(wxSQLite3Database& db, const wxString& table, long rowid,
                        const PresetRow& loaded) {
  RequireSameRow(ReadPresetRow(db, table, rowid), table, rowid, loaded);
}

void RequireRowAsLoaded(PresetRowReader& rows, const wxString& table, long rowid,
                        const PresetRow& loaded) {
  RequireSameRow(rows.Read(table, rowid), table, rowid, loaded);
}

void DeleteRowAndRenumber(wxSQLite3Database& db, const wxString& table, long rowid) {
  const wxString quoted = QuoteMain(table);
  // The delete comes first because it frees the number the next row moves into. With rows 1 to 5,
  // deleting 2 turns 3, 4 and 5 into 2, 3 and 4.
  wxSQLite3Statement deletion = db.PrepareStatement("DELETE FROM " + quoted + " WHERE rowid = ?;");
  deletion.Bind(1, wxLongLong(rowid));
  if (deletion.ExecuteUpdate() == 0) Fail(NoRow(table, rowid));
  // SQLite collects the rows first and moves them in ascending order; should a move ever meet a
  // row still in place, the engine refuses it and the caller's transaction undoes the delete.
  wxSQLite3Statement renumbering =
      db.PrepareStatement("UPDATE " + quoted + " SET rowid = rowid - 1 WHERE rowid > ?;");
  renumbering.Bind(1, wxLongLong(rowid));
  // The count is not checked here: deleting the last row leaves none to move, which is no failure.
  renumbering.ExecuteUpdate();
}

// One SELECT takes all three numbers together. Rows written and then rolled back still count in
// total_changes(), so stamps can differ over unchanged data; that costs a needless read, not a
// stale one.
DatabaseStamp StampDatabase(wxSQLite3Database& db) {
  wxSQLite3ResultSet row = db.ExecuteQuery(
      "SELECT (SELECT data_version FROM pragma_data_version), total_changes(), "
      "(SELECT schema_version FROM pragma_schema_version);");
  DatabaseStamp stamp;
  if (row.NextRow()) {
    stamp.dataVersion = row.GetInt64(0).GetValue();
    stamp.totalChanges = row.GetInt64(1).GetValue();
    stamp.schemaVersion = row.GetInt64(2).GetValue();
  }
  return stamp;
}

bool KeepsTextsAsWritten(wxSQLite3Database& db, const wxString& table) {
  wxSQLite3Statement statement =
      db.PrepareStatement("SELECT type FROM pragma_table_info(?, 'main');");
  statement.Bind(1, table);
  wxSQLite3ResultSet columns = statement.ExecuteQuery();
  // An unknown table gives no rows here, and `any` makes the answer false for it instead of true.
  bool any = false;
  while (columns.NextRow()) {
    any = true;
    // The engine's rules of affinity, in their order: "INT" is integer; "CHAR", "CLOB" or
    // "TEXT" is text; "BLOB" or no type keeps a value as given; anything else is numeric.
    const wxString type = columns.GetAsString(0).Upper();
    // Tested first because it outranks the text types: "CHARINT" holds both words, and the engine
    // treats it as integer.
    if (type.Contains("INT")) return false;
    if (type.Contains("CHAR") || type.Contains("CLOB") || type.Contains("TEXT")) continue;
    if (type.empty() || type.Contains("BLOB")) continue;
    return false;
  }
  return any;
}

}  // namespace voraroz
