#include "presets/preset_history.h"

#include "store/field_catalog.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/transaction.h"

#include <nlohmann/json.hpp>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace voraroz {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const wxString& message) {
  throw std::runtime_error(message.utf8_str().data());
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

wxString HistoryTable() { return QuoteOwn(kPresetHistoryTable); }
wxString BaseTable() { return QuoteOwn(kPresetHistoryBaseTable); }

// A row's value as the history keeps it: its text, or null for SQL NULL.
Json ValueOf(const PresetRow& row, int column) {
  return row.nulls[column] ? Json(nullptr) : Json(Utf8(row.values[column]));
}

bool SameValue(const PresetRow& a, int aColumn, const PresetRow& b, int bColumn) {
  return a.nulls[aColumn] == b.nulls[bColumn] && a.values[aColumn] == b.values[bColumn];
}

// The column lists of the program's own tables, which a base row names instead of listing them:
// a version's names alone are half the size of its values.
const char kVersionColumns[] = "version";
const char kCustomColumns[] = "custom";

const std::shared_ptr<const std::vector<wxString>>& VersionColumnNames() {
  static const auto names = [] {
    auto list = std::make_shared<std::vector<wxString>>();
    for (const FieldInfo& field : VersionFields()) list->push_back(field.name);
    return std::shared_ptr<const std::vector<wxString>>(std::move(list));
  }();
  return names;
}

const std::shared_ptr<const std::vector<wxString>>& CustomColumnNames() {
  static const auto names = [] {
    auto list = std::make_shared<std::vector<wxString>>();
    for (int row = 0; row < kCustomGridRows; ++row)
      for (int column = 0; column < kCustomGridColumns; ++column)
        list->push_back(wxString::Format("%d_%d", row, column));
    return std::shared_ptr<const std::vector<wxString>>(std::move(list));
  }();
  return names;
}

// A base row as it is stored: {"columns": "version" | "custom" | [names], "values": [text or
// null, ...]}.
Json RowToJson(const PresetRow& row) {
  Json object = Json::object();
  if (*row.names == *VersionColumnNames()) {
    object["columns"] = kVersionColumns;
  } else if (*row.names == *CustomColumnNames()) {
    object["columns"] = kCustomColumns;
  } else {
    Json names = Json::array();
    for (const wxString& name : *row.names) names.push_back(Utf8(name));
    object["columns"] = std::move(names);
  }
  Json values = Json::array();
  for (int column = 0; column < row.ColumnCount(); ++column) values.push_back(ValueOf(row, column));
  object["values"] = std::move(values);
  return object;
}

PresetRow RowFromJson(const Json& object) {
  if (!object.is_object() || !object.contains("columns") || !object.contains("values"))
    throw std::runtime_error("not a row");
  const Json& columns = object["columns"];
  const Json& values = object["values"];
  PresetRow row;
  if (columns == kVersionColumns) {
    row.names = VersionColumnNames();
  } else if (columns == kCustomColumns) {
    row.names = CustomColumnNames();
  } else if (columns.is_array()) {
    auto names = std::make_shared<std::vector<wxString>>();
    for (const Json& name : columns) {
      if (!name.is_string()) throw std::runtime_error("not a row");
      names->push_back(FromUtf8(name.get<std::string>()));
    }
    row.names = std::move(names);
  } else {
    throw std::runtime_error("not a row");
  }
  if (!values.is_array() || values.size() != row.names->size()) throw std::runtime_error("not a row");
  for (const Json& value : values) {
    if (!value.is_null() && !value.is_string()) throw std::runtime_error("not a row");
    row.nulls.push_back(value.is_null());
    row.values.push_back(value.is_null() ? wxString() : FromUtf8(value.get<std::string>()));
  }
  return row;
}

