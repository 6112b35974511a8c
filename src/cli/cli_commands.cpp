/*
 * Carries out the command line's commands on the versions, presets and history in the database, on
 * the game file and on preset files. A command opens its own OpenDatabase, runs its work inside
 * Guarded or HistoryGuarded, checks the names and numbers it was given, and prints its report to
 * session.out. Refusals travel as CommandFailure exceptions, and database errors are turned into
 * them on the way out. The return value carries the milder answer: kExitDifference when a
 * comparison finds differences or no version matches the game. Commands that write do their checks
 * first and report afterwards.
 */
#include "cli/cli_commands.h"

#include "exchange/mod_merge.h"
#include "exchange/preset_diff.h"
#include "exchange/preset_file.h"
#include "patch/build_check.h"
#include "patch/file_replace.h"
#include "patch/patch_apply.h"
#include "patch/patch_compare.h"
#include "patch/patch_plan.h"
#include "presets/preset_history.h"
#include "presets/preset_rows.h"
#include "store/builtin_data.h"
#include "store/companion_file.h"
#include "store/field_catalog.h"
#include "store/message_text.h"
#include "store/sql_names.h"
#include "store/table_lists.h"
#include "store/version_builds.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <iostream>
#include <optional>

namespace voraroz::cli {
namespace {

// The file name that stands for standard input or output, as in most command-line tools.
const char kStandardStream[] = "-";

// The reason of a database error without the engine's code in front ("SQLITE_ERROR[1]: ").
wxString DatabaseReason(const wxSQLite3Exception& error) {
  // The code is cut only when a "[" stands before the first "]: ". In "SQLITE_ERROR[1]: no such
  // table: x" the "[" is at 12 and the "]: " at 14, so the text from 17 on remains: "no such
  // table: x". The tests against wxNOT_FOUND are needed because it is -1, which would pass as a
  // position before codeEnd.
  wxString message = error.GetMessage();
  const int codeEnd = message.Find("]: ");
  if (codeEnd != wxNOT_FOUND && message.Find('[') != wxNOT_FOUND && message.Find('[') < codeEnd)
    message = message.Mid(codeEnd + 3);
  return message;
}

// The program's database, opened for reading and writing. The command line never creates one:
// a missing file is far more often a wrong folder than a first start.
class OpenDatabase final {
 public:
  // `warnings` may be null, as DiffCommand and ApplyCommand leave it; trouble with the companion
  // file then goes unmentioned. The constructor runs before a command enters Guarded, so it puts
  // the database's name into its messages itself.
  explicit OpenDatabase(const wxString& path, std::ostream* warnings = nullptr) : m_path(path) {
    if (!wxFileName::FileExists(path))
      throw CommandFailure(wxString::Format(
          "no database \"%s\" (start Voraroz Patcher in this folder once, or name one with --db)",
          path));
    try {
      // Without the create flag SQLite opens only a file that exists, so none is made even if the
      // file disappears after the check above.
      m_db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
      // Set before the first read, so that a lock held by another connection, such as an open
      // window, is waited for instead of failing the command at once.
      m_db.SetBusyTimeout(kBusyTimeoutMilliseconds);
      // The first read tells whether the file is a database at all.
      m_db.ExecuteQuery("SELECT count(*) FROM sqlite_master;");
    } catch (const wxSQLite3Exception& error) {
      throw CommandFailure(wxString::Format("\"%s\": %s", path, DatabaseReason(error)));
    }
    // The recorded builds and the history are in the companion file beside the database; one
    // that cannot be used leaves them off and stops no command.
    const CompanionState companion = AttachCompanion(m_db);
    // A warning goes to the error stream, which keeps a command's standard output usable as data.
    if (warnings && !companion.Message().empty())
      *warnings << "voraroz: " << Shown(companion.Message()) << '\n';
  }

  wxSQLite3Database& Db() { return m_db; }
  const wxString& Path() const { return m_path; }

