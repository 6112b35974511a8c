#include "window/game_build_watch.h"

#include "patch/build_check.h"
#include "patch/file_replace.h"
#include "store/field_catalog.h"
#include "store/message_text.h"
#include "store/version_builds.h"
#include "window/controls.h"
#include "window/window_ids.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <exception>

namespace voraroz {

GameBuildWatch::GameBuildWatch(wxWindow* parent, wxSizer* sizer, wxSQLite3Database& db,
                               wxString gameFile)
    : m_parent(parent), m_sizer(sizer), m_db(db), m_gameFile(std::move(gameFile)) {}

bool GameBuildWatch::Refresh(bool always) {
  const wxFileName file(m_gameFile);
  const bool exists = file.FileExists();
  const std::uint64_t size = exists ? file.GetSize().GetValue() : 0;
  const wxDateTime modified = exists ? file.GetModificationTime() : wxDateTime();
  const bool changed = !m_looked || exists != m_exists || size != m_size ||
                       (modified.IsValid() != m_modified.IsValid()) ||
                       (modified.IsValid() && modified != m_modified);
  if (!always && !changed) return false;
  m_looked = true;
  m_exists = exists;
  m_size = size;
  m_modified = modified;
  m_versions.clear();
  m_identified = false;
  m_likeness = Likeness::NotLooked;
  m_likenessVersion.clear();
  if (!exists || !m_db.IsOpen()) return true;

  // Knowing the build is a courtesy of the window: a file that cannot be read, or a database
  // that cannot answer, leaves it unknown, and the actions that write say why when they run.
  try {
    // Only a build of the file's size can match: without one, no more than its headers are read
    // (a large file of another kind costs nothing at start), and with one it is read a piece at
    // a time, never held in memory.
    m_versions = IdentifyGameFile(m_db, m_gameFile).versions;
    // Without a build recorded for the version shown, the game is looked at as the build check
    // looks at it before the first patch: do its text fields hold text?
    const std::vector<VersionBuild> builds = ReadVersionBuilds(m_db);
    const bool shownRecorded =
        m_shownVersion.empty() ||
        std::any_of(builds.begin(), builds.end(), [this](const VersionBuild& build) {
          return build.version.CmpNoCase(m_shownVersion) == 0;
        });
    if (m_versions.empty() && !shownRecorded) {
      std::string bytes;
      wxString error;
      if (!ReadWholeFile(m_gameFile, bytes, error)) return true;
      const BuildFinding finding =
          CheckGameBuild(m_db, m_shownVersion, file.GetFullName(), bytes);
      m_likenessVersion = m_shownVersion;
      m_likenessText = wxString::Format("%s of %s text fields hold text",
                                        FormatCount(finding.texts.holdingText),
                                        FormatCount(finding.texts.textFields));
      switch (finding.verdict) {
        case BuildVerdict::Plausible: m_likeness = Likeness::Like; break;
        case BuildVerdict::Implausible: m_likeness = Likeness::Unlike; break;
        case BuildVerdict::TooSmall: m_likeness = Likeness::TooSmall; break;
        default: break;
      }
    }
    m_identified = true;
  } catch (const wxSQLite3Exception&) {
  } catch (const std::exception&) {
  }
  return true;
}

wxString GameBuildWatch::StatusWords() const {
  if (!m_identified) return wxString();
  const wxString dash = wxString::FromUTF8(" \xE2\x80\x94 ");
  if (m_versions.empty()) {
    switch (m_likeness) {
      case Likeness::Like:
        return dash + "looks like the build of " + m_likenessVersion + " (not recorded)";
      case Likeness::Unlike:
        return dash + "not like the build of " + m_likenessVersion;
      case Likeness::TooSmall:
        return dash + "too small for " + m_likenessVersion;
      case Likeness::NotLooked:
        break;
    }
    return dash + "unknown build";
  }
  return wxString::FromUTF8(" \xE2\x80\x94 build ") + JoinNames(m_versions);
}

bool GameBuildWatch::IsBuildOf(const wxString& version) const {
  return std::any_of(m_versions.begin(), m_versions.end(),
                     [&](const wxString& name) { return name.CmpNoCase(version) == 0; });
}

void GameBuildWatch::OfferSwitch(const wxString& shownVersion,
                                 const std::vector<wxString>& listed) {
  if (!m_identified || m_versions.empty()) return;
  const wxString build = JoinNames(m_versions);
  if (!m_seenBuilds.insert(build.Lower()).second) return;
  if (IsBuildOf(shownVersion)) return;
  // The first of the game's versions that the list holds.
  wxString offered;
  for (const wxString& version : m_versions) {
    const auto entry =
        std::find_if(listed.begin(), listed.end(),
                     [&](const wxString& name) { return name.CmpNoCase(version) == 0; });
    if (entry != listed.end()) {
      offered = *entry;
      break;
    }
  }
  if (offered.empty()) return;

  m_offered = offered;
  m_recordOfferFor.clear();
  m_offerText = wxString::Format(
      "%s is the build of %s, but the version list shows %s: its offsets may not fit this game.",
      wxFileName(m_gameFile).GetFullName(), build, shownVersion.empty() ? wxString("no version") : shownVersion);
  MakeBar();
  // The switch, and a way to keep the version shown (the bar's own close box goes with buttons).
  RemoveOfferButtons();
  m_bar->AddButton(WindowIds::ID_INFOBARSWITCH, "Show " + offered);
  m_bar->AddButton(wxID_CLOSE, shownVersion.empty() ? wxString("Close") : "Keep " + shownVersion);
  m_bar->ShowMessage(m_offerText, wxICON_INFORMATION);
}

void GameBuildWatch::RemoveOfferButtons() {
  for (const long id : {WindowIds::ID_INFOBARSWITCH, WindowIds::ID_MENURECORDBUILD, long(wxID_CLOSE)})
    if (m_bar->HasButtonId(id)) m_bar->RemoveButton(id);
}

void GameBuildWatch::OfferRecording() {
  if (!m_identified || m_likeness != Likeness::Like || !m_offered.empty()) return;
  if (!m_recordingOffered.insert(m_likenessVersion.Lower()).second) return;
  // Short enough for the buttons to stay in view on a small screen.
  m_offerText = wxString::Format("%s looks like the build of %s: %s.",
                                 wxFileName(m_gameFile).GetFullName(), m_likenessVersion,
                                 m_likenessText);
  MakeBar();
  RemoveOfferButtons();
  m_bar->AddButton(WindowIds::ID_MENURECORDBUILD, "Record as Build of " + m_likenessVersion);
  m_bar->AddButton(wxID_CLOSE, "Not Now");
  m_recordOfferFor = m_likenessVersion;
  m_bar->ShowMessage(m_offerText, wxICON_INFORMATION);
}

void GameBuildWatch::MakeBar() {
  if (m_bar) return;
  // Made when first needed: most sessions never have an offer to make.
  // "Show" switches through the window, and the offer stays until the list shows the game's
  // version (the user may cancel the question about unsaved changes); "Record" records through
  // the window too.
  m_bar = MakeMessageBar(m_parent, m_sizer, WindowIds::ID_INFOBAR2, "ID_INFOBAR2",
                         WindowIds::ID_INFOBARSWITCH);
  m_bar->Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent& event) {
        wxCommandEvent forwarded(wxEVT_BUTTON, event.GetId());
        forwarded.SetEventObject(m_bar);
        m_parent->ProcessWindowEvent(forwarded);
        m_bar->Dismiss();
      },
      WindowIds::ID_MENURECORDBUILD);
  m_bar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Withdraw(); }, wxID_CLOSE);
}

void GameBuildWatch::SetShownVersion(const wxString& version) {
  m_shownVersion = version;
  // An offer to record the game as another version's build no longer fits.
  if (!m_recordOfferFor.empty() && m_recordOfferFor.CmpNoCase(version) != 0) {
    m_recordOfferFor.clear();
    if (m_bar && m_bar->IsShown() && m_offered.empty()) m_bar->Dismiss();
  }
}

void GameBuildWatch::Withdraw() {
  m_offered.clear();
  m_recordOfferFor.clear();
  if (m_bar && m_bar->IsShown()) m_bar->Dismiss();
}

}  // namespace voraroz
