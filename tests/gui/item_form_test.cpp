// The item list, the item form and the eight "Item Type Helper" boxes, through the real window.

#include "gui/frame_fixture.h"

#include "items/item_slots.h"
#include "store/builtin_data.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <optional>

namespace voraroz::testing {
namespace {

// The boxes in bit order: Tradeable 1 ... Building 128.
const char* const kFlagNames[kItemTypeFlagCount] = {"ID_CHECKBOX3", "ID_CHECKBOX4", "ID_CHECKBOX5",
                                                    "ID_CHECKBOX6", "ID_CHECKBOX7", "ID_CHECKBOX8",
                                                    "ID_CHECKBOX9", "ID_CHECKBOX10"};

class ItemFormTest : public FrameTest {
 protected:
  // The list is used on its page, shown first as a user shows it.
  void SelectItem(int item) {
    ShowPage(kItemsPage);
    Select("ID_LISTBOX1", item);
  }

  wxString Text(const char* name) { return Find<wxTextCtrl>(name)->GetValue(); }

  // The checked boxes as bits, and whether every box is enabled (1), none is (0) or some are (-1).
  unsigned Flags() {
    unsigned bits = 0;
    for (int flag = 0; flag < kItemTypeFlagCount; ++flag)
      if (Find<wxCheckBox>(kFlagNames[flag])->GetValue()) bits |= 1u << flag;
    return bits;
  }
  int FlagsEnabled() {
    int enabled = 0;
    for (const char* name : kFlagNames) enabled += Find<wxCheckBox>(name)->IsEnabled();
    return enabled == kItemTypeFlagCount ? 1 : enabled == 0 ? 0 : -1;
  }
};

TEST_F(ItemFormTest, SelectingAnItemFillsTheFormFromTheShownPreset) {
  StartFrame();
  SelectItem(24);
  EXPECT_EQ(Text("ID_TEXTCTRL1"), "fusioncell");
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "Fusion Cell");
  EXPECT_EQ(Text("ID_TEXTCTRL3"), "15000");
  EXPECT_EQ(Text("ID_TEXTCTRL7"), "67");
  EXPECT_EQ(Text("ID_TEXTCTRL4"), "CELL5.SHP");
  EXPECT_TRUE(Text("ID_TEXTCTRL6").StartsWith("A fusion powered cell.")) << Text("ID_TEXTCTRL6");
  EXPECT_EQ(Text("ID_TEXTCTRL5"), "5");
  EXPECT_EQ(Flags(), 1u | 2u | 64u);  // Tradeable, Mountable, Fusion
  EXPECT_EQ(FlagsEnabled(), 1);

  // An edit is kept with its item when another item is chosen, until the next load.
  Find<wxTextCtrl>("ID_TEXTCTRL2")->SetValue("typed");
  SelectItem(0);
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "Ore");
  EXPECT_EQ(Flags(), 1u);
  SelectItem(24);
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "typed");
  EXPECT_EQ(Text("ID_TEXTCTRL1"), "fusioncell");

  // A selection event without a selection leaves the fields and idles the boxes.
  auto* list = Find<wxListBox>("ID_LISTBOX1");
  list->SetSelection(wxNOT_FOUND);
  wxCommandEvent none(wxEVT_LISTBOX, list->GetId());
  none.SetInt(-1);
  list->ProcessWindowEvent(none);
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "typed");
  EXPECT_EQ(Flags(), 0u);
  EXPECT_EQ(FlagsEnabled(), 0);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ItemFormTest, TheFormReadsTheLoadedPresetWhateverChangedSince) {
  StartFrame();
  Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
  Db().ExecuteUpdate("UPDATE UIM06 SET Ore_Price = 'second' WHERE rowid = 2;");
  StartFrame();
  MoveSlider("ID_SLIDER1", 2);
  // Another name typed into the version list, and the stored row changed behind the editor: the
  // form still shows the preset the editor shows.
  Find<wxComboBox>("ID_COMBOBOX1")->ChangeValue("UIM06_OFFS");
  Db().ExecuteUpdate("UPDATE UIM06 SET Ore_Price = 'changed later' WHERE rowid = 2;");
  SelectItem(0);
  EXPECT_EQ(Text("ID_TEXTCTRL3"), "second");
  EXPECT_EQ(FlagsEnabled(), 1);
}