  /// Checks that `version` is a version of this database, with a version's columns. Patching
  /// passes `checkColumns` false: its plan refuses a table without them itself, and the check
  /// costs a statement over all of them.
  void RequireVersion(const wxString& version, bool checkColumns = true) {
    // A program table gets the same answer as a missing one, so its name is not taken for a
    // version.
    if (!TableExists(m_db, version) || IsProgramTable(m_db, version))
      throw CommandFailure(wxString::Format("there is no version \"%s\" in \"%s\"", version,
                                            wxFileName(m_path).GetFullName()));
    // Reached only for a table that exists. The suffix is cut from the end, so the message can
    // offer the version's own name.
    if (HasOffsetsSuffix(version))
      throw CommandFailure(wxString::Format(
          "\"%s\" is the offsets table of a version, not a version; name the version (\"%s\")",
          version, version.Left(version.length() - wxStrlen(kOffsetsSuffix))));
    if (!checkColumns) return;
    try {
      // Called for its exception alone; the columns it returns are not used here.
      PresetFileColumns(m_db, version);
    } catch (const std::runtime_error& error) {
      throw CommandFailure(wxString::FromUTF8(error.what()));
    }
  }

  /// Checks that `version` has preset `preset`.
  void RequirePreset(const wxString& version, long preset) {
    // Presets are numbered from 1 without gaps, so the count alone decides. With 3 presets, 0 and
    // 4 are refused; in a version without presets every number is.
    const long presets = CountPresets(m_db, version);
    if (preset < 1 || preset > presets)
      throw CommandFailure(wxString::Format("version \"%s\" has no preset %ld (it has %ld)",
                                            version, preset, presets));
  }

 private:
  wxString m_path;
  wxSQLite3Database m_db;
};

// The whole target file; a file that cannot be read is a failure naming it.
std::string ReadTarget(const wxString& path) {
  // The file is held in memory as a whole, so a command's build check and its later steps work on
  // the same bytes even if the file changes meanwhile.
  std::string bytes;
  wxString error;
  if (!ReadWholeFile(path, bytes, error)) throw CommandFailure(error);
  return bytes;
}

wxString FileNameOf(const wxString& path) { return wxFileName(path).GetFullName(); }

// A field's label as the window shows it, or the column's name when it is not a known field.
wxString LabelOf(const wxString& column) {
  const FieldInfo* field = FindVersionField(column);
  return field ? field->label : column;
}

wxString Hex(std::uint32_t offset) { return wxString::Format("0x%X", offset); }

// Runs a command's work; a database error is reported with the database's name.
template <typename Work>
int Guarded(const wxString& databasePath, Work work) {
  // Only database exceptions are translated. A CommandFailure from `work` passes through as it is,
  // and the value `work` returns becomes the command's result.
  try {
    return work();
  } catch (const wxSQLite3Exception& error) {
    throw CommandFailure(wxString::Format("\"%s\": %s", databasePath, DatabaseReason(error)));
  }
}

// A refusal: the first line says what, each problem follows on a line of its own.
[[noreturn]] void RefuseWithProblems(wxString message, const std::vector<wxString>& problems) {
  for (const wxString& problem : problems) message += "\n" + problem;
  throw CommandFailure(message);
}

// The build check before a patch or a read: a game the check refuses stops the command, unless
// `force` overrides it; then the line for the report that says so is returned. `what` is the
// command's deed ("was written to", "was read from").
wxString RequireBuild(const BuildFinding& finding, bool force, const char* what) {
  if (finding.AllowsWriting()) return wxString();
  // Tested before `force`, so --force has no effect on such a finding, and the message does not
  // offer it.
  if (!finding.CanBeOverridden())
    throw CommandFailure(
        wxString::Format("nothing %s %s: %s", what, finding.fileName, finding.Summary()));
  if (!force)
    throw CommandFailure(wxString::Format("nothing %s %s: %s (--force does it all the same)",
                                          what, finding.fileName, finding.Summary()));
  return "The build check was overridden with --force: " + finding.Summary();
}

// The lines that follow a command's report: the build it recorded, the check it overrode.
void ReportBuild(Session& session, const wxString& recorded, const wxString& overridden) {
  // An empty text means there is nothing to say, so callers can pass both results on without
  // testing them.
  if (!recorded.empty()) session.out << Utf8(recorded) << '\n';
  if (!overridden.empty()) session.out << Utf8(overridden) << '\n';
}

}  // namespace

std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// For text that comes from the database, the game or a file: escaping keeps a control character in
// a value from reaching the terminal as it is. Utf8 alone only converts.
std::string Shown(const wxString& text) { return Utf8(EscapeControlCharacters(text)); }

int ListVersionsCommand(Session& session) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    for (const wxString& name : ListTables(database.Db(), TableFilters().version))
      session.out << Utf8(name) << '\n';
    return kExitSuccess;
  });
}

