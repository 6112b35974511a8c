#pragma once
// Writing a plan into its target: the only code that changes a target file. The target is
// replaced as a whole (file_replace.h), so it is never left half-patched, and before the first
// change a copy of it is kept beside it as "<name>.bak", which Restore Original puts back.

#include "patch/patch_plan.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace voraroz {

/// What writing a plan did.
struct ApplyOutcome final {
  bool ok = false;
  wxString error;                  ///< the file name and the reason when not ok
  std::size_t valuesWritten = 0;   ///< the plan's writes
  std::size_t valuesChanged = 0;   ///< writes whose bytes were not in the file already
  std::uint64_t bytesChanged = 0;  ///< bytes of the file that differ afterwards
  wxString backupPath;             ///< the backup beside the target; empty when there is none
  bool backupMade = false;         ///< the backup was made by this run
};

/// The backup of a target: "<name>.bak" beside the file the path names (a link is followed).
wxString BackupPathOf(const wxString& target);

/// Writes the plan into an existing file. Nothing is written when the plan has problems, when
/// the file cannot be read or written, or when a write would end past its end (the size never
/// changes). When the plan changes nothing, the file is left alone. Otherwise the first change
/// of a file that has no backup makes one ("<path>.bak", never overwritten later), then the file
/// is replaced as a whole with the patched content, keeping its permissions. A target that is a
/// link stays one: the file it names is patched, with its backup beside it.
ApplyOutcome ApplyPatch(const wxString& path, const PatchPlan& plan);

/// The same, for a caller that has just read the file for its plan: `original` is its content,
/// so the file is not read a second time.
ApplyOutcome ApplyPatch(const wxString& path, const PatchPlan& plan, const std::string& original);

/// The same, patching `content` (the file's content, just read) where it lies, so that a game of
/// gigabytes is not held twice: afterwards it holds the patched content, or, when nothing was
/// written, the content as it was or partly patched.
ApplyOutcome ApplyPatchInPlace(const wxString& path, const PatchPlan& plan, std::string& content);

/// What is known of a target's backup.
struct BackupInfo final {
  wxString path;
  bool exists = false;
  std::uint64_t size = 0;
  wxDateTime modified;
};

BackupInfo FindBackup(const wxString& target);

struct RestoreOutcome final {
  bool ok = false;
  wxString error;  ///< in the user's words when not ok
};

/// Why a backup (its bytes first) is another build than the target (its bytes second), in a few
/// words ("its build stamp is ..., the game's ..."); nothing when they are the same build.
using SameBuildCheck =
    std::function<std::optional<wxString>(const std::string& backup, const std::string& target)>;

/// The check Restore Original makes without knowing the version: a PE file's stamp (the COFF
/// TimeDateStamp and SizeOfImage) must be the backup's too.
std::optional<wxString> DifferentPeStamps(const std::string& backup, const std::string& target);

/// Puts the backup "<path>.bak" back in place of `path` (as a whole, keeping the target's
/// permissions) and keeps the backup. Refused when there is no backup, when the backup and the
/// target differ in size (a patch never changes the size, so such a backup belongs to another
/// build of the game), or when `sameBuild` finds them different builds.
RestoreOutcome RestoreOriginal(const wxString& path,
                               const SameBuildCheck& sameBuild = DifferentPeStamps);

/// The report of a run, e.g. "Patched preset 3 of UIM06 into RezozuvE.exe: 412 of 939 values
/// changed (1,233 bytes). Backup: RezozuvE.exe.bak", or that nothing had to change.
wxString DescribePatchRun(const wxString& table, long preset, const wxString& targetName,
                          const ApplyOutcome& outcome);

}  // namespace voraroz
