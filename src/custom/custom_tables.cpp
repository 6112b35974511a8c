/*
 * Creates custom patch tables and changes their presets, keeping the preset history in step. The
 * functions that change presets check the table before opening a transaction, so a wrong table or
 * too few columns throws before anything is touched. Saving, deleting and copying the first preset
 * then read the old row inside the transaction, make the change, record the old values and commit
 * last. An exception on the way leaves neither the change nor its history entry.
 */
#include "custom/custom_tables.h"

#include "presets/preset_history.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/transaction.h"

#include <wx/wxsqlite3.h>

#include <stdexcept>

namespace voraroz {
namespace {

[[noreturn]] void Fail(const wxString& reason) {
  throw std::runtime_error(std::string(reason.utf8_str()));
}

// The table's column names, when it has a column for each of `cells`.
std::vector<wxString> CellColumns(wxSQLite3Database& db, const wxString& table,
                                  const std::vector<wxString>& cells) {
  RequireTable(db, table);
  std::vector<wxString> names = ReadColumnNames(db, table);
  // Extra columns are accepted and their names returned too: for 231 cells, 230 columns throw,
  // while 232 pass and give 232 names.
  if (names.size() < cells.size())
    Fail(wxString::Format("\"%s\" has %d columns, where a custom patch table has %d", table,
                          static_cast<int>(names.size()), static_cast<int>(cells.size())));
  return names;
}

// Runs before the transaction opens, so the row may still vanish afterwards; RowBeforeWrite
// repeats the check inside.
void RequirePreset(wxSQLite3Database& db, const wxString& table, long preset) {
  if (!HasPreset(db, table, preset))
    Fail(wxString::Format("\"%s\" has no preset %ld", table, preset));
}

// Cell i goes into column i. With the row as it was loaded, a cell that still shows what was
// loaded is left out, so its stored value stays as it is (a NULL stays NULL).
std::vector<ColumnText> CellTexts(const std::vector<wxString>& cells,
                                  const PresetRow* loaded = nullptr) {
  std::vector<ColumnText> texts;
  texts.reserve(cells.size());
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    const int column = static_cast<int>(cell);
    // A cell beyond the loaded row's columns has nothing to compare with, so it is written.
    if (loaded && column < loaded->ColumnCount() && loaded->Shown(column) == cells[cell]) continue;
    texts.push_back({column, cells[cell]});
  }
  return texts;
}

// The row a write is about to replace, read inside the write's transaction. With the row as it
// was `loaded`, it must still hold that (else RowChangedElsewhere).
PresetRow RowBeforeWrite(wxSQLite3Database& db, const wxString& table, long preset,
                         const PresetRow* loaded) {
  std::optional<PresetRow> row = ReadPresetRow(db, table, preset);
  // Read once; the check reads again only to word its refusal.
  if (loaded && (!row || !row->SameValues(*loaded))) RequireRowAsLoaded(db, table, preset, *loaded);
  if (!row) Fail(wxString::Format("\"%s\" has no preset %ld", table, preset));
  return std::move(*row);
}

// An existing table keeps its own columns, so the names for the new row are read back from it.
// Each call adds a row, even when the table was there.
void CreateWithEmptyRow(wxSQLite3Database& db, const wxString& table) {
  db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS " + QuoteMain(table) + " (" + CustomSchema() + ");");
  AppendEmptyPreset(db, table, ReadColumnNames(db, table));
}

}  // namespace

// "AB" gives "AB_CUST", while "ab_cust" comes back unchanged.
wxString CustomTableName(const wxString& base) {
  return HasCustomSuffix(base) ? base : base + kCustomSuffix;
}

void CreateCustomTable(wxSQLite3Database& db, const wxString& base) {
  const wxString table = CustomTableName(base);
  Transaction creation(db);
  CreateWithEmptyRow(db, table);
  // Built from the suffixed name: base "AB" gives "AB_CUST_OFFS".
  CreateWithEmptyRow(db, table + kOffsetsSuffix);
  creation.Commit();
}

void WriteCustomPreset(wxSQLite3Database& db, const wxString& table, long preset,
                       const std::vector<wxString>& cells, const PresetRow* loaded,
                       int historyLimit) {
  const std::vector<wxString> names = CellColumns(db, table, cells);
  RequirePreset(db, table, preset);
  // Immediate takes SQLite's write lock at the start, so no other connection can change the row
  // between reading it and replacing it.
  Transaction saving(db, Transaction::Kind::Immediate);
  const PresetRow before = RowBeforeWrite(db, table, preset, loaded);
  const std::vector<ColumnText> texts = CellTexts(cells, loaded);
  WriteColumns(db, table, names, preset, texts);
  RecordPresetHistory(db, table, preset, HistoryAction::Save, before, texts, historyLimit);
  saving.Commit();
}

long AppendCustomPreset(wxSQLite3Database& db, const wxString& table,
                        const std::vector<wxString>& cells) {
  const std::vector<wxString> names = CellColumns(db, table, cells);
  Transaction adding(db);
  const long preset = AppendEmptyPreset(db, table, names);
  // Without a loaded row no cell is skipped, so empty cells replace the new row's NULLs with empty
  // text.
  WriteColumns(db, table, names, preset, CellTexts(cells));
  adding.Commit();
  return preset;
}

PresetDeletion DeleteCustomPreset(wxSQLite3Database& db, const wxString& table, long preset,
                                  const PresetRow* loaded, int historyLimit) {
  RequireTable(db, table);
  // Tested before the row count, so a wrong number in a table with one row gives NoSuchPreset, not
  // OnlyPreset.
  if (!HasPreset(db, table, preset)) return PresetDeletion::NoSuchPreset;
  if (!HasSeveralRows(db, table)) return PresetDeletion::OnlyPreset;
  Transaction deletion(db, Transaction::Kind::Immediate);
  const PresetRow before = RowBeforeWrite(db, table, preset, loaded);
  // Deleting preset 2 of 4 turns 3 and 4 into 2 and 3, so the old row must be read before this.
  DeleteRowAndRenumber(db, table, preset);
  RecordPresetHistory(db, table, preset, HistoryAction::Delete, before, historyLimit);
  deletion.Commit();
  return PresetDeletion::Deleted;
}

void CopyFirstCustomPreset(wxSQLite3Database& db, const wxString& table, long preset,
                           const PresetRow* loaded, int historyLimit) {
  // The blank cells serve only as a count for the column check; their texts are never written.
  const std::vector<wxString> names =
      CellColumns(db, table, std::vector<wxString>(kCustomColumnCount));
  RequirePreset(db, table, preset);
  Transaction copying(db, Transaction::Kind::Immediate);
  const PresetRow before = RowBeforeWrite(db, table, preset, loaded);
  // Covers every column the table has, including those past the 231 cells.
  CopyColumns(db, table, names, 1, preset, 0, static_cast<int>(names.size()));
  RecordPresetHistory(db, table, preset, HistoryAction::Defaults, before, historyLimit);
  copying.Commit();
}

}  // namespace voraroz
