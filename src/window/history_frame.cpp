// Edit › History in the window: the history window for the table of the page shown, wired to the
// editor that shows its presets.

#include "window/voraroz_patcher_frame.h"

#include "window/compare_presets_window.h"
#include "window/custom_page.h"
#include "window/history_window.h"
#include "window/version_editor.h"

#include <wx/log.h>
#include <wx/notebook.h>

using namespace voraroz;

// The notebook page in front decides which editor is meant. Its table and a set of callbacks go
// into a Target, through which the history window reaches the pages without knowing them.
void Voraroz_PatcherFrame::OpenHistory() {
  const bool custom = m_notebook->GetCurrentPage() == m_customPage;
  EditedPreset& editor = custom ? m_customPage->Editor() : m_versions->Editor();
  if (!editor.IsLoaded()) {
    wxLogWarning(custom ? "No custom patch table is shown: choose one in \"Custom Databases\" "
                          "to see the history of its presets."
                        : "No version is shown: choose one in the version list to see the "
                          "history of its presets.");
    return;
  }
  HistoryWindow::Target target;
  target.table = editor.Table();
  target.customTable = custom;
  target.editor = &editor;
  // The callbacks hold a copy of the name: the history window stays on this table even when the
  // editor moves on to another.
  const wxString table = target.table;
  if (custom) {
    target.showPreset = [this, table](long preset) {
      return m_customPage->ShowPresetOf(table, preset);
    };
    // The list of columns is not needed: it is enough that the custom page is in front.
    target.restored = [this](const std::vector<int>&) {
      if (m_notebook->GetCurrentPage() != m_customPage) {
        m_notebook->ChangeSelection(static_cast<size_t>(m_notebook->FindPage(m_customPage)));
        // ChangeSelection sends no page event, so what follows a change of page is called here.
        OnPageShown();
      }
    };
    target.appended = [this, table] { m_customPage->PresetAppended(table); };
  } else {
    target.showPreset = [this, table](long preset) {
      return m_versions->ShowPresetOf(table, preset);
    };
    // The first field restored comes into view, with its page.
    target.restored = [this](const std::vector<int>& columns) {
      if (!columns.empty()) RevealColumn(columns.front());
    };
    target.appended = [this, table] { m_versions->PresetAppended(table); };
    // Set for versions alone; for a custom table it stays empty, and the history window hides its
    // compare button.
    target.compareWith = [this, table](const wxString& name, std::vector<wxString> texts,
                                       std::optional<long> presetNow) {
      // The comparison is of the version the editor shows.
      if (m_versions->Editor().Table() != table &&
          !m_versions->ShowPresetOf(table, presetNow.value_or(1)))
        return;
      // A preset deleted since has no number now: preset 1 then takes its place on both sides, and
      // the kept values are added as a further side.
      if (ComparePresetsWindow* window = ComparePresetsOf(presetNow.value_or(1), presetNow.value_or(1)))
        window->AddSide(true, name, std::move(texts));
    };
  }
  // Made once and used again: closing the window merely hides it.
  if (!m_historyWindow) m_historyWindow = new HistoryWindow(this, *this);
  m_historyWindow->ShowFor(std::move(target));
}
