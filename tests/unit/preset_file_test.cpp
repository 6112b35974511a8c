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

class PresetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_db.Open(DatabasePath());
    PrepareProgramDatabase(m_db);
    m_names = ReadColumnNames(m_db, "UIM06");
    // Preset 2: preset 1 with a few values changed, one of them emptied.
    const long preset = AppendEmptyPreset(m_db, "UIM06", m_names);
    CopyColumns(m_db, "UIM06", m_names, 1, preset, 0, kVersionColumnCount);
    WriteColumns(m_db, "UIM06", m_names, preset,
                 {{0, "2500000"}, {34, U8("Lüna Moth")}, {156, "it's \"new\""}, {940, ""}});
  }

  static wxString U8(const char* text) { return wxString::FromUTF8(text); }
  wxString DatabasePath() const { return m_folder.File("Voraroz Patcher.db"); }

  std::vector<wxString> Texts(const wxString& table, long preset) {
    const std::optional<PresetRow> row = ReadPresetRow(m_db, table, preset);
    if (!row) throw std::runtime_error("no such preset");
    return row->Texts("");
  }

  TempFolder m_folder;
  wxSQLite3Database m_db;
  std::vector<wxString> m_names;
};

TEST_F(PresetFileTest, RoundTripOfAWholePresetGivesAnEqualPreset) {
  const wxString file = m_folder.File("whole.json");
  const PresetFileContent written = ExportPresetFile(m_db, "UIM06", 2, file);
  EXPECT_FALSE(written.ChangesOnly());
  EXPECT_EQ(written.values.size(), static_cast<size_t>(kVersionColumnCount));

  // A plain JSON document, values in column order, texts as they were stored.
  const auto document = nlohmann::ordered_json::parse(ReadFileBytes(file));
  EXPECT_EQ(document["format"], kPresetFileFormat);
  EXPECT_EQ(document["formatVersion"], kPresetFileFormatVersion);
  EXPECT_EQ(document["version"], "UIM06");
  EXPECT_EQ(document["preset"], 2);
  EXPECT_FALSE(document.contains("changesAgainstPreset"));
  EXPECT_EQ(document["values"].begin().key(), "Cell1_Storage");
  EXPECT_EQ(document["values"]["Moth1_Name"], "Lüna Moth");

  const PresetImport imported = ImportPresetFile(m_db, "UIM06", file);
  ASSERT_TRUE(imported.Imported()) << imported.problems.front();
  EXPECT_EQ(imported.preset, 3);
  EXPECT_EQ(Texts("UIM06", 3), Texts("UIM06", 2));
}

TEST_F(PresetFileTest, ChangesOnlyHoldsTheDifferencesFromPresetOneAndImportsOverPresetOne) {
  const wxString file = m_folder.File("mod.json");
  const PresetFileContent written = ExportPresetFile(m_db, "UIM06", 2, file, 1);
  ASSERT_TRUE(written.ChangesOnly());
  std::vector<wxString> columns;
  for (const auto& [name, text] : written.values) columns.push_back(name);
  EXPECT_EQ(columns, (std::vector<wxString>{"Cell1_Storage", "Moth1_Name", m_names[156],
                                            m_names[940]}));
  EXPECT_EQ(nlohmann::json::parse(ReadFileBytes(file))["changesAgainstPreset"], 1);

  // Preset 1 against itself has no changes.
  EXPECT_TRUE(CollectPreset(m_db, "UIM06", 1, 1).values.empty());

  // Another machine: a version of its own, whose preset 1 is the built-in one.
  CreateVersion(m_db, "Other Build");
  const PresetImport imported = ImportPresetFile(m_db, "Other Build", file);
  ASSERT_TRUE(imported.Imported()) << imported.problems.front();
  EXPECT_EQ(imported.preset, 2);
  EXPECT_EQ(Texts("Other Build", 2), Texts("UIM06", 2));
  EXPECT_EQ(Texts("Other Build", 1), Texts("UIM06", 1));
}

TEST_F(PresetFileTest, AMalformedFileIsRefusedWholeAndTheDatabaseStaysByteIdentical) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<const char*> problems;  // a part of each problem, in order
  };
  const std::string head = R"({"format": "voraroz-preset", "formatVersion": 1, )";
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
       R"({"format": "voraroz-preset", "formatVersion": 2, "values": {}})",
       {"format version 2 by a newer Voraroz Patcher"}},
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
    const std::string before = ReadFileBytes(DatabasePath());
    const PresetImport imported = ImportPresetFile(m_db, "UIM06", file);
    EXPECT_EQ(ReadFileBytes(DatabasePath()), before);
    EXPECT_EQ(imported.preset, 0);
    ASSERT_EQ(imported.problems.size(), c.problems.size());
    for (size_t index = 0; index < c.problems.size(); ++index)
      EXPECT_NE(imported.problems[index].Find(wxString::FromUTF8(c.problems[index])), wxNOT_FOUND)
          << imported.problems[index];
  }
  EXPECT_EQ(CountPresets(m_db, "UIM06"), 2);
}

TEST_F(PresetFileTest, RefusesTablesThatAreNotVersionsAndFilesThatCannotBeWritten) {
  EXPECT_THROW(ExportPresetFile(m_db, "UIM06_OFFS", 1, m_folder.File("a.json")),
               std::runtime_error);
  EXPECT_THROW(ExportPresetFile(m_db, "NoSuchVersion", 1, m_folder.File("a.json")),
               std::runtime_error);
  EXPECT_THROW(ExportPresetFile(m_db, "UIM06", 3, m_folder.File("a.json")), std::runtime_error);
  EXPECT_THROW(ImportPresetFile(m_db, "UIM06", m_folder.File("missing.json")),
               std::runtime_error);
  try {
    ExportPresetFile(m_db, "UIM06", 1,
                     wxFileName(m_folder.File("no folder"), "a.json").GetFullPath());
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no folder"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace voraroz