int ListPresetsCommand(Session& session, const wxString& version) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    const long presets = CountPresets(database.Db(), version);
    // The numbers are generated from the count, the same numbering that RequirePreset accepts. A
    // version without presets prints nothing and still succeeds.
    for (long preset = 1; preset <= presets; ++preset) session.out << preset << '\n';
    return kExitSuccess;
  });
}

int ShowCommand(Session& session, const wxString& version, long preset, bool json,
                bool changesOnly) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    database.RequirePreset(version, preset);
    const PresetFileContent content =
        CollectPreset(database.Db(), version, preset, changesOnly ? 1 : 0);
    // The JSON is a preset file's own text, so it goes out without Shown, whose escaping would
    // alter it. The labelled lines below are for reading and are escaped.
    if (json) {
      session.out << PresetFileText(content);
      return kExitSuccess;
    }
    for (const auto& [name, text] : content.values)
      session.out << Shown(LabelOf(name)) << ": " << Shown(text) << '\n';
    return kExitSuccess;
  });
}

// The version, the preset, the game's build and the plan are all checked before ApplyPatch, the
// step that writes to the target. A dry run takes the same way up to the plan, so it is refused
// for the same build findings and plan problems as a real run.
int PatchCommand(Session& session, const wxString& version, long preset, bool dryRun,
                 bool force) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version, false);
    database.RequirePreset(version, preset);
    const std::string bytes = ReadTarget(session.targetPath);
    const wxString targetName = FileNameOf(session.targetPath);
    // The check and the plan read the offsets through one statement, prepared once.
    PresetRowReader valueRows(database.Db());
    PresetRowReader offsetRows(database.Db(), PresetRowReader::Rows::First);
    const BuildFinding finding =
        CheckGameBuild(database.Db(), &offsetRows, version, targetName, bytes);
    const wxString overridden = RequireBuild(finding, force, "was written to");
    // The plan is given only the target's name and size. The bytes come in afterwards, for the dry
    // run's comparison or for the write.
    const PatchPlan plan =
        PlanPatchFromDatabase(database.Db(), valueRows, offsetRows, version, preset,
                              PatchTableKind::Version, PatchTarget{targetName, bytes.size()});
    // A single problem stops the whole patch, so a preset is not written in part; the user gets
    // the complete list of problems at once.
    if (!plan.IsWritable()) {
      RefuseWithProblems(wxString::Format("nothing was written to %s: preset %ld of %s cannot be "
                                          "patched",
                                          targetName, preset, version),
                         plan.problems);
    }
    if (dryRun) {
      const Comparison comparison = ComparePlanWithTarget(plan, bytes);
      for (const CompareRow& row : comparison.rows)
        if (row.differs)
          session.out << Shown(wxString::Format("%s  %s: \"%s\" -> \"%s\"", Hex(row.offset),
                                                row.label, row.gameText, row.presetText))
                      << '\n';
      session.out << Utf8(wxString::Format("Dry run: %s; nothing was written to %s\n",
                                           comparison.Summary(), targetName));
      // The recorded build is passed as empty because a dry run does not call RecordBuildIfDue. An
      // overridden check is still reported.
      ReportBuild(session, wxString(), overridden);
      // Differing fields do not change the status of a dry run; CompareCommand is the command that
      // signals them by its exit status.
      return kExitSuccess;
    }
    const ApplyOutcome outcome = ApplyPatch(session.targetPath, plan, bytes);
    // A failed write comes back in the outcome, not as an exception, so it has to be turned into a
    // failure here, before anything is reported or recorded.
    if (!outcome.ok) throw CommandFailure(outcome.error);
    session.out << Utf8(DescribePatchRun(version, preset, targetName, outcome)) << '\n';
    // Recorded only after the write has succeeded, so a failed patch leaves no build behind. The
    // finding dates from before the write and describes the game as it was read.
    ReportBuild(session, RecordBuildIfDue(database.Db(), finding), overridden);
    return kExitSuccess;
  });
}

