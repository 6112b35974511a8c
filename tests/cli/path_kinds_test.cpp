// The command line given paths that are not plain files: links, a link planted at the name of the
// temporary file, named pipes, folders, devices and "-". Each command writes the file a link
// names, streams into pipes and devices, and refuses at once what it cannot use, saying what it
// is; nothing it does not own is ever written.

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/version_store.h"
#include "support/child_process.h"
#include "support/game_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace voraroz::testing {
namespace {

// Checks what the program does when a path it reads or writes is a link, pipe, folder, device or
// "-". Each table row names a kind of path, arranges it in a new folder with a database and a game
// file, and says what the program must print and leave behind. RunRows takes each row through the
// same course: arrange, run, compare the streams, then look at the files. For pipes a forked child
// plays the other end; it is started while arranging and collected in the row's check. The last
// two tests drive the read command directly.
const std::string kProgram = VORAROZ_CLI_PROGRAM;

// A target large enough for every built-in offset, holding the built-in values (the program
// takes it for the right build of the game), zero bytes elsewhere.
constexpr size_t kTargetSize = 0x110000;

// A changes-only preset file of preset 2 below.
const std::string kMod =
    "{\"format\": \"voraroz-preset\", \"formatVersion\": 1, \"version\": \"UIM06\", "
    "\"preset\": 2, \"changesAgainstPreset\": 1, \"values\": {\"Cell1_Storage\": \"2500000\"}}";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A folder holding a program database (preset 2 changes one value of preset 1) and a game.
class Scene final {
 public:
  // Preset 1 keeps the built-in values and preset 2 differs from it in column 0 alone, so patching
  // with preset 2 has something to change and a changes-only export has one value to write.
  Scene() {
    wxSQLite3Database db;
    db.Open(m_folder.File("Voraroz Patcher.db"));
    PrepareProgramDatabase(db);
    const std::vector<wxString> names = ReadColumnNames(db, "UIM06");
    const long preset = AppendEmptyPreset(db, "UIM06", names);
    CopyColumns(db, "UIM06", names, 1, preset, 0, kVersionColumnCount);
    WriteColumns(db, "UIM06", names, preset, {{0, "2500000"}});
    db.Close();
    // The name the patch command falls back on in its working folder when no --target is given.
    WriteFileBytes(m_folder.File("RezozuvE.exe"), Original());
    // Planted links point here, so a write that followed one would show as a change to this text.
    WriteFileBytes(m_folder.File("victim.txt"), "mine");
  }

  static std::string Original() {
    // Built on the first call and kept for the rest of the process. Callers get copies, so none
    // can alter the image the others compare with.
    static const std::string original = BuiltinGame(kTargetSize);
    return original;
  }

