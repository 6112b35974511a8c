// The command line's grammar: the commands, their arguments and their help texts, parsed with
// CLI11. Wrong usage is one line on standard error and exit status 2.

#include "cli/command_line.h"

#include "cli/cli_commands.h"

#include <CLI/CLI.hpp>

#include "store/message_text.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace voraroz::cli {
namespace {

// Turns the program's arguments into one command call and an exit status. RunCommandLine wraps the
// output stream so that a failed write is noticed, then Run builds the grammar, parses into local
// variables and calls the one chosen command with a Session. The options of the commands bind to
// the same locals, which is sound because a run accepts a single command. Parse errors and
// exceptions thrown by a command are printed on the error stream and become status 2. A write
// failure on the output overrides whatever status the command returned.
const char kDescription[] =
    "Voraroz Patcher on the command line: list, show, patch and compare presets, share them "
    "as preset files, apply several of them at once, and bring back their saved states. Works on \"Voraroz Patcher.db\" and \"RezozuvE.exe\" in the working "
    "folder unless --db and --target name other files.\n\n"
    "Before patch and read write anything, the target is checked against the build of the game "
    "the version was made for; \"identify\" names the versions whose build it is.\n\n"
    "Exit status: 0 success (compare: the target holds the preset; diff: the two are the same; "
    "identify: a version's build), 1 the target differs (compare), the two differ (diff) or the "
    "target is no version's build (identify), 2 trouble: a file that "
    "cannot be read or written, a refusal, or wrong usage.";

// The adjacent literals are joined at compile time, so VORAROZ_VERSION has to be defined as a
// string literal.
const char kVersion[] = "voraroz (Voraroz Patcher) " VORAROZ_VERSION;

// These two texts state the defaults in words; the values themselves are set in Run, and both
// places have to change together, as does kDescription.
const char kDatabaseHelp[] = "the database (default: \"Voraroz Patcher.db\")";
const char kTargetHelp[] = "the game executable (default: \"RezozuvE.exe\")";

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

// A preset number: a whole number from 1 on, said plainly when it is not one.
const CLI::Validator kPresetNumber(
    [](std::string& text) -> std::string {
      // At most nine digits keeps the value at or below 999999999, which fits a 32-bit long, so
      // std::stol cannot overflow. Signs, blanks and an empty text fail here too: "-1" and "+5"
      // are refused because of their first character.
      const bool digits = !text.empty() && text.size() <= 9 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
      // The && keeps std::stol, which throws on text without a number, from seeing anything but
      // digits. "0" passes the digit test and is refused here. CLI11 takes an empty result as
      // acceptance and any other text as the error message.
      if (digits && std::stol(text) >= 1) return {};
      return "\"" + text + "\" is not a preset number (1, 2, ...)";
    },
    "NUMBER");

// The number of a history entry, as "voraroz history VERSION" lists them.
const CLI::Validator kEntryNumber(
    [](std::string& text) -> std::string {
      // The same bounds as for a preset number: one to nine digits, so the conversion below can
      // neither throw nor overflow.
      const bool digits = !text.empty() && text.size() <= 9 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
      if (digits && std::stol(text) >= 1) return {};
      return "\"" + text + "\" is not a history entry number (see \"voraroz history VERSION\")";
    },
    "NUMBER");

// Writes a message on standard error, one "voraroz: " line for each of its lines. What it quotes
// from files, the game or the arguments is shown escaped: it cannot reach the terminal raw.
void PrintError(std::ostream& err, const std::string& message) {
  // The message is split at its newlines before escaping, so those still separate the printed
  // lines. A message of two lines gives two "voraroz: " lines, and an empty message prints
  // nothing.
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) {
    const wxString text = FromUtf8(line);
    err << "voraroz: " << (text.empty() ? line : Utf8(EscapeControlCharacters(text))) << '\n';
  }
  err.flush();
}

// Standard output as the commands write it: each write is passed on at once, and the reason of
// the first one that fails is kept (the stream itself keeps only that it failed).
class CheckedOutput final : public std::streambuf {
 public:
  // The target buffer is borrowed, not owned, and has to outlive this object.
  explicit CheckedOutput(std::streambuf* target) : m_target(target) {}

  bool Failed() const { return m_failed; }
  int Reason() const { return m_reason; }

