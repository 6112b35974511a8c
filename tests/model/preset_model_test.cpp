// Random sequences of what an editor does to a preset (typing, cell edits, Save, Undo, Redo,
// Revert to Saved, Defaults, Delete, loading another preset, and both ways back from the
// history), run against the real EditedPreset, the comparison with preset 1 that the marks show
// and the history tables on a real database file, and compared after every step with a small
// reference model of what a user expects. RapidCheck generates the sequences and shrinks a failing
// one to a short reproduction.

#include "presets/edited_preset.h"
#include "presets/preset_differences.h"
#include "presets/preset_history.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "items/item_slots.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/transaction.h"
#include "store/version_store.h"
#include "support/random_sequences.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/state.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

const char kVersion[] = "UIM06";
// A short history, so that sequences reach the pruning of the oldest entries.
constexpr int kHistoryLimit = 6;

// The columns the sequences edit: two numbers, an item's name and its type. Every other column of
// every preset stays as preset 1 holds it, so the model needs only these.
constexpr int kTracked = 4;
int TrackedColumn(int k) {
  static const std::array<int, kTracked> columns = {0, 1, ItemColumn(0, ItemField::InGameName),
                                                    ItemColumn(0, ItemField::Type)};
  return columns[k];
}
// Few texts, so that sequences often type a value back to what it was.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {"", "0", "7", "900", "Ore"};
  return texts;
}

using Values = std::array<std::string, kTracked>;

struct ModelEdit {
  int k;
  std::string before, after;
};
using ModelStep = std::vector<ModelEdit>;

struct ModelEntry {
  long preset;
  std::string action;
  Values before;
};

// What a user expects of the editor and the database.
struct Model {
  std::vector<Values> presets;  // as saved, preset 1 first
  int shown = 0;                // index into presets
  Values texts;                 // what the editor shows
  std::vector<ModelStep> undo, redo;
  // The field whose typing the last step may take more of: only right after typing in it.
  std::optional<int> typingInto;
  std::vector<ModelEntry> history;  // oldest first

  bool Unsaved() const { return texts != presets[shown]; }
  void Load(int index) {
    shown = index;
    texts = presets[index];
    undo.clear();
    redo.clear();
    typingInto.reset();
  }
  // One step of the edits that change a text; a step that changes nothing is not kept.
  void Push(ModelStep step) {
    if (step.empty()) return;
    for (const ModelEdit& edit : step) texts[edit.k] = edit.after;
    undo.push_back(std::move(step));
    redo.clear();
    typingInto.reset();
  }
  void Record(long preset, const std::string& action, const Values& before) {
    history.push_back({preset, action, before});
    if (history.size() > static_cast<size_t>(kHistoryLimit)) history.erase(history.begin());
  }
};

// The system: the real model of the edited preset over a real database file, written as the
// window writes it (the check that the row still holds what was loaded, the write and its
// history entry in one transaction).
struct Editor {
  TempFolder folder;
  wxSQLite3Database db;
  std::vector<wxString> names;
  EditedPreset editor;
  // Rows are read through one kept statement, as the window reads them.
  std::unique_ptr<PresetRowReader> rows;
  // Preset 1 as stored, read again after each write.
  PresetRow defaults;

  explicit Editor(const wxString& templateFile) {
    const wxString path = folder.File("presets.db");
    wxCopyFile(templateFile, path);
    db.Open(path);
    // Prepared as the program prepares its database at start: the history's companion file is
    // made beside the copy and attached.
    PrepareProgramDatabase(db);
    // Only the content matters here, not what reaches the disk at each commit.
    db.ExecuteUpdate("PRAGMA synchronous = OFF;");
    names = ReadColumnNames(db, kVersion);
    rows = std::make_unique<PresetRowReader>(db);
    Load(1);
    defaults = Row(1);
  }
  ~Editor() { rows->Forget(); }