TEST_F(ItemFormTest, WithDisplayOffsetsTheListKeepsNamesAndTheBoxesStayIdle) {
  StartFrame();
  Db().ExecuteUpdate("UPDATE UIM06_OFFS SET Ore_Type = '300';");
  StartFrame();
  // The list, shown before, changes its names with the table shown.
  ShowPage(kItemsPage);
  Toggle("ID_CHECKBOX2");
  auto* list = Find<wxListBox>("ID_LISTBOX1");
  EXPECT_EQ(list->GetString(0), "Ore");
  EXPECT_EQ(list->GetString(88), "Narcotron");
  SelectItem(0);
  EXPECT_EQ(Text("ID_TEXTCTRL1"), "0xf2608");
  // Even a type offset that reads as a number leaves the boxes idle.
  EXPECT_EQ(Text("ID_TEXTCTRL7"), "300");
  EXPECT_EQ(Flags(), 0u);
  EXPECT_EQ(FlagsEnabled(), 0);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ItemFormTest, TheBoxesShowTheTypeTextAndAClickRewritesIt) {
  struct Case {
    std::optional<const char*> type;  // no value: SQL NULL
    const char* shown;                // the field's text
    unsigned flags;
    int click;                       // the box clicked afterwards, -1 for none
    const char* afterClick;
    unsigned flagsAfterClick;
  };
  const Case cases[] = {
      {"67", "67", 0x43, -1, "67", 0x43},
      {std::nullopt, "", 0, -1, "", 0},  // NULL shows as no value
      {"", "", 0, -1, "", 0},
      {"letters", "letters", 0, -1, "letters", 0},
      {"300", "300", 0x2C, 0, "45", 0x2D},  // bits above 128 go with the click
      {"-1", "-1", 0xFF, 7, "127", 0x7F},
      {" 5x", " 5x", 0x05, -1, " 5x", 0x05},
      {"0x20", "0x20", 0, 5, "32", 0x20},
      {"999999999999", "999999999999", 0xFF, -1, "999999999999", 0xFF},
      {"letters", "letters", 0, 3, "8", 0x08},
  };
  StartFrame();
  bool edited = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A click before edited the form: leaving the preset asks, and the edit is discarded.
    if (edited) Answer({1});
    wxSQLite3Statement update = Db().PrepareStatement("UPDATE UIM06 SET Ore_Type = ?;");
    if (c.type)
      update.Bind(1, wxString(*c.type));
    else
      update.BindNull(1);
    update.ExecuteUpdate();
    MoveSlider("ID_SLIDER1", 1);
    SelectItem(0);
    EXPECT_EQ(Text("ID_TEXTCTRL7"), c.shown);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(FlagsEnabled(), 1);
    if (c.click >= 0) Toggle(kFlagNames[c.click]);
    edited = wxString(c.afterClick) != c.shown;
    EXPECT_EQ(Text("ID_TEXTCTRL7"), c.afterClick);
    EXPECT_EQ(Flags(), c.flagsAfterClick);
  }

  // Typing into the field leaves the boxes as they are; Save stores the field.
  Find<wxTextCtrl>("ID_TEXTCTRL7")->SetValue("1");
  EXPECT_EQ(Flags(), 0x08u);
  Click("ID_BUTTON1");
  EXPECT_EQ(Value("UIM06", 1, ItemColumn(0, ItemField::Type)), "1");
  // The item stays in the form after the save, its boxes showing the saved type.
  EXPECT_EQ(Text("ID_TEXTCTRL7"), "1");
  EXPECT_EQ(Flags(), 0x01u);
  EXPECT_EQ(FlagsEnabled(), 1);
  EXPECT_EQ(LoggedProblems(), "");
}

TEST_F(ItemFormTest, CtrlSKeepsTheItemBeingEditedInTheForm) {
  StartFrame();
  m_frame->Raise();
  SelectItem(24);
  auto* price = Find<wxTextCtrl>("ID_TEXTCTRL3");
  wxUIActionSimulator input;
  input.MouseMove(price->GetScreenRect().GetPosition() + price->GetSize() / 2);
  wxYield();
  input.MouseClick();
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == price; }));
  price->SelectAll();
  input.Text("16500");
  ASSERT_TRUE(WaitFor([&] { return price->GetValue() == "16500"; }));

  input.Char('s', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return Value("UIM06", 1, ItemColumn(24, ItemField::Price)) == "16500"; }));
  EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetSelection(), 24);
  EXPECT_EQ(Text("ID_TEXTCTRL3"), "16500");
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "Fusion Cell");
  EXPECT_EQ(Flags(), 1u | 2u | 64u);
  EXPECT_EQ(wxWindow::FindFocus(), price);
  EXPECT_FALSE(m_frame->GetTitle().EndsWith(" *"));

  // Typing on after the save edits the same item.
  input.Text("1");
  ASSERT_TRUE(WaitFor([&] { return price->GetValue() == "165001"; }));
  EXPECT_EQ(m_frame->Editor().Text(ItemColumn(24, ItemField::Price)), "165001");
  EXPECT_EQ(LoggedProblems(), "");
}

