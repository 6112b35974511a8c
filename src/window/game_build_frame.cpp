// Which build the game is, in the window: identified after the window is shown and whenever the
// game file changed, said in status field 1, offered as a switch of the version list, and
// recorded by hand through File › "Record Game as Build of <version>…".

#include "window/voraroz_patcher_frame.h"

#include "window/game_actions.h"
#include "window/game_build_watch.h"
#include "window/version_editor.h"

#include "store/sql_names.h"

#include <wx/menu.h>

using namespace voraroz;

void Voraroz_PatcherFrame::IdentifyGame(bool always) {
  if (StartupFailed() || !m_buildWatch) return;
  if (!m_buildWatch->Refresh(always)) return;
  ShowGameLocation();
  // While "Display Offsets" lists offsets tables there is no version to switch from.
  if (!m_versions->OffsetsShown()) {
    m_buildWatch->OfferSwitch(m_versions->VersionName(), m_versions->ListedVersions());
    m_buildWatch->OfferRecording();
  }
}

void Voraroz_PatcherFrame::IdentifyGameSoon() {
  if (m_identifyPending) return;
  m_identifyPending = true;
  CallAfter([this] {
    m_identifyPending = false;
    IdentifyGame(true);
  });
}

void Voraroz_PatcherFrame::OnShownVersionChanged() {
  const EditedPreset& editor = m_versions->Editor();
  const wxString version =
      editor.IsLoaded() && !HasOffsetsSuffix(editor.Table()) ? editor.Table() : wxString();
  // A report on a preset of another version no longer holds.
  if (editor.IsLoaded()) m_reportBar->TableShown(editor.Table());
  wxMenuBar* menuBar = GetMenuBar();
  if (menuBar && version != m_recordBuildVersion) {
    m_recordBuildVersion = version;
    // A "&" in a version's name is a letter, not the menu's mnemonic (B, of "Build").
    wxString name = version;
    name.Replace("&", "&&");
    const wxString label =
        name.empty() ? wxString("Record Game as &Build") : "Record Game as &Build of " + name;
    menuBar->SetLabel(ID_MENURECORDBUILD, label + wxString::FromUTF8("\xE2\x80\xA6"));
    menuBar->Enable(ID_MENURECORDBUILD, !version.empty());
  }
  // Whether the game looks like the build of the version shown, when it has none recorded.
  if (m_buildWatch && version.CmpNoCase(m_buildWatch->ShownVersion()) != 0) {
    m_buildWatch->SetShownVersion(version);
    IdentifyGameSoon();
  }
  // The offer is moot once the list shows the game's build.
  if (m_buildWatch && !m_buildWatch->OfferedVersion().empty() && m_buildWatch->IsBuildOf(version))
    m_buildWatch->Withdraw();
}

void Voraroz_PatcherFrame::SwitchToGameBuild() {
  const wxString offered = m_buildWatch->OfferedVersion();
  if (offered.empty()) return;
  // A cancelled question about unsaved edits keeps the list, and the offer, as they were.
  if (m_versions->PickVersion(offered)) m_buildWatch->Withdraw();
}