  PresetRow Row(long preset) { return *rows->Read(kVersion, preset); }
  void Load(long preset) {
    editor.Load(kVersion, preset, Row(preset), EditedPreset::Checks::VersionFields);
  }
  void Save() {
    if (!editor.HasUnsavedEdits()) return;
    const long preset = editor.Preset();
    const std::vector<ColumnText> changes = editor.Changes();
    Transaction saving(db, Transaction::Kind::Immediate);
    RequireRowAsLoaded(*rows, kVersion, preset, editor.Loaded());
    WriteColumns(db, kVersion, names, preset, changes);
    RecordPresetHistory(db, kVersion, preset, HistoryAction::Save, editor.Loaded(), changes,
                        kHistoryLimit);
    saving.Commit();
    editor.Saved(rows->Read(kVersion, preset));
    defaults = Row(1);
  }
  void Defaults() {
    const long preset = editor.Preset();
    Transaction copying(db, Transaction::Kind::Immediate);
    RequireRowAsLoaded(*rows, kVersion, preset, editor.Loaded());
    CopyColumns(db, kVersion, names, 1, preset, 0, kVersionColumnCount);
    RecordPresetHistory(db, kVersion, preset, HistoryAction::Defaults, editor.Loaded(),
                        kHistoryLimit);
    copying.Commit();
    editor.Replaced(Row(preset), "Defaults");
    defaults = Row(1);
  }
  void Delete() {
    const long preset = editor.Preset();
    Transaction deleting(db, Transaction::Kind::Immediate);
    RequireRowAsLoaded(*rows, kVersion, preset, editor.Loaded());
    RecordPresetHistory(db, kVersion, preset, HistoryAction::Delete, editor.Loaded(),
                        kHistoryLimit);
    DeleteRowAndRenumber(db, kVersion, preset);
    deleting.Commit();
    Load(std::min(preset, CountTablePresets(db, kVersion)));
    defaults = Row(1);
  }
  long EntryId(int newest) { return ListPresetHistory(db, kVersion)[newest].id; }
};

void CheckAgainst(const Model& m, Editor& e);

// A step: what it does to the real parts (Act), what it does to the model (apply), and every
// promise of the model checked after it.
struct Command : rc::state::Command<Model, Editor> {
  virtual void Act(const Model& before, Editor& e) const = 0;
  void run(const Model& before, Editor& e) const final {
    Act(before, e);
    CheckAgainst(nextState(before), e);
  }
};

std::string Shown(const std::string& text) { return "\"" + text + "\""; }

// Typing into a field: each keystroke is an edit that joins the step of the typing before it.
struct Type final : Command {
  int k = *rc::gen::inRange(0, kTracked);
  std::string text = *rc::gen::elementOf(Texts());
  void apply(Model& m) const override {
    if (m.texts[k] == text) return;  // typing that changes nothing changes nothing
    if (m.typingInto == k && !m.undo.empty()) {
      ModelStep& last = m.undo.back();
      last.front().after = text;
      m.texts[k] = text;
      // Typed back to where the step began: the step is gone.
      if (last.front().before == text) {
        m.undo.pop_back();
        m.typingInto.reset();
      }
      return;
    }
    m.Push({{k, m.texts[k], text}});
    m.typingInto = k;
  }
  void Act(const Model&, Editor& e) const override {
    e.editor.Edit(TrackedColumn(k), wxString::FromUTF8(text), true);
  }
  void show(std::ostream& os) const override { os << "type " << Shown(text) << " into field " << k; }
};

// A grid cell's edit: one step of its own.
struct EditCell final : Command {
  int k = *rc::gen::inRange(0, kTracked);
  std::string text = *rc::gen::elementOf(Texts());
  void apply(Model& m) const override {
    if (m.texts[k] != text) m.Push({{k, m.texts[k], text}});
  }
  void Act(const Model&, Editor& e) const override {
    e.editor.Edit({{TrackedColumn(k), wxString::FromUTF8(text)}}, "cell");
  }
  void show(std::ostream& os) const override { os << "edit cell " << k << " to " << Shown(text); }
};

// With nothing to undo (or redo), the key does nothing: typing on continues its step.
struct Undo final : Command {
  void apply(Model& m) const override {
    if (m.undo.empty()) return;
    m.typingInto.reset();
    for (const ModelEdit& edit : m.undo.back()) m.texts[edit.k] = edit.before;
    m.redo.push_back(m.undo.back());
    m.undo.pop_back();
  }
  void Act(const Model&, Editor& e) const override { e.editor.Undo(); }
  void show(std::ostream& os) const override { os << "undo"; }
};

struct Redo final : Command {
  void apply(Model& m) const override {
    if (m.redo.empty()) return;
    m.typingInto.reset();
    for (const ModelEdit& edit : m.redo.back()) m.texts[edit.k] = edit.after;
    m.undo.push_back(m.redo.back());
    m.redo.pop_back();
  }
  void Act(const Model&, Editor& e) const override { e.editor.Redo(); }
  void show(std::ostream& os) const override { os << "redo"; }
};

struct Revert final : Command {
  void apply(Model& m) const override {
    ModelStep step;
    for (int k = 0; k < kTracked; ++k)
      if (m.texts[k] != m.presets[m.shown][k]) step.push_back({k, m.texts[k], m.presets[m.shown][k]});
    m.Push(std::move(step));
  }
  void Act(const Model&, Editor& e) const override { e.editor.RevertToSaved(); }
  void show(std::ostream& os) const override { os << "revert to saved"; }
};

