// What "voraroz patch" costs against a bare program (cli_patch_bare: SQLite and stdio only) that
// opens the same database, reads the same row and writes the same bytes in place. Both run as
// processes on the built-in preset and a target of the game's size, each run on a fresh copy of
// the target so that every run writes; the target's bytes after both are checked to be equal.
//   cli_patch_benchmark [RUNS]
// The two programs are looked for in the build folder above this one (build/bench/voraroz and
// build/bench/cli_patch_bare).

#include "store/field_catalog.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace voraroz;
using voraroz::testing::ReadFileBytes;
using voraroz::testing::TempFolder;
using voraroz::testing::WriteFileBytes;

namespace {

using Clock = std::chrono::steady_clock;

// The size of the game's executable.
constexpr size_t kTargetSize = 1245184;

std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The time one run took: on the clock, and on the processor (user and system time of the child,
// which the machine's other work disturbs far less).
struct RunTime {
  double wall = -1;  ///< negative when the run failed
  double cpu = 0;
};

// Runs a program in a folder, its output discarded, and measures it.
RunTime RunTimed(const std::vector<std::string>& command, const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  RunTime time;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return time;
  time.wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  auto ms = [](const timeval& value) { return value.tv_sec * 1000.0 + value.tv_usec / 1000.0; };
  time.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
  return time;
}

struct Medians {
  double wall = 0;
  double cpu = 0;
};

// The medians of the runs; nothing when a run failed.
std::optional<Medians> MediansOf(std::vector<RunTime> runs) {
  Medians medians;
  for (const RunTime& run : runs)
    if (run.wall < 0) return std::nullopt;
  std::sort(runs.begin(), runs.end(), [](const RunTime& a, const RunTime& b) { return a.wall < b.wall; });
  medians.wall = runs[runs.size() / 2].wall;
  std::sort(runs.begin(), runs.end(), [](const RunTime& a, const RunTime& b) { return a.cpu < b.cpu; });
  medians.cpu = runs[runs.size() / 2].cpu;
  return medians;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const wxString buildFolder = wxFileName(wxFileName(argv[0]).GetPath(), "").GetPath() + "/..";
  const std::string voraroz = Utf8(wxFileName(buildFolder, "voraroz").GetAbsolutePath());
  const std::string bare = Utf8(wxFileName(buildFolder, "cli_patch_bare").GetAbsolutePath());
  for (const std::string& program : {voraroz, bare}) {
    if (access(program.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "%s is missing: build the targets voraroz and cli_patch_bare\n",
                   program.c_str());
      return 1;
    }
  }

  TempFolder folder;
  const std::string work = Utf8(folder.Path());
  {
    wxSQLite3Database db;
    db.Open(folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(db);
  }
  // The bare program's knowledge of the fields: kind and room.
  const wxString fieldsFile = folder.File("fields.txt");
  {
    std::ofstream fields(Utf8(fieldsFile));
    for (const FieldInfo& field : VersionFields())
      fields << (field.kind == FieldKind::Number ? "N" : "T " + std::to_string(field.room)) << '\n';
  }
  const wxString target = folder.File("RezozuvE.exe");
  const std::string original(kTargetSize, '\x5A');

  std::vector<RunTime> cli;
  std::vector<RunTime> plain;
  std::vector<RunTime> startup;
  std::string cliResult;
  std::string plainResult;
  // Alternate the programs, so that all of them meet the same state of the machine.
  for (int run = 0; run < runs; ++run) {
    WriteFileBytes(target, original);
    if (wxFileName::FileExists(target + ".bak")) wxRemoveFile(target + ".bak");
    cli.push_back(RunTimed({voraroz, "patch", "UIM06", "1"}, work));
    cliResult = ReadFileBytes(target);

    WriteFileBytes(target, original);
    plain.push_back(RunTimed({bare, Utf8(folder.File("Voraroz Patcher.db")), "UIM06", "1",
                              Utf8(target), Utf8(fieldsFile)},
                             work));
    plainResult = ReadFileBytes(target);

    startup.push_back(RunTimed({voraroz, "--help"}, work));
  }
  const std::optional<Medians> cliTime = MediansOf(cli);
  const std::optional<Medians> plainTime = MediansOf(plain);
  const std::optional<Medians> startupTime = MediansOf(startup);
  if (!cliTime || !plainTime || !startupTime) {
    std::fprintf(stderr, "a run failed\n");
    return 1;
  }

  std::printf("voraroz patch vs a bare program, built-in preset, %zu-byte target, %d runs each\n",
              kTargetSize, runs);
  std::printf("  medians in ms                                               clock  processor\n");
  std::printf("  voraroz patch UIM06 1 (checks, backup, whole-file replace): %6.1f  %6.1f\n",
              cliTime->wall, cliTime->cpu);
  std::printf("  bare program (SQLite, read row, write bytes in place):      %6.1f  %6.1f\n",
              plainTime->wall, plainTime->cpu);
  std::printf("  voraroz --help (start and end of the program alone):        %6.1f  %6.1f\n",
              startupTime->wall, startupTime->cpu);
  std::printf("  same bytes in the target: %s\n", cliResult == plainResult ? "yes" : "NO");
  std::printf("  ratio voraroz patch / bare program: %.2f on the clock, %.2f on the processor "
              "(goal: at most 2)\n",
              cliTime->wall / plainTime->wall, cliTime->cpu / plainTime->cpu);
  return cliResult == plainResult ? 0 : 1;
}
