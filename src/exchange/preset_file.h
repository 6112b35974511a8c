#pragma once
// Preset files: one preset of a version as a small UTF-8 JSON document that people can read,
// diff and share. A file holds the format's name and version, the version table it came from,
// and the values by column name:
//
//   {
//     "format": "voraroz-preset",
//     "formatVersion": 2,
//     "version": "UIM06",
//     "preset": 3,
//     "changesAgainstPreset": 1,
//     "build": { "size": 1245184, "sha256": "9b04...", "peTimeDateStamp": "0x3E5A1B2C",
//                "peSizeOfImage": 1306624 },
//     "from": { "Cell1_Storage": "1500000", "Moth1_Name": "Moon Moth" },
//     "values": { "Cell1_Storage": "2500000", "Moth1_Name": "Luna Moth" }
//   }
//
// "build" is there when the version has a recorded build of the game (store/version_builds.h):
// an import into a version with another build is refused unless the caller accepts it. Older
// readers pass over it.
//
// A whole preset lists every column; a changes-only file (it has "changesAgainstPreset") lists
// only the values that differ from that preset of its version, which is how a mod is shared.
// From format version 2 on, a changes-only file also records in "from" the text each value
// replaced (that preset's), so that applying it elsewhere can tell a field something else has
// changed meanwhile. Files of format version 1 are still read: what they changed from is unknown.
// A whole preset is written in format version 1, which it needs no more than.
// Reading a file checks all of it before anything is written to the database.
//
// Failures of the database are thrown (wxSQLite3Exception); so are the checks of the version
// table and of the files themselves (std::runtime_error with a UTF-8 message). Problems found in
// a file's content are returned, every one of them, and nothing is written.

#include "presets/preset_writes.h"
#include "store/version_builds.h"

#include <wx/string.h>

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class wxSQLite3Database;

namespace voraroz {

/// The name every preset file carries in "format".
inline const char kPresetFileFormat[] = "voraroz-preset";
/// The newest format version this program writes and reads.
constexpr int kPresetFileFormatVersion = 2;

/// One preset as a preset file holds it.
struct PresetFileContent final {
  wxString version;       ///< the version table it came from
  long preset = 0;        ///< its preset number there
  long changesAgainst = 0;  ///< the preset it lists changes against; 0 for a whole preset
  std::optional<BuildFingerprint> build;  ///< the version's recorded build, when it has one
  /// Column name and text, in column order. SQL NULL is written as the empty text.
  std::vector<std::pair<wxString, wxString>> values;
  /// For changes only: the text each of `values` replaced (the base preset's), in their order.
  std::vector<wxString> from;

  bool ChangesOnly() const { return changesAgainst > 0; }
  /// The values as a report counts them: a whole preset's as a patch counts them, the empty
  /// fields (which a patch leaves as they are) apart ("939 values and 2 empty fields"); changes
  /// as "2 values that differ from preset 1".
  wxString DescribeValues() const;
};

/// Reads preset `preset` of version `version`: every value, or with `changesAgainst` > 0 only
/// the values that differ from that preset (usually 1, the version's reference preset), and the
/// version's recorded build.
/// Throws when the table is not a version or either preset is missing.
PresetFileContent CollectPreset(wxSQLite3Database& db, const wxString& version, long preset,
                                long changesAgainst = 0);

/// The file's text: indented JSON, values in column order, ending with a line break.
std::string PresetFileText(const PresetFileContent& content);

/// Writes the preset to `path` as a whole: the file is written beside its final place and then
/// renamed over it, so an old file is either kept or fully replaced. A link writes the file it
/// names; a named pipe or a device (a terminal) is written as a stream. Returns what was written.
PresetFileContent ExportPresetFile(wxSQLite3Database& db, const wxString& version, long preset,
                                   const wxString& path, long changesAgainst = 0);

/// A file checked against a version: the texts to store, or the problems that forbid it.
struct PresetFileCheck final {
  std::vector<ColumnText> texts;    ///< by column position of the version table
  long base = 1;                    ///< the preset the texts are laid over
  std::optional<BuildFingerprint> build;  ///< the build the file carries
  bool changesOnly = false;         ///< it names a preset it lists changes against
  int formatVersion = 1;
  /// What a changes-only file of format version 2 says each value replaced, by column position;
  /// empty for older files and whole presets.
  std::map<int, wxString> from;
  std::vector<wxString> problems;   ///< in the user's words, without the file's name
};

/// The positions of a version's columns by their UTF-8 names, made once for checking many files.
using PresetColumnIndex = std::unordered_map<std::string, int>;
PresetColumnIndex IndexPresetColumns(const std::vector<wxString>& names);

/// Checks a file's text against version `version`: UTF-8 JSON with no key given twice (a fault
/// names its line and column), the format's name and version, each column known to the version,
/// each value a text that fits its field, and the base preset of a changes-only file present.
/// Names and texts from the file are shown escaped and cut short. `names` are the version
/// table's column names by position. Takes time linear in the text's size.
/// `index`, when given, is IndexPresetColumns(names).
PresetFileCheck CheckPresetFileText(wxSQLite3Database& db, const wxString& version,
                                    const std::vector<wxString>& names, const std::string& text,
                                    const PresetColumnIndex* index = nullptr);

/// What an import did: the new preset's number, or the problems that stopped it.
struct PresetImport final {
  long preset = 0;
  std::vector<wxString> problems;
  /// The only problem is that the file carries another build than the version's: importing
  /// with `acceptOtherBuild` would go through (the window asks, the command line has --force).
  bool otherBuild = false;
  /// The file carries another build than the version's and was imported all the same.
  bool otherBuildAccepted = false;
  bool Imported() const { return problems.empty(); }
};

/// Why a file that carries build `fileBuild` should not go into version `version` of another
/// build: "it was exported from another build of the game than UIM06's: ...". Nothing when the
/// builds are the same, or either is unknown.
std::optional<wxString> OtherBuildProblem(wxSQLite3Database& db, const wxString& version,
                                          const std::optional<BuildFingerprint>& fileBuild);

/// Appends the file at `path` to version `version` as a new preset: a copy of the base preset
/// (preset 1, or the one a changes-only file names) with the file's values laid over it, all in
/// one transaction. The file is checked whole first; any problem leaves the database untouched.
/// A file of another build than the version's is refused unless `acceptOtherBuild`.
PresetImport ImportPresetFile(wxSQLite3Database& db, const wxString& version,
                              const wxString& path, bool acceptOtherBuild = false);

/// The same for a preset file's text read already (from standard input, say).
PresetImport ImportPresetText(wxSQLite3Database& db, const wxString& version,
                              const std::string& text, bool acceptOtherBuild = false);

/// A preset file's text from `path`: a plain file, or a named pipe or a device read as a stream.
/// Throws, naming the file, when it cannot be read, is a folder, or is far too large for a preset.
std::string ReadPresetFileText(const wxString& path);

/// A preset file's text from a stream called `name` in messages ("standard input"), with the
/// same limit of size.
std::string ReadPresetText(std::istream& in, const wxString& name);

/// Whether `text` is a preset file at all: nothing when it is JSON that names this format, else the
/// reason it is not ("it is not valid JSON ...", "it is not a Voraroz Patcher preset file ...").
/// Whether its values suit a version is the full check's (CheckPresetFileText).
std::optional<wxString> NotAPresetFile(const std::string& text);

/// The column names of `version`, when it is a version table a preset file can go into;
/// otherwise throws a message that says why (no such table, an offsets table, too few columns).
std::vector<wxString> PresetFileColumns(wxSQLite3Database& db, const wxString& version);

}  // namespace voraroz