// Save keeps the undo history, as a text editor does; the typing after it is a step of its own.
struct Save final : Command {
  void apply(Model& m) const override {
    if (!m.Unsaved()) return;
    m.Record(m.shown + 1, "Save", m.presets[m.shown]);
    m.presets[m.shown] = m.texts;
    m.typingInto.reset();
  }
  void Act(const Model&, Editor& e) const override { e.Save(); }
  void show(std::ostream& os) const override { os << "save"; }
};

// Preset 1 copied over the shown preset: one step that Undo takes back into the editor.
struct Defaults final : Command {
  void apply(Model& m) const override {
    const Values defaults = m.presets[0];
    if (m.presets[m.shown] != defaults) m.Record(m.shown + 1, "Defaults", m.presets[m.shown]);
    m.presets[m.shown] = defaults;
    ModelStep step;
    for (int k = 0; k < kTracked; ++k)
      if (m.texts[k] != defaults[k]) step.push_back({k, m.texts[k], defaults[k]});
    m.Push(std::move(step));
  }
  void Act(const Model&, Editor& e) const override { e.Defaults(); }
  void show(std::ostream& os) const override { os << "defaults"; }
};

struct Delete final : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.presets.size() > 1); }
  void apply(Model& m) const override {
    m.Record(m.shown + 1, "Delete", m.presets[m.shown]);
    m.presets.erase(m.presets.begin() + m.shown);
    m.Load(std::min<int>(m.shown, static_cast<int>(m.presets.size()) - 1));
  }
  void Act(const Model&, Editor& e) const override { e.Delete(); }
  void show(std::ostream& os) const override { os << "delete"; }
};

// Another preset loaded (the window asks about unsaved edits first; here they are dropped).
struct Load final : Command {
  int pick = *rc::gen::inRange(0, 8);
  void apply(Model& m) const override { m.Load(pick % static_cast<int>(m.presets.size())); }
  void Act(const Model& m, Editor& e) const override {
    e.Load(pick % static_cast<int>(m.presets.size()) + 1);
  }
  void show(std::ostream& os) const override { os << "load choice " << pick; }
};

// Restore Into Editor: the entry's values laid over the editor as one unsaved step.
struct RestoreIntoEditor final : Command {
  int newest = *rc::gen::inRange(0, kHistoryLimit);
  void checkPreconditions(const Model& m) const override {
    RC_PRE(static_cast<size_t>(newest) < m.history.size());
  }
  void apply(Model& m) const override {
    const Values& kept = m.history[m.history.size() - 1 - newest].before;
    ModelStep step;
    for (int k = 0; k < kTracked; ++k)
      if (m.texts[k] != kept[k]) step.push_back({k, m.texts[k], kept[k]});
    m.Push(std::move(step));
  }
  void Act(const Model&, Editor& e) const override {
    const PresetRow kept = KeptPresetRow(e.db, e.EntryId(newest));
    e.editor.Edit(RestoreEdits(kept, e.editor.Loaded()), "Restore from History");
  }
  void show(std::ostream& os) const override { os << "restore entry " << newest << " into the editor"; }
};

// Restore as New Preset: the entry's values appended as a new preset.
struct RestoreAsNew final : Command {
  int newest = *rc::gen::inRange(0, kHistoryLimit);
  void checkPreconditions(const Model& m) const override {
    RC_PRE(static_cast<size_t>(newest) < m.history.size());
  }
  void apply(Model& m) const override {
    m.presets.push_back(m.history[m.history.size() - 1 - newest].before);
  }
  void Act(const Model& m, Editor& e) const override {
    const long added = RestoreAsNewPreset(e.db, kVersion, e.EntryId(newest));
    RC_ASSERT(added == static_cast<long>(m.presets.size()) + 1);
  }
  void show(std::ostream& os) const override { os << "restore entry " << newest << " as a new preset"; }
};

