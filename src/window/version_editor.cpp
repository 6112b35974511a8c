// The version row and the main pages' preset: loading, saving, adding, deleting and resetting
// presets, the version list with its "Display Offsets" switch, and creating and deleting versions.

#include "window/version_editor.h"

#include "items/item_slots.h"
#include "presets/preset_history.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/transaction.h"
#include "store/version_store.h"
#include "window/controls.h"
#include "window/control_names.h"
#include "window/exchange_panel.h"
#include "window/history_setting.h"
#include "window/page_host.h"
#include "window/problem_list.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace voraroz {

namespace {

// Stops an operation before it writes anything; the action guard reports the reason.
[[noreturn]] void Refuse(const wxString& reason) {
  throw std::runtime_error(reason.utf8_str().data());
}

}  // namespace

VersionEditor::VersionEditor(PageHost& host, TableFilters& filters, ExchangePanel& exchange,
                             View view)
    : m_host(host),
      m_filters(filters),
      m_exchange(exchange),
      m_view(std::move(view)),
      m_rows(host.Database()) {}

wxSizer* VersionEditor::BuildVersionRow(wxWindow* parent) {
  const int border = parent->FromDIP(kBorderDip);
  // The version chooser and the buttons flow onto a second line when the window is narrow.
  auto* row = new wxWrapSizer(wxHORIZONTAL);
  wxStaticText* versionLabel =
      MakeLabel(parent, ID_STATICTEXT1, "Version", VORAROZ_NAME(ID_STATICTEXT1));
  row->Add(versionLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_versionList = MakeComboBox(parent, ID_COMBOBOX1, VORAROZ_NAME(ID_COMBOBOX1));
  TieLabel(versionLabel, m_versionList);
  row->Add(m_versionList, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  m_displayOffsetsCheck =
      MakeCheckBox(parent, ID_CHECKBOX2, "Display &Offsets", VORAROZ_NAME(ID_CHECKBOX2));
  row->Add(m_displayOffsetsCheck, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);

  // Patch Game and Compare with Game reach the window, which runs them for either page.
  for (wxWindow* button : std::initializer_list<wxWindow*>{
           MakeButton(parent, ID_BUTTON1, "&Save", VORAROZ_NAME(ID_BUTTON1), wxSize(38, 23)),
           MakeButton(parent, ID_BUTTON2, "Save &New", VORAROZ_NAME(ID_BUTTON2), wxSize(61, 23)),
           MakeButton(parent, ID_BUTTON3, "&Delete", VORAROZ_NAME(ID_BUTTON3), wxSize(44, 23)),
           MakeButton(parent, ID_BUTTON9, "Def&aults", VORAROZ_NAME(ID_BUTTON9), wxSize(49, 23)),
           MakeButton(parent, ID_BUTTON4, "Patch &Game", VORAROZ_NAME(ID_BUTTON4)),
           MakeButton(parent, ID_BUTTON20, "Co&mpare with Game", VORAROZ_NAME(ID_BUTTON20)),
           MakeButton(parent, ID_BUTTON5, "Save New &Version", VORAROZ_NAME(ID_BUTTON5)),
           MakeButton(parent, ID_BUTTON6, "Delete Ve&rsion", VORAROZ_NAME(ID_BUTTON6))})
    row->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  return row;
}

wxSizer* VersionEditor::BuildPresetRow(wxWindow* parent) {
  const int border = parent->FromDIP(kBorderDip);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_slider = std::make_unique<PresetSlider>(parent, ID_SLIDER1, VORAROZ_NAME(ID_SLIDER1),
                                            "PresetPosition");
  row->Add(m_slider->Label(), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  row->Add(m_slider->Slider(), 1, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, border);
  BindEvents();
  return row;
}

void VersionEditor::BindEvents() {
  // Each action runs under the window's guard, so a failure is reported and never ends the
  // program. The buttons are found by their identifiers on the row's parent.
  wxWindow* parent = m_slider->Slider()->GetParent();
  auto guarded = [this](const wxString& what, std::function<void()> action) {
    return [this, what, action](wxCommandEvent&) { m_host.RunGuarded(what, action); };
  };
  m_versionList->Bind(wxEVT_COMBOBOX, guarded("Load preset", [this] { OnVersionPicked(); }));
  m_displayOffsetsCheck->Bind(wxEVT_CHECKBOX,
                              guarded("Display Offsets", [this] { OnDisplayOffsetsClicked(); }));
  auto button = [parent](long id) { return parent->FindWindow(id); };
  button(ID_BUTTON1)->Bind(wxEVT_BUTTON, guarded("Save", [this] {
                             if (SavePreset()) ShowSavedPreset();
                           }));
  button(ID_BUTTON2)->Bind(wxEVT_BUTTON, guarded("Save New", [this] {
                             if (SaveNewPreset()) LoadPreset();
                           }));
  button(ID_BUTTON3)->Bind(wxEVT_BUTTON, guarded("Delete", [this] {
                             if (DeletePreset()) LoadPreset();
                           }));
  button(ID_BUTTON9)->Bind(wxEVT_BUTTON, guarded("Defaults", [this] { ResetPreset(); }));
  button(ID_BUTTON5)->Bind(wxEVT_BUTTON, guarded("Save New Version", [this] { SaveNewVersion(); }));
  button(ID_BUTTON6)->Bind(wxEVT_BUTTON, guarded("Delete Version", [this] { DeleteVersion(); }));
  m_slider->Slider()->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent&) {
    m_host.RunGuarded("Load preset", [this] { OnPresetSliderChanged(); });
  });
}

wxString VersionEditor::VersionName() const { return m_versionList->GetValue(); }

bool VersionEditor::OffsetsShown() const { return m_displayOffsetsCheck->GetValue(); }

void VersionEditor::LoadPresetAt(long preset, long count) {
  m_slider->Slider()->SetRange(1, static_cast<int>(std::max(1L, count)));
  m_slider->Slider()->SetValue(static_cast<int>(preset));
  LoadPreset();
}

void VersionEditor::LoadPreset() {
  m_host.SetStatus("Loading");
  const wxString table = VersionName();
  wxString problem;
  // Stamped before the read: a change that lands between the two makes the stamp stale, never
  // the row.
  m_loadedStamp.reset();
  const DatabaseStamp stamp = StampDatabase(m_host.Database());
  std::optional<PresetRow> row =
      ReadShownPreset(m_host.Database(), m_rows, *m_slider, table, kVersionColumnCount,
                      "version", problem);
  if (!row) {
    m_editor.Clear();
    m_view.clear();
    wxLogWarning("Cannot show version \"%s\": %s.", table, problem);
  } else {
    // While offsets are shown, the cells hold offsets, which are not the fields' values.
    m_editor.Load(table, m_slider->Position(), std::move(*row),
                  m_displayOffsetsCheck->GetValue() ? EditedPreset::Checks::None
                                                    : EditedPreset::Checks::VersionFields);
    m_loadedStamp = LoadedStamp{table, m_editor.Preset(), stamp};
    m_view.showPreset();
  }
  m_exchange.FillTrees();
  m_host.SetStatus("Ready");
}

std::optional<PresetRow> VersionEditor::NamesWhileOffsetsShown() {
  std::optional<PresetRow> names;
  const wxString table = VersionName();
  if (!m_displayOffsetsCheck->GetValue() || !HasOffsetsSuffix(table)) return names;
  const wxString version = table.Left(table.length() - wxStrlen(kOffsetsSuffix));
  if (TableExists(m_host.Database(), version)) names = ReadFirstRow(m_host.Database(), version);
  if (names && names->ColumnCount() < kVersionColumnCount) names.reset();
  return names;
}

bool VersionEditor::ConfirmLeavingPreset() {
  m_view.commitEdits();
  return m_host.ConfirmLeaving(m_editor, [this] { return WriteShownPreset(); });
}

bool VersionEditor::RequireShownVersion() {
  const wxString chosen = VersionName();
  if (m_editor.IsLoaded() && chosen == m_editor.Table()) return true;
  wxString message = m_editor.IsLoaded() ? wxString::Format("The editor shows %s, preset %ld.",
                                                            m_editor.Table(), m_editor.Preset())
                                    : wxString("The editor shows no version.");
  if (chosen.empty())
    message = "No version is chosen. " + message + " Choose a version in the list to load it first.";
  else
    message += wxString::Format(" Choose \"%s\" in the list to load it first.", chosen);
  wxLogWarning("%s", message);
  return false;
}

bool VersionEditor::ShowPresetOf(const wxString& table, long preset) {
  // A cell being edited becomes a step first, so that it cannot land over what comes next.
  m_view.commitEdits();
  if (m_editor.IsLoaded() && m_editor.Table() == table && m_editor.Preset() == preset) return true;
  const int entry = m_versionList->FindString(table, true);
  if (entry == wxNOT_FOUND) {
    wxLogWarning("The version list does not show \"%s\"%s, so its preset %ld cannot be loaded.",
                 table, OffsetsShown() ? " while \"Display Offsets\" is checked" : "", preset);
    return false;
  }
  if (!ConfirmLeavingPreset()) return false;
  m_versionList->SetSelection(entry);
  LoadPresetAt(preset, CountPresets(m_host.Database(), table));
  if (m_editor.IsLoaded() && m_editor.Table() == table && m_editor.Preset() == preset) return true;
  wxLogWarning("Preset %ld of \"%s\" could not be loaded.", preset, table);
  return false;
}

void VersionEditor::PresetAppended(const wxString& table) {
  m_exchange.MarkStale();
  if (m_editor.IsLoaded() && m_editor.Table() == table)
    m_slider->ShowCount(CountPresets(m_host.Database(), table), m_editor.Preset());
}

void VersionEditor::OnPresetSliderChanged() {
  if (!ConfirmLeavingPreset()) {
    m_slider->StandAt(m_editor.Preset());
    return;
  }
  LoadPreset();
}

std::vector<wxString> VersionEditor::ListedVersions() const {
  std::vector<wxString> names;
  for (unsigned entry = 0; entry < m_versionList->GetCount(); ++entry)
    names.push_back(m_versionList->GetString(entry));
  return names;
}

bool VersionEditor::PickVersion(const wxString& name) {
  const int entry = m_versionList->FindString(name, false);
  if (entry == wxNOT_FOUND) return false;
  if (m_versionList->GetSelection() != entry || !m_editor.IsLoaded() ||
      m_editor.Table() != m_versionList->GetString(entry)) {
    m_versionList->SetSelection(entry);
    OnVersionPicked();
  }
  return m_editor.IsLoaded() && m_editor.Table() == m_versionList->GetString(entry);
}

void VersionEditor::OnVersionPicked() {
  if (!ConfirmLeavingPreset()) {
    ChooseInList(m_versionList, m_editor.Table());
    return;
  }
  LoadPreset();
}

bool VersionEditor::SavePreset() { return RequireShownVersion() && WriteShownPreset(); }

bool VersionEditor::WriteShownPreset() {
  m_host.SetStatus("Saving");
  m_view.commitEdits();
  const wxString table = m_editor.Table();
  const long rowid = m_editor.Preset();
  RequireTable(m_host.Database(), table);
  // Only what the user changed is written: an unchanged cell keeps its stored value, so a NULL
  // stays NULL and text in another code page keeps its bytes. The row is checked to hold what
  // was loaded, so the column names read with it still hold too.
  const std::vector<ColumnText> changes = m_editor.Changes();
  std::optional<LoadedStamp> written;
  try {
    Transaction transaction(m_host.Database(), Transaction::Kind::Immediate);
    // The stored row must still hold what was loaded. Nothing in the database has changed since
    // it was read (or last saved) when its stamp is the same: then it is not read again.
    const DatabaseStamp before = StampDatabase(m_host.Database());
    const bool unchanged = m_loadedStamp && m_loadedStamp->table == table &&
                           m_loadedStamp->preset == rowid && m_loadedStamp->stamp == before;
    if (!unchanged) RequireRowAsLoaded(m_rows, table, rowid, m_editor.Loaded());
    WriteColumns(m_host.Database(), table, *m_editor.Loaded().names, rowid, changes);
    // The values replaced are kept in the history, in the same transaction.
    RecordPresetHistory(m_host.Database(), table, rowid, HistoryAction::Save, m_editor.Loaded(),
                        changes, HistoryLimitSetting());
    if (m_textColumns.table != table || m_textColumns.schemaVersion != before.schemaVersion)
      m_textColumns = {table, before.schemaVersion, KeepsTextsAsWritten(m_host.Database(), table)};
    // Our own commit leaves the stamp as it is now.
    if (m_textColumns.keptAsWritten)
      written = LoadedStamp{table, rowid, StampDatabase(m_host.Database())};
    transaction.Commit();
  } catch (const RowChangedElsewhere& change) {
    m_host.SetStatus("Ready");
    m_host.OfferReload(change, [this] { LoadPreset(); });
    return false;
  }
  // The saved texts become the loaded values. A table whose columns keep texts as written (the
  // program's own) holds exactly those; one declared with other types may store a text otherwise
  // ("007" as 7), so its row is read back, and the save stands even should that read fail.
  m_loadedStamp = written;
  std::optional<PresetRow> saved;
  if (!written) {
    try {
      saved = m_rows.Read(table, rowid);
    } catch (const wxSQLite3Exception&) {
    }
  }
  m_editor.Saved(std::move(saved));
  WarnOfUnfitValues();
  m_host.SetStatus(wxString::Format("Saved preset %ld of %s", rowid, table));
  return true;
}

void VersionEditor::ShowSavedPreset() {
  if (!m_editor.IsLoaded()) {
    LoadPreset();
    return;
  }
  // What a reload would show, without reading the row again: the saved row is loaded already,
  // and the grids change only where the table stores a text otherwise. The item being edited
  // stays picked, with its saved values.
  m_view.showSavedPreset();
}

bool VersionEditor::SaveNewPreset() {
  if (!RequireShownVersion()) return false;
  m_host.SetStatus("Creating");
  m_view.commitEdits();
  const wxString table = m_editor.Table();
  const std::vector<wxString> names = ColumnsOfTable(m_host.Database(), table, kVersionColumnCount);
  // The new row, its items and the editor's values go in together: a failure at any step leaves
  // no empty row behind.
  Transaction transaction(m_host.Database());
  const long added = AppendEmptyPreset(m_host.Database(), table, names);
  // The items come from the preset that was last before; a table that was empty gives them from
  // the new row itself (NULL). The items edited since the load go on top.
  const long source = added >= 2 ? added - 1 : added;
  CopyColumns(m_host.Database(), table, names, source, added, kFirstItemColumn, kItemCount * kItemFieldCount);
  m_host.SetStatus("Saving");
  // An item edited in the editor goes whole, as the form showed it.
  std::set<int> editedItems;
  for (const ColumnText& change : m_editor.Changes())
    if (const int item = ItemOfColumn(change.column); item >= 0) editedItems.insert(item);
  std::vector<ColumnText> columns = m_editor.AllColumns();
  columns.erase(std::remove_if(columns.begin(), columns.end(),
                               [&editedItems](const ColumnText& column) {
                                 const int item = ItemOfColumn(column.column);
                                 return item >= 0 && editedItems.count(item) == 0;
                               }),
                columns.end());
  WriteColumns(m_host.Database(), table, names, added, columns);
  transaction.Commit();
  WarnOfUnfitValues();
  m_exchange.MarkStale();
  m_slider->ShowCount(added, added);
  m_host.SetStatus("Ready");
  return true;
}

bool VersionEditor::DeletePreset() {
  if (!RequireShownVersion()) return false;
  const wxString table = m_editor.Table();
  const long rowid = m_editor.Preset();
  RequireTable(m_host.Database(), table);
  if (!HasPreset(m_host.Database(), table, rowid))
    Refuse(wxString::Format("\"%s\" has no preset %ld", table, rowid));
  // The editor cannot show a version without presets: its last one stays.
  if (!HasSeveralRows(m_host.Database(), table))
    Refuse(wxString::Format("preset %ld is the only preset of \"%s\", and a version keeps at "
                            "least one; it was not deleted",
                            rowid, table));
  if (m_host.AskUser(wxString::Format(L"Delete preset %ld of \"%s\"? The presets after it move down by "
                               "one. Should you want it back, Edit \u203A History keeps it: \"Restore as New "
                               "Preset\" adds it again as the last preset.",
                               rowid, table),
              {"Delete", "Cancel"}, 1) != 0)
    return false;

  m_host.SetStatus("Deleteing");
  try {
    Transaction transaction(m_host.Database(), Transaction::Kind::Immediate);
    RequireRowAsLoaded(m_rows, table, rowid, m_editor.Loaded());
    DeleteRowAndRenumber(m_host.Database(), table, rowid);
    RecordPresetHistory(m_host.Database(), table, rowid, HistoryAction::Delete, m_editor.Loaded(),
                        HistoryLimitSetting());
    transaction.Commit();
  } catch (const RowChangedElsewhere& change) {
    m_host.SetStatus("Ready");
    m_host.OfferReload(change, [this] { LoadPreset(); });
    return false;
  }
  m_host.RemoveLastTreeRow(table);
  m_host.PresetDeleted(table, rowid);

  // The delete is complete and the presets are numbered without a gap by now: a compaction that
  // fails only leaves the file its unused space. The editor is reloaded after it.
  m_host.CompactAfterDeletion();
  m_host.SetStatus("Ready");
  return true;
}

bool VersionEditor::ResetPreset() {
  if (!RequireShownVersion()) return false;
  m_view.commitEdits();
  const wxString table = m_editor.Table();
  const long rowid = m_editor.Preset();
  if (const std::optional<PresetRow> first = m_rows.Read(table, 1);
      first && !m_host.ConfirmDefaults(m_editor, *first))
    return false;
  const std::vector<wxString> names = ColumnsOfTable(m_host.Database(), table, kVersionColumnCount);
  try {
    Transaction transaction(m_host.Database(), Transaction::Kind::Immediate);
    RequireRowAsLoaded(m_rows, table, rowid, m_editor.Loaded());
    CopyColumns(m_host.Database(), table, names, 1, rowid, 0, static_cast<int>(names.size()));
    RecordPresetHistory(m_host.Database(), table, rowid, HistoryAction::Defaults,
                        m_editor.Loaded(), HistoryLimitSetting());
    transaction.Commit();
  } catch (const RowChangedElsewhere& change) {
    m_host.OfferReload(change, [this] { LoadPreset(); });
    return false;
  }
  m_exchange.MarkStale();
  // Show what was copied, so that a "Save" pressed next cannot write the old values back over
  // it; the copy is one step that Undo takes back into the editor, unsaved.
  std::optional<PresetRow> copied = m_rows.Read(table, rowid);
  if (!copied) {
    LoadPreset();
    return true;
  }
  m_editor.Replaced(std::move(*copied), "Defaults");
  m_view.showPreset();
  m_exchange.FillTrees();
  return true;
}

void VersionEditor::ListVersions() {
  m_host.SetStatus("Loading");
  m_versionList->Clear();
  m_versionList->ChangeValue(wxEmptyString);
  std::vector<wxString> tables = voraroz::ListTables(m_host.Database(), m_filters.version);
  for (const wxString& name : tables) m_versionList->Append(name);
  m_exchange.HandOverVersionList(std::move(tables), m_filters.version);
  if (m_versionList->GetCount() > 0) m_versionList->SetSelection(0);
  m_host.SetStatus("Ready");
}

void VersionEditor::OnDisplayOffsetsClicked() {
  if (!ConfirmLeavingPreset()) {
    m_displayOffsetsCheck->SetValue(!m_displayOffsetsCheck->GetValue());
    return;
  }
  ToggleDisplayOffsets();
}

void VersionEditor::ToggleDisplayOffsets() {
  const bool offsets = m_displayOffsetsCheck->GetValue();
  // Checked: show the offsets of the version shown, and remember where the editor was. Cleared:
  // return there, not to the first preset of the first version.
  wxString choose;
  long preset = 1;
  if (offsets) {
    m_view.offsetsShown();
    m_tableBeforeOffsets = m_editor.Table();
    m_presetBeforeOffsets = m_editor.Preset();
    if (!m_editor.Table().empty()) choose = m_editor.Table() + kOffsetsSuffix;
  } else {
    choose = m_tableBeforeOffsets;
    preset = std::max(1L, m_presetBeforeOffsets);
  }
  m_filters.ShowVersionOffsets(offsets);
  m_exchange.MarkStale();
  ListVersions();
  const int entry = choose.empty() ? wxNOT_FOUND : m_versionList->FindString(choose, false);
  if (entry != wxNOT_FOUND) {
    m_versionList->SetSelection(entry);
    const long presets = CountPresets(m_host.Database(), m_versionList->GetString(entry));
    m_slider->Slider()->SetRange(1, std::max(1L, presets));
    m_slider->Slider()->SetValue(std::clamp(preset, 1L, std::max(1L, presets)));
  }
  LoadPreset();
}

void VersionEditor::SaveNewVersion() {
  m_host.SetStatus("Loading");
  const wxString name = VersionName();
  if (m_displayOffsetsCheck->GetValue()) {
    // The list names offsets tables now: a new "version" would be an offsets table with an
    // offsets table of its own.
    wxLogWarning("No version was saved: versions are made while \"Display Offsets\" is cleared. "
                 "Clear it, type the new version's name into the version list and press \"Save "
                 "New Version\" again.");
    m_host.SetStatus("Ready");
    return;
  }
  if (name.empty()) {
    wxLogWarning("No version was saved: type the new version's name into the version list first.");
    m_host.SetStatus("Ready");
    return;
  }
  // The editor moves to the new version: edits not saved are offered for saving first.
  if (!ConfirmLeavingPreset()) {
    m_host.SetStatus("Ready");
    return;
  }
  // Both tables and both rows, or nothing.
  CreateVersion(m_host.Database(), name);
  m_exchange.MarkStale();
  ListVersions();
  SelectSavedVersion(name);
  LoadPreset();
}

void VersionEditor::SelectSavedVersion(const wxString& name) {
  // Table names compare without regard to case, as the database compares them.
  const int entry = m_versionList->FindString(name, false);
  if (entry != wxNOT_FOUND) {
    m_versionList->SetSelection(entry);
    // The preset just added is the table's last one.
    const long presets = CountPresets(m_host.Database(), m_versionList->GetString(entry));
    if (presets > 0) m_slider->ShowCount(presets, presets);
    return;
  }
  wxLogWarning("Version \"%s\" was saved, but the version list does not show tables named like it.",
               name);
  const unsigned count = m_versionList->GetCount();
  if (count > 0) m_versionList->SetSelection(static_cast<int>(count - 1));
}

void VersionEditor::DeleteVersion() {
  m_host.SetStatus("Deleteing Version");
  const wxString name = VersionName();
  auto refuse = [this](const wxString& message) {
    wxLogWarning("%s", message);
    m_host.SetStatus("Ready");
  };
  if (m_displayOffsetsCheck->GetValue())
    return refuse("No version was deleted: \"Display Offsets\" lists offsets tables, which go only "
                  "with their version. Clear it and choose the version to delete.");
  if (name.empty())
    return refuse(
        "No version was deleted: choose the version to delete in the version list first.");
  // Only a version of the program's own database, never an offsets table on its own, a custom
  // patch table, or a table of the loaded database.
  if (!IsVersionTable(m_host.Database(), name))
    return refuse(wxString::Format(
        "No version was deleted: the program's database holds no version \"%s\".", name));

  const long presets = CountTablePresets(m_host.Database(), name);
  const bool withOffsets = TableExists(m_host.Database(), name + kOffsetsSuffix);
  const wxString question = wxString::Format(
      "Delete version \"%s\" with its %ld %s%s? This cannot be undone.", name, presets,
      presets == 1 ? "preset" : "presets", withOffsets ? " and its offsets" : "");
  if (m_host.AskUser(question, {"Delete", "Cancel"}, 1) != 0) {
    m_host.SetStatus("Ready");
    return;
  }

  const bool deletesShown = m_editor.IsLoaded() && name.CmpNoCase(m_editor.Table()) == 0;
  DropTablePair(m_host.Database(), name, HistoryLimitSetting());
  m_exchange.MarkStale();
  m_host.CompactAfterDeletion();
  ListVersions();
  if (!deletesShown) {
    // The editor keeps the preset it shows, edits included; only the lists change.
    const int entry = m_versionList->FindString(m_editor.Table(), true);
    if (entry != wxNOT_FOUND) {
      m_versionList->SetSelection(entry);
      m_exchange.FillTrees();
      m_host.SetStatus("Ready");
      return;
    }
  }
  LoadPreset();
}

void VersionEditor::WarnOfUnfitValues() {
  const std::vector<wxString> unfit = m_editor.Problems();
  if (unfit.empty()) return;
  wxLogWarning("%s", ListProblems(wxString::Format(
                         "Saved. %lu value%s will not patch into the game until corrected:",
                         static_cast<unsigned long>(unfit.size()), unfit.size() == 1 ? "" : "s"),
                     unfit));
}

}  // namespace voraroz
