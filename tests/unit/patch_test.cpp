/*
 * Checks the way from a preset's texts to bytes in a game file. PlanPatch pairs column names,
 * values and offsets by index and returns a PatchPlan that holds writes and problems;
 * PlanPatchFromDatabase makes the same kind of plan from a preset table and its "_OFFS" table.
 * ApplyPatch then carries a plan out on a file, and refuses one that has problems. The encoding,
 * offset and planning tests need no files, while the two fixtures give each of their tests its own
 * temporary folder, so no test depends on another having run.
 */
#include "patch/patch_apply.h"
#include "patch/patch_plan.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace voraroz {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Needed wherever a test's text goes beyond ASCII: the bytes are read as UTF-8 whatever the locale
// is.
wxString U8(const char* text) { return wxString::FromUTF8(text); }

// Builds the string byte by byte, so zero bytes are kept; a string made from a plain literal would
// end at the first of them.
std::string Bytes(std::initializer_list<unsigned> values) {
  std::string bytes;
  for (unsigned value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// Looks for a substring, so a test can ask for the column's name without fixing the whole wording.
// A plan without problems gives false.
bool AnyProblemMentions(const PatchPlan& plan, const wxString& part) {
  for (const wxString& problem : plan.problems) {
    if (problem.Contains(part)) return true;
  }
  return false;
}

// Streamed into assertions, so that a failed count also shows which problems the plan holds.
wxString AllProblems(const PatchPlan& plan) {
  wxString all;
  for (const wxString& problem : plan.problems) all << problem << "\n";
  return all;
}

// ---------------------------------------------------------------------------------------------
// Value encoding, seen through a one-column plan at position 0x10.

TEST(PatchEncoding, ValuesBecomeIntegersOrWindows1252Text) {
  // One value, the way it is planned and the bytes expected. An empty string in bytes means
  // "nothing to write", which is not the same as no value.
  struct Case {
    const char* value;  // UTF-8
    bool forceText;
    std::optional<std::string> bytes;  // no value: the value is a problem
  };
  // An integer becomes four bytes, lowest first: 1234 is 0x04D2 and so D2 04 00 00, and -2 is FE
  // FF FF FF. White space or a plus sign may come before the digits, but one character after them,
  // as in "42 ", turns the whole value into text. The range is that of a signed 32-bit number, so
  // 2147483647 is still an integer and 2147483648 is ten characters.
  const Case cases[] = {
      {"-1", false, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"2147483647", false, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
      {"-2147483648", false, Bytes({0x00, 0x00, 0x00, 0x80})},
      {" 42", false, Bytes({0x2A, 0, 0, 0})},
      {"+42", false, Bytes({0x2A, 0, 0, 0})},
      {"\t-2", false, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
      {"007", false, Bytes({0x07, 0, 0, 0})},
      {"0", false, Bytes({0, 0, 0, 0})},
      {"-0", false, Bytes({0, 0, 0, 0})},
      {"1234", false, Bytes({0xD2, 0x04, 0, 0})},
      // Out of range or not wholly an integer: written as text.
      {"2147483648", false, std::string("2147483648")},
      {"-2147483649", false, std::string("-2147483649")},
      {"4294967297", false, std::string("4294967297")},
      {"99999999999999999999", false, std::string("99999999999999999999")},
      {"42 ", false, std::string("42 ")},
      {"0x2A", false, std::string("0x2A")},
      {"1.5", false, std::string("1.5")},
      {"+-1", false, std::string("+-1")},
      {"- 1", false, std::string("- 1")},
      {"-", false, std::string("-")},
      {"Hello", false, std::string("Hello")},
      {"", false, std::string()},
      // Forced to text: the characters, even of an integer.
      {"1234", true, std::string("1234")},
      {"-1", true, std::string("-1")},
      {" 42", true, std::string(" 42")},
      // Windows-1252 characters.
      {"caf\xC3\xA9", false, std::string("caf\xE9")},                  // é
      {"\xE2\x82\xAC" "5", false, std::string("\x80" "5")},           // €
      {"\xC5\xB8\xC3\xBF\xC2\xA0", false, Bytes({0x9F, 0xFF, 0xA0})},  // Ÿ ÿ no-break space
      {"\xE2\x84\xA2", true, Bytes({0x99})},                           // ™
      // U+0081: byte 0x81, undefined in the code page, as Windows maps it both ways.
      {"\xC2\x81", false, Bytes({0x81})},
      // Characters the code page cannot hold.
      {"\xC4\x80", false, std::nullopt},          // Ā U+0100
      {"ab\xE4\xB8\xAD", false, std::nullopt},    // 中
      {"\xC2\x80", true, std::nullopt},           // U+0080 is not €
      {"\xF0\x9F\x98\x80", false, std::nullopt},  // an emoji outside the basic plane
  };
  for (const Case& c : cases) {
    const wxString value = U8(c.value);
    SCOPED_TRACE(std::string("value '") + c.value + "'" + (c.forceText ? " as text" : ""));
    // The marker is enabled in each case, so it is only the "~" in front of the offset that turns
    // 1234 from four integer bytes into the text "1234".
    const PatchPlan plan = PlanPatch({"Col"}, {value}, {c.forceText ? "~0x10" : "0x10"}, true);
    // An unencodable value must give exactly one problem, naming its column. The direct call to
    // EncodeWindows1252 then ties the refusal to the value and not to the offset.
    if (!c.bytes) {
      EXPECT_EQ(plan.problems.size(), 1u) << AllProblems(plan);
      EXPECT_TRUE(AnyProblemMentions(plan, "Col")) << AllProblems(plan);
      EXPECT_FALSE(EncodeWindows1252(value).has_value());
      continue;
    }
    EXPECT_TRUE(plan.problems.empty()) << AllProblems(plan);
    // Empty text has no bytes, so it plans no write, and it is not a problem either.
    if (c.bytes->empty()) {
      EXPECT_TRUE(plan.writes.empty());
      continue;
    }
    // Stops here if the count is wrong, because the lines below index writes[0].
    ASSERT_EQ(plan.writes.size(), 1u);
    EXPECT_EQ(plan.writes[0].position, 0x10u);
    EXPECT_EQ(plan.writes[0].bytes, *c.bytes);
    EXPECT_EQ(plan.writes[0].column, "Col");
  }
}

// Tests the code page from three sides: its special characters by name, all bytes there and back,
// and a scan over characters that shows nothing else gets in.
TEST(PatchEncoding, Windows1252HasExactlyItsCharacters) {
  // The 27 characters the code page puts at 0x80..0x9F, in byte order, written as glyphs.
  const wxString high = U8(
      "\xE2\x82\xAC\xE2\x80\x9A\xC6\x92\xE2\x80\x9E\xE2\x80\xA6\xE2\x80\xA0\xE2\x80\xA1\xCB\x86"
      "\xE2\x80\xB0\xC5\xA0\xE2\x80\xB9\xC5\x92\xC5\xBD\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C"
      "\xE2\x80\x9D\xE2\x80\xA2\xE2\x80\x93\xE2\x80\x94\xCB\x9C\xE2\x84\xA2\xC5\xA1\xE2\x80\xBA"
      "\xC5\x93\xC5\xBE\xC5\xB8");  // € ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ
  // Guards the literal itself: 0x80 to 0x9F are 32 bytes, and without the five undefined ones 27
  // remain. A mistyped glyph sequence would otherwise show up as an encoder failure.
  ASSERT_EQ(high.length(), 27u);
  std::string expected;
  const std::set<unsigned> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
    if (!undefined.count(byte)) expected.push_back(static_cast<char>(byte));
  }
  // The encoder returns an optional, which equals a string only if it holds one; a refusal fails
  // here as well.
  EXPECT_EQ(EncodeWindows1252(high), expected);

  // Every byte reads as a character that writes it back: what is read from a game patches back
  // into it byte for byte.
  std::string everyByte;
  // The counter is wider than a byte on purpose: an unsigned char would wrap from 0xFF to 0 and
  // the loop would not end.
  for (unsigned byte = 0; byte <= 0xFF; ++byte) everyByte.push_back(static_cast<char>(byte));
  EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(everyByte)), everyByte);

  // Every other character below U+3000 that encodes is a Latin-1 one, or one of the five
  // undefined bytes' control characters, and keeps its number; no two characters share a byte.
  std::set<unsigned char> used;
  int encodable = 0;
  // The highest character of the code page is the trademark sign, U+2122, so a scan up to U+3000
  // meets all of them and stays well below the surrogates, which are not characters. Code 0 takes
  // part too, as a string of one NUL.
  for (unsigned code = 0; code < 0x3000; ++code) {
    const auto bytes = EncodeWindows1252(wxString(wxUniChar(code)));
    if (!bytes) continue;
    ++encodable;
    ASSERT_EQ(bytes->size(), 1u) << code;
    const auto byte = static_cast<unsigned char>((*bytes)[0]);
    // insert reports false when the byte is already in the set, which means two characters would
    // be written alike and could not be told apart when read back.
    EXPECT_TRUE(used.insert(byte).second) << "byte shared, code " << code;
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF) || undefined.count(code)) {
      // ASCII, U+00A0 to U+00FF and the five undefined bytes keep their number. Codes above 0xFF
      // pass both branches: the euro sign, U+20AC, becomes 0x80, and the list of glyphs above has
      // already fixed that.
      EXPECT_EQ(byte, code);
    } else if (code <= 0xFF) {
      // Reached by the other 27 codes of 0x80 to 0x9F. U+0080, for example, must be refused, since
      // its byte belongs to the euro sign.
      ADD_FAILURE() << "U+" << std::hex << code << " must not encode";
    }
  }
  // 128 ASCII characters, 96 from U+00A0 to U+00FF, 5 control characters and 27 special ones make
  // 256: each byte has one character.
  EXPECT_EQ(encodable, 256);
}