// Everything the model promises, read from the real parts.
void CheckAgainst(const Model& m, Editor& e) {
  const EditedPreset& editor = e.editor;
  RC_ASSERT(editor.Preset() == m.shown + 1);
  for (int k = 0; k < kTracked; ++k) RC_ASSERT(editor.Text(TrackedColumn(k)).utf8_string() == m.texts[k]);
  RC_ASSERT(editor.HasUnsavedEdits() == m.Unsaved());
  RC_ASSERT(editor.CanUndo() == !m.undo.empty());
  RC_ASSERT(editor.CanRedo() == !m.redo.empty());

  // The database holds what was saved last, nothing else.
  RC_ASSERT(CountTablePresets(e.db, kVersion) == static_cast<long>(m.presets.size()));
  wxString select = "SELECT ";
  for (int k = 0; k < kTracked; ++k)
    select += (k ? ", " : "") + QuoteIdentifier(e.names[TrackedColumn(k)]);
  wxSQLite3ResultSet rows = e.db.ExecuteQuery(select + " FROM UIM06 ORDER BY rowid;");
  for (const Values& preset : m.presets) {
    RC_ASSERT(rows.NextRow());
    for (int k = 0; k < kTracked; ++k) RC_ASSERT(rows.GetAsString(k).utf8_string() == preset[k]);
  }
  // The editor's loaded row is the saved preset.
  for (int k = 0; k < kTracked; ++k)
    RC_ASSERT(editor.Loaded().Shown(TrackedColumn(k)).utf8_string() == m.presets[m.shown][k]);

  // The marks: what the saved preset and what the editor shows change against preset 1.
  const PresetRow& defaults = e.defaults;
  int savedDiffer = 0, shownDiffer = 0;
  for (int k = 0; k < kTracked; ++k) {
    savedDiffer += m.presets[m.shown][k] != m.presets[0][k];
    shownDiffer += m.texts[k] != m.presets[0][k];
  }
  const DefaultsComparison saved = CompareWithDefaults(editor.Loaded(), defaults);
  RC_ASSERT(saved.count == savedDiffer);
  for (int k = 0; k < kTracked; ++k)
    RC_ASSERT(saved.Differs(TrackedColumn(k)) == (m.presets[m.shown][k] != m.presets[0][k]));
  std::vector<wxString> texts;
  for (int column = 0; column < editor.ColumnCount(); ++column) texts.push_back(editor.Text(column));
  RC_ASSERT(CompareWithDefaults(texts, defaults).count == shownDiffer);
  RC_ASSERT(saved.ItemDiffers(0) == (savedDiffer - (m.presets[m.shown][0] != m.presets[0][0]) -
                                         (m.presets[m.shown][1] != m.presets[0][1]) > 0));

  // The history: its entries, newest first, each keeping the preset as it was.
  const std::vector<HistoryEntry> history = ListPresetHistory(e.db, kVersion);
  RC_ASSERT(history.size() == m.history.size());
  for (size_t index = 0; index < history.size(); ++index) {
    const ModelEntry& expected = m.history[m.history.size() - 1 - index];
    RC_ASSERT(history[index].preset == expected.preset);
    RC_ASSERT(history[index].action.utf8_string() == expected.action);
  }
}

// A database of the built-in version with three presets, copied for each sequence.
class PresetModelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TempFolder;
    wxSQLite3Database db;
    db.Open(s_folder->File("template.db"));
    PrepareProgramDatabase(db);
    const std::vector<wxString> names = ReadColumnNames(db, kVersion);
    for (int preset = 2; preset <= 3; ++preset) {
      const long added = AppendEmptyPreset(db, kVersion, names);
      CopyColumns(db, kVersion, names, 1, added, 0, kVersionColumnCount);
    }
    // The tracked fields hold texts the sequences type; preset 3 differs from preset 1 in one.
    db.ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = '0', Cell1_Recharge = '7', Ore_Type = '';");
    db.ExecuteUpdate("UPDATE UIM06 SET Cell1_Storage = '900' WHERE rowid = 3;");
    db.Close();
  }
  static void TearDownTestSuite() {
    delete s_folder;
    s_folder = nullptr;
  }
  static TempFolder* s_folder;
};
TempFolder* PresetModelTest::s_folder = nullptr;

TEST_F(PresetModelTest, RandomSequencesKeepEditorMarksDatabaseAndHistoryAsTheModelSays) {
  const wxString templateFile = s_folder->File("template.db");
  CheckRandomSequences(
      [&] {
        Editor editor(templateFile);
        Model model;
        wxSQLite3ResultSet rows = editor.db.ExecuteQuery(
            "SELECT Cell1_Storage, Cell1_Recharge, Ore_Ext_Name, Ore_Type FROM UIM06 ORDER BY rowid;");
        while (rows.NextRow())
          model.presets.push_back({rows.GetAsString(0).utf8_string(), rows.GetAsString(1).utf8_string(),
                                   rows.GetAsString(2).utf8_string(), rows.GetAsString(3).utf8_string()});
        model.Load(0);
        CheckAgainst(model, editor);
        rc::state::check(model, editor,
                         rc::state::gen::execOneOfWithArgs<Type, Type, EditCell, Undo, Redo, Revert,
                                                           Save, Save, Defaults, Delete, Load,
                                                           RestoreIntoEditor, RestoreAsNew>());
      },
      150, 40);
}

}  // namespace
}  // namespace voraroz::testing