// The columns an entry keeps, by their position in its row: {"4": "900", "34": null}.
int ColumnOfKey(const std::string& key, int columns) {
  if (key.empty() || key.size() > 6 || key.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const int column = std::stoi(key);
  return column < columns ? column : -1;
}

bool SameNames(const PresetRow& a, const PresetRow& b) {
  return a.ColumnCount() == b.ColumnCount() && (a.names == b.names || *a.names == *b.names);
}

// A whole row kept in the base table.
struct BaseRow final {
  long id = 0;
  PresetRow row;
};

// The entry's fields as stored, before they are turned into a row.
struct StoredEntry final {
  HistoryEntry entry;
  long base = 0;
  std::string before;
  std::optional<std::string> after;
};

std::optional<StoredEntry> ReadStoredEntry(wxSQLite3Database& db, long id) {
  if (!HasHistoryTables(db)) return std::nullopt;
  wxSQLite3Statement statement = db.PrepareStatement(
      "SELECT id, version, preset, datetime(at, 'localtime'), action, fields, base, "
      "values_before, values_after FROM " +
      HistoryTable() + " WHERE id = ?;");
  statement.Bind(1, wxLongLong(id));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  if (!rows.NextRow()) return std::nullopt;
  StoredEntry stored;
  stored.entry.id = static_cast<long>(rows.GetInt64(0).GetValue());
  stored.entry.table = rows.GetAsString(1);
  stored.entry.preset = static_cast<long>(rows.GetInt64(2).GetValue());
  stored.entry.when = rows.GetAsString(3);
  stored.entry.action = rows.GetAsString(4);
  stored.entry.fields = rows.GetInt(5);
  stored.entry.removed = rows.IsNull(8);
  stored.base = static_cast<long>(rows.GetInt64(6).GetValue());
  stored.before = Utf8(rows.GetAsString(7));
  if (!rows.IsNull(8)) stored.after = Utf8(rows.GetAsString(8));
  return stored;
}

// A base row from its stored text. A base never changes once written, and parsing one costs more
// than all the rest of an entry, so the last few parsed are kept, found by their text.
PresetRow ParsedBaseRow(const std::string& text) {
  struct Parsed {
    std::string text;
    PresetRow row;
  };
  constexpr size_t kKept = 4;
  static thread_local std::deque<Parsed> parsed;
  for (const Parsed& known : parsed)
    if (known.text == text) return known.row;
  PresetRow row = RowFromJson(Json::parse(text));
  parsed.push_front({text, row});
  if (parsed.size() > kKept) parsed.pop_back();
  return row;
}

std::optional<PresetRow> ReadBaseRow(wxSQLite3Database& db, long id) {
  wxSQLite3Statement statement =
      db.PrepareStatement("SELECT row_values FROM " + BaseTable() + " WHERE id = ?;");
  statement.Bind(1, wxLongLong(id));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  if (!rows.NextRow()) return std::nullopt;
  int length = 0;
  const unsigned char* bytes = rows.GetBlob(0, length);
  return ParsedBaseRow(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
}

[[noreturn]] void Damaged(long id, const char* reason) {
  Fail(wxString::Format("history entry %ld is damaged (%s); it cannot be read", id, reason));
}

// The whole row before the entry's write: its base with the entry's differences laid over it.
PresetRow RebuildRow(wxSQLite3Database& db, const StoredEntry& stored) {
  const long id = stored.entry.id;
  std::optional<PresetRow> row;
  Json differences;
  try {
    row = ReadBaseRow(db, stored.base);
    differences = Json::parse(stored.before);
  } catch (const Json::exception&) {
    Damaged(id, "its values are not readable");
  } catch (const std::runtime_error&) {
    Damaged(id, "its values are not readable");
  }
  if (!row) Damaged(id, "the row it was kept against is missing");
  if (!differences.is_object()) Damaged(id, "its values are not readable");
  for (const auto& [key, value] : differences.items()) {
    const int column = ColumnOfKey(key, row->ColumnCount());
    if (column < 0 || (!value.is_null() && !value.is_string()))
      Damaged(id, "a value names no column");
    row->nulls[column] = value.is_null();
    row->values[column] = value.is_null() ? wxString() : FromUtf8(value.get<std::string>());
  }
  return std::move(*row);
}

// Writes the entries of one write: each kept against a base row close to it, then the table's
// older entries pruned.
class HistoryWriter final {
 public:
  HistoryWriter(wxSQLite3Database& db, const wxString& table, int limit)
      : m_db(db), m_table(table), m_limit(std::max(0, limit)) {
    // Only inside the write's own transaction: an entry must never land without its write.
    if (m_db.GetAutoCommit())
      throw std::logic_error("a history entry is written inside its write's transaction");
    // Without a usable companion file the program keeps no history.
    if (!HasHistoryTables(m_db)) m_limit = -1;
  }

  bool Off() const { return m_limit < 0; }

  long Keep(long preset, HistoryAction action, const PresetRow& before, const PresetRow* after) {
    if (m_limit <= 0) return 0;
    Json changed = Json::object();
    int fields = before.ColumnCount();
    if (after) {
      fields = 0;
      for (int column = 0; column < after->ColumnCount(); ++column) {
        const bool same = column < before.ColumnCount() && SameValue(before, column, *after, column);
        if (same) continue;
        changed[std::to_string(column)] = ValueOf(*after, column);
        ++fields;
      }
      if (fields == 0) return 0;
    }

    const BaseRow& base = ChooseBase(preset, before);
    Json differences = Json::object();
    for (int column = 0; column < before.ColumnCount(); ++column)
      if (!SameValue(base.row, column, before, column))
        differences[std::to_string(column)] = ValueOf(before, column);

    wxSQLite3Statement insert = m_db.PrepareStatement(
        "INSERT INTO " + HistoryTable() +
        " (version, preset, at, action, fields, base, values_before, values_after)"
        " VALUES (?, ?, datetime('now'), ?, ?, ?, ?, ?);");
    insert.Bind(1, m_table);
    insert.Bind(2, wxLongLong(preset));
    insert.Bind(3, HistoryActionName(action));
    insert.Bind(4, fields);
    insert.Bind(5, wxLongLong(base.id));
    insert.Bind(6, FromUtf8(differences.dump()));
    if (after)
      insert.Bind(7, FromUtf8(changed.dump()));
    else
      insert.BindNull(7);
    insert.ExecuteUpdate();
    const long id = static_cast<long>(m_db.GetLastRowId().GetValue());
    if (m_firstId == 0) m_firstId = id;
    return id;
  }

  // Keeps the newest `limit` entries of the table and every entry of this write; a base row no
  // entry is kept against any longer goes too.
  void Prune() {
    if (m_limit < 0) return;
    wxSQLite3Statement prune = m_db.PrepareStatement(
        "DELETE FROM " + HistoryTable() + " WHERE version = ? AND id < ? AND id NOT IN (SELECT id FROM " +
        HistoryTable() + " WHERE version = ? ORDER BY id DESC LIMIT ?);");
    prune.Bind(1, m_table);
    prune.Bind(2, wxLongLong(m_firstId > 0 ? m_firstId : std::numeric_limits<long>::max()));
    prune.Bind(3, m_table);
    prune.Bind(4, m_limit);
    if (prune.ExecuteUpdate() == 0) return;
    wxSQLite3Statement unused = m_db.PrepareStatement(
        "DELETE FROM " + BaseTable() + " WHERE version = ? AND id NOT IN (SELECT base FROM " +
        HistoryTable() + " WHERE version = ?);");
    unused.Bind(1, m_table);
    unused.Bind(2, m_table);
    unused.ExecuteUpdate();
  }

 private:
  // A row drifts from its base as fields are changed; past this many differences an entry keeps a
  // new base of its own: about the size that keeps many small Saves smallest.
  static int MostDifferences(const PresetRow& row) { return std::max(8, row.ColumnCount() / 16); }

  static int Differences(const PresetRow& base, const PresetRow& row) {
    int count = 0;
    for (int column = 0; column < row.ColumnCount(); ++column)
      if (!SameValue(base, column, row, column)) ++count;
    return count;
  }

  // The bases worth trying: the one the preset's last entry used, and the table's newest.
  std::vector<long> CandidateBases(long preset) {
    std::vector<long> ids;
    auto add = [&ids](wxSQLite3Statement& statement) {
      wxSQLite3ResultSet rows = statement.ExecuteQuery();
      if (!rows.NextRow()) return;
      const long id = static_cast<long>(rows.GetInt64(0).GetValue());
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    wxSQLite3Statement ofPreset = m_db.PrepareStatement(
        "SELECT base FROM " + HistoryTable() +
        " WHERE version = ? AND preset = ? ORDER BY id DESC LIMIT 1;");
    ofPreset.Bind(1, m_table);
    ofPreset.Bind(2, wxLongLong(preset));
    add(ofPreset);
    wxSQLite3Statement newest = m_db.PrepareStatement(
        "SELECT id FROM " + BaseTable() + " WHERE version = ? ORDER BY id DESC LIMIT 1;");
    newest.Bind(1, m_table);
    add(newest);
    return ids;
  }

  const BaseRow* CachedBase(long id) {
    for (const BaseRow& base : m_bases)
      if (base.id == id) return &base;
    std::optional<PresetRow> row;
    try {
      row = ReadBaseRow(m_db, id);
    } catch (const Json::exception&) {
      return nullptr;  // a damaged base is not built on
    } catch (const std::runtime_error&) {
      return nullptr;
    }
    if (!row) return nullptr;
    m_bases.push_back({id, std::move(*row)});
    return &m_bases.back();
  }

  const BaseRow& ChooseBase(long preset, const PresetRow& before) {
    const BaseRow* best = nullptr;
    int fewest = MostDifferences(before) + 1;
    // Within one write (a whole version deleted) the base chosen last is the likeliest fit.
    std::vector<long> candidates = CandidateBases(preset);
    if (!m_bases.empty()) candidates.insert(candidates.begin(), m_bases.back().id);
    for (const long id : candidates) {
      const BaseRow* base = CachedBase(id);
      if (!base || !SameNames(base->row, before)) continue;
      const int count = Differences(base->row, before);
      if (count < fewest) {
        fewest = count;
        best = base;
      }
    }
    if (best) return *best;
    wxSQLite3Statement insert = m_db.PrepareStatement(
        "INSERT INTO " + BaseTable() + " (version, row_values) VALUES (?, ?);");
    insert.Bind(1, m_table);
    insert.Bind(2, FromUtf8(RowToJson(before).dump()));
    insert.ExecuteUpdate();
    m_bases.push_back({static_cast<long>(m_db.GetLastRowId().GetValue()), before});
    return m_bases.back();
  }

  wxSQLite3Database& m_db;
  wxString m_table;
  int m_limit;  // -1: the database keeps no history
  long m_firstId = 0;
  // Bases read or written during this write; a deque keeps the references handed out valid.
  std::deque<BaseRow> m_bases;
};

// Runs the history's part of a write inside the write's transaction, under a savepoint of its
// own. A companion file found damaged meanwhile (a page the engine cannot read, a table another
// program changed) costs the entry, not the write: the entry's part is undone, the history turns
// off with a message that says how to repair it, and the write goes on. Other failures (a full
// disk, a lock) fail the write as before.
template <typename Work>
long KeepingWriteGoing(wxSQLite3Database& db, Work work) {
  constexpr int kSqliteError = 1;
  constexpr int kSqliteCorrupt = 11;
  constexpr int kSqliteNotADatabase = 26;
  db.ExecuteUpdate("SAVEPOINT voraroz_history;");
  try {
    const long id = work();
    db.ExecuteUpdate("RELEASE voraroz_history;");
    return id;
  } catch (const wxSQLite3Exception& error) {
    const int code = error.GetErrorCode();
    try {
      db.ExecuteUpdate("ROLLBACK TO voraroz_history;");
      db.ExecuteUpdate("RELEASE voraroz_history;");
    } catch (const wxSQLite3Exception&) {
      throw error;  // the engine ended the whole transaction: the write fails with its reason
    }
    if (code != kSqliteError && code != kSqliteCorrupt && code != kSqliteNotADatabase) throw;
    MarkCompanionDamaged(db);
    return 0;
  }
}

}  // namespace

wxString HistoryActionName(HistoryAction action) {
  switch (action) {
    case HistoryAction::Save:
      return "Save";
    case HistoryAction::Defaults:
      return "Defaults";
    case HistoryAction::Delete:
      return "Delete";
    case HistoryAction::DeleteVersion:
      return "Delete Version";
    case HistoryAction::DeleteTable:
      return "Delete Table";
  }
  return "Write";
}

long RecordPresetHistory(wxSQLite3Database& db, const wxString& table, long preset,
                         HistoryAction action, const PresetRow& before, int limit) {
  HistoryWriter writer(db, table, limit);
  if (writer.Off()) return 0;
  const bool removes = action != HistoryAction::Save && action != HistoryAction::Defaults;
  std::optional<PresetRow> after;
  if (!removes) {
    after = ReadPresetRow(db, table, preset);
    if (!after) Fail(wxString::Format("\"%s\" has no preset %ld", table, preset));
  }
  return KeepingWriteGoing(db, [&] {
    const long id = writer.Keep(preset, action, before, after ? &*after : nullptr);
    writer.Prune();
    return id;
  });
}

long RecordPresetHistory(wxSQLite3Database& db, const wxString& table, long preset,
                         HistoryAction action, const PresetRow& before,
                         const std::vector<ColumnText>& written, int limit) {
  HistoryWriter writer(db, table, limit);
  if (writer.Off()) return 0;
  PresetRow after = before;
  for (const ColumnText& text : written) {
    if (text.column < 0 || text.column >= after.ColumnCount())
      Fail(wxString::Format("\"%s\" has no column %d", table, text.column));
    after.nulls[text.column] = text.null;
    after.values[text.column] = text.null ? wxString() : text.text;
  }
  return KeepingWriteGoing(db, [&] {
    const long id = writer.Keep(preset, action, before, &after);
    writer.Prune();
    return id;
  });
}

void RecordWholeTableHistory(wxSQLite3Database& db, const wxString& table, HistoryAction action,
                             int limit) {
  HistoryWriter writer(db, table, limit);
  if (writer.Off()) return;
  KeepingWriteGoing(db, [&] {
    if (limit > 0) {
      PresetRowReader rows(db);
      const long presets = CountPresets(db, table);
      for (long preset = 1; preset <= presets; ++preset)
        if (const std::optional<PresetRow> row = rows.Read(table, preset))
          writer.Keep(preset, action, *row, nullptr);
    }
    writer.Prune();
    return 0L;
  });
}

wxString HistoryEntry::Summary() const {
  const wxString count = wxString::Format(fields == 1 ? "%d field" : "%d fields", fields);
  return wxString::Format("%s, preset %ld: %s %s", action, preset, count,
                          removed ? "kept" : "changed");
}

std::vector<HistoryEntry> ListPresetHistory(wxSQLite3Database& db, const wxString& table,
                                            std::optional<long> preset) {
  std::vector<HistoryEntry> entries;
  if (!HasHistoryTables(db)) return entries;
  wxSQLite3Statement statement = db.PrepareStatement(
      "SELECT id, version, preset, datetime(at, 'localtime'), action, fields, "
      "values_after IS NULL FROM " +
      HistoryTable() + " WHERE version = ?" + (preset ? " AND preset = ?" : "") +
      " ORDER BY id DESC;");
  statement.Bind(1, table);
  if (preset) statement.Bind(2, wxLongLong(*preset));
  wxSQLite3ResultSet rows = statement.ExecuteQuery();
  while (rows.NextRow()) {
    HistoryEntry entry;
    entry.id = static_cast<long>(rows.GetInt64(0).GetValue());
    entry.table = rows.GetAsString(1);
    entry.preset = static_cast<long>(rows.GetInt64(2).GetValue());
    entry.when = rows.GetAsString(3);
    entry.action = rows.GetAsString(4);
    entry.fields = rows.GetInt(5);
    entry.removed = rows.GetInt(6) != 0;
    entries.push_back(entry);
  }
  return entries;
}

namespace {

// The preset of entry `at` of `history` (newest first) followed through the deletions after it;
// `removals` are the positions in `history` of the entries that removed a preset, in order.
// Only the deletions are walked, and the walk ends where the preset went.
std::optional<long> NumberNow(const std::vector<HistoryEntry>& history, size_t at,
                              const std::vector<size_t>& removals) {
  const HistoryEntry& entry = history[at];
  if (entry.removed) return std::nullopt;
  long preset = entry.preset;
  // The deletions after the entry, oldest first: those listed before it, walked backwards.
  auto later = std::lower_bound(removals.begin(), removals.end(), at);
  while (later != removals.begin()) {
    const HistoryEntry& removal = history[*--later];
    // One entry of a whole table's deletion is enough to know the preset went with it.
    if (removal.action != HistoryActionName(HistoryAction::Delete)) return std::nullopt;
    if (removal.preset == preset) return std::nullopt;
    if (removal.preset < preset) --preset;
  }
  return preset;
}

std::vector<size_t> Removals(const std::vector<HistoryEntry>& history) {
  std::vector<size_t> removals;
  for (size_t at = 0; at < history.size(); ++at)
    if (history[at].removed) removals.push_back(at);
  return removals;
}

}  // namespace

std::optional<long> PresetNumberNow(const std::vector<HistoryEntry>& history, long id) {
  const auto found = std::find_if(history.begin(), history.end(),
                                  [id](const HistoryEntry& entry) { return entry.id == id; });
  if (found == history.end()) return std::nullopt;
  return NumberNow(history, static_cast<size_t>(found - history.begin()), Removals(history));
}

std::vector<std::optional<long>> PresetNumbersNow(const std::vector<HistoryEntry>& history) {
  const std::vector<size_t> removals = Removals(history);
  std::vector<std::optional<long>> numbers;
  numbers.reserve(history.size());
  for (size_t at = 0; at < history.size(); ++at) numbers.push_back(NumberNow(history, at, removals));
  return numbers;
}

namespace {
StoredEntry RequireEntry(wxSQLite3Database& db, long id) {
  std::optional<StoredEntry> stored = ReadStoredEntry(db, id);
  if (!stored) Fail(wxString::Format("there is no history entry %ld", id));
  return std::move(*stored);
}

wxString LabelOfColumn(const wxString& name) {
  const FieldInfo* field = FindVersionField(name);
  return field ? field->label : name;
}
}  // namespace

HistoryEntryDetail ReadHistoryEntry(wxSQLite3Database& db, long id) {
  const StoredEntry stored = RequireEntry(db, id);
  const PresetRow before = RebuildRow(db, stored);
  Json after;
  if (stored.after) {
    try {
      after = Json::parse(*stored.after);
    } catch (const Json::exception&) {
      Damaged(id, "its values after the write are not readable");
    }
    if (!after.is_object()) Damaged(id, "its values after the write are not readable");
  }
  HistoryEntryDetail detail;
  detail.entry = stored.entry;
  for (int column = 0; column < before.ColumnCount(); ++column) {
    HistoryField field;
    field.column = column;
    field.name = before.Name(column);
    field.label = LabelOfColumn(field.name);
    field.before = before.values[column];
    field.beforeNull = before.nulls[column];
    if (stored.after) {
      const auto found = after.find(std::to_string(column));
      if (found == after.end()) continue;
      field.afterNull = found->is_null();
      if (found->is_string()) field.after = FromUtf8(found->get<std::string>());
    } else {
      field.removed = true;
    }
    detail.fields.push_back(std::move(field));
  }
  return detail;
}

PresetRow KeptPresetRow(wxSQLite3Database& db, long id) {
  return RebuildRow(db, RequireEntry(db, id));
}

std::vector<std::pair<int, wxString>> RestoreEdits(const PresetRow& kept, const PresetRow& loaded) {
  std::map<wxString, int> positions;
  for (int column = 0; column < loaded.ColumnCount(); ++column)
    positions[loaded.Name(column).Lower()] = column;
  std::vector<std::pair<int, wxString>> edits;
  for (int column = 0; column < kept.ColumnCount(); ++column) {
    const auto found = positions.find(kept.Name(column).Lower());
    if (found != positions.end()) edits.emplace_back(found->second, kept.Shown(column));
  }
  std::sort(edits.begin(), edits.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return edits;
}

long RestoreAsNewPreset(wxSQLite3Database& db, const wxString& table, long id) {
  const StoredEntry stored = RequireEntry(db, id);
  if (stored.entry.table.CmpNoCase(table) != 0)
    Fail(wxString::Format("history entry %ld belongs to \"%s\", not to \"%s\"", id,
                          stored.entry.table, table));
  const PresetRow kept = RebuildRow(db, stored);
  if (!TableExists(db, table))
    Fail(wxString::Format("there is no table \"%s\" to restore into; create the version first",
                          table));
  const std::vector<wxString> names = ReadColumnNames(db, table);
  std::map<wxString, int> positions;
  for (int column = 0; column < static_cast<int>(names.size()); ++column)
    positions[names[column].Lower()] = column;
  std::vector<ColumnText> texts;
  texts.reserve(kept.ColumnCount());
  for (int column = 0; column < kept.ColumnCount(); ++column) {
    const auto found = positions.find(kept.Name(column).Lower());
    if (found == positions.end())
      Fail(wxString::Format("\"%s\" has no column \"%s\", which history entry %ld keeps", table,
                            kept.Name(column), id));
    texts.push_back({found->second, kept.values[column], static_cast<bool>(kept.nulls[column])});
  }
  Transaction restoring(db);
  const long preset = AppendEmptyPreset(db, table, names);
  WriteColumns(db, table, names, preset, texts);
  restoring.Commit();
  return preset;
}

}  // namespace voraroz
