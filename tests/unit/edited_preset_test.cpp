// The edited preset without a window: edits on top of the loaded row, the unsaved state, the fit of
// each value, and undo and redo through saves, replacements and reverts.

#include "presets/edited_preset.h"
#include "presets/pasted_text.h"

#include "store/builtin_data.h"
#include "store/field_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace voraroz {
namespace {

// A row of the version's 941 columns: column i holds "v<i>", column 2 is NULL.
PresetRow VersionRow(const wxString& prefix = "v") {
  auto names = std::make_shared<std::vector<wxString>>();
  PresetRow row;
  for (const FieldInfo& field : VersionFields()) {
    names->push_back(field.name);
    row.values.push_back(wxString::Format("%s%d", prefix, field.column));
    row.nulls.push_back(false);
  }
  row.values[2].clear();
  row.nulls[2] = true;
  row.names = names;
  return row;
}

// One action on the model, then what it must show: the texts of columns 0 and 1, and whether it
// holds unsaved edits.
struct Step {
  const char* action;  // "edit0:<text>", "edit1:<text>", "type0:<text>", "undo", "redo",
                       // "save", "revert", "defaults"
  const char* column0;
  const char* column1;
  bool unsaved;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

void Act(EditedPreset& model, const std::string& action) {
  if (action.rfind("edit", 0) == 0)
    model.Edit(action[4] - '0', wxString::FromUTF8(action.substr(6)));
  else if (action.rfind("type", 0) == 0)
    model.Edit(action[4] - '0', wxString::FromUTF8(action.substr(6)), true);
  else if (action == "undo")
    model.Undo();
  else if (action == "redo")
    model.Redo();
  else if (action == "save")
    model.Saved(std::nullopt);
  else if (action == "revert")
    model.RevertToSaved();
  else if (action == "defaults")
    model.Replaced(VersionRow("d"), "Defaults");
}

TEST(EditedPresetTest, SequencesOfEditsUndoAndRedo) {
  const std::vector<Sequence> sequences = {
      {"edit, edit, undo, redo, undo to the loaded state",
       {{"edit0:a", "a", "v1", true},
        {"edit1:b", "a", "b", true},
        {"undo", "a", "v1", true},
        {"redo", "a", "b", true},
        {"undo", "a", "v1", true},
        {"undo", "v0", "v1", false},
        {"undo", "v0", "v1", false},  // nothing left to undo
        {"redo", "a", "v1", true}}},
      {"a new edit drops what could be redone",
       {{"edit0:a", "a", "v1", true},
        {"undo", "v0", "v1", false},
        {"edit1:b", "v0", "b", true},
        {"redo", "v0", "b", true}}},
      {"typing into one field is one step; another field starts the next",
       {{"type0:a", "a", "v1", true},
        {"type0:ab", "ab", "v1", true},
        {"type1:x", "ab", "x", true},
        {"type0:abc", "abc", "x", true},
        {"undo", "ab", "x", true},
        {"undo", "ab", "v1", true},
        {"undo", "v0", "v1", false}}},
      {"typing back to the loaded text leaves nothing to undo",
       {{"type0:v", "v", "v1", true}, {"type0:v0", "v0", "v1", false}, {"undo", "v0", "v1", false}}},
      {"a save keeps the history: undo makes the editor differ from the saved row again",
       {{"edit0:a", "a", "v1", true},
        {"save", "a", "v1", false},
        {"edit0:b", "b", "v1", true},
        {"undo", "a", "v1", false},  // back at the saved values: not unsaved
        {"undo", "v0", "v1", true},
        {"redo", "a", "v1", false}}},
      {"typing after a save is a step of its own: one undo goes back to the saved text",
       {{"type0:a", "a", "v1", true},
        {"save", "a", "v1", false},
        {"type0:ab", "ab", "v1", true},
        {"undo", "a", "v1", false},
        {"undo", "v0", "v1", true},
        {"redo", "a", "v1", false}}},
      {"typing that changes nothing after a save does not reopen the step before it",
       {{"type0:a", "a", "v1", true},
        {"save", "a", "v1", false},
        {"type0:a", "a", "v1", false},
        {"type0:ab", "ab", "v1", true},
        {"undo", "a", "v1", false}}},
      {"revert to saved is a step of its own",
       {{"edit0:a", "a", "v1", true},
        {"edit1:b", "a", "b", true},
        {"revert", "v0", "v1", false},
        {"undo", "a", "b", true}}},
      {"defaults replaces the row as saved, and its undo brings the edits back unsaved",
       {{"edit0:a", "a", "v1", true},
        {"defaults", "d0", "d1", false},
        {"undo", "a", "v1", true},
        {"undo", "v0", "v1", true},
        {"redo", "a", "v1", true},
        {"redo", "d0", "d1", false}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    EditedPreset model;
    model.Load("UIM06", 2, VersionRow(), EditedPreset::Checks::VersionFields);
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
      const Step& step = sequence.steps[i];
      SCOPED_TRACE(testing::Message() << "step " << i + 1 << ": " << step.action);
      Act(model, step.action);
      EXPECT_EQ(model.Text(0), wxString::FromUTF8(step.column0));
      EXPECT_EQ(model.Text(1), wxString::FromUTF8(step.column1));
      EXPECT_EQ(model.HasUnsavedEdits(), step.unsaved);
    }
  }
}

TEST(EditedPresetTest, SaveWritesOnlyTheEditsAndKeepsNullsOtherwise) {
  EditedPreset model;
  model.Load("UIM06", 1, VersionRow(), EditedPreset::Checks::VersionFields);
  model.Edit(5, "x");
  model.Edit(2, "");  // NULL shows as empty: no change
  model.Edit(7, "v7");  // the loaded text: no change
  const std::vector<ColumnText> changes = model.Changes();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].column, 5);
  EXPECT_EQ(changes[0].text, "x");
  const std::vector<ColumnText> all = model.AllColumns();
  ASSERT_EQ(all.size(), VersionFields().size());
  EXPECT_TRUE(all[2].null);
  EXPECT_EQ(all[5].text, "x");
  EXPECT_EQ(all[6].text, "v6");
}

TEST(EditedPresetTest, LabelsNameTheFieldAndLoadingStartsANewHistory) {
  EditedPreset model;
  model.Load("UIM06", 1, VersionRow(), EditedPreset::Checks::VersionFields);
  EXPECT_FALSE(model.CanUndo());
  model.Edit(3, "9");
  EXPECT_EQ(model.UndoLabel(), VersionFields()[3].label);
  model.Replaced(VersionRow("d"), "Defaults");
  EXPECT_EQ(model.UndoLabel(), "Defaults");
  model.Undo();
  EXPECT_TRUE(model.CanRedo());
  EXPECT_EQ(model.RedoLabel(), "Defaults");
  model.Load("UIM06", 2, VersionRow(), EditedPreset::Checks::VersionFields);
  EXPECT_FALSE(model.CanUndo());
  EXPECT_FALSE(model.CanRedo());
  EXPECT_FALSE(model.HasUnsavedEdits());
}

TEST(EditedPresetTest, FitIsCheckedForVersionFieldsOnly) {
  // Column 0 is a number field.
  ASSERT_EQ(VersionFields()[0].kind, FieldKind::Number);
  EditedPreset model;
  model.Load("UIM06", 1, VersionRow(), EditedPreset::Checks::VersionFields);
  model.Edit(0, "12");
  EXPECT_FALSE(model.Problem(0));
  model.Edit(0, "9OO");
  ASSERT_TRUE(model.Problem(0));
  const std::vector<wxString> problems = model.Problems();
  // The built-in row holds "v<i>" everywhere: every number field is named, the edited one too.
  EXPECT_NE(std::find(problems.begin(), problems.end(),
                      VersionFields()[0].label + ": " + *model.Problem(0)),
            problems.end());
  // Offsets and custom tables hold free form.
  model.Load("UIM06_OFFS", 1, VersionRow(), EditedPreset::Checks::None);
  model.Edit(0, "9OO");
  EXPECT_FALSE(model.Problem(0));
  EXPECT_TRUE(model.Problems().empty());
  EXPECT_EQ(model.ColumnLabel(0), VersionFields()[0].name);
}

TEST(EditedPresetTest, ObserversHearWhichColumnsChanged) {
  EditedPreset model;
  std::vector<std::pair<std::vector<int>, bool>> heard;
  model.Observe([&](const std::vector<int>& columns, bool reloaded) {
    heard.emplace_back(columns, reloaded);
  });
  model.Load("UIM06", 1, VersionRow(), EditedPreset::Checks::VersionFields);
  model.Edit({{4, "a"}, {6, "b"}, {8, "v8"}}, "Paste");
  model.Undo();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_TRUE(heard[0].second);
  EXPECT_EQ(heard[1].first, (std::vector<int>{4, 6}));
  EXPECT_EQ(heard[2].first, (std::vector<int>{4, 6}));
  EXPECT_EQ(model.RedoLabel(), "Paste");
}

TEST(PastedTextTest, RowsOnLinesAndCellsBetweenTabs) {
  using Rows = std::vector<std::vector<wxString>>;
  const struct {
    const char* text;
    Rows rows;
  } cases[] = {
      {"", {}},
      {"7", {{"7"}}},
      {"1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},  // a spreadsheet's copy ends in a line end
      {"1\t2\r\n3\r\n", {{"1", "2"}, {"3"}}},
      {"a\t\tc", {{"a", "", "c"}}},  // an empty cell between tabs stays a cell
      {"\n\nx", {{""}, {""}, {"x"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPastedText(c.text), c.rows) << c.text;
}

// A paste is read no further than the grid reaches, and a zero character is kept written out,
// never ending the cell's text where it stands.
TEST(PastedTextTest, ReadingStopsAtTheGridsEdgeAndKeepsZeroCharactersWrittenOut) {
  using Rows = std::vector<std::vector<wxString>>;
  const PastedCells cut = ReadPastedText("1\t2\t3\r\n4\t5\t6\n7\t8\t9\n", 2, 2);
  EXPECT_EQ(cut.rows, (Rows{{"1", "2"}, {"4", "5"}}));
  EXPECT_FALSE(cut.zeroCharacters);
  const PastedCells zero = ReadPastedText(wxString("X\0Y\tZ", 5));
  EXPECT_EQ(zero.rows, (Rows{{"X\\0Y", "Z"}}));
  EXPECT_TRUE(zero.zeroCharacters);
}

}  // namespace
}  // namespace voraroz
