// Item slots and type flags: where an item's fields lie, how a type text reads as flags, and the
// text the flags give back.

#include "items/item_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace voraroz {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(ItemSlots, ItemsLieInSevenColumnsEachFrom151) {
  EXPECT_EQ(ItemColumn(0, ItemField::TerminalName), 151);
  EXPECT_EQ(ItemColumn(0, ItemField::InGameName), 152);
  EXPECT_EQ(ItemColumn(24, ItemField::Type), 151 + 7 * 24 + 3);
  EXPECT_EQ(ItemColumn(88, ItemField::Mass), 773);
}

TEST(ItemType, ReadsAsStrtolInBase10WithSaturation) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"67", 67},
      {"NULL", 0},
      {"", 0},
      {"abc", 0},
      {"300", 300},
      {"-1", -1},
      {" 5x", 5},  // digits up to the first other character
      {"0x20", 0},  // base 10: the x ends the number
      {"999999999999", kMax},
      {"-999999999999", kMin},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"99999999999999999999999999999999", kMax},
      {"+12", 12},
      {"\t\n\v\f\r 7", 7},
      {"0067", 67},
      {"--5", 0},
      {"- 5", 0},
      {"+", 0},
      {"12 34", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseItemType(c.text), c.value) << '"' << c.text << '"';
}

TEST(ItemType, FlagsAreTheEightLowBits) {
  struct Case {
    std::int32_t type;
    unsigned flags;  // bit i set: flag i checked
  };
  const Case cases[] = {{67, 0x43}, {300, 0x2C}, {-1, 0xFF}, {0, 0}, {kMax, 0xFF}, {kMin, 0},
                        {256, 0}};
  for (const Case& c : cases)
    for (int flag = 0; flag < kItemTypeFlagCount; ++flag)
      EXPECT_EQ(HasItemTypeFlag(c.type, flag), ((c.flags >> flag) & 1) != 0)
          << c.type << " flag " << flag;
}

TEST(ItemType, CheckedFlagsGiveTheirSumInPlainDecimal) {
  const bool none[kItemTypeFlagCount] = {};
  const bool all[kItemTypeFlagCount] = {true, true, true, true, true, true, true, true};
  const bool from300[kItemTypeFlagCount] = {true, false, true, true, false, true, false, false};
  const bool allButBuilding[kItemTypeFlagCount] = {true, true, true, true, true, true, true, false};
  EXPECT_EQ(ItemTypeText(none), "0");
  EXPECT_EQ(ItemTypeText(all), "255");
  EXPECT_EQ(ItemTypeText(from300), "45");
  EXPECT_EQ(ItemTypeText(allButBuilding), "127");
}

}  // namespace
}  // namespace voraroz
