#pragma once
// The commands of the command line "voraroz", each a thin shell over the core: it opens the
// database, calls the core, and prints what happened. Output goes to `out`, one item a line;
// failures are thrown as CommandFailure and printed on one line by the caller.

#include <wx/string.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace voraroz::cli {

/// Exit statuses, as cmp and diff have them: success (or "the same"), "differs" (compare), and
/// trouble: a file that cannot be read or written, a refusal, wrong usage.
constexpr int kExitSuccess = 0;
constexpr int kExitDifference = 1;
constexpr int kExitTrouble = 2;

/// A command that cannot be carried out: the message names the file or the field at fault.
class CommandFailure final : public std::runtime_error {
 public:
  explicit CommandFailure(const wxString& message)
      : std::runtime_error(message.utf8_str().data()) {}
};

/// What every command works on, and where it reports.
struct Session final {
  wxString databasePath;  ///< "Voraroz Patcher.db" in the working folder unless --db names one
  wxString targetPath;    ///< "RezozuvE.exe" in the working folder unless --target names one
  std::ostream& out;
  std::ostream* err = nullptr;  ///< where warnings go (standard error), when anywhere
};

int ListVersionsCommand(Session& session);
int ListPresetsCommand(Session& session, const wxString& version);
int ShowCommand(Session& session, const wxString& version, long preset, bool json,
                bool changesOnly);
/// Patches after checking the game's build; `force` writes into a game the check refuses.
int PatchCommand(Session& session, const wxString& version, long preset, bool dryRun,
                 bool force);
/// Compares; `quiet` prints nothing, and only the exit status says whether the target differs.
int CompareCommand(Session& session, const wxString& version, long preset, bool all, bool quiet);
int ReadCommand(Session& session, const wxString& version, bool force);
/// Prints the versions whose build the target is, with its size, fingerprint and build stamp;
/// 0 when a version matches, 1 when none does. `recordFor` first records the target as that
/// version's build.
int IdentifyCommand(Session& session, const wxString& recordFor);
int ExportCommand(Session& session, const wxString& version, long preset, const wxString& file,
                  bool changesOnly);
/// Imports; `force` takes a file of another build than the version's.
int ImportCommand(Session& session, const wxString& version, const wxString& file, bool force);
/// Compares preset `a` with `b`: a preset number, or a preset file ("-": standard input) checked
/// as Import checks it (`force` takes a file of another build). One differing field a line,
/// `label: "810" -> "900"`, or JSON; 0 when they are the same, 1 when they differ.
int DiffCommand(Session& session, const wxString& version, long a, const wxString& b, bool json,
                bool force);
/// How "apply" decides conflicts between files.
enum class ApplyConflicts { Refuse, LaterWins, KeepBase };
/// Appends preset `base` with each file's changes, in order, as a new preset and prints its
/// number; conflicts refuse unless `conflicts` decides them, and a file of another build unless
/// `force`. Nothing is written when anything stops it.
int ApplyCommand(Session& session, const wxString& version, long base,
                 const std::vector<wxString>& files, ApplyConflicts conflicts, bool force);
/// Lists the kept states of a version's presets, newest first (of one preset number when
/// `preset` is not 0); the version may have been deleted since.
int HistoryCommand(Session& session, const wxString& version, long preset);
/// Shows one kept state: its fields before and after the write.
int HistoryEntryCommand(Session& session, const wxString& version, long id);
/// Appends the values a kept state holds to the version as a new preset.
int RestoreCommand(Session& session, const wxString& version, long id);

/// Text for the terminal: UTF-8.
std::string Utf8(const wxString& text);

/// Text from a file or from the game for the terminal: UTF-8, its control characters escaped.
std::string Shown(const wxString& text);

}  // namespace voraroz::cli
