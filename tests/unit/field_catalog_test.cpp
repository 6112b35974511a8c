// The field catalog: every column of a version table has the kind and room the game file gives it,
// a label in the window's words, and the built-in data set fits its own fields.

#include "patch/patch_plan.h"
#include "store/field_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace voraroz {
namespace {

// Checks the field catalog against values written out by hand and against the built-in columns,
// where a field's column number is the index of its name, offset and default value. The first
// three tests walk the whole catalog for kinds and rooms, overlapping bytes and fitting defaults;
// the later ones pin single labels, lookups, value checks and number formatting. Expected texts
// with characters outside ASCII are written as UTF-8 bytes and go through U8, so that they compare
// correctly as wxString.
wxString U8(const char* text) { return wxString::FromUTF8(text); }

TEST(FieldCatalog, KindsAndRoomsFollowTheGameLayout) {
  const std::vector<FieldInfo>& fields = VersionFields();
  ASSERT_EQ(fields.size(), 941u);
  // Text fields by name ending and section; every other field is a 4-byte number.
  auto expected = [](const FieldInfo& field) -> std::pair<FieldKind, std::uint32_t> {
    const wxString& name = field.name;
    // The sections are tested from the highest first column down, so the first match is the
    // field's own section. Column 940 stops here with 20 bytes, though it also passes the tests
    // below.
    if (field.column >= kPilotNamesColumn) return {FieldKind::Text, 20};
    if (field.column >= kRandomNamesColumn) return {FieldKind::Text, 8};
    if (field.column >= kFirstItemColumn) {
      if (name.EndsWith("_Term_Name") || name.EndsWith("_Ext_Name")) return {FieldKind::Text, 32};
      if (name.EndsWith("_Model")) return {FieldKind::Text, 16};
      if (name.EndsWith("_Desc")) return {FieldKind::Text, 256};
    } else if (field.column >= kPodsColumn) {
      // The section has to be known before the name ending means anything: "_Model" has 16 bytes
      // here and among the items, but 32 among the moths.
      if (name.EndsWith("_Tex") || name.EndsWith("_Model")) return {FieldKind::Text, 16};
    } else if (field.column >= kMothsColumn) {
      if (name.EndsWith("_Name") || name.EndsWith("_Model")) return {FieldKind::Text, 32};
      if (name.EndsWith("_Artic")) return {FieldKind::Text, 16};
    }
    // Reached by names without a text ending in their section, and by the columns before
    // kMothsColumn, whatever their names.
    return {FieldKind::Number, 4};
  };
  int texts = 0;
  for (const FieldInfo& field : fields) {
    SCOPED_TRACE(field.name.ToStdString());
    EXPECT_EQ(field.name, BuiltinColumns()[field.column].name);
    const auto [kind, room] = expected(field);
    EXPECT_EQ(field.kind, kind);
    EXPECT_EQ(field.room, room);
    if (field.kind == FieldKind::Text) ++texts;
  }
  // 3 per moth, 2 per pod, 4 per item, and every name.
  EXPECT_EQ(texts, 8 * 3 + 5 * 2 + 89 * 4 + 167);
}

TEST(FieldCatalog, TheBuiltInOffsetsGiveEveryFieldItsOwnRoom) {
  struct Span {
    std::uint32_t start;
    // One past the field's last byte: a 4-byte number at 100 ends at 104, where the next field may
    // start.
    std::uint32_t end;
    const FieldInfo* field;
  };
  std::vector<Span> spans;
  for (const FieldInfo& field : VersionFields()) {
    const std::optional<std::uint32_t> offset = ParseOffset(BuiltinColumns()[field.column].offset);
    ASSERT_TRUE(offset) << field.name;
    spans.push_back({*offset, *offset + field.room, &field});
  }
  // Once sorted by start, comparing neighbours is enough: if each span ends before or where the
  // next one starts, no two spans overlap.
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.start < b.start; });
  for (size_t index = 1; index < spans.size(); ++index)
    EXPECT_LE(spans[index - 1].end, spans[index].start)
        << spans[index - 1].field->name << " overlaps " << spans[index].field->name;
}

TEST(FieldCatalog, EveryDefaultValueFitsItsField) {
  for (const FieldInfo& field : VersionFields()) {
    const std::optional<wxString> problem =
        CheckFieldValue(field, BuiltinColumns()[field.column].value);
    // The text after << is evaluated only when the check fails, so *problem is read only when
    // there is a problem to read.
    EXPECT_FALSE(problem) << field.name << ": " << *problem;
  }
}