// Unlike PatchCommand and ReadCommand, this command does not let the build finding stop it: the
// finding is shown, and the comparison goes on. Its exit status tells equal from differing, and
// problems in the preset are a failure instead of either.
int CompareCommand(Session& session, const wxString& version, long preset, bool all, bool quiet) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    database.RequirePreset(version, preset);
    const std::string bytes = ReadTarget(session.targetPath);
    const wxString targetName = FileNameOf(session.targetPath);
    // Which build the game is comes first; the first comparison of a version records it.
    const BuildFinding finding = CheckGameBuild(database.Db(), version, targetName, bytes);
    const wxString recorded = RecordBuildIfDue(database.Db(), finding);
    // `quiet` silences the report, not the work. The build has been recorded by now, problems
    // still refuse, and the exit status still gives the answer, which is what a script needs.
    if (!quiet && !finding.Summary().empty()) session.out << Shown(finding.Summary()) << '\n';
    if (!quiet && !recorded.empty()) session.out << Utf8(recorded) << '\n';
    const Comparison comparison = ComparePresetWithTarget(
        database.Db(), version, preset, PatchTableKind::Version, targetName, bytes);
    for (const CompareRow& row : comparison.rows)
      if (!quiet && (all || row.differs))
        session.out << Shown(wxString::Format("%s  %s: game \"%s\", preset \"%s\"%s",
                                              Hex(row.offset), row.label, row.gameText,
                                              row.presetText, row.differs ? "  (differs)" : ""))
                    << '\n';
    if (!quiet) session.out << Utf8(comparison.Summary()) << '\n';
    // The search is worth its cost only when the asked preset does not fit and there is another to
    // suggest. With one preset the test is 1 > 1, so it is skipped.
    if (!quiet && comparison.differing > 0 && CountPresets(database.Db(), version) > 1) {
      if (const std::optional<PresetMatch> match =
              FindBestMatchingPreset(database.Db(), version, targetName, bytes))
        session.out << Utf8(match->Summary(version)) << '\n';
    }
    // Values that could not be patched make the preset one the target cannot hold.
    if (!comparison.problems.empty()) {
      // Thrown last, so the rows and the summary are already printed. It also takes the place of
      // the exit status below, which could otherwise report plain success or difference for a
      // preset that cannot be patched.
      RefuseWithProblems(wxString::Format("%s cannot hold preset %ld of %s as it stands",
                                          targetName, preset, version),
                         comparison.problems);
    }
    return comparison.differing == 0 ? kExitSuccess : kExitDifference;
  });
}

int ReadCommand(Session& session, const wxString& version, bool force) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    const std::string bytes = ReadTarget(session.targetPath);
    const wxString targetName = FileNameOf(session.targetPath);
    const BuildFinding finding = CheckGameBuild(database.Db(), version, targetName, bytes);
    // Reading is held to the same check as patching: with the offsets of another build, unrelated
    // bytes would be taken for values and stored as a preset.
    const wxString overridden = RequireBuild(finding, force, "was read from");
    const long preset = AppendPresetFromTarget(database.Db(), version, targetName, bytes);
    session.out << Utf8(wxString::Format("Read %s into preset %ld of %s\n", targetName, preset,
                                         version));
    // The build is recorded after the preset has been read, so a read that fails records nothing.
    ReportBuild(session, RecordBuildIfDue(database.Db(), finding), overridden);
    return kExitSuccess;
  });
}

