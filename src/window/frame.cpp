// The main window's life: identifiers, construction, start-up, the action guard, Quit and About.

#include "window/voraroz_patcher_frame.h"

#include "window/custom_page.h"
#include "window/game_actions.h"
#include "window/game_build_watch.h"
#include "window/items_page.h"
#include "window/version_editor.h"
#include "window/editor_grids.h"
#include "window/exchange_panel.h"
#include "window/items_page.h"
#include "window/mnemonic_keys.h"

#include "window/status_bar.h"
#include "window/defaults_marks.h"
#include "window/window_icon.h"

#include "presets/editor_layout.h"
#include "store/database_file.h"
#include "store/sql_names.h"
#include "store/version_store.h"

#include <wx/config.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/persist/toplevel.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/combobox.h>
#include <wx/slider.h>

#include <algorithm>
#include <exception>


namespace {

// The game's program, which "Patch Game" writes, looked for in the working folder.
const char kGameFileName[] = "RezozuvE.exe";

// Where the window remembers the version and preset it showed last, with the database they are
// of.
const char kLastDatabaseKey[] = "/LastShown/Database";
const char kLastVersionKey[] = "/LastShown/Version";
const char kLastPresetKey[] = "/LastShown/Preset";

}  // namespace

// wxSQLite3 prefixes its messages with the engine's code ("SQLITE_ERROR[1]: " or, with newer
// engines, the code's description and number: "file is not a database[26]: "); users need the
// reason only.
wxString Voraroz_PatcherFrame::DatabaseErrorReason(const wxSQLite3Exception& error) {
  wxString message = error.GetMessage();
  const int codeEnd = message.Find("]: ");
  if (codeEnd != wxNOT_FOUND && message.Find('[') != wxNOT_FOUND &&
      message.Find('[') < codeEnd && !message.Left(codeEnd).Contains(": "))
    message = message.Mid(codeEnd + 3);
  return message;
}

Voraroz_PatcherFrame::Voraroz_PatcherFrame(wxWindow* parent, wxWindowID id) {
  Create(parent, id, "Voraroz Patcher", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
         "id");
  SetIcons(voraroz::ProgramIcons());
  // The window's size is chosen once its contents are known (SizeWindowToScreen).
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUBAR));
  // The database lives in the working folder, its path joined with the system's own separator.
  m_databasePath = wxFileName(wxGetCwd(), "Voraroz Patcher.db").GetFullPath();
  // The areas of the window, wired to one another through the frame.
  voraroz::PageHost& host = *this;
  m_exchange = std::make_unique<voraroz::ExchangePanel>(
      host, m_filters,
      voraroz::ExchangePanel::Links{
          [this] { return m_versions->ConfirmLeavingPreset(); },
          [this] { m_versions->LoadPreset(); }, [this] { return m_versions->VersionName(); },
          [this] { return m_customPage->TableChosen(); },
          [this] { return m_notebook->GetCurrentPage() == m_itemsPage; }});
  m_versions = std::make_unique<voraroz::VersionEditor>(
      host, m_filters, *m_exchange,
      voraroz::VersionEditor::View{[this] { ShowLoadedPreset(); },
                                   [this] { ShowLoadedPreset(); },
                                   [this] {
                                     m_grids->Clear();
                                     m_itemsPage->Clear();
                                     // Nothing shown, nothing marked.
                                     m_marks->Update();
                                     MarkUnfitValues();
                                     ShowDifferenceCount();
                                   },
                                   [this] { m_grids->CommitEdits(); },
                                   [this] { m_itemsPage->IdleTypeFlags(); }});
  m_grids = std::make_unique<voraroz::EditorGrids>(
      m_versions->Editor(), [this] { return m_versions->OffsetsShown(); },
      [this](const wxString& text) { SetStatus(text); });
  // Preset 1 is read through the editor's reader, whose statement stays prepared for the
  // version; marks that cannot be read are left off, and the preset shows all the same.
  m_marks = std::make_unique<voraroz::DefaultsMarks>(
      m_versions->Editor(),
      [this](const wxString& table) -> std::optional<voraroz::PresetRow> {
        try {
          return m_versions->Rows().Read(table, 1);
        } catch (const wxSQLite3Exception&) {
          return std::nullopt;
        }
      },
      [this] { return m_versions->OffsetsShown(); });
  BuildControls();
  m_buildWatch =
      std::make_unique<voraroz::GameBuildWatch>(m_rootPanel, m_topSizer, m_db, kGameFileName);
  m_game = std::make_unique<voraroz::GameActions>(
      this, host, *m_versions, *m_customPage, *m_exchange, *m_reportBar,
      [this] { IdentifyGameSoon(); }, m_databasePath);
  BindEvents();
  m_mnemonics = std::make_unique<voraroz::MnemonicKeys>(this);
  try {
    StartUp();
  } catch (const wxSQLite3Exception& error) {
    m_startupError = wxString::Format("Voraroz Patcher cannot open its database \"%s\": %s",
                                      m_databasePath, DatabaseErrorReason(error));
  } catch (const std::exception& error) {
    m_startupError = wxString::Format("Voraroz Patcher cannot open its database \"%s\": %s",
                                      m_databasePath, wxString::FromUTF8(error.what()));
  }
  if (StartupFailed() && m_db.IsOpen()) {
    m_versions->Rows().Forget();
    m_customPage->Rows().Forget();
    m_game->OffsetRows().Forget();
    m_db.Close();
  }
  if (StartupFailed()) return;
  FitToContents();
  ShowGameLocation();
  // Which build the game is, once the window is shown: reading and hashing the game never holds
  // up the start.
  CallAfter([this] { IdentifyGame(false); });
  // The size and place the user last gave the window, within the screen's work area.
  wxPersistentRegisterAndRestore(this, "MainWindow");
  int display = wxDisplay::GetFromWindow(this);
  if (display == wxNOT_FOUND) display = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  if (!IsMaximized() && (GetSize().x > area.width || GetSize().y > area.height)) {
    wxSize size = GetSize();
    size.DecTo(area.GetSize());
    SetSize(size);
    CentreOnScreen();
  }
