// What the window marks and finds in a preset: the fields that differ from preset 1 with the
// words the status bar and the tooltips use, and the fields a query finds, in the order of the
// pages, going round.

#include "presets/field_find.h"
#include "presets/preset_differences.h"

#include "items/item_slots.h"
#include "presets/edited_preset.h"
#include "store/builtin_data.h"
#include "store/field_catalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace voraroz {
namespace {

// The built-in defaults as a row, as preset 1 of a new database holds them.
PresetRow DefaultsRow() {
  auto names = std::make_shared<std::vector<wxString>>();
  PresetRow row;
  for (const BuiltinColumn& column : BuiltinColumns()) {
    names->push_back(column.name);
    row.values.push_back(column.value);
    row.nulls.push_back(false);
  }
  row.names = names;
  return row;
}

std::vector<wxString> DefaultTexts() { return DefaultsRow().values; }

const int kTrigger = 15;  // the item "Fusion Trigger" of the built-in data set

TEST(DefaultsComparisonTest, MarksTheFieldsThatDifferFromPresetOne) {
  const PresetRow defaults = DefaultsRow();
  EXPECT_EQ(CompareWithDefaults(defaults, defaults).count, 0);
  EXPECT_EQ(CompareWithDefaults(defaults, defaults).Summary(), "No field differs from preset 1");

  PresetRow changed = defaults;
  changed.values[4] = "900";                                        // Cell 2's recharge time
  changed.values[ItemColumn(kTrigger, ItemField::Price)] = "1";
  changed.nulls[ItemColumn(kTrigger, ItemField::Price) + 1] = true;  // NULL: an empty text
  changed.values[ItemColumn(kTrigger, ItemField::Price) + 1].clear();
  const DefaultsComparison comparison = CompareWithDefaults(changed, defaults);
  EXPECT_EQ(comparison.Columns(),
            (std::vector<int>{4, ItemColumn(kTrigger, ItemField::Price),
                              ItemColumn(kTrigger, ItemField::Type)}));
  EXPECT_EQ(comparison.Summary(), "3 fields differ from preset 1");
  EXPECT_TRUE(comparison.ItemDiffers(kTrigger));
  EXPECT_FALSE(comparison.ItemDiffers(kTrigger + 1));

  // The editor's shown texts compare the same way; a NULL default and an empty text are alike.
  std::vector<wxString> texts = changed.values;
  PresetRow nullDefault = defaults;
  nullDefault.nulls[0] = true;
  nullDefault.values[0].clear();
  texts[0].clear();
  EXPECT_EQ(CompareWithDefaults(texts, nullDefault).count, 3);
  texts[0] = "1";
  EXPECT_EQ(CompareWithDefaults(texts, nullDefault).count, 4);

  DefaultsComparison many;
  many.count = 1234;
  EXPECT_EQ(many.Summary(), "1,234 fields differ from preset 1");
  many.count = 1;
  EXPECT_EQ(many.Summary(), "1 field differs from preset 1");
}

TEST(DefaultsComparisonTest, TheTipNamesTheFieldTheDefaultAndTheSavedValue) {
  const wxString label = VersionFields()[4].label;
  EXPECT_EQ(DifferenceTip(label, "810", "900"),
            wxString::FromUTF8("Cells \xE2\x80\xBA Cell 2 \xE2\x80\xBA Recharge Time \xE2\x80\x94 "
                               "default \"810\", saved \"900\""));
  EXPECT_EQ(DifferenceTip("Moth", "", "a\x1b", wxString("b")),
            wxString::FromUTF8("Moth \xE2\x80\x94 default (empty), saved \"a\\u001b\", edited \"b\""));
  // Quoted, blanks at the ends show.
  EXPECT_EQ(DifferenceTip("Moth", "Silver Y", " Silver Y ", wxString("Silver Yacht of the Long Long Na")),
            wxString::FromUTF8("Moth \xE2\x80\x94 default \"Silver Y\", saved \" Silver Y \", "
                               "edited \"Silver Yacht of the Long Long Na\""));
}

TEST(FieldFindTest, FindsByLabelColumnItemNameAndValue) {
  std::vector<wxString> texts = DefaultTexts();
  texts[ItemColumn(kTrigger, ItemField::InGameName)] = "Plasma Trigger";  // renamed by the user
  texts[40] = "7654321";
  const int triggerFirst = ItemColumn(kTrigger, ItemField::TerminalName);

  struct Case {
    const char* query;
    std::vector<FieldHit> hits;  // all of them, in order
  };
  auto item = [](int first, FindReason reason) {
    std::vector<FieldHit> hits;
    for (int field = 0; field < kItemFieldCount; ++field) hits.push_back({first + field, reason});
    return hits;
  };
  const Case cases[] = {
      // In any case: the five cells' recharge times by label, then three items' descriptions
      // by value, in the order of the pages.
      {"RECHARGE", {{1, FindReason::Label}, {4, FindReason::Label}, {7, FindReason::Label},
                    {10, FindReason::Label}, {13, FindReason::Label}, {296, FindReason::Value},
                    {310, FindReason::Value}, {324, FindReason::Value}}},
      {"cell 2 recharge", {{4, FindReason::Label}}},
      {"Cell2_Recharge", {{4, FindReason::ColumnName}}},
      // The built-in name is in the labels; the name the preset gives it finds the same item.
      {"Fusion Trigger", item(triggerFirst, FindReason::Label)},
      {"plasma trigger", item(triggerFirst, FindReason::ItemName)},
      {"7654321", {{40, FindReason::Value}}},
      {"no such thing anywhere", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const std::vector<FieldHit> hits = FindFields(texts, c.query);
    ASSERT_EQ(hits.size(), c.hits.size());
    for (size_t at = 0; at < hits.size(); ++at) {
      EXPECT_EQ(hits[at].column, c.hits[at].column) << "hit " << at;
      EXPECT_EQ(hits[at].reason, c.hits[at].reason) << "hit " << at;
    }
  }
}

// The editor's unsaved edits are found as it shows them.
TEST(FieldFindTest, FindsWhatTheEditorShows) {
  EditedPreset editor;
  editor.Load("UIM06", 2, DefaultsRow(), EditedPreset::Checks::VersionFields);
  EXPECT_TRUE(FindFields(editor, "7654321").empty());
  editor.Edit(40, "7654321");
  const std::vector<FieldHit> hits = FindFields(editor, "7654321");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].column, 40);
}

TEST(FieldFindTest, TheHitsGoRoundAndSayWhereYouAre) {
  EXPECT_EQ(NextHit(0, 7), 1u);
  EXPECT_EQ(NextHit(6, 7), 0u);
  EXPECT_EQ(NextHit(0, 7, true), 6u);
  EXPECT_EQ(NextHit(3, 7, true), 2u);
  EXPECT_EQ(NextHit(0, 0), 0u);
  EXPECT_EQ(HitPosition(1, 7), "2 of 7");
  EXPECT_EQ(HitPosition(0, 0), "No field found");
}

}  // namespace
}  // namespace voraroz
