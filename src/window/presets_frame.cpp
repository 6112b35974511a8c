// The preset editor of the main window: loading a preset into the grids; saving, adding,
// deleting and resetting presets; and keeping track of edits not saved yet.

#include "window/voraroz_patcher_frame.h"

#include "window/custom_page.h"
#include "window/editor_grids.h"
#include "window/exchange_panel.h"
#include "window/items_page.h"
#include "window/preset_slider.h"

#include "window/status_bar.h"

#include "items/item_slots.h"
#include "presets/editor_layout.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/sql_names.h"
#include "store/transaction.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>
#include <stdexcept>

using namespace voraroz;

namespace {

// Stops an operation before it writes anything; the action guard reports the reason.
[[noreturn]] void Refuse(const wxString& reason) {
  throw std::runtime_error(reason.utf8_str().data());
}

// Field 1 of the status bar while the window holds edits not saved.
const char kUnsavedStatus[] = "Unsaved changes";

}  // namespace

void Voraroz_PatcherFrame::LoadPreset() {
  SetStatus("Loading");
  const wxString table = VersionName();
  wxString problem;
  std::optional<PresetRow> row =
      ReadShownPreset(m_db, m_presetRows, *m_presetPosition, table, kVersionColumnCount,
                      "version", problem);
  if (!row) {
    m_editor.Clear();
    ClearEditor();
    wxLogWarning("Cannot show version \"%s\": %s.", table, problem);
  } else {
    // While offsets are shown, the cells hold offsets, which are not the fields' values.
    m_editor.Load(table, PresetNumber(), std::move(*row),
                  m_displayOffsetsCheck->GetValue() ? EditedPreset::Checks::None
                                                    : EditedPreset::Checks::VersionFields);
    ShowLoadedPreset();
  }
  m_exchange->FillTrees();
  UpdateUnsavedMark();
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::ShowLoadedPreset() {
  m_grids->ShowValues();
  m_itemsPage->ShowPreset();
  m_grids->ShowNames();
  MarkUnfitValues();
}

std::optional<PresetRow> Voraroz_PatcherFrame::VersionNamesWhileOffsetsShown() {
  std::optional<PresetRow> names;
  const wxString table = VersionName();
  if (!m_displayOffsetsCheck->GetValue() || !HasOffsetsSuffix(table)) return names;
  const wxString version = table.Left(table.length() - wxStrlen(kOffsetsSuffix));
  if (TableExists(m_db, version)) names = ReadFirstRow(m_db, version);
  if (names && names->ColumnCount() < kVersionColumnCount) names.reset();
  return names;
}

void Voraroz_PatcherFrame::ClearEditor() {
  m_grids->Clear();
  m_itemsPage->Clear();
}

bool Voraroz_PatcherFrame::HasUnsavedEdits() {
  m_grids->CommitEdits();
  return m_editor.HasUnsavedEdits();
}

// The mark reads the editors only: it never ends a cell edit, which would report the cell as
// changed and come back here.

void Voraroz_PatcherFrame::UpdateUnsavedMark() {
  const bool unsaved = m_editor.HasUnsavedEdits();
  const bool customUnsaved = m_customPage->HasUnsavedEdits();
  wxString title = "Voraroz Patcher";
  if (m_editor.IsLoaded())
    title += wxString::FromUTF8(" \xE2\x80\x94 ") +
             wxString::Format("%s, preset %ld", m_editor.Table(), m_editor.Preset());
  if (unsaved) title += " *";
  if (GetTitle() != title) SetTitle(title);
  // Field 1 is shared with "Patch File" and the game's location: only this mark's own text is
  // taken away again.
  const wxString field = m_statusBar->GetStatusText(1);
  if (unsaved || customUnsaved) {
    if (field != kUnsavedStatus) SetStatus(kUnsavedStatus, 1);
  } else if (field == kUnsavedStatus) {
    // The field goes back to saying where the game file is looked for.
    ShowGameLocation();
  }
}

bool Voraroz_PatcherFrame::ConfirmLeavingPreset() {
  if (!HasUnsavedEdits()) return true;
  const int answer = AskUser(wxString::Format("Save changes to preset %ld of %s?",
                                              m_editor.Preset(), m_editor.Table()),
                             {"Save", "Discard", "Cancel"}, 0);
  if (answer == 1) return true;
  if (answer != 0) return false;
  // The edits go into the preset they were made in, whatever the controls say by now.
  return WriteShownPreset();
}

bool Voraroz_PatcherFrame::RequireShownVersion() {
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

void Voraroz_PatcherFrame::OfferReload(const RowChangedElsewhere& change,
                                       const std::function<void()>& reload) {
  const wxString reason = wxString::FromUTF8(change.what());
  const int answer = AskUser(reason.Left(1).Upper() + reason.Mid(1) +
                                 ", and nothing was written. Load it again? Edits not saved are "
                                 "lost.",
                             {"Reload", "Cancel"}, 1);
  if (answer == 0) reload();
}

void Voraroz_PatcherFrame::OnPresetSliderChanged() {
  if (!ConfirmLeavingPreset()) {
    m_presetSlider->SetValue(m_editor.Preset() > 0 ? m_editor.Preset() : 1);
    return;
  }
  LoadPreset();
}

void Voraroz_PatcherFrame::OnVersionPicked() {
  if (!ConfirmLeavingPreset()) {
    const int entry = m_versionList->FindString(m_editor.Table(), true);
    if (entry != wxNOT_FOUND)
      m_versionList->SetSelection(entry);
    else
      m_versionList->ChangeValue(m_editor.Table());
    return;
  }
  LoadPreset();
}

void Voraroz_PatcherFrame::SaveShownPage() {
  if (m_notebook->GetCurrentPage() == m_customPage) {
    m_customPage->SavePreset();
  } else if (SavePreset()) {
    ShowSavedPreset();
  }
}

bool Voraroz_PatcherFrame::SavePreset() { return RequireShownVersion() && WriteShownPreset(); }

bool Voraroz_PatcherFrame::WriteShownPreset() {
  SetStatus("Saving");
  m_grids->CommitEdits();
  const wxString table = m_editor.Table();
  const long rowid = m_editor.Preset();
  RequireTable(m_db, table);
  // Only what the user changed is written: an unchanged cell keeps its stored value, so a NULL
  // stays NULL and text in another code page keeps its bytes. The row is checked to hold what
  // was loaded, so the column names read with it still hold too.
  const std::vector<ColumnText> changes = m_editor.Changes();
  try {
    Transaction transaction(m_db, Transaction::Kind::Immediate);
    RequireRowAsLoaded(m_presetRows, table, rowid, m_editor.Loaded());
    WriteColumns(m_db, table, *m_editor.Loaded().names, rowid, changes);
    transaction.Commit();
  } catch (const RowChangedElsewhere& change) {
    SetStatus("Ready");
    OfferReload(change, [this] { LoadPreset(); });
    return false;
  }
  // The saved texts become the loaded values. The row is read back as well, since a column
  // declared with another type than the program's may store a text otherwise ("007" as 7); the
  // save stands even should that read fail.
  std::optional<PresetRow> saved;
  try {
    saved = m_presetRows.Read(table, rowid);
  } catch (const wxSQLite3Exception&) {
  }
  m_editor.Saved(std::move(saved));
  WarnOfUnfitValues();
  SetStatus("Ready");
  return true;
}

void Voraroz_PatcherFrame::ShowSavedPreset() {
  if (!m_editor.IsLoaded()) {
    LoadPreset();
    return;
  }
  // What a reload would show, without reading the row again: the saved row is loaded already,
  // and the grids change only where the table stores a text otherwise.
  ShowLoadedPreset();
  UpdateUnsavedMark();
}

bool Voraroz_PatcherFrame::SaveNewPreset() {
  if (!RequireShownVersion()) return false;
  SetStatus("Creating");
  m_grids->CommitEdits();
  const wxString table = m_editor.Table();
  const std::vector<wxString> names = ColumnsOfTable(m_db, table, kVersionColumnCount);
  // The new row, its items and the editor's values go in together: a failure at any step leaves
  // no empty row behind.
  Transaction transaction(m_db);
  const long added = AppendEmptyPreset(m_db, table, names);
  // The items come from the preset that was last before; a table that was empty gives them from
  // the new row itself (NULL). The items edited since the load go on top.
  const long source = added >= 2 ? added - 1 : added;
  CopyColumns(m_db, table, names, source, added, kFirstItemColumn, kItemCount * kItemFieldCount);
  SetStatus("Saving");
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
  WriteColumns(m_db, table, names, added, columns);
  transaction.Commit();
  WarnOfUnfitValues();
  m_exchange->MarkStale();
  m_presetPosition->ShowCount(added, added);
  SetStatus("Ready");
  return true;
}

bool Voraroz_PatcherFrame::DeletePreset() {
  if (!RequireShownVersion()) return false;
  const wxString table = m_editor.Table();
  const long rowid = m_editor.Preset();
  RequireTable(m_db, table);
  if (!HasPreset(m_db, table, rowid))
    Refuse(wxString::Format("\"%s\" has no preset %ld", table, rowid));
  // The editor cannot show a version without presets: its last one stays.
  if (!HasSeveralRows(m_db, table))
    Refuse(wxString::Format("preset %ld is the only preset of \"%s\", and a version keeps at "
                            "least one; it was not deleted",
                            rowid, table));
  if (AskUser(wxString::Format("Delete preset %ld of \"%s\"? The presets after it move down by "
                               "one. This cannot be undone.",
                               rowid, table),
              {"Delete", "Cancel"}, 1) != 0)
    return false;

  SetStatus("Deleteing");
  try {
    Transaction transaction(m_db, Transaction::Kind::Immediate);
    RequireRowAsLoaded(m_presetRows, table, rowid, m_editor.Loaded());
    DeleteRowAndRenumber(m_db, table, rowid);
    transaction.Commit();
  } catch (const RowChangedElsewhere& change) {
    SetStatus("Ready");
    OfferReload(change, [this] { LoadPreset(); });
    return false;
  }
  RemoveLastTreeRow(table);

  // The delete is complete and the presets are numbered without a gap by now: a compaction that
  // fails only leaves the file its unused space. The editor is reloaded after it.
  CompactAfterDeletion();
  SetStatus("Ready");
  return true;
}

bool Voraroz_PatcherFrame::ResetPreset() {
  if (!RequireShownVersion()) return false;
  m_grids->CommitEdits();
  const wxString table = m_editor.Table();
  const long rowid = m_editor.Preset();
  const std::vector<wxString> names = ColumnsOfTable(m_db, table, kVersionColumnCount);
  try {
    Transaction transaction(m_db, Transaction::Kind::Immediate);
    RequireRowAsLoaded(m_presetRows, table, rowid, m_editor.Loaded());
    CopyColumns(m_db, table, names, 1, rowid, 0, static_cast<int>(names.size()));
    transaction.Commit();
  } catch (const RowChangedElsewhere& change) {
    OfferReload(change, [this] { LoadPreset(); });
    return false;
  }
  m_exchange->MarkStale();
  // Show what was copied, so that a "Save" pressed next cannot write the old values back over
  // it; the copy is one step that Undo takes back into the editor, unsaved.
  std::optional<PresetRow> copied = m_presetRows.Read(table, rowid);
  if (!copied) {
    LoadPreset();
    return true;
  }
  m_editor.Replaced(std::move(*copied), "Defaults");
  ShowLoadedPreset();
  m_exchange->FillTrees();
  UpdateUnsavedMark();
  return true;
}
