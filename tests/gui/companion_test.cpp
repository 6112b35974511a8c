// The window and the companion file beside its database: one that cannot be used stops nothing
// and is said once; a loaded database's companion file is never the window's.

#include "gui/frame_fixture.h"

#include "presets/preset_history.h"
#include "store/companion_file.h"
#include "store/version_store.h"
#include "window/exchange_panel.h"

#include <wx/wxsqlite3.h>

#include <string>

namespace voraroz::testing {
namespace {

class CompanionWindowTest : public FrameTest {};

// Copies the text out as UTF-8 bytes, so that the status can be searched with std::string::find
// and printed when the check fails.
std::string U8(const wxString& text) { return std::string(text.utf8_str().data()); }

TEST_F(CompanionWindowTest, ADamagedCompanionFileIsSaidOnceAndTheEditorSavesOn) {
  // Written before the window starts, so that the start itself meets a companion file that is not
  // a database.
  WriteFileBytes(WorkFile("Voraroz Patcher.db-history"), "not a database at all");
  StartFrame();
  ASSERT_FALSE(m_frame->StartupFailed()) << m_frame->StartupError();
  const std::string status = U8(Status());
  EXPECT_NE(status.find("History and recorded builds are off: \"Voraroz Patcher.db-history\" is "
                        "damaged. Presets are saved without them. To repair it, close Voraroz "
                        "Patcher and delete \"Voraroz Patcher.db-history\""),
            std::string::npos)
      << status;
  // The damage is told in the status bar alone; nothing is logged as a problem, neither at the
  // start nor by the save below.
  EXPECT_EQ(LoggedProblems(), "");

  EditCell("ID_GRID1", 0, 0, "2500000");
  Click("ID_BUTTON1");  // Save
  EXPECT_EQ(LoggedProblems(), "");
  EXPECT_EQ(Value("UIM06", 1, 0), "2500000");
  // The same bytes after a start and a save: the damaged file is neither repaired nor overwritten.
  EXPECT_EQ(ReadFileBytes(WorkFile("Voraroz Patcher.db-history")), "not a database at all");
}

TEST_F(CompanionWindowTest, LoadDataBaseNeverAttachesTheLoadedDatabasesCompanion) {
  StartFrame();
  EditCell("ID_GRID1", 0, 0, "2500000");
  // This save leaves one history entry, the count looked for again after the load.
  Click("ID_BUTTON1");
  ASSERT_EQ(ListPresetHistory(Db(), "UIM06").size(), 1u);

  // Another player's database with a history of its own beside it.
  TempFolder theirs;
  const wxString other = theirs.File("Shared.db");
  {
    // The connection lives only in this block, so it is closed before the file's companion is read
    // below.
    wxSQLite3Database db;
    db.Open(other);
    PrepareProgramDatabase(db);
  }
  const std::string theirCompanion = ReadFileBytes(CompanionPath(other));
  ShowPage(kItemsPage);
  m_frame->Exchange().LoadDatabase(other);
  ASSERT_EQ(LoggedProblems(), "");

  wxArrayString names, files;
  m_frame->Database().GetDatabaseList(names, files);
  // Entry 0 is the main database, 1 its companion and 2 the loaded one; a companion attached for
  // the loaded database would make four.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], kCompanionSchema);
  EXPECT_EQ(files[1], CompanionPath(WorkFile("Voraroz Patcher.db")));
  EXPECT_EQ(names[2], "ext");
  EXPECT_EQ(files[2], other);
  // Asked through the window's own connection, which has the other database attached: still its
  // own single entry.
  EXPECT_EQ(ListPresetHistory(m_frame->Database(), "UIM06").size(), 1u);
  EXPECT_EQ(ReadFileBytes(CompanionPath(other)), theirCompanion);
}

}  // namespace
}  // namespace voraroz::testing
