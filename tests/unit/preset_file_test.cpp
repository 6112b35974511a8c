// Preset files: writing a preset as JSON, reading it back into a new preset, and refusing a bad
// file whole, with a real program database in a temporary folder.

#include "exchange/preset_file.h"

#include "presets/preset_rows.h"
#include "presets/preset_writes.h"
#include "store/builtin_data.h"
#include "store/version_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace voraroz {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Gives each test a prepared database whose version "UIM06" has two presets: the built-in preset 1
// and a changed copy of it. The tests refer to these numbers, so a preset added in SetUp would
// shift the expected ones.
class PresetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(DatabasePath());
    PrepareProgramDatabase(m_db);
    // Must come after the database is prepared, which brings in the table, and before the calls
    // below, which take the names.
    m_names = ReadColumnNames(m_db, "UIM06");
    // Preset 2: preset 1 with a few values changed, one of them emptied.
    const long preset = AppendEmptyPreset(m_db, "UIM06", m_names);
    // Copies the whole range of columns first, so that afterwards presets 1 and 2 differ only in
    // what is written next.
    CopyColumns(m_db, "UIM06", m_names, 1, preset, 0, kVersionColumnCount);
    // Keys are column indexes: 0 is Cell1_Storage and 34 is Moth1_Name. The texts are chosen to be
    // awkward: a letter outside ASCII, both kinds of quotes, which SQL and JSON have to escape,
    // and an empty text, which must still count as a change.
    WriteColumns(m_db, "UIM06", m_names, preset,
                 {{0, "2500000"}, {34, U8("Lüna Moth")}, {156, "it's \"new\""}, {940, ""}});
  }

  static wxString U8(const char* text) { return wxString::FromUTF8(text); }
  wxString DatabasePath() const { return m_folder.File("Voraroz Patcher.db"); }

  // Throws when the row is missing, so the test fails there; an empty list could otherwise equal
  // another empty list.
  std::vector<wxString> Texts(const wxString& table, long preset) {
    const std::optional<PresetRow> row = ReadPresetRow(m_db, table, preset);
    if (!row) throw std::runtime_error("no such preset");
    return row->Texts("");
  }

  // Declared before the database, so it is destroyed after it and the file's folder is still there
  // when the database goes.
  TempFolder m_folder;
  wxSQLite3Database m_db;
  std::vector<wxString> m_names;
};

TEST_F(PresetFileTest, RoundTripOfAWholePresetGivesAnEqualPreset) {
  const wxString file = m_folder.File("whole.json");
  // Called without a base preset, which asks for the whole preset and not for changes.
  const PresetFileContent written = ExportPresetFile(m_db, "UIM06", 2, file);
  EXPECT_FALSE(written.ChangesOnly());
  EXPECT_EQ(written.values.size(), static_cast<size_t>(kVersionColumnCount));

  // A plain JSON document, values in column order, texts as they were stored.
  const auto document = nlohmann::ordered_json::parse(ReadFileBytes(file));
  EXPECT_EQ(document["format"], kPresetFileFormat);
  // A whole preset needs nothing newer than format 1, which older programs read.
  EXPECT_EQ(document["formatVersion"], 1);
  EXPECT_FALSE(document.contains("from"));
  EXPECT_EQ(document["version"], "UIM06");
  EXPECT_EQ(document["preset"], 2);
  EXPECT_FALSE(document.contains("changesAgainstPreset"));
  // The document is parsed as ordered_json, which keeps the file's order. The plain json type
  // sorts its keys, and Cell1_Mass would then stand before Cell1_Storage.
  EXPECT_EQ(document["values"].begin().key(), "Cell1_Storage");
  EXPECT_EQ(document["values"]["Moth1_Name"], "Lüna Moth");

  const PresetImport imported = ImportPresetFile(m_db, "UIM06", file);
  // The streamed message is only evaluated when the assertion fails, so front() is not called on
  // the empty list of a successful import.
  ASSERT_TRUE(imported.Imported()) << imported.problems.front();
  // Importing adds a preset and replaces none: 1 and 2 exist, so the new one is 3.
  EXPECT_EQ(imported.preset, 3);
  EXPECT_EQ(Texts("UIM06", 3), Texts("UIM06", 2));
}

