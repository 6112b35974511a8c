// The command line's grammar: the commands, their arguments and their help texts, parsed with
// CLI11. Wrong usage is one line on standard error and exit status 2.

#include "cli/command_line.h"

#include "cli/cli_commands.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace voraroz::cli {
namespace {

const char kDescription[] =
    "Voraroz Patcher on the command line: list, show, patch and compare presets, and share them "
    "as preset files. Works on \"Voraroz Patcher.db\" and \"RezozuvE.exe\" in the working "
    "folder unless --db and --target name other files.\n\n"
    "Exit status: 0 success, 1 a difference or a refusal, 2 wrong usage.";

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

// A preset number: a whole number from 1 on, said plainly when it is not one.
const CLI::Validator kPresetNumber(
    [](std::string& text) -> std::string {
      const bool digits = !text.empty() && text.size() <= 9 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
      if (digits && std::stol(text) >= 1) return {};
      return "\"" + text + "\" is not a preset number (1, 2, ...)";
    },
    "NUMBER");

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app(kDescription, "voraroz");
  // Options of the program (--db, --target) may also stand after the command.
  app.fallthrough();
  app.require_subcommand(1);
  app.get_formatter()->column_width(34);

  std::string database = "Voraroz Patcher.db";
  std::string target = "RezozuvE.exe";
  app.add_option("--db", database, "the database (default: \"Voraroz Patcher.db\")")
      ->type_name("FILE");
  app.add_option("--target", target, "the game executable to patch (default: \"RezozuvE.exe\")")
      ->type_name("FILE");

  std::string version;
  long preset = 0;
  std::string file;
  bool json = false;
  bool changesOnly = false;
  bool dryRun = false;
  bool all = false;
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
  CLI::App* presets = app.add_subcommand("presets", "List the preset numbers of a version");
  addVersion(presets);
  CLI::App* show = app.add_subcommand("show", "Show the values of a preset");
  addVersion(show);
  addPreset(show);
  show->add_flag("--json", json, "print the preset file instead");
  show->add_flag("--changes-only", changesOnly, "only the values that differ from preset 1");
  CLI::App* patch = app.add_subcommand(
      "patch", "Patch a preset into the target, with a backup \"<target>.bak\" made first");
  addVersion(patch);
  addPreset(patch);
  patch->add_flag("--dry-run", dryRun, "print what would change and write nothing");
  CLI::App* compare = app.add_subcommand(
      "compare", "Compare a preset with the target; exit status 0 when the target holds it, "
                 "1 when it differs");
  addVersion(compare);
  addPreset(compare);
  compare->add_flag("--all", all, "list every value, not only the differences");
  CLI::App* read = app.add_subcommand(
      "read", "Append a preset to a version holding what the target holds now");
  addVersion(read);
  CLI::App* exportCommand =
      app.add_subcommand("export", "Write a preset to a preset file (JSON)");
  addVersion(exportCommand);
  addPreset(exportCommand);
  exportCommand->add_option("FILE", file, "the preset file to write (\"-\": standard output)")
      ->required()
      ->type_name("PATH");
  exportCommand->add_flag("--changes-only", changesOnly,
                          "only the values that differ from preset 1 (a mod file)");
  CLI::App* importCommand =
      app.add_subcommand("import", "Append the preset of a preset file to a version");
  addVersion(importCommand);
  importCommand->add_option("FILE", file, "the preset file to read (\"-\": standard input)")
      ->required()
      ->type_name("PATH");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help on the program or on a command.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
      return app.exit(error, out, err);
    // A word that is no command reads better named than as "a subcommand is required".
    const std::vector<std::string> extra = app.remaining();
    if (app.get_subcommands().empty() && !extra.empty())
      err << "voraroz: \"" << extra.front() << "\" is not a command (see \"voraroz --help\")\n";
    else
      err << "voraroz: " << error.what() << " (see \"voraroz --help\")\n";
    return kExitUsage;
  }

  Session session{FromUtf8(database), FromUtf8(target), out};
  const wxString versionName = FromUtf8(version);
  const wxString fileName = FromUtf8(file);
  try {
    if (*versions) return ListVersionsCommand(session);
    if (*presets) return ListPresetsCommand(session, versionName);
    if (*show) return ShowCommand(session, versionName, preset, json, changesOnly);
    if (*patch) return PatchCommand(session, versionName, preset, dryRun);
    if (*compare) return CompareCommand(session, versionName, preset, all);
    if (*read) return ReadCommand(session, versionName);
    if (*exportCommand)
      return ExportCommand(session, versionName, preset, fileName, changesOnly);
    if (*importCommand) return ImportCommand(session, versionName, fileName);
  } catch (const std::exception& failure) {
    // One line for each problem, each naming the file or the field at fault.
    std::istringstream lines(failure.what());
    for (std::string line; std::getline(lines, line);) err << "voraroz: " << line << '\n';
    return kExitDifference;
  }
  return kExitUsage;
}

}  // namespace voraroz::cli