#ifdef __WXGTK__
  // Shown at once, not when the window manager has told the size of its borders: on that
  // deferred first show the toolkit lays the menu bar out 2 pixels wide, and GTK prints a
  // critical warning at every start.
  m_deferShow = false;
#endif
}

Voraroz_PatcherFrame::~Voraroz_PatcherFrame() = default;

voraroz::EditedPreset& Voraroz_PatcherFrame::Editor() { return m_versions->Editor(); }

void Voraroz_PatcherFrame::TablesChanged() {
  m_exchange->MarkStale();
  CompareWithDefaultsAgain();
  // A report on a table dropped since no longer holds.
  m_reportBar->TablesChanged(
      [this](const wxString& table) { return m_db.IsOpen() && voraroz::TableExists(m_db, table); });
}

void Voraroz_PatcherFrame::PresetDeleted(const wxString& table, long preset) {
  m_reportBar->PresetDeleted(table, preset);
}

void Voraroz_PatcherFrame::RefreshTrees() { m_exchange->RefreshTrees(); }

void Voraroz_PatcherFrame::RemoveLastTreeRow(const wxString& table) {
  m_exchange->RemoveLastTreeRow(table);
}

void Voraroz_PatcherFrame::StartUp() {
  SetStatus("Opening: " + m_databasePath);
  const voraroz::CompanionState companion = voraroz::OpenProgramDatabase(m_db, m_databasePath);
  m_versions->ListVersions();
  m_customPage->ListTables();
  // The version and preset shown when this database was last closed, while they exist; else the
  // first version's first preset.
  wxConfigBase* settings = wxConfigBase::Get();
  wxString version;
  long preset = 0;
  bool shown = false;
  if (settings->Read(kLastDatabaseKey, wxString()) == m_databasePath &&
      settings->Read(kLastVersionKey, &version) && settings->Read(kLastPresetKey, &preset)) {
    const std::vector<wxString> listed = m_versions->ListedVersions();
    if (preset >= 1 && std::find(listed.begin(), listed.end(), version) != listed.end() &&
        preset <= voraroz::CountPresets(m_db, version)) {
      wxLogNull quiet;  // should it fail after all, the first preset shows without a word
      shown = m_versions->ShowPresetOf(version, preset);
    }
  }
  if (!shown) m_versions->LoadPreset();
  // A companion file that cannot be used costs the history and the builds, said once here: in
  // the status bar, and whole in the report bar, where a text of this length can be read.
  if (!companion.Message().empty()) {
    SetStatus(companion.Message());
    m_reportBar->Show(companion.Message(), false);
  }
}