TEST_F(PresetFileTest, ChangesOnlyHoldsTheDifferencesFromPresetOneAndImportsOverPresetOne) {
  const wxString file = m_folder.File("mod.json");
  // The last argument is the preset to compare with.
  const PresetFileContent written = ExportPresetFile(m_db, "UIM06", 2, file, 1);
  ASSERT_TRUE(written.ChangesOnly());
  std::vector<wxString> columns;
  for (const auto& [name, text] : written.values) columns.push_back(name);
  // The four columns changed in SetUp, in table order. The last one was emptied and must be listed
  // too, or an import would bring back the text of preset 1.
  EXPECT_EQ(columns, (std::vector<wxString>{"Cell1_Storage", "Moth1_Name", m_names[156],
                                            m_names[940]}));
  // Format 2: each value with the text of preset 1 it replaced.
  const auto document = nlohmann::ordered_json::parse(ReadFileBytes(file));
  EXPECT_EQ(document["changesAgainstPreset"], 1);
  EXPECT_EQ(document["formatVersion"], 2);
  // One entry for each changed value, no more: "from" covers the same columns as "values".
  ASSERT_EQ(document["from"].size(), 4u);
  EXPECT_EQ(document["from"].begin().key(), "Cell1_Storage");
  EXPECT_EQ(document["from"]["Moth1_Name"], "Moon Moth");
  const PresetFileCheck check =
      CheckPresetFileText(m_db, "UIM06", m_names, ReadFileBytes(file));
  ASSERT_TRUE(check.problems.empty()) << check.problems.front();
  EXPECT_TRUE(check.changesOnly);
  // The check result is keyed by column index, not by name. at() throws if column 34 is absent, so
  // a lost entry cannot pass as an empty text.
  EXPECT_EQ(check.from.at(34), "Moon Moth");

  // Preset 1 against itself has no changes.
  EXPECT_TRUE(CollectPreset(m_db, "UIM06", 1, 1).values.empty());

  // Another machine: a version of its own, whose preset 1 is the built-in one.
  CreateVersion(m_db, "Other Build");
  const PresetImport imported = ImportPresetFile(m_db, "Other Build", file);
  ASSERT_TRUE(imported.Imported()) << imported.problems.front();
  EXPECT_EQ(imported.preset, 2);
  // The file holds four values, so equal presets show that all the others were filled in from
  // preset 1 of the receiving version.
  EXPECT_EQ(Texts("Other Build", 2), Texts("UIM06", 2));
  // The base preset is only read: importing over it leaves it as it was.
  EXPECT_EQ(Texts("Other Build", 1), Texts("UIM06", 1));
}

