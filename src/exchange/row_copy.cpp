#include "exchange/row_copy.h"

#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace voraroz {
namespace {

[[noreturn]] void Fail(const wxString& message) {
  throw std::runtime_error(message.utf8_str().data());
}

/// How many columns one statement of a copy names: a version row takes two statements, which
/// keeps every statement below the lowest limit of bound parameters that SQLite builds use (999).
constexpr size_t kColumnsPerStatement = 500;

/// How many missing columns a message names before it only counts the rest.
constexpr size_t kMissingColumnsNamed = 10;

/// SQLite compares identifiers without regard to case, for ASCII letters only.
wxString FoldCase(const wxString& name) {
  wxString folded;
  folded.reserve(name.length());
  for (wxUniChar c : name) folded += (c >= 'A' && c <= 'Z') ? wxUniChar(c.GetValue() + 32) : c;
  return folded;
}

void CheckColumns(const std::vector<wxString>& sourceNames, const TableRef& source,
                  const std::vector<wxString>& destinationNames, const TableRef& destination) {
  std::set<wxString> present;
  for (const wxString& name : destinationNames) present.insert(FoldCase(name));
  std::vector<wxString> missing;
  for (const wxString& name : sourceNames)
    if (present.count(FoldCase(name)) == 0) missing.push_back(name);
  if (missing.empty()) return;

  wxString list;
  for (size_t index = 0; index < missing.size() && index < kMissingColumnsNamed; ++index) {
    if (index > 0) list += ", ";
    list += missing[index];
  }
  if (missing.size() > kMissingColumnsNamed)
    list += wxString::Format(" and %d more", static_cast<int>(missing.size() - kMissingColumnsNamed));
  Fail(wxString::Format("cannot copy rows of \"%s\": \"%s\" has no %s named %s", source.name,
                        destination.name, missing.size() == 1 ? "column" : "columns", list));
}

// The ROWIDs of the rows at the given positions (numbers are positions plus one), in the order
// of `numbers`, found in one pass over the table's ROWIDs. In the program's own tables a row's
// position and ROWID agree, but a file written by another program may have gaps.
std::vector<long> RowIdsOf(wxSQLite3Database& db, const TableRef& table,
                           const std::vector<long>& numbers) {
  std::map<long, long> rowIdOfNumber;
  for (long number : numbers) rowIdOfNumber.emplace(number, 0);
  const long lastWanted = rowIdOfNumber.rbegin()->first;

  wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT rowid FROM " + table.Sql() + " ORDER BY rowid;");
  auto wanted = rowIdOfNumber.begin();
  for (long number = 1; number <= lastWanted && rows.NextRow(); ++number) {
    if (wanted->first != number) continue;
    wanted->second = static_cast<long>(rows.GetInt64(0).GetValue());
    ++wanted;
  }
  if (wanted != rowIdOfNumber.end())
    Fail(wxString::Format("\"%s\" has no row %ld", table.name, wanted->first));

  std::vector<long> rowIds;
  rowIds.reserve(numbers.size());
  for (long number : numbers) rowIds.push_back(rowIdOfNumber[number]);
  return rowIds;
}

// The statements that write one copied row: an INSERT naming the first columns, then UPDATEs of
// the new row for the rest, each naming at most kColumnsPerStatement columns.
class RowWriter final {
 public:
  RowWriter(wxSQLite3Database& db, const TableRef& table, const std::vector<wxString>& names)
      : m_db(db) {
    for (size_t first = 0; first < names.size(); first += kColumnsPerStatement) {
      const size_t end = std::min(names.size(), first + kColumnsPerStatement);
      wxString sql;
      if (first == 0) {
        wxString columns, values;
        for (size_t column = first; column < end; ++column) {
          if (column > first) {
            columns += ", ";
            values += ", ";
          }
          columns += QuoteIdentifier(names[column]);
          values += "?";
        }
        sql = "INSERT INTO " + table.Sql() + " (" + columns + ") VALUES (" + values + ");";
      } else {
        wxString assignments;
        for (size_t column = first; column < end; ++column) {
          if (column > first) assignments += ", ";
          assignments += QuoteIdentifier(names[column]) + " = ?";
        }
        sql = "UPDATE " + table.Sql() + " SET " + assignments + " WHERE rowid = ?;";
      }
      m_statements.push_back({db.PrepareStatement(sql), first, end});
    }
  }