int IdentifyCommand(Session& session, const wxString& recordFor) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    const std::string bytes = ReadTarget(session.targetPath);
    const wxString targetName = FileNameOf(session.targetPath);
    // An empty `recordFor` means that nothing is to be recorded. Recording comes before the
    // identification, so the build just recorded already counts in the answer below.
    if (!recordFor.empty()) {
      database.RequireVersion(recordFor, false);
      try {
        session.out << Utf8(RecordGameAsBuild(database.Db(), recordFor, targetName, bytes))
                    << '\n';
      } catch (const std::runtime_error& error) {
        throw CommandFailure(wxString::FromUTF8(error.what()));
      }
    }
    // The command line never prepares the database as the window's start does: builds of
    // versions dropped since are forgotten here.
    ForgetBuildsOfMissingVersions(database.Db());
    const GameIdentity identity = IdentifyGame(database.Db(), bytes);
    session.out << Utf8(identity.Summary(targetName)) << '\n';
    session.out << Utf8(wxString::Format("size: %s bytes\n", FormatCount(identity.size)));
    session.out << Utf8("build stamp: " +
                        (identity.pe ? DescribePeStamp(*identity.pe)
                                     : wxString("none (it is no PE file)")))
                << '\n';
    // The fingerprint depends on the fields counted as zero: one is shown for each set of
    // fields among the recorded builds of the game's size.
    if (identity.recordedBuilds == 0)
      session.out << "fingerprint: none (no version has a recorded build; record one with "
                     "--record VERSION)\n";
    else if (identity.fingerprints.empty())
      session.out << Utf8(wxString::Format("fingerprint: none (no recorded build has %s bytes)\n",
                                           FormatCount(identity.size)));
    // One line for each fingerprint, with the versions that share it joined: for versions A and B
    // the line ends in "(with the fields of A, B)". When the list is empty, the message above
    // stands alone.
    for (const GameIdentity::Fingerprint& fingerprint : identity.fingerprints) {
      wxString versions;
      for (const wxString& name : fingerprint.versions)
        versions += (versions.empty() ? "" : ", ") + name;
      session.out << "fingerprint: " << fingerprint.sha256 << ' '
                  << Utf8("(with the fields of " + versions + ")") << '\n';
    }
    // The full report has been printed in both cases; only the status tells a script whether a
    // version was recognized.
    return identity.versions.empty() ? kExitDifference : kExitSuccess;
  });
}

int ExportCommand(Session& session, const wxString& version, long preset, const wxString& file,
                  bool changesOnly) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    database.RequirePreset(version, preset);
    PresetFileContent content;
    try {
      // Standard output then carries the preset file itself, so the command returns without the
      // "Wrote preset" line that ends the other path.
      if (file == kStandardStream) {
        // The file itself, as "show --json" prints it: nothing else may go into the stream.
        session.out << PresetFileText(
            CollectPreset(database.Db(), version, preset, changesOnly ? 1 : 0));
        return kExitSuccess;
      }
      content = ExportPresetFile(database.Db(), version, preset, file, changesOnly ? 1 : 0);
    } catch (const std::runtime_error& error) {
      // Refusals from the preset file code arrive as std::runtime_error and are shown as they
      // stand. A wxSQLite3Exception is not derived from it, so it passes this handler and is
      // reported by Guarded.
      throw CommandFailure(wxString::FromUTF8(error.what()));
    }
    session.out << Utf8(wxString::Format("Wrote preset %ld of %s to %s: %s\n", preset, version,
                                         file, content.DescribeValues()));
    return kExitSuccess;
  });
}

int ImportCommand(Session& session, const wxString& version, const wxString& file, bool force) {
  OpenDatabase database(session.databasePath, session.err);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    const bool fromStandardInput = file == kStandardStream;
    // The name used in all messages below, so that a problem in piped input is not reported
    // against a file called "-".
    const wxString name = fromStandardInput ? wxString("standard input") : file;
    PresetImport imported;
    try {
      if (fromStandardInput) {
        imported =
            ImportPresetText(database.Db(), version, ReadPresetText(std::cin, name), force);
      } else {
        imported = ImportPresetFile(database.Db(), version, file, force);
      }
    } catch (const std::runtime_error& error) {
      throw CommandFailure(wxString::FromUTF8(error.what()));
    }
    // Each problem gets a line with the source's name in front. Two problems in a.json read
    // "a.json: ..." twice, with a line break only between them.
    if (!imported.Imported()) {
      wxString message;
      for (const wxString& problem : imported.problems)
        message += (message.empty() ? "" : "\n") + name + ": " + problem;
      // --force is suggested only when the import reports another build.
      if (imported.otherBuild) message += " (--force imports it all the same)";
      throw CommandFailure(message);
    }
    session.out << Utf8(wxString::Format("Imported %s into %s as preset %ld\n", name, version,
                                         imported.preset));
    if (imported.otherBuildAccepted)
      session.out << "The build check was overridden with --force: the file comes from another "
                     "build of the game\n";
    return kExitSuccess;
  });
}