TEST_F(PresetFileTest, AMalformedFileIsRefusedWholeAndTheDatabaseStaysByteIdentical) {
  struct Case {
    const char* what;
    std::string text;
    // Listed in the order the problems are reported; the number of entries is checked as well as
    // their texts.
    std::vector<const char*> problems;  // a part of each problem, in order
  };
  // Leaves the object open, so each case that uses it adds its own members and the closing brace,
  // or leaves the brace out on purpose.
  const std::string head = R"({"format": "voraroz-preset", "formatVersion": 1, )";
  // The first case cuts the file off after 80 bytes, 49 of the head and 31 of its own, so the
  // error is at column 81. Version 2 is still read and 3 is the first one refused as newer. The
  // long name is four times "Moon Moth" with three spaces between, 39 characters, against a field
  // of 32.
  const Case cases[] = {
      {"truncated JSON", head + R"("values": {"Cell1_Storage": "1")",
       {"not valid JSON at line 1, column 81"}},
      {"a syntax error on a later line", "{\n  \"format\": \"voraroz-preset\",\n  oops\n}",
       {"not valid JSON at line 3, column 3"}},
      {"not an object", "[1, 2]", {"not a JSON object"}},
      {"a wrong format name", R"({"format": "other-tool", "formatVersion": 1, "values": {}})",
       {"its format is \"other-tool\""}},
      {"no format name", R"({"formatVersion": 1, "values": {}})", {"names no \"format\""}},
      {"a newer format version",
       R"({"format": "voraroz-preset", "formatVersion": 3, "values": {}})",
       {"format version 3 by a newer Voraroz Patcher"}},
      {"a \"from\" that is no object of texts",
       R"({"format": "voraroz-preset", "formatVersion": 2, "changesAgainstPreset": 1, )"
       R"("from": {"Cell1_Storage": 5}, "values": {"Cell1_Storage": "1"}})",
       {"Cell1_Storage: what it replaced (\"from\") is a number, not a text"}},
      {"no values", head + R"("preset": 1})", {"no \"values\" object"}},
      {"an unknown column", head + R"("values": {"Cell9_Storage": "1"}})",
       {"\"Cell9_Storage\" is not a column of version \"UIM06\""}},
      {"a number where a text is", head + R"("values": {"Cell1_Storage": 2000000}})",
       {"Cell1_Storage: the value is a number, not a text"}},
      {"a text too long for its field",
       head + R"("values": {"Moth1_Name": "Moon Moth Moon Moth Moon Moth Moon Moth"}})",
       {"Moths › Moon Moth › Name (Moth1_Name): \"Moon Moth Moon Moth Moon Moth Moon Moth\" is "
        "39 characters long; the field holds 32"}},
      {"a number field that holds no number", head + R"("values": {"Cell2_Recharge": "9OO"}})",
       {"Cells › Cell 2 › Recharge Time (Cell2_Recharge): \"9OO\" is not a whole number"}},
      {"a base preset the version lacks",
       head + R"("changesAgainstPreset": 7, "values": {"Cell1_Storage": "1"}})",
       {"changes against preset 7"}},
      {"every problem is named",
       head + R"("values": {"Nope": "1", "Cell1_Mass": null, "Cell1_Recharge": "5"}})",
       {"\"Nope\" is not a column", "Cell1_Mass: the value is a null, not a text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxString file = m_folder.File("bad.json");
    WriteFileBytes(file, c.text);
    // Takes the whole database file as bytes, so any write that reaches it would show, even one
    // outside the preset's own table.
    const std::string before = ReadFileBytes(DatabasePath());
    const PresetImport imported = ImportPresetFile(m_db, "UIM06", file);
    EXPECT_EQ(ReadFileBytes(DatabasePath()), before);
    // 0 stands for "no preset made"; the presets in these tests start at 1.
    EXPECT_EQ(imported.preset, 0);
    // Must stop the test if the counts differ, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(imported.problems.size(), c.problems.size());
    for (size_t index = 0; index < c.problems.size(); ++index)
      EXPECT_NE(imported.problems[index].Find(wxString::FromUTF8(c.problems[index])), wxNOT_FOUND)
          << imported.problems[index];
  }
  EXPECT_EQ(CountPresets(m_db, "UIM06"), 2);
}

// Files from anywhere: each refusal says what is wrong and where in the program's words, and shows
// what the file holds escaped and cut short, never raw.
TEST_F(PresetFileTest, AHostileFileIsRefusedInWordsThatNameThePlace) {
  // Stricter than a search for a part: the first problem must match to the last character, so a
  // change of wording or of a column number has to be made here too.
  struct Case {
    const char* what;
    std::string text;
    const char* problem;  // the whole first problem
  };
  const std::string head = R"({"format": "voraroz-preset", "formatVersion": 1, )";  // 49 bytes
  // Longer than a message shows; the expected text ends in an ellipsis after the part that is
  // kept.
  const std::string key60(60, 'K');
  // Columns start at 1 after the head's 49 bytes: in the first case 26 more come before the byte
  // 0xFF, which makes column 76. Texts with a NUL inside are given with their length, 6 and 17, or
  // they would end at it. In the last case the object is level 1, so the 100th bracket, at 11 +
  // 100 = column 111, is level 101 and the first one too deep.
  const Case cases[] = {
      {"a raw 0xFF byte", head + "\"values\": {\"Moth1_Name\": \"\xFF\"}}",
       "not UTF-8 text at line 1, column 76: the byte 0xFF begins no character; preset files are "
       "UTF-8 (save it as UTF-8)"},
      {"Latin-1 text", "{\n  \"version\": \"Caf\xE9 Moth\"\n}",
       "not UTF-8 text at line 2, column 18: the byte 0xE9 begins a character that is cut short; "
       "preset files are UTF-8 (save it as UTF-8)"},
      {"UTF-16 text", std::string("\xFF\xFE{\0\"\0", 6),
       "it is UTF-16 text; preset files are UTF-8 (save it as UTF-8)"},
      {"an overlong sequence", "{\"a\xC0\xAF\": 1}",
       "not UTF-8 text at line 1, column 4: the bytes C0 AF are an overlong form, which UTF-8 "
       "forbids; preset files are UTF-8 (save it as UTF-8)"},
      {"an encoded surrogate", "{\"version\": \"\xED\xA0\x80\"}",
       "not UTF-8 text at line 1, column 14: the bytes ED A0 80 are a UTF-16 surrogate, which "
       "UTF-8 forbids; preset files are UTF-8 (save it as UTF-8)"},
      {"a lone escaped surrogate", head + R"("version": "\uD800x"})",
       "not valid JSON at line 1, column 68: a text holds the first half of a UTF-16 surrogate "
       "pair (\\uD800 to \\uDBFF) without its second half"},
      {"a raw NUL in a text", head + std::string("\"version\": \"a\0b\"}", 17),
       "not valid JSON at line 1, column 63: a text holds the control character \"\\0\", which "
       "JSON writes escaped (\\n, \\t, \\u001b)"},
      {"a raw escape sequence in a text", head + "\"version\": \"\x1b]0;owned\x07\"}",
       "not valid JSON at line 1, column 62: a text holds the control character \"\\u001b\", "
       "which JSON writes escaped (\\n, \\t, \\u001b)"},
      {"control characters escaped in JSON reach the message escaped",
       head + R"("values": {"Cell1_Storage": "\u001b]0;owned\u0007"}})",
       "Cells \u203a Cell 1 \u203a Power Capacity (Cell1_Storage): \"\\u001b]0;owned\\u0007\" is "
       "not a whole number"},
      {"a key with a NUL and a line break",
       head + R"("values": {"Evil\u0000\nKey": "1"}})",
       "\"Evil\\0\\nKey\" is not a column of version \"UIM06\""},
      {"a long key is cut as values are", head + "\"values\": {\"" + key60 + "\": \"1\"}}",
       "\"KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK\u2026\" is not a column of version \"UIM06\""},
      {"a value key given twice",
       head + R"("values": {"Cell1_Storage": "1", "Cell1_Storage": "2"}})",
       "\"Cell1_Storage\" is given twice in one object (again at line 1, column 83)"},
      {"the format given twice, on another line",
       "{\n  \"format\": \"voraroz-preset\",\n  \"format\": \"other\"\n}",
       "\"format\" is given twice in one object (again at line 3, column 3)"},
      {"a number too large for a double", R"({"format": "voraroz-preset", "formatVersion": 1e400})",
       "the number at line 1, column 47 is too large to be read (1e400)"},
      {"a word without quotes", "{\n  \"format\": \"voraroz-preset\",\n  oops\n}",
       "not valid JSON at line 3, column 3: found \"o\" where a text in double quotes should be"},
      {"a cut-off file", head + R"("values": {"Cell1_Storage": "1")",
       "not valid JSON at line 1, column 81: the file ends where \"}\" should follow"},
      {"something after the document", head + R"("values": {}} x)",
       "not valid JSON at line 1, column 64: found \"x\" after the end of the document"},
      {"an empty file", " \n", "the file is empty"},
      {"lists nested a million deep", "{\"values\": " + std::string(1000000, '['),
       "objects and lists nest more than 100 deep at line 1, column 111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxString file = m_folder.File("hostile.json");
    WriteFileBytes(file, c.text);
    const std::string before = ReadFileBytes(DatabasePath());
    const PresetImport imported = ImportPresetFile(m_db, "UIM06", file);
    EXPECT_EQ(ReadFileBytes(DatabasePath()), before);
    // front() below needs at least one entry.
    ASSERT_FALSE(imported.problems.empty());
    // Compared as UTF-8 bytes, so the arrows and the ellipsis have to match exactly too.
    EXPECT_EQ(std::string(imported.problems.front().utf8_str()), c.problem);
  }
  // Counted once after all cases: none of them left a preset behind, not even an empty one.
  EXPECT_EQ(CountPresets(m_db, "UIM06"), 2);
}

// A file of a great many keys is read through, and its problems are listed up to a limit.
TEST_F(PresetFileTest, AFileOfManyKeysGetsAMessageNotAMillionLines) {
  std::string text = R"({"format": "voraroz-preset", "formatVersion": 1, "values": {)";
  constexpr int kKeys = 100000;
  for (int key = 0; key < kKeys; ++key)
    text += (key ? ",\n" : "") + std::string("\"Key") + std::to_string(key) + "\": \"1\"";
  text += "}}";
  const wxString file = m_folder.File("many.json");
  WriteFileBytes(file, text);
  const PresetImport imported = ImportPresetFile(m_db, "UIM06", file);
  // 100 problems are listed in full and one closing line counts the rest: 100,000 - 100 = 99,900.
  ASSERT_EQ(imported.problems.size(), 101u);
  EXPECT_EQ(std::string(imported.problems.front().utf8_str()),
            "\"Key0\" is not a column of version \"UIM06\"");
  EXPECT_EQ(std::string(imported.problems.back().utf8_str()),
            "... and 99,900 more problems like these");

  // The same keys with the last one given again: refused at that key.
  text.resize(text.size() - 2);
  text += ",\n\"Key99998\": \"2\"}}";
  WriteFileBytes(file, text);
  const PresetImport twice = ImportPresetFile(m_db, "UIM06", file);
  // A repeated key refuses the file by itself: the unknown columns, which filled the list before,
  // are not reported.
  ASSERT_EQ(twice.problems.size(), 1u);
  EXPECT_EQ(std::string(twice.problems.front().utf8_str()),
            "\"Key99998\" is given twice in one object (again at line 100001, column 1)");
}

TEST_F(PresetFileTest, RefusesTablesThatAreNotVersionsAndFilesThatCannotBeWritten) {
  // The offsets table exists in the database, so this shows that being a table is not enough to
  // count as a version.
  EXPECT_THROW(ExportPresetFile(m_db, "UIM06_OFFS", 1, m_folder.File("a.json")),
               std::runtime_error);
  EXPECT_THROW(ExportPresetFile(m_db, "NoSuchVersion", 1, m_folder.File("a.json")),
               std::runtime_error);
  // SetUp leaves two presets, so 3 is the first number without a row.
  EXPECT_THROW(ExportPresetFile(m_db, "UIM06", 3, m_folder.File("a.json")), std::runtime_error);
  // A file that cannot be read throws, whereas one that is read and found bad returns its
  // problems; callers have to handle both.
  EXPECT_THROW(ImportPresetFile(m_db, "UIM06", m_folder.File("missing.json")),
               std::runtime_error);
  try {
    // Version and preset are valid here, so only the folder, which nothing has created, can make
    // the export fail.
    ExportPresetFile(m_db, "UIM06", 1,
                     wxFileName(m_folder.File("no folder"), "a.json").GetFullPath());
    // Reached only if the export returned normally. The try block is used instead of EXPECT_THROW
    // because the message is examined too.
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const std::runtime_error& error) {
    // The message has to name the path, so that a user can see which folder is missing.
    EXPECT_NE(std::string(error.what()).find("no folder"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace voraroz
