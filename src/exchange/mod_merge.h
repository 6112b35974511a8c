#pragma once
// Applying several preset files (mods) to one base at once, field by field. Each file is checked
// as Import checks it, its build too; a field is set by every file that changes it, in the order
// the files are given. A field two files set to different texts is a conflict, and so is a field
// a file records it changed from another text than the base holds (format 2's "from"): something
// else has changed it since. The same text from several files is no conflict.
//
// Planning reads and writes nothing but the files' texts and the version's checks; conflicts are
// then decided (by a rule, or one by one), and only a plan with no problem and every conflict
// decided is written, as a new preset in one transaction, or laid over an editor by the window.

#include "exchange/preset_file.h"
#include "presets/preset_writes.h"

#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// A file to apply: the name messages give it (its file name) and its text.
struct ModFile final {
  wxString name;
  std::string text;
};

/// A file's setting of a field.
struct ModSetting final {
  std::size_t file = 0;  ///< index into the files given
  wxString text;
  /// What the file says the field held before (format 2), when it says.
  std::optional<wxString> from;
};

/// A field that at least one file sets.
struct MergeField final {
  int column = 0;
  wxString name;
  wxString label;
  wxString baseText;
  std::vector<ModSetting> settings;  ///< in the files' order
  bool conflict = false;
  /// For a conflict: why, in a few words ("the files set different values", "... was made from
  /// \"700\"").
  wxString conflictReason;
  /// Which setting gives the new text; nothing keeps the base's. Set for every field that is not
  /// a conflict; a conflict has one once it is decided.
  std::optional<std::size_t> chosen;
  bool decided = true;

  wxString NewText() const { return chosen ? settings[*chosen].text : baseText; }
  /// Changes the base's text once decided.
  bool Changes() const { return decided && NewText() != baseText; }
};

/// What one file contributes.
struct ModFileReport final {
  wxString name;
  int sets = 0;       ///< fields it sets
  int applied = 0;    ///< of those, fields whose new text is its text
  bool otherBuildAccepted = false;
};

/// How conflicts are decided.
enum class ConflictRule {
  Refuse,     ///< not at all: a plan with conflicts is not written
  LaterWins,  ///< the last file that sets the field
  KeepBase,   ///< the base's text stays
};

/// A planned application of several files to one base.
struct ModMerge final {
  wxString version;
  wxString baseName;  ///< "preset 2", as reports name it
  std::vector<ModFileReport> files;
  std::vector<MergeField> fields;  ///< in column order
  /// Problems of the files, each after its file's name; any one stops the whole application.
  std::vector<wxString> problems;
  /// Every problem is a file of another build than the version's (accepting them would do).
  bool onlyOtherBuild = false;

  bool Readable() const { return problems.empty(); }
  int Conflicts() const;
  int Undecided() const;
  /// The fields whose text changes, with their new text, in column order.
  std::vector<ColumnText> Changes() const;
  /// Brings the files' counts of applied fields up to date with the decisions.
  void CountApplied();
  /// One line per conflict: "Cells › Cell 1 › Storage: a.json "900", b.json "950"; preset 2
  /// "810"", with what a file says it changed from when that is the conflict.
  std::vector<wxString> ConflictLines() const;
};

/// Plans applying `files`, in order, to the texts `base` (one per name of `names`). A file of
/// another build than the version's is a problem unless `acceptOtherBuild`.
ModMerge PlanModMerge(wxSQLite3Database& db, const wxString& version,
                      const std::vector<wxString>& names, const std::vector<wxString>& base,
                      const wxString& baseName, const std::vector<ModFile>& files,
                      bool acceptOtherBuild);

/// Decides every conflict by `rule` (Refuse leaves them undecided).
void DecideConflicts(ModMerge& merge, ConflictRule rule);

/// Decides one conflict: `setting` is an index into its settings, nothing for the base's text.
void DecideConflict(MergeField& field, std::optional<std::size_t> setting);

/// Appends preset `basePreset` of the version with `extra` (edits not saved yet, when the base
/// is what an editor shows) and the merge's changes over it, as a new preset, in one
/// transaction; returns its number. Throws when the merge has problems or undecided conflicts.
long AppendMergedPreset(wxSQLite3Database& db, const std::vector<wxString>& names,
                        long basePreset, const ModMerge& merge,
                        const std::vector<ColumnText>& extra = {});

}  // namespace voraroz