namespace {

// A preset file's text named on the command line, "-" for standard input.
std::string ReadNamedPresetFile(const wxString& file) {
  try {
    if (file == kStandardStream) return ReadPresetText(std::cin, "standard input");
    return ReadPresetFileText(file);
  } catch (const std::runtime_error& error) {
    throw CommandFailure(wxString::FromUTF8(error.what()));
  }
}

wxString ShownFileName(const wxString& file) {
  return file == kStandardStream ? wxString("standard input") : FileNameOf(file);
}

// "B" of diff: a preset number when it is one, else a file.
std::optional<long> PresetNumberArgument(const wxString& text) {
  // At most nine digits are taken, since 999999999 still fits a 32-bit long. The last test is
  // needed because IsNumber also accepts a sign. So "12" is preset 12, while "0", "+5" and
  // "1234567890" are file names; a file that is really called "12" can be given as "./12".
  long number = 0;
  if (text.empty() || text.length() > 9 || !text.IsNumber() || !text.ToLong(&number) ||
      number < 1 || text.find_first_not_of("0123456789") != wxString::npos)
    return std::nullopt;
  return number;
}

}  // namespace

// Side A is a preset of the version; side B is a preset or a file. Both are brought to lists of
// texts that must line up, position by position, with `names`, which is what lets
// ComparePresetTexts treat them alike. `force` matters only when B is a file.
int DiffCommand(Session& session, const wxString& version, long a, const wxString& b, bool json,
                bool force) {
  OpenDatabase database(session.databasePath);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    database.RequirePreset(version, a);
    wxSQLite3Database& db = database.Db();
    const std::vector<wxString> names = ReadColumnNames(db, version);
    // One statement reads the two presets and preset 1.
    PresetRowReader rows(db);
    const std::vector<wxString> aTexts = PresetTexts(rows, version, a);
    std::vector<wxString> bTexts;
    wxString bName;
    if (const std::optional<long> preset = PresetNumberArgument(b)) {
      database.RequirePreset(version, *preset);
      bTexts = PresetTexts(rows, version, *preset);
      bName = wxString::Format("preset %ld", *preset);
    } else {
      bName = ShownFileName(b);
      const PresetFileSide side =
          ReadPresetFileSide(db, version, names, ReadNamedPresetFile(b), force);
      if (!side.Readable()) {
        wxString message;
        for (const wxString& problem : side.problems)
          message += (message.empty() ? "" : "\n") + bName + ": " + problem;
        if (side.otherBuild) message += " (--force compares it all the same)";
        throw CommandFailure(message);
      }
      bTexts = side.texts;
    }
    // Preset 1 supplies the defaults. When side A is preset 1, its texts are already at hand and
    // are not read a second time.
    const std::vector<wxString> defaults = a == 1 ? aTexts : PresetTexts(rows, version, 1);
    const PresetComparison comparison = ComparePresetTexts(names, aTexts, bTexts, defaults);
    // The JSON is built from the whole comparison, while the plain form prints only the fields
    // that differ, so equal sides print nothing there. The exit status is the same for both forms.
    if (json) {
      session.out << ComparisonJson(comparison, version, wxString::Format("preset %ld", a), bName);
    } else {
      for (const FieldComparison& field : comparison.fields)
        if (field.differs)
          session.out << Shown(field.label) << ": \"" << Shown(field.a) << "\" -> \""
                      << Shown(field.b) << "\"\n";
    }
    return comparison.differing == 0 ? kExitSuccess : kExitDifference;
  });
}

