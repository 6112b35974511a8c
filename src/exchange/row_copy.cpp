#include "exchange/row_copy.h"

#include "presets/preset_rows.h"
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

// Rows copied by one statement at most: a copy that takes long still reports its progress, and
// can be stopped, a few times a second.
constexpr size_t kRowsPerStatement = 64;

// The statement that appends copies of the source rows whose ROWIDs lie in a range, in ROWID
// order, matching columns by name: the engine moves the values itself, as text, NULL as the
// empty text, so that no value passes through the program. Prepared once per run; each use binds
// the first and the last ROWID.
wxString AppendCopySql(const TableRef& source, const std::vector<wxString>& names,
                       const TableRef& destination) {
  wxString columns, values;
  for (size_t column = 0; column < names.size(); ++column) {
    if (column > 0) {
      columns += ", ";
      values += ", ";
    }
    const wxString quoted = QuoteIdentifier(names[column]);
    columns += quoted;
    values += "ifnull(CAST(" + quoted + " AS TEXT), '')";
  }
  return "INSERT INTO " + destination.Sql() + " (" + columns + ") SELECT " + values + " FROM " +
         source.Sql() + " WHERE rowid BETWEEN ? AND ? ORDER BY rowid;";
}

}  // namespace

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

bool AppendRowCopies(wxSQLite3Database& db, const std::vector<CopyRun>& runs,
                     const CopyProgress& progress) {
  size_t total = 0;
  for (const CopyRun& run : runs) total += run.numbers.size();
  size_t copied = 0;
  for (const CopyRun& run : runs) {
    if (run.numbers.empty()) continue;
    if (!TableExists(db, run.source.name, run.source.schema))
      Fail(wxString::Format("there is no table \"%s\" to copy from", run.source.name));
    if (!TableExists(db, run.destination.name, run.destination.schema))
      Fail(wxString::Format("there is no table \"%s\" to copy into", run.destination.name));
    const std::vector<wxString> names = ReadColumnNames(db, run.source.name, run.source.schema);
    CheckColumns(names, run.source,
                 ReadColumnNames(db, run.destination.name, run.destination.schema),
                 run.destination);
    const std::vector<long> sourceRowIds = RowIdsOf(db, run.source, run.numbers);

    wxSQLite3Statement append =
        db.PrepareStatement(AppendCopySql(run.source, names, run.destination));
    // Rows whose ROWIDs follow one another, as a table's rows in their own order do, go in
    // together.
    for (size_t first = 0; first < sourceRowIds.size();) {
      size_t end = first + 1;
      while (end < sourceRowIds.size() && end - first < kRowsPerStatement &&
             sourceRowIds[end] == sourceRowIds[end - 1] + 1)
        ++end;
      append.Bind(1, wxLongLong(sourceRowIds[first]));
      append.Bind(2, wxLongLong(sourceRowIds[end - 1]));
      if (append.ExecuteUpdate() != static_cast<int>(end - first))
        Fail(wxString::Format("a row of \"%s\" has gone", run.source.name));
      append.Reset();
      copied += end - first;
      first = end;
      if (progress && !progress(copied, total)) return false;
    }
  }
  return true;
}

bool AttachedIsMainFile(wxSQLite3Database& db) {
  wxString mainFile, attachedFile;
  wxSQLite3ResultSet schemas = db.ExecuteQuery("PRAGMA database_list;");
  while (schemas.NextRow()) {
    const wxString name = schemas.GetAsString(1);
    if (name == "main") mainFile = schemas.GetAsString(2);
    if (name == kExternalSchema) attachedFile = schemas.GetAsString(2);
  }
  return !mainFile.empty() && mainFile == attachedFile;
}

}  // namespace voraroz