  /// A path in the folder; `name` may lead through a folder in it ("real/Game.exe").
  std::string Path(const std::string& name) const {
    return std::string(m_folder.Path().utf8_str()) + "/" + name;
  }
  std::string Read(const std::string& name) const { return ReadFileBytes(wxString::FromUTF8(Path(name))); }
  void Write(const std::string& name, const std::string& bytes) const {
    WriteFileBytes(wxString::FromUTF8(Path(name)), bytes);
  }
  void Link(const std::string& target, const std::string& name) const {
    // The target is stored as written and resolved from the link's own folder, so "victim.txt"
    // means the file beside the link. It need not exist. A failed assertion leaves only this
    // helper, not the calling test.
    ASSERT_EQ(symlink(target.c_str(), Path(name).c_str()), 0);
  }
  void Folder(const std::string& name) const { ASSERT_EQ(mkdir(Path(name).c_str(), 0755), 0); }
  // Only makes the name. A plain open of either end waits until the other end is opened too, so a
  // row that expects streaming needs a PipeEnd as well.
  void Pipe(const std::string& name) const { ASSERT_EQ(mkfifo(Path(name).c_str(), 0644), 0); }
  /// A character device that swallows what is written to it, as /dev/null does; false when this
  /// process may not make one.
  bool NullDevice(const std::string& name) const {
    // Making a device normally takes privileges. One made in the scratch folder means that a
    // program replacing the path would replace this node and not the system's /dev/null.
    return mknod(Path(name).c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  }
  /// What the path is, not following a link: S_IFREG, S_IFLNK, S_IFIFO, S_IFCHR, S_IFDIR; 0 when
  /// there is nothing.
  mode_t Kind(const std::string& name) const {
    struct stat status {};
    // lstat describes the link itself, where stat would report the file behind it and hide whether
    // the link is still there.
    return lstat(Path(name).c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
  }

  // Relative names in the arguments resolve in the scene's folder; `input` is what the program
  // gets as standard input.
  ProcessResult Run(const std::vector<std::string>& arguments, const std::string& input = {}) const {
    return RunProcess(kProgram, arguments, m_folder.Path(), input);
  }

 private:
  TempFolder m_folder;
};

// The other end of a named pipe, in a child process: it reads what comes into a file, or writes
// `bytes` into the pipe. Finish() releases it even when the program never opened the pipe.
class PipeEnd final {
 public:
  // A non-empty `readInto` makes the child the reader; an empty one makes it the writer of
  // `bytes`. The constructor returns in the parent at once, while the child waits in its open
  // until the program opens the pipe.
  PipeEnd(const std::string& pipe, const std::string& readInto, const std::string& bytes = {})
      : m_pipe(pipe), m_reading(!readInto.empty()) {
    m_child = fork();
    // fork returns 0 in the child alone, so only the child goes on below.
    if (m_child != 0) return;
    if (m_reading) {
      const int in = open(pipe.c_str(), O_RDONLY);
      const int out = open(readInto.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      char buffer[4096];
      // read returns 0 once the last writer has closed the pipe, which ends the copy.
      for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;)
        if (write(out, buffer, static_cast<size_t>(got)) != got) _exit(1);
      // The child is a copy of the whole test process. Returning from here would run the remaining
      // tests a second time, and a plain exit would flush output buffers inherited from the
      // parent.
      _exit(0);
    }
    const int out = open(pipe.c_str(), O_WRONLY);
    // One write is enough for the short preset text used here, which fits into a pipe's buffer.
    const bool written = write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    _exit(written ? 0 : 1);
  }

  // Has to run before a test looks at what the child read: until the child has ended, the file may
  // be incomplete.
  void Finish() {
    // Opening the other side without waiting lets a child still waiting in its open go on.
    const int other = open(m_pipe.c_str(), (m_reading ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
    // With no reader left, opening for writing without waiting fails and gives no descriptor to
    // close. Closing it otherwise leaves a reading child without a writer, so its read ends.
    if (other >= 0) close(other);
    // The child's exit status is not looked at; a failed copy shows only in the file's content.
    waitpid(m_child, nullptr, 0);
  }

 private:
  std::string m_pipe;
  // Tells Finish which end the child holds, so that it opens the opposite one.
  bool m_reading;
  pid_t m_child = -1;
};

struct Row {
  const char* kind;
  // Makes the path and gives the command's arguments; an empty list skips the row.
  std::function<std::vector<std::string>(const Scene&)> arrange;
  // Success demands status 0 and an empty error stream; failure demands a nonzero status and an
  // empty standard output.
  bool succeeds;
  const char* part;  // a part of standard output on success, of the error otherwise
  // Looks at the folder after the run; nullptr when the streams say enough.
  std::function<void(const Scene&)> check;
  // Last and with a default, so that only the row that feeds standard input has to give it.
  std::string input = {};
};

void RunRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // A new scene for each row: none sees another's files, and an import always finds two presets,
    // so its new one is number 3.
    const Scene scene;
    const std::vector<std::string> arguments = row.arrange(scene);
    // Only the device row of Export can return an empty list, when the device could not be made.
    if (arguments.empty()) {
      std::cout << "[ SKIPPED  ] " << row.kind << ": this process may not make a device\n";
      continue;
    }
    const ProcessResult result = scene.Run(arguments, row.input);
    if (row.succeeds) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(Contains(result.out, row.part)) << result.out;
    } else {
      EXPECT_NE(result.status, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_TRUE(Contains(result.err, row.part)) << result.err;
    }
    // An empty function, which is what nullptr in a row becomes, would throw if called.
    if (row.check) row.check(scene);
    // Whatever happened, what the test planted to be written through is as it was.
    EXPECT_EQ(scene.Read("victim.txt"), "mine");
  }
}

TEST(PathKinds, Patch) {
  const std::vector<std::string> patch = {"patch", "UIM06", "2"};
  // Appends to its own copy of the base command, so the rows without --target still use the plain
  // one.
  auto withTarget = [patch](const std::string& target) {
    std::vector<std::string> arguments = patch;
    arguments.insert(arguments.end(), {"--target", target});
    return arguments;
  };
  auto untouched = [](const Scene& scene) {
    EXPECT_EQ(scene.Kind("RezozuvE.exe"), S_IFREG);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both images on a failure, and they
    // are built for a size of 0x110000, or 1,114,112 bytes.
    EXPECT_TRUE(scene.Read("RezozuvE.exe") == Scene::Original());
  };
  const std::vector<Row> rows = {
      {"plain file", [&](const Scene&) { return patch; }, true, "Patched preset 2 of UIM06",
       [](const Scene& scene) {
         EXPECT_FALSE(scene.Read("RezozuvE.exe") == Scene::Original());
         EXPECT_TRUE(scene.Read("RezozuvE.exe.bak") == Scene::Original());
       }},
      {"link: the file it names is patched, with its backup beside it; the link stays",
       [&](const Scene& scene) {
         scene.Folder("real");
         // Moves the game into the subfolder, which frees its old name for the link made next.
         EXPECT_EQ(rename(scene.Path("RezozuvE.exe").c_str(), scene.Path("real/Game.exe").c_str()), 0);
         scene.Link("real/Game.exe", "RezozuvE.exe");
         return patch;
       },
       true, "Patched preset 2 of UIM06",
       [](const Scene& scene) {
         // Renaming a finished temporary file over the link instead of over its target would leave
         // a regular file here.
         EXPECT_EQ(scene.Kind("RezozuvE.exe"), S_IFLNK);
         EXPECT_FALSE(scene.Read("real/Game.exe") == Scene::Original());
         EXPECT_TRUE(scene.Read("real/Game.exe.bak") == Scene::Original());
         // The backup belongs beside the real file, so nothing may appear beside the link.
         EXPECT_EQ(scene.Kind("RezozuvE.exe.bak"), 0);
       }},
      {"link planted at the temporary name",
       [&](const Scene& scene) {
         scene.Link("victim.txt", "RezozuvE.exe.patching");
         return patch;
       },
       false, "RezozuvE.exe.patching' is in the way: it is a symbolic link", untouched},
      {"link planted at the backup's temporary name",
       [&](const Scene& scene) {
         scene.Link("victim.txt", "RezozuvE.exe.bak.patching");
         return patch;
       },
       false, "RezozuvE.exe.bak.patching' is in the way: it is a symbolic link",
       [&](const Scene& scene) {
         untouched(scene);
         // The backup's own temporary name is blocked, so no backup can be finished, and without
         // one the game has to stay as it was.
         EXPECT_EQ(scene.Kind("RezozuvE.exe.bak"), 0);
       }},
      {"named pipe: refused at once",
       [&](const Scene& scene) {
         // No PipeEnd is started, so a program that simply opened the pipe for reading would wait
         // for a writer that never comes.
         scene.Pipe("pipe.exe");
         return withTarget("pipe.exe");
       },
       false, "can't read 'pipe.exe': it is a named pipe (FIFO), not a plain file",
       [](const Scene& scene) { EXPECT_EQ(scene.Kind("pipe.exe"), S_IFIFO); }},
      {"folder",
       [&](const Scene& scene) {
         scene.Folder("folder.exe");
         return withTarget("folder.exe");
       },
       false, "can't read 'folder.exe': it is a folder, not a plain file", nullptr},
      {"device",
       [&](const Scene&) { return withTarget("/dev/null"); },
       false, "can't read '/dev/null': it is a character device, not a plain file", nullptr},
  };
  RunRows(rows);
}

TEST(PathKinds, Export) {
  auto exportTo = [](const std::string& file) {
    return std::vector<std::string>{"export", "UIM06", "2", file, "--changes-only"};
  };
  const std::string written = "\"Cell1_Storage\": \"2500000\"";
  // Lives outside the rows because the pipe row starts the child while arranging and collects it
  // in its check.
  std::optional<PipeEnd> reader;
  const std::vector<Row> rows = {
      {"plain file", [&](const Scene&) { return exportTo("mod.json"); }, true,
       "Wrote preset 2 of UIM06 to mod.json",
       [&](const Scene& scene) { EXPECT_TRUE(Contains(scene.Read("mod.json"), written)); }},
      {"link to a file: the file is written, the link stays",
       [&](const Scene& scene) {
         scene.Folder("shared");
         scene.Write("shared/mod.json", "old");
         scene.Link("shared/mod.json", "mod.json");
         return exportTo("mod.json");
       },
       true, "Wrote preset 2",
       [&](const Scene& scene) {
         EXPECT_EQ(scene.Kind("mod.json"), S_IFLNK);
         EXPECT_TRUE(Contains(scene.Read("shared/mod.json"), written));
       }},
      {"link to a file not made yet",
       [&](const Scene& scene) {
         scene.Folder("shared");
         // The folder exists but the file does not, so the link dangles until the export creates
         // its target.
         scene.Link("shared/new.json", "mod.json");
         return exportTo("mod.json");
       },
       true, "Wrote preset 2",
       [&](const Scene& scene) {
         EXPECT_EQ(scene.Kind("mod.json"), S_IFLNK);
         EXPECT_TRUE(Contains(scene.Read("shared/new.json"), written));
       }},
      {"link planted at the temporary name",
       [&](const Scene& scene) {
         scene.Link("victim.txt", "mod.json.patching");
         return exportTo("mod.json");
       },
       false, "mod.json.patching' is in the way: it is a symbolic link",
       [](const Scene& scene) { EXPECT_EQ(scene.Kind("mod.json"), 0); }},
      {"named pipe: written as a stream to its reader",
       [&](const Scene& scene) {
         scene.Pipe("out.pipe");
         // Started before the program runs, because the program's open for writing waits for a
         // reader.
         reader.emplace(scene.Path("out.pipe"), scene.Path("read.json"));
         return exportTo("out.pipe");
       },
       true, "Wrote preset 2",
       [&](const Scene& scene) {
         // Waits for the child to finish copying; only then is read.json complete.
         reader->Finish();
         EXPECT_TRUE(Contains(scene.Read("read.json"), written));
         EXPECT_EQ(scene.Kind("out.pipe"), S_IFIFO);
       }},
      {"folder",
       [&](const Scene& scene) {
         scene.Folder("out");
         return exportTo("out");
       },
       false, "can't write 'out': it is a folder, not a plain file", nullptr},
      {"device: written as a stream, never replaced",
       [&](const Scene& scene) {
         // The empty list makes RunRows skip the row where the device cannot be made.
         return scene.NullDevice("null") ? exportTo("null") : std::vector<std::string>{};
       },
       true, "Wrote preset 2",
       [](const Scene& scene) { EXPECT_EQ(scene.Kind("null"), S_IFCHR); }},
      {"-: standard output holds the file alone", [&](const Scene&) { return exportTo("-"); },
       true, "{\n  \"format\": \"voraroz-preset\"",
       [](const Scene& scene) { EXPECT_EQ(scene.Kind("-"), 0); }},
  };
  RunRows(rows);
}

TEST(PathKinds, Import) {
  auto importFrom = [](const std::string& file) {
    return std::vector<std::string>{"import", "UIM06", file};
  };
  // Shared by the pipe row's two functions, as the reader is in Export.
  std::optional<PipeEnd> writer;
  const std::vector<Row> rows = {
      {"plain file",
       [&](const Scene& scene) {
         scene.Write("mod.json", kMod);
         return importFrom("mod.json");
       },
       true, "Imported mod.json into UIM06 as preset 3", nullptr},
      {"link",
       [&](const Scene& scene) {
         scene.Write("mod.json", kMod);
         scene.Link("mod.json", "link.json");
         return importFrom("link.json");
       },
       true, "Imported link.json into UIM06 as preset 3", nullptr},
      {"link planted at the temporary name: an import writes no file",
       [&](const Scene& scene) {
         scene.Write("mod.json", kMod);
         // The same trap that makes an export fail must not matter here, since an import has no
         // use for a temporary file.
         scene.Link("victim.txt", "mod.json.patching");
         return importFrom("mod.json");
       },
       true, "as preset 3", nullptr},
      {"named pipe: read as a stream from its writer",
       [&](const Scene& scene) {
         scene.Pipe("in.pipe");
         // The empty second argument selects the writing side, so the child sends kMod into the
         // pipe.
         writer.emplace(scene.Path("in.pipe"), "", kMod);
         return importFrom("in.pipe");
       },
       true, "Imported in.pipe into UIM06 as preset 3", [&](const Scene&) { writer->Finish(); }},
      {"folder",
       [&](const Scene& scene) {
         scene.Folder("mods");
         return importFrom("mods");
       },
       false, "can't read 'mods': it is a folder, not a plain file", nullptr},
      {"device: read as a stream, and empty",
       [&](const Scene&) { return importFrom("/dev/null"); }, false, "voraroz: /dev/null: ",
       nullptr},
      {"-: standard input", [&](const Scene&) { return importFrom("-"); }, true,
       "Imported standard input into UIM06 as preset 3", nullptr, kMod},
  };
  RunRows(rows);
}

TEST(PathKinds, ReadRefusesWhatCannotHoldTheVersion) {
  const Scene scene;
  // The size alone must rule this file out: it ends before the version's last field does.
  scene.Write("short.exe", std::string(1000, '\0'));
  const struct {
    const char* target;
    const char* part;
  } cases[] = {
      {"short.exe",
       "voraroz: nothing was read from short.exe: short.exe (1,000 bytes) is not the build of "
       "UIM06: it is too small for the version's fields, which reach to byte "},
      {"/dev/null", "it is a character device, not a plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const ProcessResult result = scene.Run({"read", "UIM06", "--target", c.target});
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(Contains(result.err, c.part)) << result.err;
  }
  // A successful read adds a preset, so the unchanged list shows that neither refused one stored
  // anything.
  EXPECT_EQ(scene.Run({"presets", "UIM06"}).out, "1\n2\n");
}

// Bytes Windows-1252 leaves undefined, in a name in the game: read, compared and patched back
// as they are.
TEST(PathKinds, WhatIsReadFromTheGameComparesEqualAndPatchesBack) {
  const Scene scene;
  // The name's bytes are replaced in the file as the program itself wrote it, with preset 1's
  // values in place.
  ASSERT_EQ(scene.Run({"patch", "UIM06", "1"}).status, 0);
  std::string game = scene.Read("RezozuvE.exe");
  wxSQLite3Database db;
  db.Open(wxString::FromUTF8(scene.Path("Voraroz Patcher.db")));
  // The offsets table gives each field's place in the game file as hexadecimal text. Without a row
  // the text stays empty, and the conversion below fails the test.
  const wxString offset = db.ExecuteScalar("SELECT count(*) FROM UIM06_OFFS") > 0
                              ? db.ExecuteQuery("SELECT Moth1_Name FROM UIM06_OFFS").GetAsString(0)
                              : wxString();
  db.Close();
  unsigned long position = 0;
  ASSERT_TRUE(offset.ToULong(&position, 16)) << offset;
  // Six bytes replace six, so the file keeps its length and no later field moves. Whatever of the
  // old name lies beyond them stays.
  game.replace(position, 6, "\x81\x8D\x8F\x90\x9D!");
  scene.Write("RezozuvE.exe", game);

  const ProcessResult read = scene.Run({"read", "UIM06"});
  ASSERT_EQ(read.status, 0) << read.err;
  // The read above stored the game's values as preset 3. A byte lost or altered in decoding would
  // count as a difference here.
  const ProcessResult compare = scene.Run({"compare", "UIM06", "3"});
  EXPECT_EQ(compare.status, 0) << compare.out << compare.err;
  EXPECT_EQ(compare.out, "RezozuvE.exe is the build of UIM06\n0 of 939 values differ\n");
  const ProcessResult patch = scene.Run({"patch", "UIM06", "3"});
  EXPECT_EQ(patch.status, 0) << patch.err;
  // Patching with the values just read must reproduce the file byte for byte, the five undefined
  // bytes included.
  EXPECT_TRUE(scene.Read("RezozuvE.exe") == game);
}

}  // namespace
}  // namespace voraroz::testing
