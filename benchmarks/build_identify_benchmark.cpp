// How long knowing the game's build takes on a file of the game's size (1.3 MB): identifying it
// among 240 versions that share one set of offsets, the same with every version's offsets moved
// apart (the case that cannot share a hash), and the check before a patch, each against its
// floor, one SHA-256 pass over the same bytes, which no fingerprint can beat; and a game of 2 GB
// identified from the disk. Runs alternate between the work and its floor, and the medians are
// compared.
//   build_identify_benchmark [ROUNDS]

#include "patch/build_check.h"
#include "patch/file_replace.h"
#include "patch/sha256.h"
#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/version_store.h"

#include "support/game_files.h"
#include "support/temp_folder.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace voraroz;
using voraroz::testing::TempFolder;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVersions = 240;
constexpr std::size_t kGameSize = 1300000;

double Milliseconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Times `work` and the floor alternately, and prints the medians and their ratio.
void Row(const char* what, int rounds, const std::function<void()>& work,
         const std::function<void()>& floor, const char* goal) {
  std::vector<double> times;
  std::vector<double> floors;
  for (int round = 0; round < rounds; ++round) {
    times.push_back(Milliseconds(work));
    floors.push_back(Milliseconds(floor));
  }
  const double median = Median(times);
  const double floorMedian = Median(floors);
  std::printf("  %-52s %9.2f %9.2f %7.2f  %s\n", what, median, floorMedian, median / floorMedian,
              goal);
}

// A database with the built-in version and `kVersions` - 1 more, each with the built-in offsets
// moved by `spread` bytes per version, and every version's build recorded from `game`.
void Prepare(wxSQLite3Database& db, const std::string& game, std::uint32_t spread) {
  PrepareProgramDatabase(db);
  for (int index = 1; index < kVersions; ++index) {
    const wxString name = wxString::Format("V%03d", index);
    CreateVersion(db, name);
    if (spread == 0) continue;
    const wxString offsetsTable = name + "_OFFS";
    const std::vector<wxString> names = ReadColumnNames(db, offsetsTable);
    std::vector<ColumnText> offsets;
    for (int column = 0; column < kVersionColumnCount; ++column) {
      unsigned long position = 0;
      BuiltinColumns()[column].offset.ToULong(&position, 16);
      offsets.push_back({column, wxString::Format("0x%lX", position - spread * index)});
    }
    WriteColumns(db, offsetsTable, names, 1, offsets);
  }
  for (const wxString& name : ListTables(db, TableFilters().version))
    RecordGameAsBuild(db, name, "RezozuvE.exe", game);
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const std::string game = voraroz::testing::BuiltinGame(kGameSize);
  const auto floor = [&game] { (void)Sha256Hex(game); };

  std::printf("Knowing the game's build, %d versions, a file of %zu bytes; median of %d rounds "
              "(ms) against one SHA-256 pass\n",
              kVersions, kGameSize, rounds);
  std::printf("  %-52s %9s %9s %7s  %s\n", "action", "time", "sha256", "ratio", "goal");

  TempFolder sharedFolder;
  wxSQLite3Database shared;
  shared.Open(sharedFolder.File("Voraroz Patcher.db"));
  Prepare(shared, game, 0);
  std::size_t matched = 0;
  Row("identify, 240 versions sharing one offsets table", rounds,
      [&] { matched = IdentifyGame(shared, game).versions.size(); }, floor, "at most 2");
  if (matched != kVersions) std::printf("    UNEXPECTED: %zu versions matched\n", matched);
  Row("check before a patch (build recorded)", rounds,
      [&] { (void)CheckGameBuild(shared, "UIM06", "RezozuvE.exe", game); }, floor, "about 1");
  // As a patch runs it: the offsets are read through a statement the plan reads them through too.
  PresetRowReader offsetRows(shared, PresetRowReader::Rows::First);
  Row("the same, the offsets' statement kept prepared", rounds,
      [&] { (void)CheckGameBuild(shared, &offsetRows, "UIM06", "RezozuvE.exe", game); }, floor,
      "about 1");

  TempFolder apartFolder;
  wxSQLite3Database apart;
  apart.Open(apartFolder.File("Voraroz Patcher.db"));
  Prepare(apart, game, 4);
  Row("identify, 240 versions with offsets all different", std::max(1, rounds / 5),
      [&] { matched = IdentifyGame(apart, game).versions.size(); }, floor, "(one pass each)");
  if (matched != kVersions) std::printf("    UNEXPECTED: %zu versions matched\n", matched);

  // A game of 2 GB, as a sparse file (it takes no room on the disk), identified from the disk as
  // "voraroz identify" and the window do it: first with no recorded build of its size (its size
  // and headers are all that is looked at), then with one (one pass over the file, a few
  // megabytes at a time), against one SHA-256 pass reading the file the same way.
  const std::uint64_t hugeSize = std::uint64_t{2} << 30;
  const wxString huge = sharedFolder.File("huge.exe");
  {
    wxFFile file(huge, "wb");
    const std::string header = voraroz::testing::StandInPe(4096, 0x41000000, 3);
    file.Write(header.data(), header.size());
    file.Seek(static_cast<wxFileOffset>(hugeSize - 1));
    file.Write("x", 1);
  }
  const auto hugeFloor = [&huge] {
    FileReader file;
    wxString error;
    file.Open(huge, error);
    Sha256 hash;
    std::string piece;
    for (std::uint64_t at = 0; at < file.Size(); at += piece.size()) {
      file.ReadAt(at, std::size_t{4} << 20, piece, error);
      if (piece.empty()) break;
      hash.Update(piece.data(), piece.size());
    }
    (void)hash.Finish();
  };
  const int hugeRounds = std::max(1, rounds / 7);
  Row("identify a 2 GB file, no build of its size", hugeRounds,
      [&] { (void)IdentifyGameFile(shared, huge); }, hugeFloor, "far below 1");
  {
    // A build of that size, with the built-in version's fields.
    VersionBuild build;
    build.version = "UIM06";
    build.fingerprint.size = hugeSize;
    build.fingerprint.sha256 = std::string(64, '0');
    build.fieldRanges = ReadVersionBuild(shared, "UIM06")->fieldRanges;
    build.fileName = "huge.exe";
    WriteVersionBuild(shared, build);
  }
  Row("identify a 2 GB file of a recorded build's size", hugeRounds,
      [&] { (void)IdentifyGameFile(shared, huge); }, hugeFloor, "about 1");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("  peak memory of the whole run: %.0f MB\n", usage.ru_maxrss / 1024.0);
  wxRemoveFile(huge);
  return 0;
}