// Works in stages: read all the files, plan the merge over the base preset, decide the conflicts,
// then add the result as one new preset. The refusals come before AppendMergedPreset, so an
// unreadable file or an open conflict leaves the database without a new preset.
int ApplyCommand(Session& session, const wxString& version, long base,
                 const std::vector<wxString>& files, ApplyConflicts conflicts, bool force) {
  OpenDatabase database(session.databasePath);
  return Guarded(session.databasePath, [&] {
    database.RequireVersion(version);
    database.RequirePreset(version, base);
    wxSQLite3Database& db = database.Db();
    std::vector<ModFile> mods;
    // The order of the command line is kept, because --later-wins gives a conflicting field to the
    // later file.
    for (const wxString& file : files) mods.push_back({ShownFileName(file), ReadNamedPresetFile(file)});
    const std::vector<wxString> names = ReadColumnNames(db, version);
    const wxString baseName = wxString::Format("preset %ld", base);
    ModMerge merge = PlanModMerge(db, version, names, PresetTexts(db, version, base), baseName,
                                  mods, force);
    if (!merge.Readable()) {
      wxString message = "nothing was written: ";
      message += merge.problems.size() == 1 ? "a file cannot be applied" : "files cannot be applied";
      // Suggested only when another build is the sole obstacle; --force would not help with the
      // other problems.
      if (merge.onlyOtherBuild) message += " (--force applies them all the same)";
      RefuseWithProblems(message, merge.problems);
    }
    const ConflictRule rule = conflicts == ApplyConflicts::LaterWins ? ConflictRule::LaterWins
                              : conflicts == ApplyConflicts::KeepBase ? ConflictRule::KeepBase
                                                                      : ConflictRule::Refuse;
    // Has to run before Undecided is asked. Under Refuse the conflicts stay open, and the command
    // ends below with the list of them.
    DecideConflicts(merge, rule);
    if (merge.Undecided() > 0) {
      const int count = merge.Conflicts();
      RefuseWithProblems(
          wxString::Format("nothing was written: %d %s (--later-wins or --keep-base decides "
                           "them)",
                           count, count == 1 ? "field is a conflict" : "fields are conflicts"),
          merge.ConflictLines());
    }
    const long preset = AppendMergedPreset(db, names, base, merge);
    const std::size_t changed = merge.Changes().size();
    session.out << Shown(wxString::Format("Applied %s to preset %ld of %s as preset %ld: %s "
                                          "changed",
                                          files.size() == 1 ? wxString("1 file")
                                                            : wxString::Format("%zu files",
                                                                               files.size()),
                                          base, version, preset,
                                          changed == 1 ? wxString("1 field")
                                                       : wxString::Format("%zu fields", changed)))
                << '\n';
    for (const ModFileReport& file : merge.files) {
      wxString line = wxString::Format("%s: sets %d %s, %d applied", file.name, file.sets,
                                       file.sets == 1 ? "field" : "fields", file.applied);
      if (file.otherBuildAccepted)
        line += " (another build of the game: the build check was overridden with --force)";
      session.out << Shown(line) << '\n';
    }
    // An undecided conflict has ended the command above, so those counted here were settled by one
    // of the two options, and a choice between two texts is enough.
    if (merge.Conflicts() > 0) {
      session.out << Shown(wxString::Format(
                         "%d %s decided with %s:", merge.Conflicts(),
                         merge.Conflicts() == 1 ? "conflict" : "conflicts",
                         rule == ConflictRule::LaterWins ? "--later-wins (the later file's value)"
                                                         : "--keep-base (the base's value)"))
                  << '\n';
      const std::vector<wxString> lines = merge.ConflictLines();
      std::size_t line = 0;
      // `lines` holds one entry for each conflicting field, in the order of merge.fields, so
      // `line` moves on only at a conflict. With conflicts at fields 1 and 4, they take lines[0]
      // and lines[1]. A change to the order of either list would pair values with the wrong
      // fields.
      for (const MergeField& field : merge.fields) {
        if (!field.conflict) continue;
        session.out << Shown(lines[line++] + " -> " + QuotedInMessage(field.NewText())) << '\n';
      }
    }
    return kExitSuccess;
  });
}

namespace {

// A value of a kept state: its text in quotes, or NULL for SQL NULL.
std::string KeptValue(const wxString& text, bool null) {
  // The quotes keep the two apart: a stored text that reads NULL is printed as "NULL" in quotes,
  // SQL NULL without them.
  return null ? std::string("NULL") : "\"" + Shown(text) + "\"";
}

// The history is read for a version that may be gone: only an offsets table is refused by name.
void RequireHistoryName(const wxString& version) {
  if (HasOffsetsSuffix(version))
    throw CommandFailure(wxString::Format(
        "\"%s\" is the offsets table of a version, not a version; name the version (\"%s\")",
        version, version.Left(version.length() - wxStrlen(kOffsetsSuffix))));
}

// Runs a history command: the core's refusals ("there is no history entry 9") are the user's
// messages as they stand.
template <typename Work>
int HistoryGuarded(const wxString& databasePath, Work work) {
  // The two handlers are nested: database errors pass the inner one and are reported by Guarded
  // with the database's name.
  return Guarded(databasePath, [&] {
    try {
      return work();
    } catch (const std::runtime_error& error) {
      // A CommandFailure is a std::runtime_error too and would be caught here. It is thrown on
      // unchanged instead of being rebuilt from its text.
      if (dynamic_cast<const CommandFailure*>(&error)) throw;
      throw CommandFailure(wxString::FromUTF8(error.what()));
    }
  });
}

}  // namespace