 protected:
  // No put area is ever set up, so a single character written to the stream arrives here at once
  // instead of waiting in this layer. An eof argument carries no character and is answered with
  // success, without touching the target.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    // errno is cleared before each call on the target so that Fail cannot pick up a value left by
    // something earlier. If the target fails without setting errno, the reason stays 0.
    errno = 0;
    const int_type result = m_target->sputc(traits_type::to_char_type(c));
    if (traits_type::eq_int_type(result, traits_type::eof())) Fail();
    return result;
  }
  // A short write counts as failure: if 4 of 10 characters are taken, the failure is noted and 4
  // is returned, from which the stream sees that it failed as well.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    errno = 0;
    const std::streamsize written = m_target->sputn(text, count);
    if (written != count) Fail();
    return written;
  }
  // Reached when the stream is flushed. The target may hold text back in its own buffer, so an
  // error such as a full disk may show only here.
  int sync() override {
    errno = 0;
    const int result = m_target->pubsync();
    if (result != 0) Fail();
    return result;
  }

 private:
  void Fail() {
    // Later failures are often mere consequences of the first, so only the first one sets the
    // reason.
    if (m_failed) return;
    m_failed = true;
    m_reason = errno;
  }

  std::streambuf* m_target;
  bool m_failed = false;
  // The errno value of the first failure; 0 while nothing has failed, or when the failure gave no
  // reason.
  int m_reason = 0;
};

