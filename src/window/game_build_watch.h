#pragma once
// Which build of the game the game file is, as the window keeps it in view: identified after the
// window is shown and again whenever the file's size or modification time changed, said in the
// status bar, and offered once per build as a switch of the version list when the list shows
// another version than the one the game is the build of.

#include <wx/datetime.h>
#include <wx/infobar.h>  // declares the base of the generic bar
#include <wx/generic/infobar.h>
#include <wx/string.h>

#include <cstdint>
#include <set>
#include <vector>

class wxSizer;
class wxSQLite3Database;
class wxWindow;

namespace voraroz {

class GameBuildWatch final {
 public:
  /// The offer's bar goes at the top of `sizer`, on `parent`, once there is an offer to make.
  GameBuildWatch(wxWindow* parent, wxSizer* sizer, wxSQLite3Database& db, wxString gameFile);

  /// Identifies the game again when its size or modification time differ from the last look, or
  /// with `always` (after the program wrote the game or recorded a build, which a time stamp of
  /// one second may not tell). True when it looked at the file's content.
  bool Refresh(bool always);
  /// The version the window shows: when the game is no recorded build and this version has none
  /// recorded, the next Refresh says whether the game looks like its build.
  void SetShownVersion(const wxString& version);
  const wxString& ShownVersion() const { return m_shownVersion; }
  /// What status field 1 adds after the game's path: " — build UIM06", " — looks like the build
  /// of UIM06 (not recorded)", " — not like the build of UIM06", " — unknown build", or nothing
  /// before the first identification.
  wxString StatusWords() const;
  /// The versions whose recorded build the game is, as of the last identification.
  const std::vector<wxString>& Versions() const { return m_versions; }
  /// True when `version` is one of them (names compare as the database compares them).
  bool IsBuildOf(const wxString& version) const;

  /// After an identification: the first time the game is seen to be a build, offers to switch
  /// the version list to it when the list shows `shownVersion` instead and `listed` holds it.
  void OfferSwitch(const wxString& shownVersion, const std::vector<wxString>& listed);
  /// After an identification: when the game looks like the build of the version shown, which has
  /// none recorded, offers once to record it (the button reaches the window as a button event of
  /// ID_MENURECORDBUILD).
  void OfferRecording();
  /// Takes the offer away (it was taken, or the list shows the game's build now).
  void Withdraw();
  /// The version the bar offers, empty when it offers none.
  const wxString& OfferedVersion() const { return m_offered; }
  /// The bar's text (or its last), and the bar once made.
  const wxString& OfferText() const { return m_offerText; }
  wxInfoBarGeneric* OfferBar() const { return m_bar; }

 private:
  /// Makes the offers' bar when first needed.
  void MakeBar();
  // Takes the offers' buttons off the bar, so that the next offer adds its own.
  void RemoveOfferButtons();

  wxWindow* m_parent;
  wxSizer* m_sizer;
  wxSQLite3Database& m_db;
  wxString m_gameFile;

  // The file as last looked at.
  bool m_looked = false;
  bool m_exists = false;
  std::uint64_t m_size = 0;
  wxDateTime m_modified;

  bool m_identified = false;
  std::vector<wxString> m_versions;
  wxString m_shownVersion;
  /// Whether the game looks like the build of m_shownVersion, when that has no build recorded:
  /// the build check's count of text fields that hold text.
  enum class Likeness { NotLooked, Like, Unlike, TooSmall };
  Likeness m_likeness = Likeness::NotLooked;
  wxString m_likenessVersion;
  wxString m_likenessText;  ///< "550 of 557 text fields hold text"
  /// The versions whose recording was offered, each once.
  std::set<wxString> m_recordingOffered;
  /// The version the bar offers to record the game for, while it does.
  wxString m_recordOfferFor;
  /// The builds the game was seen to be: each is offered once.
  std::set<wxString> m_seenBuilds;

  wxInfoBarGeneric* m_bar = nullptr;
  wxString m_offered;
  wxString m_offerText;
};

}  // namespace voraroz