TEST(FieldCatalog, LabelsUseTheWindowsWords) {
  // The space after each \xBA also ends the hex escape; a letter from A to F directly behind it
  // would be read as another hex digit.
  const struct {
    const char* column;
    const char* label;  // UTF-8
  } cases[] = {
      {"Cell2_Recharge", "Cells \xE2\x80\xBA Cell 2 \xE2\x80\xBA Recharge Time"},
      {"CellF_Mass", "Cells \xE2\x80\xBA Fusion Cell \xE2\x80\xBA Mass"},
      {"Engine3_Directional_Power", "Engines \xE2\x80\xBA Engine 3 \xE2\x80\xBA Directional Power"},
      {"Moth1_Name", "Moths \xE2\x80\xBA Moon Moth \xE2\x80\xBA Name"},
      {"Remote01_Price", "Moths \xE2\x80\xBA Swallow \xE2\x80\xBA Price"},
      {"Pod5_Tex", "Pods \xE2\x80\xBA Pod5 \xE2\x80\xBA Texture"},
      {"Ore_Price", "Items \xE2\x80\xBA Ore \xE2\x80\xBA Price"},
      {"Engine1_Ext_Name", "Items \xE2\x80\xBA Engine #1 \xE2\x80\xBA In Game Name"},
      {"Narcotron_Desc", "Items \xE2\x80\xBA Narcotron \xE2\x80\xBA Description"},
  };
  for (const auto& c : cases) {
    const FieldInfo* field = FindVersionField(c.column);
    ASSERT_NE(field, nullptr) << c.column;
    EXPECT_EQ(field->label, U8(c.label));
  }
  // The expected labels fit rows of four names, with the letter for the place and the number for
  // the row: offset 5 is 1 * 4 + 1, so B2.
  EXPECT_EQ(VersionFields()[kRandomNamesColumn + 5].label, U8("Random Names \xE2\x80\xBA B2"));
  // The last column before the thug names must still carry the label of its own section; A24 is
  // offset 23 * 4 = 92 in rows of four.
  EXPECT_EQ(VersionFields()[kThugNamesColumn - 1].label, U8("Random Names \xE2\x80\xBA A24"));
  // These names count down a single letter, so offset 16 is A17.
  EXPECT_EQ(VersionFields()[kThugNamesColumn + 16].label, U8("Random Thug Names \xE2\x80\xBA A17"));
  EXPECT_EQ(VersionFields().back().label, U8("Starting Pilot Names \xE2\x80\xBA C19"));
  // What the window says when typing goes past a text's room.
  EXPECT_EQ(RoomMessage(*FindVersionField("Moth1_Name")),
            U8("Moths \xE2\x80\xBA Moon Moth \xE2\x80\xBA Name holds at most 32 characters"));
}

TEST(FieldCatalog, FindsColumnsWithoutRegardToCase) {
  ASSERT_NE(FindVersionField("cell1_storage"), nullptr);
  EXPECT_EQ(FindVersionField("CELL1_STORAGE")->column, 0);
  EXPECT_EQ(FindVersionField("Engine1_Ext_Name")->column, 271);
  EXPECT_EQ(FindVersionField("Harl_Cabers")->column, 940);
  // A lookup needs the whole name; the beginning of "Cell1_Storage" finds nothing.
  EXPECT_EQ(FindVersionField("Cell1"), nullptr);
  EXPECT_EQ(FindVersionField(""), nullptr);
}

TEST(FieldCatalog, ValuesThatFitAndValuesThatDoNot) {
  // All three names must be columns of the catalog, because the results are dereferenced at once.
  const FieldInfo& number = *FindVersionField("Cell2_Recharge");
  const FieldInfo& randomName = *FindVersionField("Zan");  // 8 bytes
  const FieldInfo& description = *FindVersionField("Ore_Desc");
  // The number cases sit on both sides of the signed 32-bit limits, and the text cases on both
  // sides of 8 bytes as counted in Windows-1252, not in UTF-8.
  const struct {
    const FieldInfo* field;
    const char* value;     // UTF-8
    const char* problem;   // part of the problem; nullptr when the value fits
  } cases[] = {
      {&number, "", nullptr},
      {&number, "42", nullptr},
      {&number, " 42 ", nullptr},
      {&number, "+5", nullptr},
      {&number, "-2147483648", nullptr},
      {&number, "2147483647", nullptr},
      {&number, "9OO", "\"9OO\" is not a whole number"},
      {&number, "1.5", "is not a whole number"},
      {&number, "NULL", "\"NULL\" is not a whole number"},
      {&number, "0x10", "is not a whole number"},
      {&number, "2147483648", "outside the range"},
      {&number, "-2147483649", "outside the range"},
      {&randomName, "Maximili", nullptr},            // exactly its room
      {&randomName, "123", nullptr},                 // a number-looking text is a text
      {&randomName, "caf\xC3\xA9", nullptr},         // one byte in the game's code page
      {&randomName, "Maximilian", "\"Maximilian\" is 10 characters long; the field holds 8"},
      {&randomName, "\xC4\x80", "Windows-1252 cannot hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field->name.ToStdString()) + " = '" + c.value + "'");
    const std::optional<wxString> problem = CheckFieldValue(*c.field, U8(c.value));
    if (!c.problem) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      // Stops the test here when no problem came back, since the next line dereferences it.
      ASSERT_TRUE(problem);
      EXPECT_TRUE(problem->Contains(U8(c.problem))) << *problem;
    }
  }
  // Built piece by piece because U8 takes a C string, which would end at the zero. At 4 characters
  // it is well within the 8 bytes, so length cannot be the reason for refusal.
  wxString withZero = "ab";
  withZero += wxUniChar(0);
  withZero += "c";
  const std::optional<wxString> zero = CheckFieldValue(randomName, withZero);
  ASSERT_TRUE(zero);
  EXPECT_TRUE(zero->Contains("zero character")) << *zero;
  // A text may fill its room to the last byte, with none kept for a terminator: 256 characters fit
  // and 257 do not.
  EXPECT_FALSE(CheckFieldValue(description, wxString(256, 'x')));
  EXPECT_TRUE(CheckFieldValue(description, wxString(257, 'x')));
}

TEST(FieldCatalog, CountsAreGroupedByThousands) {
  EXPECT_EQ(FormatCount(0), "0");
  EXPECT_EQ(FormatCount(999), "999");
  EXPECT_EQ(FormatCount(1000), "1,000");
  EXPECT_EQ(FormatCount(1245184), "1,245,184");
}

}  // namespace
}  // namespace voraroz
