// How long importing a preset file takes as the file grows to the largest one the program reads
// (16 MB): a whole preset, and files of a million keys that are refused (all unknown, or the last
// one given twice) or read (a million keys beside the values, which the import passes over).
// Each is timed against its floor, the JSON library only checking the same text's syntax, which
// no reading can beat; a ratio that stays flat as the files grow says the reading is linear.
//   preset_file_benchmark [ROUNDS]

#include "exchange/preset_file.h"
#include "presets/preset_writes.h"
#include "store/version_store.h"

#include "support/temp_folder.h"

#include <nlohmann/json.hpp>
#include <wx/init.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace voraroz;
using voraroz::testing::TempFolder;
using voraroz::testing::WriteFileBytes;

namespace {

using Clock = std::chrono::steady_clock;

const char kHead[] = R"({"format": "voraroz-preset", "formatVersion": 1, )";

// `count` keys "K0", "K1", ... each with the text "1", as one object's members.
std::string Members(int count) {
  std::string members;
  members.reserve(static_cast<size_t>(count) * 14);
  for (int key = 0; key < count; ++key)
    members += (key ? ",\"K" : "\"K") + std::to_string(key) + "\":\"1\"";
  return members;
}

struct Case {
  const char* what;
  std::string text;
  bool imported;  // whether the import takes it
  int keys;
};

// The median of the runs of `work`, in milliseconds.
template <typename Work>
double MedianMilliseconds(int rounds, Work work) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  TempFolder folder;
  wxSQLite3Database db;
  db.Open(folder.File("Voraroz Patcher.db"));
  PrepareProgramDatabase(db);
  const std::string wholeText = PresetFileText(CollectPreset(db, "UIM06", 1));

  const std::vector<Case> cases = {
      {"a whole preset", wholeText, true, 947},
      {"100,000 unknown keys", std::string(kHead) + "\"values\": {" + Members(100000) + "}}",
       false, 100003},
      {"1,000,000 unknown keys", std::string(kHead) + "\"values\": {" + Members(1000000) + "}}",
       false, 1000003},
      {"1,000,000 keys, the last twice",
       std::string(kHead) + "\"values\": {" + Members(1000000) + ",\"K999999\":\"2\"}}", false,
       1000004},
      {"1,000,000 keys beside the values",
       std::string(kHead) + "\"values\": {\"Cell1_Storage\": \"7\"}, \"notes\": {" +
           Members(1000000) + "}}",
       true, 1000005},
  };

  std::printf("Importing preset files, median of %d rounds each (ms)\n", rounds);
  std::printf("  %-34s %10s %10s %10s %10s %7s  %s\n", "file", "bytes", "keys", "import",
              "syntax", "ratio", "result");
  for (const Case& c : cases) {
    const wxString path = folder.File("case.json");
    WriteFileBytes(path, c.text);
    bool imported = false;
    size_t problems = 0;
    const double import = MedianMilliseconds(rounds, [&] {
      const PresetImport result = ImportPresetFile(db, "UIM06", path);
      imported = result.Imported();
      problems = result.problems.size();
      // Keep the database as it was: an imported preset is taken out again.
      if (imported) DeleteRowAndRenumber(db, "UIM06", result.preset);
    });
    const double floor =
        MedianMilliseconds(rounds, [&] { (void)nlohmann::json::accept(c.text); });
    std::printf("  %-34s %10zu %10d %10.1f %10.1f %7.2f  %s\n", c.what, c.text.size(), c.keys,
                import, floor, import / floor,
                imported == c.imported ? (imported ? "imported" : "refused") : "UNEXPECTED");
    if (!imported && problems == 0) std::printf("    refused without a reason\n");
  }
  return 0;
}