int HistoryCommand(Session& session, const wxString& version, long preset) {
  OpenDatabase database(session.databasePath, session.err);
  return HistoryGuarded(session.databasePath, [&] {
    RequireHistoryName(version);
    // A `preset` of 0 or less stands for no filter, and the history of the whole version is
    // listed.
    const std::vector<HistoryEntry> entries = ListPresetHistory(
        database.Db(), version, preset > 0 ? std::optional<long>(preset) : std::nullopt);
    // The second query leaves out the preset filter. If a dropped version has history for preset 2
    // only, asking for preset 5 gives the "No saved state" line and success, not the failure for
    // an unknown name.
    if (entries.empty()) {
      // A name that is neither a version nor in the history is most likely mistyped.
      if (!TableExists(database.Db(), version) && ListPresetHistory(database.Db(), version).empty())
        throw CommandFailure(wxString::Format("there is no version \"%s\" in \"%s\"", version,
                                              FileNameOf(database.Path())));
      session.out << Utf8(preset > 0 ? wxString::Format("No saved state of preset %ld of %s is kept\n",
                                                        preset, version)
                                     : wxString::Format("No saved state of %s is kept\n", version));
      return kExitSuccess;
    }
    // The number that starts each line is the one that HistoryEntryCommand and RestoreCommand take
    // as `id`.
    for (const HistoryEntry& entry : entries)
      session.out << entry.id << "  " << Utf8(entry.when) << "  " << Shown(entry.Summary())
                  << '\n';
    return kExitSuccess;
  });
}

int HistoryEntryCommand(Session& session, const wxString& version, long id) {
  OpenDatabase database(session.databasePath, session.err);
  return HistoryGuarded(session.databasePath, [&] {
    RequireHistoryName(version);
    const HistoryEntryDetail detail = ReadHistoryEntry(database.Db(), id);
    // The entry was found by its number alone, so it may belong to another version. Case is
    // ignored, as SQLite does for table names.
    if (detail.entry.table.CmpNoCase(version) != 0)
      throw CommandFailure(wxString::Format("history entry %ld belongs to \"%s\", not to \"%s\"",
                                            id, detail.entry.table, version));
    session.out << Shown(wxString::Format("Entry %ld of %s, %s: %s", id, detail.entry.table,
                                          detail.entry.when, detail.entry.Summary()))
                << '\n';
    for (const HistoryField& field : detail.fields) {
      session.out << Shown(field.label) << ": " << KeptValue(field.before, field.beforeNull);
      // A field marked as removed is shown with its kept value only, without an arrow.
      if (!field.removed) session.out << " -> " << KeptValue(field.after, field.afterNull);
      session.out << '\n';
    }
    return kExitSuccess;
  });
}

int RestoreCommand(Session& session, const wxString& version, long id) {
  OpenDatabase database(session.databasePath, session.err);
  return HistoryGuarded(session.databasePath, [&] {
    // Unlike the two commands that only show history, restoring needs a version that exists now
    // and has a version's columns, since a preset is added to it.
    database.RequireVersion(version);
    // Read before the restore because the report needs the entry's action and preset number; an
    // `id` that cannot be read also ends the command before anything is added.
    const HistoryEntryDetail detail = ReadHistoryEntry(database.Db(), id);
    const long preset = RestoreAsNewPreset(database.Db(), version, id);
    session.out << Shown(wxString::Format("Restored entry %ld (%s, preset %ld) into %s as preset %ld",
                                          id, detail.entry.action, detail.entry.preset, version,
                                          preset))
                << '\n';
    return kExitSuccess;
  });
}

}  // namespace voraroz::cli