// ---------------------------------------------------------------------------------------------
// Offsets.

TEST(PatchOffset, ReadsHexadecimalPositions) {
  struct Case {
    const char* text;  // UTF-8
    std::optional<std::uint32_t> position;
  };
  // An offset is optional leading white space, an optional plus, an optional 0x and then
  // hexadecimal digits up to the end of the text. Digits are hexadecimal even without the prefix,
  // so "+10" is 16. The limit of 0x7FFFFFFF applies to the number and not to its length, which is
  // why a long row of leading zeros is accepted.
  const Case cases[] = {
      {"0x1061F1", 0x1061F1},
      {"0x1061f1", 0x1061F1},
      {"0X1061F1", 0x1061F1},
      {"1061F1", 0x1061F1},
      {"  0x10", 0x10},
      {"\t+0x10", 0x10},
      {"+10", 0x10},
      {"0", 0},
      {"0x0", 0},
      {"0x7FFFFFFF", 0x7FFFFFFF},
      {"0x00000000007fffffff", 0x7FFFFFFF},
      {"0x80000000", std::nullopt},
      {"100000000", std::nullopt},  // 2^32: must not wrap to 0
      {"0xFFFFFFFFFFFFFFFF1", std::nullopt},
      {"-4", std::nullopt},
      {"0x-4", std::nullopt},
      {"+-4", std::nullopt},
      {"0x", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"12G", std::nullopt},
      {"0x10 ", std::nullopt},
      {"0x 10", std::nullopt},
      {"+ 10", std::nullopt},
      {"0x1_0", std::nullopt},
      {"~0x10", std::nullopt},
      {"~", std::nullopt},
      {"\xEF\xBC\x91\xEF\xBC\x90", std::nullopt},  // full-width digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("offset '") + c.text + "'");
    // Compares optionals, so position 0 and a refused text are different results; "0" must give
    // the first and "" the second.
    EXPECT_EQ(ParseOffset(U8(c.text)), c.position);
  }
}