void Voraroz_PatcherFrame::RememberShownPreset() {
  const voraroz::EditedPreset& editor = m_versions->Editor();
  if (!editor.IsLoaded() || m_versions->OffsetsShown()) return;
  wxConfigBase* settings = wxConfigBase::Get();
  settings->Write(kLastDatabaseKey, m_databasePath);
  settings->Write(kLastVersionKey, editor.Table());
  settings->Write(kLastPresetKey, editor.Preset());
}

void Voraroz_PatcherFrame::RunGuarded(const wxString& what, const std::function<void()>& action) {
  // Messages appear when the action ends, however it was started: a button pressed from the
  // keyboard or by an accessibility tool brings no further event that would show them.
  struct ShowMessagesAtEnd {
    int& depth;
    explicit ShowMessagesAtEnd(int& d) : depth(d) { ++depth; }
    ~ShowMessagesAtEnd() {
      if (--depth == 0) wxLog::FlushActive();
    }
  } showMessages(m_guardDepth);

  wxString reason;
  try {
    action();
    return;
  } catch (const wxSQLite3Exception& error) {
    reason = DatabaseErrorReason(error);
  } catch (const std::exception& error) {
    reason = wxString::FromUTF8(error.what());
  }
  if (m_db.IsOpen() && !m_db.GetAutoCommit()) {
    try {
      m_db.Rollback();
    } catch (const wxSQLite3Exception&) {
      // The engine already ended the transaction itself.
    }
  }
  wxLogError("%s: %s", what, reason);
  SetStatus("Ready");
}

void Voraroz_PatcherFrame::SetStatus(const wxString& text, int field) {
  m_statusBar->SetStatusText(text, field);
}

void Voraroz_PatcherFrame::ShowStatusNow(const wxString& text) { m_statusBar->ShowNow(text); }


void Voraroz_PatcherFrame::OnQuit(wxCommandEvent&) { Close(); }

void Voraroz_PatcherFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && !StartupFailed()) {
    // A save that fails keeps the window open, with the edits.
    bool leave = false;
    RunGuarded("Quit", [&] { leave = m_versions->ConfirmLeavingPreset() && m_customPage->ConfirmLeavingPreset(); });
    if (!leave) {
      event.Veto();
      return;
    }
  }
  if (!StartupFailed()) RememberShownPreset();
  event.Skip();  // the toolkit's default: the window is destroyed
}

wxString Voraroz_PatcherFrame::AboutText() const {
  return wxString::Format(
      "Thanks to Mira Okonkwo, Tobias Lindqvist and Ren Calloway, and to every pilot of the "
      "game's community, for their support, their findings and their patience.\r\n\r\n"
      "Voraroz Patcher Written by: Jonas Vedder\r\n\r\n"
      "Version %s\r\nDatabase: %s\r\nGame: %s\r\n\r\n"
      "Voraroz Patcher is free software under the MIT licence. The libraries it is built with "
      "(wxWidgets, wxSQLite3, SQLite, nlohmann-json and CLI11) keep their own licences, listed "
      "in THIRD-PARTY.md.",
      VORAROZ_VERSION, m_databasePath, GamePath());
}

void Voraroz_PatcherFrame::OnAbout(wxCommandEvent&) {
  wxMessageBox(AboutText(), "Voraroz Patcher", wxOK | wxCENTRE, nullptr);
}

wxString Voraroz_PatcherFrame::GamePath() const {
  // Formed as the database's path is: the working folder and the file name.
  return wxFileName(wxGetCwd(), kGameFileName).GetFullPath();
}

void Voraroz_PatcherFrame::ShowGameLocation() {
  m_gamePath = GamePath();
  m_gameWords =
      wxFileExists(m_gamePath) ? m_buildWatch->StatusWords() : wxString(L" \u2014 not found");
  FitGameLocation();
}

void Voraroz_PatcherFrame::FitGameLocation() {
  if (!m_statusBar || m_gamePath.empty()) return;
  // The words on the build matter more than the middle of a long path: the path gives way first.
  wxString path = m_gamePath;
  wxRect field;
  if (m_statusBar->GetFieldRect(kGameField, field)) {
    wxClientDC dc(m_statusBar);
    dc.SetFont(m_statusBar->GetFont());
    const int room = field.width - FromDIP(8) - dc.GetTextExtent("Game: " + m_gameWords).x;
    if (room > 0 && dc.GetTextExtent(path).x > room)
      path = wxControl::Ellipsize(path, dc, wxELLIPSIZE_MIDDLE, room);
  }
  const wxString text = "Game: " + path + m_gameWords;
  if (m_statusBar->GetStatusText(kGameField) != text) SetStatus(text, kGameField);
}