// Builds the grammar, parses and dispatches. A new command needs both its add_subcommand block and
// its line in the dispatch at the end. The bound locals are written during parse, so they have to
// stay alive until it returns.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // The settings that follow come before the first add_subcommand, because CLI11 copies inherited
  // ones such as fallthrough into a subcommand when it is created.
  CLI::App app(kDescription, "voraroz");
  // Options of the program (--db, --target) may also stand after the command.
  app.fallthrough();
  // Exactly one command is required, which is what lets the commands share variables and the
  // dispatch stop at its first match.
  app.require_subcommand(1);
  app.get_formatter()->column_width(34);
  app.set_version_flag("--version", kVersion, "print the program's version and exit");

  // The program's own option and the one each command repeats write to the same string, so it does
  // not matter to the commands on which side of the command name the option stood. Without the
  // option these defaults remain.
  std::string database = "Voraroz Patcher.db";
  std::string target = "RezozuvE.exe";
  app.add_option("--db", database, kDatabaseHelp)->type_name("FILE");
  app.add_option("--target", target, kTargetHelp)->type_name("FILE");

  std::string version;
  // 0 means no preset was given, since kPresetNumber accepts nothing below 1. Only history leaves
  // it optional.
  long preset = 0;
  std::string file;
  std::string helpTopic;
  bool json = false;
  bool changesOnly = false;
  bool dryRun = false;
  bool all = false;
  bool quiet = false;
  bool force = false;
  std::string recordFor;
  // Each command lists the options it uses in its own help, as it accepts them after its name.
  auto addDatabase = [&](CLI::App* command) {
    command->add_option("--db", database, kDatabaseHelp)->type_name("FILE");
  };
  auto addTarget = [&](CLI::App* command) {
    command->add_option("--target", target, kTargetHelp)->type_name("FILE");
  };
  // CLI11 fills positional arguments in the order they are added, so this has to be called before
  // addPreset: "show UIM06 3" then gives version "UIM06" and preset 3.
  auto addVersion = [&](CLI::App* command) {
    command->add_option("VERSION", version, "the version (a version table, e.g. UIM06)")
        ->required()
        ->type_name("NAME");
  };
  auto addPreset = [&](CLI::App* command) {
    command->add_option("PRESET", preset, "the preset number, from 1")
        ->required()
        ->check(kPresetNumber);
  };

  CLI::App* versions = app.add_subcommand("versions", "List the versions, one a line");
  addDatabase(versions);
  CLI::App* presets = app.add_subcommand("presets", "List the preset numbers of a version");
  addVersion(presets);
  addDatabase(presets);
  CLI::App* show = app.add_subcommand("show", "Show the values of a preset");
  addVersion(show);
  addPreset(show);
  addDatabase(show);
  show->add_flag("--json", json, "print the preset file instead");
  show->add_flag("--changes-only", changesOnly, "only the values that differ from preset 1");
  CLI::App* patch = app.add_subcommand(
      "patch", "Patch a preset into the target, with a backup \"<target>.bak\" made first");
  addVersion(patch);
  addPreset(patch);
  addDatabase(patch);
  addTarget(patch);
  patch->add_flag("--dry-run", dryRun, "print what would change and write nothing");
  patch->add_flag("--force", force,
                  "patch even when the target is not the version's build of the game");
  CLI::App* compare = app.add_subcommand(
      "compare", "Compare a preset with the target; exit status 0 when the target holds it, "
                 "1 when it differs, 2 on trouble");
  addVersion(compare);
  addPreset(compare);
  addDatabase(compare);
  addTarget(compare);
  compare->add_flag("--all", all, "list every value, not only the differences");
  compare->add_flag("-q,--quiet", quiet, "print nothing; only the exit status tells");
  CLI::App* read = app.add_subcommand(
      "read", "Append a preset to a version holding what the target holds now");
  addVersion(read);
  addDatabase(read);
  addTarget(read);
  read->add_flag("--force", force,
                 "read even when the target is not the version's build of the game");
  CLI::App* identify = app.add_subcommand(
      "identify", "Name the versions whose build of the game the target is, with its size, "
                  "fingerprint and build stamp; exit status 0 when one is, 1 when none is");
  identify->add_option("--record", recordFor,
                       "first record the target as the build of this version")
      ->type_name("VERSION");
  addDatabase(identify);
  addTarget(identify);
  CLI::App* exportCommand =
      app.add_subcommand("export", "Write a preset to a preset file (JSON)");
  addVersion(exportCommand);
  addPreset(exportCommand);
  exportCommand->add_option("FILE", file, "the preset file to write (\"-\": standard output)")
      ->required()
      ->type_name("PATH");
  addDatabase(exportCommand);
  exportCommand->add_flag("--changes-only", changesOnly,
                          "only the values that differ from preset 1 (a mod file)");
  CLI::App* importCommand =
      app.add_subcommand("import", "Append the preset of a preset file to a version");
  addVersion(importCommand);
  importCommand->add_option("FILE", file, "the preset file to read (\"-\": standard input)")
      ->required()
      ->type_name("PATH");
  addDatabase(importCommand);
  importCommand->add_flag("--force", force,
                          "import even a file made for another build of the game");
  // Kept as text and not checked as a number, because it may equally be a file name or "-";
  // DiffCommand tells them apart.
  std::string presetB;
  std::vector<std::string> files;
  bool laterWins = false;
  bool keepBase = false;
  CLI::App* diff = app.add_subcommand(
      "diff", "Compare two presets, or a preset with a preset file, field by field; exit status 0 "
              "when they are the same, 1 when they differ, 2 on trouble");
  addVersion(diff);
  addPreset(diff);
  diff->add_option("B", presetB,
                   "the other preset's number, or a preset file (\"-\": standard input)")
      ->required()
      ->type_name("PRESET|FILE");
  addDatabase(diff);
  diff->add_flag("--json", json, "print the differences as JSON");
  diff->add_flag("--force", force, "compare even a file made for another build of the game");
  CLI::App* apply = app.add_subcommand(
      "apply", "Append a new preset: a base preset with the changes of preset files, in the order "
               "given; conflicts between the files refuse unless decided");
  addVersion(apply);
  // The base shares the variable of the other commands' PRESET and is passed to ApplyCommand as
  // its base.
  apply->add_option("BASE", preset, "the preset the files are applied to")
      ->required()
      ->check(kPresetNumber);
  // One or more files, with -1 meaning no upper limit. Their order on the command line is kept,
  // and --later-wins depends on it.
  apply->add_option("FILE", files, "the preset files (mods), in order")
      ->required()
      ->expected(1, -1)
      ->type_name("PATH");
  addDatabase(apply);
  CLI::Option* laterWinsFlag = apply->add_flag(
      "--later-wins", laterWins, "decide each conflict for the file given later");
  // Giving both flags is a usage error, so at most one of the two is true when the conflict rule
  // is chosen below.
  apply->add_flag("--keep-base", keepBase, "decide each conflict for the base preset's value")
      ->excludes(laterWinsFlag);
  apply->add_flag("--force", force, "apply even files made for another build of the game");
  // Shared by "history --show" and "restore". 0 means no entry was given, as kEntryNumber refuses
  // it.
  long entry = 0;
  CLI::App* history = app.add_subcommand(
      "history", "List the kept states of a version's presets, newest first, or show one");
  addVersion(history);
  // Not required, unlike PRESET elsewhere. The option is kept in a variable so that --show, which
  // names a single entry, can exclude it.
  CLI::Option* historyPreset =
      history->add_option("PRESET", preset, "only the states of this preset number")
          ->check(kPresetNumber);
  history->add_option("--show", entry, "show one entry: its fields before and after the write")
      ->type_name("ID")
      ->check(kEntryNumber)
      ->excludes(historyPreset);
  addDatabase(history);
  CLI::App* restore = app.add_subcommand(
      "restore", "Append the values of a kept state to the version as a new preset");
  addVersion(restore);
  restore->add_option("ID", entry, "the entry, as \"voraroz history VERSION\" lists it")
      ->required()
      ->check(kEntryNumber);
  addDatabase(restore);
  CLI::App* help = app.add_subcommand("help", "Show the help of the program or of a command");
  help->add_option("COMMAND", helpTopic, "the command")->type_name("NAME");

  try {
    // Fills the variables bound above. CLI11 also reports --help and --version by throwing, with a
    // success code, so the handler has to separate those from wrong usage.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help on the program or on a command, and --version.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      app.exit(error, out, err);
      return kExitSuccess;
    }
    // A word that is no command reads better named than as "a subcommand is required".
    const std::vector<std::string> extra = app.remaining();
    // Both conditions matter. "voraroz shwo" chooses no command and leaves "shwo" over, so the
    // word is named; "voraroz show" did choose a command and only lacks its arguments, so CLI11's
    // own message is printed.
    if (app.get_subcommands().empty() && !extra.empty())
      PrintError(err, "\"" + extra.front() + "\" is not a command (see \"voraroz --help\")");
    else
      PrintError(err, std::string(error.what()) + " (see \"voraroz --help\")");
    // CLI11 has its own error codes; they are replaced by the one status this program documents
    // for trouble.
    return kExitTrouble;
  }

  // An App converts to true when it was chosen on the command line. Help is answered before a
  // Session exists, as it needs neither the database nor the target.
  if (*help) {
    // The program's own help: app.help() would give the help of "help", the command chosen.
    if (helpTopic.empty()) {
      out << app.get_formatter()->make_help(&app, "voraroz", CLI::AppFormatMode::Normal);
      return kExitSuccess;
    }
    const CLI::App* topic = nullptr;
    // With an empty filter get_subcommands returns every defined command, whereas the call without
    // an argument, used above, returns only those parsed.
    for (const CLI::App* command : app.get_subcommands({}))
      if (command->get_name() == helpTopic) topic = command;
    if (!topic) {
      PrintError(err, "\"" + helpTopic + "\" is not a command (see \"voraroz --help\")");
      return kExitTrouble;
    }
    // The argument is put before the command's name in the usage line.
    out << topic->help("voraroz");
    return kExitSuccess;
  }

  // Built only after parsing, when both paths are final. It refers to the caller's streams and
  // does not own them.
  Session session{FromUtf8(database), FromUtf8(target), out, &err};
  const wxString versionName = FromUtf8(version);
  const wxString fileName = FromUtf8(file);
  try {
    // From here on a command's return value is the exit status, so compare, diff and identify can
    // hand back 1 without it being treated as an error.
    if (*versions) return ListVersionsCommand(session);
    if (*presets) return ListPresetsCommand(session, versionName);
    if (*show) return ShowCommand(session, versionName, preset, json, changesOnly);
    if (*patch) return PatchCommand(session, versionName, preset, dryRun, force);
    if (*compare) return CompareCommand(session, versionName, preset, all, quiet);
    if (*read) return ReadCommand(session, versionName, force);
    if (*identify) return IdentifyCommand(session, FromUtf8(recordFor));
    if (*exportCommand)
      return ExportCommand(session, versionName, preset, fileName, changesOnly);
    if (*importCommand) return ImportCommand(session, versionName, fileName, force);
    if (*diff) return DiffCommand(session, versionName, preset, FromUtf8(presetB), json, force);
    if (*apply) {
      std::vector<wxString> paths;
      for (const std::string& path : files) paths.push_back(FromUtf8(path));
      // With neither flag the rule is Refuse, so a conflict is never decided without being asked
      // for.
      return ApplyCommand(session, versionName, preset, paths,
                          laterWins  ? ApplyConflicts::LaterWins
                          : keepBase ? ApplyConflicts::KeepBase
                                     : ApplyConflicts::Refuse,
                          force);
    }
    // An entry number selects the single-entry view; otherwise the list is shown, where preset 0
    // means the states of all presets.
    if (*history)
      return entry > 0 ? HistoryEntryCommand(session, versionName, entry)
                       : HistoryCommand(session, versionName, preset);
    if (*restore) return RestoreCommand(session, versionName, entry);
  } catch (const std::exception& failure) {
    // One line for each problem, each naming the file or the field at fault.
    PrintError(err, failure.what());
    // CommandFailure derives from std::runtime_error, so refusals by a command and other standard
    // exceptions end alike in status 2.
    return kExitTrouble;
  }
  // Reached only if the chosen command has no line in the dispatch above, which then counts as
  // trouble rather than success.
  return kExitTrouble;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Only the buffer of the caller's stream is used: writes go through a stream of our own, so a
  // failure is recorded in checked.
  CheckedOutput checked(out.rdbuf());
  std::ostream output(&checked);
  const int status = Run(argc, argv, output, err);
  // The flush has to come before Failed is asked, since it pushes buffered text through sync and
  // can bring out the first failure.
  output.flush();
  // Whatever went to standard output must have reached it: output lost to a full disk or a
  // closed stream is trouble, not success.
  if (!checked.Failed()) return status;
  // The system's text for the reason is added only when errno was set; strerror(0) would describe
  // no error at all.
  PrintError(err, std::string("cannot write to standard output") +
                      (checked.Reason() != 0 ? std::string(": ") + std::strerror(checked.Reason())
                                             : std::string()));
  return kExitTrouble;
}
}  // namespace voraroz::cli