// ---------------------------------------------------------------------------------------------
// Planning from texts.

TEST(PatchPlan, EmptyOffsetSkipsItsColumnWhateverTheValue) {
  // B's value could not be encoded, yet its empty offset means the column is not patched at all,
  // so the value raises no problem.
  const PatchPlan plan = PlanPatch({"A", "B", "C"}, {"1", U8("\xC4\x80"), "x"}, {"", "", "0x20"},
                                   false);
  EXPECT_TRUE(plan.IsWritable()) << AllProblems(plan);
  ASSERT_EQ(plan.writes.size(), 1u);
  EXPECT_EQ(plan.writes[0].column, "C");
  EXPECT_EQ(plan.writes[0].position, 0x20u);
  EXPECT_EQ(plan.writes[0].bytes, "x");
}

TEST(PatchPlan, TextMarkerForcesTextOnlyWhenEnabled) {
  const std::vector<wxString> names = {"Moth1_Name", "Moth1_Hp"};
  const std::vector<wxString> values = {"1234", "1234"};
  // Both columns have the same value and the same position; only the marker differs, so any
  // difference in the bytes comes from it.
  const std::vector<wxString> offsets = {"~0x105D04", "0x105D04"};

  const PatchPlan marked = PlanPatch(names, values, offsets, true);
  EXPECT_TRUE(marked.IsWritable()) << AllProblems(marked);
  ASSERT_EQ(marked.writes.size(), 2u);
  // The marker is gone from the position: "~0x105D04" and "0x105D04" lead to the same place, once
  // as four characters and once as an integer.
  EXPECT_EQ(marked.writes[0].position, 0x105D04u);
  EXPECT_EQ(marked.writes[0].bytes, "1234");
  EXPECT_EQ(marked.writes[1].position, 0x105D04u);
  EXPECT_EQ(marked.writes[1].bytes, Bytes({0xD2, 0x04, 0x00, 0x00}));

  // With the marker disabled, "~" is just a character that no offset may hold. The problem quotes
  // the offset as it was given, and the second column adds none of its own.
  const PatchPlan unmarked = PlanPatch(names, values, offsets, false);
  ASSERT_EQ(unmarked.problems.size(), 1u);
  EXPECT_TRUE(unmarked.problems[0].Contains("Moth1_Name")) << unmarked.problems[0];
  EXPECT_TRUE(unmarked.problems[0].Contains("~0x105D04")) << unmarked.problems[0];
  EXPECT_FALSE(unmarked.IsWritable());

  // A marker with nothing after it is not an empty offset: the column is reported and not silently
  // skipped.
  const PatchPlan loneMarker = PlanPatch({"T"}, {"x"}, {"~"}, true);
  EXPECT_EQ(loneMarker.problems.size(), 1u);
  EXPECT_TRUE(AnyProblemMentions(loneMarker, "T"));
}

