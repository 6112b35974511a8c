#pragma once
// The history of presets: every write that replaces or removes a preset's values first keeps the
// values it replaces, so that an older state can be looked at and brought back as a new preset.
//
// An entry holds the table (a version, or a custom patch table), the preset's number at the time,
// when, which write, how many fields it changed, the values after the write of the fields it
// changed, and the whole row before the write. That row is kept small: it is stored as the
// columns that differ from a base row (a whole row kept once in its own table and shared by the
// entries close to it), so a Save of one field costs a few hundred bytes, not a whole preset.
//
// Entries are written inside the transaction of the write they belong to: both land or neither
// does. A table keeps its newest `limit` entries; older ones are removed as new ones are written.
//
// Failures are thrown: wxSQLite3Exception from the engine, std::runtime_error with a UTF-8
// message for the checks made here.

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/history_tables.h"

#include <wx/string.h>

#include <optional>
#include <utility>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// The writes that keep a history entry.
enum class HistoryAction {
  Save,           ///< the editor's values written over the preset
  Defaults,       ///< preset 1 copied over the preset
  Delete,         ///< the preset deleted (the later ones move down by one)
  DeleteVersion,  ///< the whole version deleted: one entry for each of its presets
  DeleteTable,    ///< a whole custom patch table deleted, likewise
};

/// The action's name as entries keep and show it: "Save", "Defaults", "Delete", "Delete Version",
/// "Delete Table".
wxString HistoryActionName(HistoryAction action);

/// Keeps the state `before` of preset `preset` of `table`, which the write just made (or about to
/// be made) in the caller's open transaction replaces or removes. For Save and Defaults, call it
/// after the write: the row as written is read back for the values after. For Delete, call it
/// before or after the delete. A write that changed no value keeps nothing. Afterwards the
/// table's entries are pruned to the newest `limit` (0 keeps none: the history is off).
/// Returns the new entry's number, or 0 when nothing was kept. Throws std::logic_error when no
/// transaction is open: an entry must never land without its write.
long RecordPresetHistory(wxSQLite3Database& db, const wxString& table, long preset,
                         HistoryAction action, const PresetRow& before,
                         int limit = kDefaultHistoryLimit);

/// The same, when the texts the write stored are known (a Save): the row after is `before` with
/// `written` laid over it, which spares reading it back. The program's tables keep texts as they
/// are written; a column that converts them ("007" to 7) is kept as written.
long RecordPresetHistory(wxSQLite3Database& db, const wxString& table, long preset,
                         HistoryAction action, const PresetRow& before,
                         const std::vector<ColumnText>& written,
                         int limit = kDefaultHistoryLimit);

/// Keeps every preset of `table` as an entry of `action` (DeleteVersion or DeleteTable), in the
/// caller's open transaction, before the table is dropped. The entries of this one deletion are
/// all kept, even beyond `limit` (a version with more presets than the limit stays whole); only
/// older entries are pruned.
void RecordWholeTableHistory(wxSQLite3Database& db, const wxString& table, HistoryAction action,
                             int limit = kDefaultHistoryLimit);

/// One kept state, as a list shows it.
struct HistoryEntry final {
  long id = 0;
  wxString table;    ///< the version (or custom patch table) the preset belonged to
  long preset = 0;   ///< its number at the time of the write
  wxString when;     ///< local time, "2026-12-14 21:40:05"
  wxString action;   ///< "Save", "Defaults", "Delete", ...
  int fields = 0;    ///< how many fields the write changed (for a deletion: all of them)
  bool removed = false;  ///< the write removed the preset (Delete, Delete Version, Delete Table)

  /// "Save, preset 2: 1 field changed", "Delete, preset 3: 941 fields kept".
  wxString Summary() const;
};

/// The entries of `table`, newest first; only those of one preset number when `preset` is given.
/// Empty when the database keeps no history at all.
std::vector<HistoryEntry> ListPresetHistory(wxSQLite3Database& db, const wxString& table,
                                            std::optional<long> preset = std::nullopt);

/// Where the preset of the entry numbered `id` is now, reading the entries of `history` (the
/// whole list of its table as ListPresetHistory gives it, newest first) written after it: each
/// later deletion of an earlier preset moved it down by one. Nothing when the entry itself removed
/// the preset, when the preset or its whole table was deleted since, or when `history` does not
/// hold the entry. Deletions made by other programs are not seen.
std::optional<long> PresetNumberNow(const std::vector<HistoryEntry>& history, long id);
/// PresetNumberNow of every entry of `history`, in its order, in one pass over its deletions.
std::vector<std::optional<long>> PresetNumbersNow(const std::vector<HistoryEntry>& history);

/// One field of an entry: its value before the write and after it.
struct HistoryField final {
  int column = 0;     ///< position in the kept row
  wxString name;      ///< column name
  wxString label;     ///< the label the window shows ("Cells › Cell 2 › Recharge Time"), else the name
  wxString before;    ///< empty for SQL NULL
  bool beforeNull = false;
  bool removed = false;  ///< the write removed the preset: there is no value after
  wxString after;     ///< empty for SQL NULL
  bool afterNull = false;
};

/// An entry with the fields its write changed (for a deletion: every field of the preset), in
/// column order.
struct HistoryEntryDetail final {
  HistoryEntry entry;
  std::vector<HistoryField> fields;
};

/// The entry numbered `id`; throws a message naming it when there is none.
HistoryEntryDetail ReadHistoryEntry(wxSQLite3Database& db, long id);

/// The whole row an entry keeps: the preset as it was before the write. What "Restore Into
/// Editor" lays over the editor. Throws when there is no such entry.
PresetRow KeptPresetRow(wxSQLite3Database& db, long id);

/// What "Restore Into Editor" lays over the editor showing row `loaded` of the same table: the
/// text of each column of `kept`, at that column's position in `loaded` (matched by name; a
/// column `loaded` lacks is left out; SQL NULL as the empty text the editor shows for it).
/// EditedPreset::Edit takes them as one step, leaving out the columns that do not change.
std::vector<std::pair<int, wxString>> RestoreEdits(const PresetRow& kept, const PresetRow& loaded);

/// Appends the row entry `id` keeps to `table` as a new preset, in one transaction, and returns
/// its number. Nothing is overwritten. Throws, writing nothing, when the entry belongs to another
/// table, the table is missing, or lacks a column the kept row has; columns the kept row lacks
/// stay NULL.
long RestoreAsNewPreset(wxSQLite3Database& db, const wxString& table, long id);

}  // namespace voraroz
