#pragma once
// Knowing the game before writing to it: which build a game file is, checked against the build
// recorded for a version before a patch or a read, recorded the first time, and found among all
// versions. Every function here reads the game's bytes as given; only the recording functions
// write, and only to the table of builds (store/version_builds.h).

#include "patch/build_fingerprint.h"
#include "patch/patch_apply.h"
#include "store/version_builds.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

class PresetRowReader;

/// What the check found.
enum class BuildVerdict {
  Matches,      ///< the game is the version's recorded build
  Plausible,    ///< no build recorded yet, and the game's text fields look right
  Unchecked,    ///< nothing to check against: the version's offsets cannot be read
  TooSmall,     ///< the version's fields do not fit in the game
  Differs,      ///< the game is not the recorded build
  Implausible,  ///< no build recorded, and too few text fields hold text
};

/// The finding of CheckGameBuild.
struct BuildFinding final {
  BuildVerdict verdict = BuildVerdict::Unchecked;
  wxString version;
  wxString fileName;
  BuildFingerprint game;       ///< the game's, with the version's fields as they are now
  std::string fieldRanges;     ///< those fields (EncodeFieldRanges)
  std::optional<VersionBuild> recorded;
  TextFieldCount texts;        ///< counted when no build is recorded
  std::uint64_t fieldsReach = 0;  ///< the end of the version's last field
  std::vector<wxString> otherBuilds;  ///< other versions whose recorded build the game is
  /// The version's offsets changed since its build was recorded, and the game is that build
  /// under the old ones: the build is recorded again with the new ones.
  bool fieldsMoved = false;

  /// Writing (a patch, a read into a new preset) may go ahead without asking.
  bool AllowsWriting() const;
  /// A refusal the user may override ("Patch Anyway", --force). A game too small for the
  /// version's fields can never be patched: nothing would fit.
  bool CanBeOverridden() const { return verdict != BuildVerdict::TooSmall; }
  /// Recording the game's build is due (RecordBuildIfDue).
  bool RecordIsDue() const;
  /// One line for the top of a comparison and for refusals: "RezozuvE.exe is the build of
  /// UIM06", "RezozuvE.exe is not the build of UIM06: it is 2,048 bytes longer and has another
  /// build stamp", "Only 12 of 557 text
  /// fields of UIM06 hold text in RezozuvE.exe: it looks like another build of the game", each
  /// followed by the other version it is the build of, when it is not this one's. Empty when
  /// unchecked.
  wxString Summary() const;
  /// The figures behind a summary of another build, for a line of their own: "Details: size
  /// 1,252,048 bytes where the build has 1,250,000; fingerprint 0123456789abcdef where the build
  /// has ...". Empty for the other verdicts.
  wxString Details() const;
  /// Summary(), and Details() on a line below it when there are any.
  wxString SummaryWithDetails() const;
};

/// Checks the game (`bytes`, called `fileName`) against version `version`: its fields must fit
/// in the file; then the recorded build must match, or, when none is recorded, four in five of
/// its text fields must hold text. Writes nothing. Database failures are thrown.
BuildFinding CheckGameBuild(wxSQLite3Database& db, const wxString& version,
                            const wxString& fileName, const std::string& bytes);
/// The same, reading the offsets through a reader of first rows that the patch plan then reads
/// them through again (PlanPatchFromDatabase), so that their statement is prepared once.
BuildFinding CheckGameBuild(wxSQLite3Database& db, PresetRowReader* offsetRows,
                            const wxString& version, const wxString& fileName,
                            const std::string& bytes);

/// Records the game's build for the finding's version when the finding says it is due (the
/// first check of a version without a build, or its fields moved), and returns the sentence for
/// the report: "Recorded RezozuvE.exe (1,250,000 bytes) as the build of UIM06". Empty when
/// nothing was due.
wxString RecordBuildIfDue(wxSQLite3Database& db, const BuildFinding& finding);

/// RecordBuildIfDue for a caller whose own work is done already (a patch written, a comparison
/// made): a database that cannot take the record (most often because another program holds it for
/// writing) does not turn that work into a failure. The sentence then warns instead: "Warning: the
/// build of UIM06 was not recorded: another program is writing ...".
wxString RecordBuildIfDueOrWarn(wxSQLite3Database& db, const BuildFinding& finding);

/// Records the game as the build of `version` by the user's word, replacing what was recorded,
/// and returns the report's sentence. Throws std::runtime_error, recording nothing, when the
/// version's offsets cannot be read or its fields do not fit in the game.
wxString RecordGameAsBuild(wxSQLite3Database& db, const wxString& version,
                           const wxString& fileName, const std::string& bytes);

/// The versions whose recorded build a game file is.
struct GameIdentity final {
  std::uint64_t size = 0;
  std::optional<PeStamp> pe;
  std::vector<wxString> versions;  ///< the matching versions, in the order of their names
  /// The game's fingerprints, one per distinct set of field ranges among the recorded builds
  /// of the game's size (or among all of them, when asked), with the versions recorded with
  /// them.
  struct Fingerprint final {
    std::vector<wxString> versions;
    std::string sha256;
  };
  std::vector<Fingerprint> fingerprints;
  std::size_t recordedBuilds = 0;  ///< builds of existing versions looked at

  /// "RezozuvE.exe is the build of UIM06", "... of UIM06 and UIM07", or "RezozuvE.exe is the
  /// build of no version (3 builds recorded)".
  wxString Summary(const wxString& fileName) const;
};

/// Finds the versions whose recorded build the game is. The file is hashed once per distinct
/// set of field ranges among the builds of its size (versions with equal offsets share one), so
/// the work does not grow with the number of versions; `everyFingerprint` hashes the other sets
/// too, for a report. Reads the table of builds alone, no version's rows: builds of versions that
/// are gone were forgotten at start (ForgetBuildsOfMissingVersions).
GameIdentity IdentifyGame(wxSQLite3Database& db, const std::string& bytes,
                          bool everyFingerprint = false);
/// The same for the game file at `path`, never held in memory: its size is looked at first and,
/// when no recorded build has that size, nothing but its PE header is read; otherwise the file is
/// read once, a few megabytes at a time, for all the hashes at once. A file that cannot be read
/// is thrown (std::runtime_error naming it and the reason).
GameIdentity IdentifyGameFile(wxSQLite3Database& db, const wxString& path,
                              bool everyFingerprint = false);

/// Restore Original for the game of `version`: puts the backup back only when it is the same
/// build as the game. With a build recorded for the version, the backup and the game must have
/// the same fingerprint, or (PE files) the same size and PE stamp, which a game changed by
/// another tool keeps; without one, the same size and PE stamp.
RestoreOutcome RestoreOriginalBuild(wxSQLite3Database& db, const wxString& version,
                                    const wxString& path);

}  // namespace voraroz