// Moving the slider keeps the item picked, shown from the new preset, and typing goes on into it;
// a form that holds no item takes no typing.
TEST_F(ItemFormTest, TheItemPickedStaysPickedAcrossPresets) {
  const int pureWater = 1;
  const char* const fields[] = {"ID_TEXTCTRL1", "ID_TEXTCTRL2", "ID_TEXTCTRL3", "ID_TEXTCTRL4",
                                "ID_TEXTCTRL5", "ID_TEXTCTRL6", "ID_TEXTCTRL7"};
  StartFrame();
  Db().ExecuteUpdate("INSERT INTO UIM06 SELECT * FROM UIM06;");
  Db().ExecuteUpdate("UPDATE UIM06 SET Pure_Water_Price = '175' WHERE rowid = 2;");
  StartFrame();
  m_frame->Raise();
  ShowPage(kItemsPage);
  for (const char* name : fields) EXPECT_FALSE(Find<wxTextCtrl>(name)->IsEnabled()) << name;

  SelectItem(pureWater);
  EXPECT_EQ(Text("ID_TEXTCTRL3"), "150");
  MoveSlider("ID_SLIDER1", 2);
  EXPECT_EQ(Find<wxListBox>("ID_LISTBOX1")->GetSelection(), pureWater);
  EXPECT_EQ(Text("ID_TEXTCTRL2"), "Pure Water");
  EXPECT_EQ(Text("ID_TEXTCTRL3"), "175");
  EXPECT_EQ(Flags(), 1u);
  for (const char* name : fields) EXPECT_TRUE(Find<wxTextCtrl>(name)->IsEnabled()) << name;

  auto* price = Find<wxTextCtrl>("ID_TEXTCTRL3");
  ASSERT_TRUE(ClickWithMouse(price));
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == price; }));
  price->SelectAll();
  wxUIActionSimulator input;
  input.Text("777");
  ASSERT_TRUE(WaitFor([&] { return price->GetValue() == "777"; })) << price->GetValue();
  EXPECT_EQ(m_frame->Editor().Text(ItemColumn(pureWater, ItemField::Price)), "777");
  EXPECT_TRUE(m_frame->GetTitle().EndsWith(" *"));
  EXPECT_EQ(LoggedProblems(), "");
}

// Ctrl+V into the description of a preset not edited yet: the text goes in, and the field is
// marked once the toolkit has inserted it (a new font rewrites the field's text).
TEST_F(ItemFormTest, CtrlVIntoTheDescriptionIsKeptAndMarked) {
  StartFrame();
  m_frame->Raise();
  SelectItem(1);
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(" Cold."));
  wxTheClipboard->Close();
  auto* description = Find<wxTextCtrl>("ID_TEXTCTRL6");
  ASSERT_TRUE(ClickWithMouse(description));
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == description; }));
  description->SetInsertionPointEnd();
  wxUIActionSimulator input;
  input.Char('v', wxMOD_CONTROL);
  const wxString pasted = "Clean water distilled for drinking and for the hydroponic farms. Cold.";
  ASSERT_TRUE(WaitFor([&] { return description->GetValue() == pasted; }))
      << description->GetValue();
  EXPECT_TRUE(WaitFor([&] { return description->GetFont().GetStyle() == wxFONTSTYLE_ITALIC; }));
  EXPECT_EQ(m_frame->Editor().Text(ItemColumn(1, ItemField::Description)), pasted);
  // The caret stays at the end of the text pasted.
  input.Text("x");
  EXPECT_TRUE(WaitFor([&] { return description->GetValue() == pasted + "x"; }))
      << description->GetValue();
  EXPECT_EQ(LoggedProblems(), "");
}

// Ticking "Weapon" is an edit of Item Type, marked at once, taken back by one Undo.
TEST_F(ItemFormTest, ATypeBoxIsOneMarkedEditOfItemType) {
  const int scrapMetal = 3;
  StartFrame();
  m_frame->Raise();
  SelectItem(scrapMetal);
  auto* type = Find<wxTextCtrl>("ID_TEXTCTRL7");
  ASSERT_EQ(type->GetValue(), "1");
  ASSERT_TRUE(ClickWithMouse(Find<wxCheckBox>("ID_CHECKBOX5")));
  ASSERT_TRUE(WaitFor([&] { return type->GetValue() == "5"; }));
  EXPECT_EQ(type->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
  EXPECT_TRUE(type->GetToolTipText().EndsWith("saved \"1\", edited \"5\"")) << type->GetToolTipText();
  EXPECT_TRUE(m_frame->GetTitle().EndsWith(" *"));

  Menu(Voraroz_PatcherFrame::ID_MENUUNDO);
  EXPECT_EQ(type->GetValue(), "1");
  EXPECT_EQ(Flags(), 1u);
  EXPECT_NE(type->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
  EXPECT_EQ(type->GetToolTipText(), "");
  EXPECT_FALSE(m_frame->GetTitle().EndsWith(" *"));
  EXPECT_EQ(LoggedProblems(), "");
}

}  // namespace
}  // namespace voraroz::testing