TEST(PatchPlan, CollectsEveryProblemNamedByColumn) {
  // A: bad offset; B: value outside the code page; C, D: no offset column at all.
  const PatchPlan plan = PlanPatch({"A", "B", "C", "D"}, {"1", U8("\xE4\xB8\xAD"), "3", "4"},
                                   {"0x-1", "0x10"}, true);
  // One pass reports all four columns, in table order, instead of stopping at the first. C and D
  // have no entry in the offsets list, which is a problem, unlike an entry that is empty.
  ASSERT_EQ(plan.problems.size(), 4u) << AllProblems(plan);
  EXPECT_TRUE(plan.problems[0].StartsWith("A:")) << plan.problems[0];
  EXPECT_TRUE(plan.problems[1].StartsWith("B:")) << plan.problems[1];
  EXPECT_TRUE(plan.problems[1].Contains(U8("\xE4\xB8\xAD"))) << plan.problems[1];
  EXPECT_TRUE(plan.problems[2].StartsWith("C:")) << plan.problems[2];
  EXPECT_TRUE(plan.problems[3].StartsWith("D:")) << plan.problems[3];
  EXPECT_FALSE(plan.IsWritable());
}

// The plan is not sorted by position and overlaps are kept. The order matters because a later
// write wins: "ab" at 0x30, then "cd" at 0x30 and "ef" at 0x31 leave "cef" there, and another
// order would leave other bytes.
TEST(PatchPlan, WritesFollowTableOrderEachAtItsOwnOffset) {
  const PatchPlan plan =
      PlanPatch({"A", "B", "C", "D"}, {"ab", "7", "cd", "ef"}, {"0x30", "0x10", "0x30", "0x31"}, false);
  ASSERT_TRUE(plan.IsWritable()) << AllProblems(plan);
  ASSERT_EQ(plan.writes.size(), 4u);
  const std::uint32_t positions[] = {0x30, 0x10, 0x30, 0x31};
  const char* columns[] = {"A", "B", "C", "D"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(plan.writes[i].position, positions[i]);
    EXPECT_EQ(plan.writes[i].column, columns[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Planning from the database.

// A target large enough for every offset of these tests.
const PatchTarget kBigTarget{"game.exe", 0x10000};

// Gives each test a new database file. The tests fill it with tables by hand, so a table can be
// left out or left empty on purpose.
class PatchDatabase : public ::testing::Test {
 protected:
  // The file does not exist yet; SQLite creates it when it is opened.
  void SetUp() override { m_db.Open(m_folder.File("patch.db")); }
  void TearDown() override { m_db.Close(); }

  // A preset table "V" with three text columns and rows 5 and 7, and its offsets table.
  void CreateV(bool offsetsTable = true, bool offsetsRow = true) {
    m_db.ExecuteUpdate("CREATE TABLE \"V\" (Name CHAR(20), Hp CHAR(20), Tag CHAR(20))");
    // The rowids are set explicitly and leave gaps, so a preset looked up by its place in the
    // table instead of by rowid would not be found.
    m_db.ExecuteUpdate("INSERT INTO \"V\" (rowid, Name, Hp, Tag) VALUES (5, 'Anna', '10', 'a')");
    m_db.ExecuteUpdate("INSERT INTO \"V\" (rowid, Name, Hp, Tag) VALUES (7, 'Bert', NULL, 'b')");
    if (!offsetsTable) return;
    m_db.ExecuteUpdate("CREATE TABLE \"V_OFFS\" (Name CHAR(20), Hp CHAR(20), Tag CHAR(20))");
    if (!offsetsRow) return;
    // Covers three kinds of offset in one row: a marked one, a plain one and NULL, which counts as
    // empty.
    m_db.ExecuteUpdate("INSERT INTO \"V_OFFS\" VALUES ('~0x100', '0x200', NULL)");
    // A decoy: if any row but the first were used, its 0x999 would show up as a position.
    m_db.ExecuteUpdate("INSERT INTO \"V_OFFS\" VALUES ('0x999', '0x999', '0x999')");
  }

  // Declared before the database and therefore destroyed after it, so the folder outlives the
  // object that uses a file in it.
  TempFolder m_folder;
  wxSQLite3Database m_db;
};

TEST_F(PatchDatabase, ReadsThePresetByRowidAndTheFirstOffsetsRow) {
  CreateV();
  const PatchPlan anna = PlanPatchFromDatabase(m_db, "V", 5, PatchTableKind::Custom, kBigTarget);
  // Name's offset is "~0x100", so a writable plan also shows that a Custom table has the text
  // marker enabled.
  ASSERT_TRUE(anna.IsWritable()) << AllProblems(anna);
  ASSERT_EQ(anna.writes.size(), 2u);  // Tag has a NULL offset: skipped
  EXPECT_EQ(anna.writes[0].column, "Name");
  EXPECT_EQ(anna.writes[0].position, 0x100u);
  EXPECT_EQ(anna.writes[0].bytes, "Anna");
  EXPECT_EQ(anna.writes[1].column, "Hp");
  EXPECT_EQ(anna.writes[1].position, 0x200u);
  // Hp is stored as the text '10' and is planned like any other value: an integer, 0A 00 00 00.
  EXPECT_EQ(anna.writes[1].bytes, Bytes({10, 0, 0, 0}));

  // A NULL value reads as empty text: nothing to write for it.
  const PatchPlan bert = PlanPatchFromDatabase(m_db, "V", 7, PatchTableKind::Custom, kBigTarget);
  ASSERT_TRUE(bert.IsWritable()) << AllProblems(bert);
  // Only Name is left: Hp has an offset but no value, and Tag has a value but no offset.
  ASSERT_EQ(bert.writes.size(), 1u);
  EXPECT_EQ(bert.writes[0].bytes, "Bert");
}

TEST_F(PatchDatabase, QuotesTableNames) {
  // In SQL a double quote inside a quoted name is written twice, so this table is called Odd "T"
  // 1. The suffix "_OFFS" belongs inside the quotes, as part of the name.
  m_db.ExecuteUpdate("CREATE TABLE \"Odd \"\"T\"\" 1\" (Val)");
  m_db.ExecuteUpdate("INSERT INTO \"Odd \"\"T\"\" 1\" VALUES ('x')");
  m_db.ExecuteUpdate("CREATE TABLE \"Odd \"\"T\"\" 1_OFFS\" (Val)");
  m_db.ExecuteUpdate("INSERT INTO \"Odd \"\"T\"\" 1_OFFS\" VALUES ('0x4')");
  // Takes the bare name; quoting is the planner's job. Preset 1 is the rowid SQLite gives the
  // first row of a new table.
  const PatchPlan plan = PlanPatchFromDatabase(m_db, "Odd \"T\" 1", 1, PatchTableKind::Custom, kBigTarget);
  ASSERT_TRUE(plan.IsWritable()) << AllProblems(plan);
  ASSERT_EQ(plan.writes.size(), 1u);
  EXPECT_EQ(plan.writes[0].bytes, "x");
}

// Starts with an empty database and adds one piece per block, so the blocks depend on their order.
// Each checks what is still reported as missing.
TEST_F(PatchDatabase, MissingTablesRowsAndPresetsAreProblems) {
  {
    SCOPED_TRACE("no tables at all");
    const PatchPlan plan = PlanPatchFromDatabase(m_db, "V", 5, PatchTableKind::Custom, kBigTarget);
    // Both tables are looked for before planning gives up, so a user learns of both at once.
    ASSERT_EQ(plan.problems.size(), 2u) << AllProblems(plan);
    EXPECT_EQ(plan.problems[0], "table \"V\" does not exist");
    EXPECT_EQ(plan.problems[1], "table \"V_OFFS\" (offsets of \"V\") does not exist");
    EXPECT_TRUE(plan.writes.empty());
  }
  CreateV(false);
  {
    SCOPED_TRACE("no offsets table");
    const PatchPlan plan = PlanPatchFromDatabase(m_db, "V", 5, PatchTableKind::Custom, kBigTarget);
    ASSERT_EQ(plan.problems.size(), 1u) << AllProblems(plan);
    EXPECT_TRUE(plan.problems[0].Contains("V_OFFS")) << plan.problems[0];
    EXPECT_TRUE(plan.writes.empty());
  }
  m_db.ExecuteUpdate("CREATE TABLE \"V_OFFS\" (Name, Hp, Tag)");
  {
    SCOPED_TRACE("empty offsets table, and a preset number with no row");
    // 6 lies between the existing rowids 5 and 7, so a check against the highest number alone
    // would let it through.
    const PatchPlan plan = PlanPatchFromDatabase(m_db, "V", 6, PatchTableKind::Custom, kBigTarget);
    ASSERT_EQ(plan.problems.size(), 2u) << AllProblems(plan);
    EXPECT_EQ(plan.problems[0], "\"V\" has no preset 6");
    EXPECT_EQ(plan.problems[1], "table \"V_OFFS\" (offsets of \"V\") has no row");
  }
  m_db.ExecuteUpdate("INSERT INTO \"V_OFFS\" VALUES ('0x1', '0x2', '0x3')");
  {
    SCOPED_TRACE("everything in place");
    // The offsets 1, 2 and 3 make the writes overlap, as "Anna" alone takes four bytes. Overlap
    // does not make a plan unwritable.
    EXPECT_TRUE(PlanPatchFromDatabase(m_db, "V", 5, PatchTableKind::Custom, kBigTarget).IsWritable());
    EXPECT_FALSE(PlanPatchFromDatabase(m_db, "V", 6, PatchTableKind::Custom, kBigTarget).IsWritable());
  }
}

TEST_F(PatchDatabase, FewerOffsetColumnsThanValuesIsAProblem) {
  CreateV(false);
  m_db.ExecuteUpdate("CREATE TABLE \"V_OFFS\" (Name, Hp)");
  m_db.ExecuteUpdate("INSERT INTO \"V_OFFS\" VALUES ('0x1', '0x2')");
  const PatchPlan plan = PlanPatchFromDatabase(m_db, "V", 5, PatchTableKind::Custom, kBigTarget);
  // Tag has a value but no offsets column, so it is reported. With the column present and NULL it
  // would just be skipped.
  ASSERT_EQ(plan.problems.size(), 1u) << AllProblems(plan);
  EXPECT_TRUE(plan.problems[0].StartsWith("Tag:")) << plan.problems[0];
}

// ---------------------------------------------------------------------------------------------
// Applying a plan to a file.

PatchWrite Write(std::uint32_t position, const std::string& bytes) {
  PatchWrite write;
  write.position = position;
  write.bytes = bytes;
  write.column = write.label = "Col";
  return write;
}

class PatchApply : public ::testing::Test {
 protected:
  // Sixteen bytes in which each character is the hexadecimal digit of its own position, so a
  // misplaced write is easy to read off.
  const std::string m_original = "0123456789abcdef";
  TempFolder m_folder;
};

TEST_F(PatchApply, WritesInOrderLaterWinsAndLeavesOtherBytes) {
  const wxString target = m_folder.File("game.exe");
  WriteFileBytes(target, m_original);
  PatchPlan plan;
  // Traced: "AAAA" at 2 gives 01AAAA6789abcdef, "bb" at 4 gives 01AAbb6789abcdef, and the last
  // write replaces c and d with the bytes 00 and FF. The length stays 16.
  plan.writes = {Write(2, "AAAA"), Write(4, "bb"), Write(12, Bytes({0, 0xFF}))};
  const ApplyOutcome outcome = ApplyPatch(target, plan);
  EXPECT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(ReadFileBytes(target), "01AAbb6789ab" + Bytes({0, 0xFF}) + "ef");
}

TEST_F(PatchApply, AWriteMayEndAtTheLastByteButNotPastIt) {
  const wxString target = m_folder.File("short.exe");
  // The file has 4 bytes, so position plus length may be at most 4: 2 + 2 fits, 3 + 2 and 4 + 1
  // are each one too many, and 10 lies wholly outside.
  const struct {
    PatchWrite write;
    const char* patched;  // the file afterwards; nullptr when refused
  } cases[] = {
      {Write(2, "XY"), "abXY"},  // ends exactly at the last byte
      {Write(10, "XY"), nullptr},
      {Write(3, "XY"), nullptr},
      {Write(4, "X"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write.position);
    // Each round starts from the same four bytes, since the first case patches the file.
    WriteFileBytes(target, "abcd");
    // Removing a backup that is not there would be logged, which Windows shows in a message box.
    if (wxFileExists(BackupPathOf(target))) wxRemoveFile(BackupPathOf(target));
    PatchPlan plan;
    plan.writes = {Write(0, "a"), c.write};
    const ApplyOutcome outcome = ApplyPatch(target, plan);
    if (c.patched) {
      EXPECT_TRUE(outcome.ok) << outcome.error;
      EXPECT_EQ(ReadFileBytes(target), c.patched);
      continue;
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.Contains("past the end of short.exe (4 bytes)")) << outcome.error;
    EXPECT_EQ(ReadFileBytes(target), "abcd");
    // A refusal must come before the backup is made. This check needs the removal above, or a
    // backup left by an earlier round would be taken for a new one.
    EXPECT_FALSE(testing::FileExists(BackupPathOf(target)));
  }
}

#ifndef _WIN32
TEST_F(PatchApply, TheGameAndItsBackupKeepTheGamesPermissions) {
  for (const mode_t mode : {0755, 0640}) {
    SCOPED_TRACE(mode);
    // The mode is part of the name, giving game-755.exe and game-640.exe, so the second round
    // finds no backup from the first and backupMade can be expected in both.
    const wxString target = m_folder.File(wxString::Format("game-%o.exe", mode));
    WriteFileBytes(target, m_original);
    ASSERT_EQ(chmod(target.fn_str(), mode), 0);
    PatchPlan plan;
    plan.writes = {Write(0, "Z")};
    const ApplyOutcome outcome = ApplyPatch(target, plan);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_TRUE(outcome.backupMade);
    for (const wxString& file : {target, BackupPathOf(target)}) {
      struct stat status {};
      ASSERT_EQ(stat(file.fn_str(), &status), 0);
      // The mask drops the file type bits that st_mode also holds and keeps the permission bits
      // with set-uid, set-gid and sticky.
      EXPECT_EQ(status.st_mode & 07777, mode) << file;
    }
  }
}
#endif

TEST_F(PatchApply, WorksOnANonAsciiPath) {
  // The file is made and read back through wx: std::filesystem cannot convert such a name while
  // the C library runs in the plain "C" locale, as it does in this test program.
  const wxString target = m_folder.File(U8("Spiel-\xC3\x9Cn\xC3\xAF" "c\xC3\xB6" "d\xC3\xA9.exe"));
  {
    // The block closes the file at its end, so the bytes are on disk and no handle is open when
    // ApplyPatch runs.
    wxFFile out(target, "wb");
    ASSERT_TRUE(out.IsOpened());
    ASSERT_EQ(out.Write(m_original.data(), m_original.size()), m_original.size());
  }
  PatchPlan plan;
  plan.writes = {Write(0, "Z")};
  const ApplyOutcome outcome = ApplyPatch(target, plan);
  EXPECT_TRUE(outcome.ok) << outcome.error;
  wxFFile in(target, "rb");
  ASSERT_TRUE(in.IsOpened());
  // The buffer is larger than the 16 bytes expected, so a file that had grown would show; resize
  // then cuts it to what was really read.
  std::string bytes(64, '\0');
  bytes.resize(in.Read(bytes.data(), bytes.size()));
  EXPECT_EQ(bytes, "Z123456789abcdef");
}

TEST_F(PatchApply, MissingTargetIsReportedAndNotCreated) {
  const wxString target = m_folder.File("RezozuvE.exe");
  PatchPlan plan;
  plan.writes = {Write(0, "Z")};
  const ApplyOutcome outcome = ApplyPatch(target, plan);
  EXPECT_FALSE(outcome.ok);
  // The message must hold the full path in quotes as well as the system's own text for the error,
  // which tells a missing file from a locked one.
  EXPECT_TRUE(outcome.error.Contains("'" + target + "'")) << outcome.error;
  EXPECT_TRUE(outcome.error.Contains(wxSysErrorMsgStr(ENOENT))) << outcome.error;
  EXPECT_FALSE(testing::FileExists(target));
}

// Whether the read-only attribute or mode keeps this process from writing: not for root, and
// not under Wine started by root, which maps the attribute onto the file's mode.
bool ReadOnlyFilesAreEnforced() {
#ifdef _WIN32
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports wine_get_version and the one of Windows does not. Any Wine counts as not
  // enforcing here, whoever started it.
  return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
#else
  // The effective user decides file access, and root may write whatever the mode says.
  return geteuid() != 0;
#endif
}

TEST_F(PatchApply, ReadOnlyTargetIsReportedAndUnchanged) {
  if (!ReadOnlyFilesAreEnforced()) GTEST_SKIP() << "this process writes to read-only files anyway";
  const wxString target = m_folder.File("locked.exe");
  WriteFileBytes(target, m_original);
  namespace fs = std::filesystem;
  const fs::path native(target.ToStdWstring());
  // Without a further option the call replaces the mode, so the owner loses the right to write
  // too.
  fs::permissions(native, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  PatchPlan plan;
  plan.writes = {Write(0, "Z")};
  const ApplyOutcome outcome = ApplyPatch(target, plan);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.error.Contains(target)) << outcome.error;
  EXPECT_EQ(ReadFileBytes(target), m_original);
  fs::permissions(native, fs::perms::owner_write, fs::perm_options::add);  // let the folder go
}

TEST_F(PatchApply, PlanWithProblemsWritesNothing) {
  // "0xNOPE" is no hexadecimal number, so B is a problem while A still gets its write at position
  // 0.
  const PatchPlan plan = PlanPatch({"A", "B"}, {"Z", "Y"}, {"0x0", "0xNOPE"}, false);
  ASSERT_FALSE(plan.IsWritable());
  ASSERT_FALSE(plan.writes.empty());  // the good column is planned, and must still not be written

  const wxString target = m_folder.File("game.exe");
  WriteFileBytes(target, m_original);
  const ApplyOutcome outcome = ApplyPatch(target, plan);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.error.empty());
  EXPECT_EQ(ReadFileBytes(target), m_original);

  // Not even opened: a missing target is not what gets reported.
  const wxString missing = m_folder.File("missing.exe");
  const ApplyOutcome notOpened = ApplyPatch(missing, plan);
  EXPECT_FALSE(notOpened.ok);
  EXPECT_FALSE(notOpened.error.Contains(wxSysErrorMsgStr(ENOENT))) << notOpened.error;
  EXPECT_FALSE(testing::FileExists(missing));
}

}  // namespace
}  // namespace voraroz