  /// Writes a new row holding `values`; returns its ROWID.
  long Append(const std::vector<wxString>& values) {
    long rowId = 0;
    for (Piece& piece : m_statements) {
      int parameter = 1;
      for (size_t column = piece.first; column < piece.end; ++column)
        piece.statement.Bind(parameter++, values[column]);
      if (piece.first > 0) piece.statement.Bind(parameter, wxLongLong(rowId));
      piece.statement.ExecuteUpdate();
      if (piece.first == 0) rowId = static_cast<long>(m_db.GetLastRowId().GetValue());
    }
    return rowId;
  }

 private:
  struct Piece {
    wxSQLite3Statement statement;
    size_t first;
    size_t end;
  };
  wxSQLite3Database& m_db;
  std::vector<Piece> m_statements;
};

// The texts of one row, NULL read as the empty text.
std::vector<wxString> ReadRowTexts(wxSQLite3Database& db, const TableRef& table, long rowId) {
  const std::optional<PresetRow> row = ReadPresetRow(db, table.name, rowId, table.schema);
  if (!row) Fail(wxString::Format("a row of \"%s\" has gone", table.name));
  return row->Texts(wxEmptyString);
}

}  // namespace

wxString TableRef::Sql() const { return QuoteTable(name, schema); }

std::vector<RowRun> SelectedRowRuns(const std::vector<SelectedTreeItem>& items) {
  std::vector<RowRun> runs;
  const SelectedTreeItem* previous = nullptr;
  for (const SelectedTreeItem& item : items) {
    if (!item.isTable) {
      long number = 0;
      if (!item.label.ToLong(&number) || number < 1)
        Fail(wxString::Format("\"%s\" is not a row of \"%s\"", item.label, item.table));
      const bool sameRun = previous && !previous->isTable && previous->table == item.table;
      if (!sameRun) runs.push_back({item.table, {}});
      runs.back().numbers.push_back(number);
    }
    previous = &item;
  }
  return runs;
}

bool CreateTableIfMissing(wxSQLite3Database& db, const TableRef& table, TableKind kind) {
  if (TableExists(db, table.name, table.schema)) return false;
  const wxString& schema = kind == TableKind::Custom ? CustomSchema() : VersionSchema();
  db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS " + table.Sql() + " (" + schema + ");");
  return true;
}

std::vector<long> AppendRowCopies(wxSQLite3Database& db, const TableRef& source,
                                  const std::vector<long>& numbers, const TableRef& destination) {
  if (numbers.empty()) return {};
  if (!TableExists(db, source.name, source.schema))
    Fail(wxString::Format("there is no table \"%s\" to copy from", source.name));
  if (!TableExists(db, destination.name, destination.schema))
    Fail(wxString::Format("there is no table \"%s\" to copy into", destination.name));

  const std::vector<wxString> names = ReadColumnNames(db, source.name, source.schema);
  CheckColumns(names, source, ReadColumnNames(db, destination.name, destination.schema),
               destination);
  const std::vector<long> sourceRowIds = RowIdsOf(db, source, numbers);

  RowWriter writer(db, destination, names);
  std::vector<long> copies;
  copies.reserve(sourceRowIds.size());
  for (long sourceRowId : sourceRowIds) {
    const std::vector<wxString> texts = ReadRowTexts(db, source, sourceRowId);
    if (texts.size() != names.size()) Fail(wxString::Format("\"%s\" has changed", source.name));
    // All writes of a row are one transaction: a failure rolls back this row alone, and the rows
    // committed before it stay. The source is read before it begins, so that the transaction
    // holds no lock on the source's file: when the user has loaded the program's own database
    // file, both schemas are the same file, and a read lock held by one would keep the other
    // waiting at its commit.
    wxSQLite3Transaction copy(&db);
    copies.push_back(writer.Append(texts));
    copy.Commit();
  }
  return copies;
}

}  // namespace voraroz
