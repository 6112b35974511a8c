// The File menu's preset files: export the shown preset, import a file as a new preset that the
// editor then shows, and a bad file reported without a change.

#include "gui/frame_fixture.h"

#include "store/builtin_data.h"

#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/slider.h>

#include <nlohmann/json.hpp>

namespace voraroz::testing {
namespace {

class PresetFileMenuTest : public FrameTest {};

TEST_F(PresetFileMenuTest, ExportAndImportThroughTheFileMenu) {
  StartFrame();
  ASSERT_FALSE(m_frame->StartupFailed()) << m_frame->StartupError();
  wxMenuBar* menuBar = m_frame->GetMenuBar();
  ASSERT_NE(menuBar->FindItem(Voraroz_PatcherFrame::ID_MENUEXPORTPRESET), nullptr);
  EXPECT_EQ(wxMenuItem::GetLabelText(menuBar->GetLabel(Voraroz_PatcherFrame::ID_MENUEXPORTPRESET)),
            wxString::FromUTF8("Export Preset\u2026"));
  EXPECT_EQ(wxMenuItem::GetLabelText(menuBar->GetLabel(Voraroz_PatcherFrame::ID_MENUIMPORTPRESET)),
            wxString::FromUTF8("Import Preset\u2026"));

  // Preset 1 is exported whole without a question (its changes against itself are none); a
  // cancelled file dialog writes nothing.
  std::vector<wxString> questions;
  int answer = 2;
  m_frame->SetUserAnswerer([&](const wxString& question, const std::vector<wxString>& answers,
                               int safeAnswer) {
    questions.push_back(question);
    EXPECT_EQ(answers, (std::vector<wxString>{"Changes Only", "Whole Preset", "Cancel"}));
    EXPECT_EQ(safeAnswer, 2);
    return answer;
  });
  {
    DialogAnswer cancel(wxID_CANCEL);
    Menu(Voraroz_PatcherFrame::ID_MENUEXPORTPRESET);
    EXPECT_EQ(cancel.shown, 1);
    Menu(Voraroz_PatcherFrame::ID_MENUIMPORTPRESET);
    EXPECT_EQ(cancel.shown, 2);
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(RowCount("UIM06"), 1);
  // Counted as a patch counts them, the two empty fields apart.
  m_frame->ExportPresetTo(WorkFile("whole.json"), false);
  EXPECT_EQ(m_frame->InfoBarText(),
            "Exported preset 1 of UIM06 to whole.json: 939 values and 2 empty fields.");

  // A mod: preset 1 with two values changed, as another user would send it.
  const wxString mod = WorkFile("mod.json");
  WriteFileBytes(mod, R"({
  "format": "voraroz-preset",
  "formatVersion": 1,
  "version": "UIM06",
  "preset": 2,
  "changesAgainstPreset": 1,
  "values": { "Cell1_Storage": "2500000", "Moth1_Name": "Luna Moth" }
})");
  m_frame->ImportPresetFrom(mod);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(RowCount("UIM06"), 2);
  EXPECT_EQ(Find<wxSlider>("ID_SLIDER1")->GetValue(), 2);
  EXPECT_EQ(Cell("ID_GRID1", 0, 0), "2500000");
  EXPECT_EQ(Cell("ID_GRID3", 0, 1), "Luna Moth");
  EXPECT_EQ(Cell("ID_GRID1", 0, 1), "410");
  EXPECT_EQ(Status(), "Ready");
  EXPECT_EQ(m_frame->InfoBarText(), "Imported mod.json into UIM06 as preset 2.");

  // Another preset: Export asks, whole or changes only; "Cancel" ends it before the file dialog.
  {
    DialogAnswer cancel(wxID_CANCEL);
    Menu(Voraroz_PatcherFrame::ID_MENUEXPORTPRESET);
    EXPECT_EQ(cancel.shown, 0);
    answer = 0;
    Menu(Voraroz_PatcherFrame::ID_MENUEXPORTPRESET);
    EXPECT_EQ(cancel.shown, 1);
  }
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], "Export preset 2 of \"UIM06\" as \"Changes Only\", the values that "
                          "differ from preset 1 (a mod to share), or as \"Whole Preset\", every "
                          "value?");

  // Exporting the shown preset as changes gives the mod's two values back.
  const wxString exported = WorkFile("exported.json");
  m_frame->ExportPresetTo(exported, true);
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(m_frame->InfoBarText(),
            "Exported preset 2 of UIM06 to exported.json: 2 values that differ from preset 1.");
  const auto document = nlohmann::json::parse(ReadFileBytes(exported));
  EXPECT_EQ(document["preset"], 2);
  EXPECT_EQ(document["values"],
            nlohmann::json::parse(R"({"Cell1_Storage": "2500000", "Moth1_Name": "Luna Moth"})"));
  m_frame->ExportPresetTo(exported, false);
  EXPECT_EQ(nlohmann::json::parse(ReadFileBytes(exported))["values"].size(),
            static_cast<size_t>(kVersionColumnCount));
}

TEST_F(PresetFileMenuTest, ABadFileIsReportedByNameAndChangesNothing) {
  StartFrame();
  ASSERT_FALSE(m_frame->StartupFailed()) << m_frame->StartupError();
  const wxString bad = WorkFile("broken mod.json");
  WriteFileBytes(bad, R"({"format": "voraroz-preset", "formatVersion": 1, "values": {"Cell1_Storage": 5, "Nope": "1"}})");
  const std::string before = ReadFileBytes(WorkFile("Voraroz Patcher.db"));
  m_frame->ImportPresetFrom(bad);
  const wxString problems = LoggedProblems();
  EXPECT_NE(problems.Find("\"broken mod.json\" was not imported"), wxNOT_FOUND) << problems;
  EXPECT_NE(problems.Find("Cell1_Storage: the value is a number, not a text"), wxNOT_FOUND);
  EXPECT_NE(problems.Find("\"Nope\" is not a column"), wxNOT_FOUND);
  EXPECT_EQ(ReadFileBytes(WorkFile("Voraroz Patcher.db")), before);
  EXPECT_EQ(RowCount("UIM06"), 1);
  EXPECT_EQ(Status(), "Ready");
}

}  // namespace
}  // namespace voraroz::testing
