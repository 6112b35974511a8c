// What the window does for its pages and editors: the unsaved mark, the offer to reload a row
// another program changed, Save of the page shown, the unfit marks, and compacting the file after
// a deletion.

#include "window/voraroz_patcher_frame.h"

#include "window/custom_page.h"
#include "window/defaults_marks.h"
#include "window/editor_grids.h"
#include "window/items_page.h"
#include "window/status_bar.h"
#include "window/version_editor.h"

#include "presets/preset_writes.h"
#include "store/version_store.h"

#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>

#include <memory>

using namespace voraroz;

namespace {

// The status bar's unsaved mark, while the window holds edits not saved.
const char kUnsavedStatus[] = "Unsaved changes";

// Files up to this size compact in well under half a second: no progress dialog for them.
constexpr long long kQuickCompactionBytes = 32LL * 1024 * 1024;

}  // namespace

// The mark reads the editors only: it never ends a cell edit, which would report the cell as
// changed and come back here.

void Voraroz_PatcherFrame::UpdateUnsavedMark() {
  const EditedPreset& editor = m_versions->Editor();
  const bool unsaved = editor.HasUnsavedEdits();
  const bool customUnsaved = m_customPage->HasUnsavedEdits();
  wxString title = "Voraroz Patcher";
  if (editor.IsLoaded())
    title += wxString::FromUTF8(" \xE2\x80\x94 ") +
             wxString::Format("%s, preset %ld", editor.Table(), editor.Preset());
  if (unsaved) title += " *";
  if (GetTitle() != title) SetTitle(title);
  // The mark has a field of its own, beside the game's location.
  const wxString mark = unsaved || customUnsaved ? wxString(kUnsavedStatus) : wxString();
  if (m_statusBar->GetStatusText(kUnsavedField) != mark) {
    SizeStatusFields(!mark.empty());
    SetStatus(mark, kUnsavedField);
  }
  // The count of differing fields counts the edits shown.
  ShowDifferenceCount();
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

void Voraroz_PatcherFrame::SaveShownPage() {
  if (m_notebook->GetCurrentPage() == m_customPage) {
    m_customPage->SavePreset();
  } else if (m_versions->SavePreset()) {
    m_versions->ShowSavedPreset();
  }
}

void Voraroz_PatcherFrame::CompactAfterDeletion() {
  // A deletion may have moved another preset into the place of preset 1.
  CompareWithDefaultsAgain();
  // Compacting rebuilds the whole file: only when a good part of it is unused.
  if (!CompactionWorthwhile(m_db)) return;
  ShowStatusNow("Reorganizeing");
  // A large file takes a while to rebuild; the window says what it is doing meanwhile.
  std::unique_ptr<wxProgressDialog> busy;
  if (DatabaseFileSize(m_db) > kQuickCompactionBytes) {
    busy = std::make_unique<wxProgressDialog>("Reorganizeing",
                                              "Compacting the database file...", 1, this,
                                              wxPD_APP_MODAL | wxPD_ELAPSED_TIME);
    busy->Pulse();
  }
  try {
    CompactDatabase(m_db);
  } catch (const wxSQLite3Exception& error) {
    // What was deleted is gone and the rows are numbered without a gap; only the file keeps its
    // unused space until the next compaction.
    wxLogWarning("The database file could not be compacted: %s", DatabaseErrorReason(error));
  }
}

void Voraroz_PatcherFrame::MarkUnfitValues() {
  m_grids->MarkUnfitCells();
  m_itemsPage->MarkUnfitFields();
}

void Voraroz_PatcherFrame::CompareWithDefaultsAgain() {
  m_marks->Forget();
  m_marks->Update();
  MarkUnfitValues();
  m_itemsPage->MarkChangedItems();
  ShowDifferenceCount();
}


void Voraroz_PatcherFrame::ShowLoadedPreset() {
  m_marks->Update();
  m_grids->ShowValues();
  m_itemsPage->ShowPreset();
  m_grids->ShowNames();
  MarkUnfitValues();
  m_itemsPage->MarkChangedItems();
  ShowDifferenceCount();
}
