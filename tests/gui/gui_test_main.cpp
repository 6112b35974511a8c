// Starts the toolkit once for all window tests, turns its assertions into test failures and
// collects what the program logs instead of showing message boxes.

#include "gui/frame_fixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/memconf.h>

#include "app/program_log.h"

namespace {

class TestApp final : public wxApp {
 public:
  bool OnInit() override { return true; }
};

class CapturingLog final : public wxLog {
 protected:
  // The message as the program logged it: Windows' formatting would add a time and "Error: ".
  void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
    voraroz::testing::LoggedMessages().push_back({level, text});
  }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& message) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "toolkit assertion in " << func << ": " << cond << " " << message;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  wxApp::SetInstance(new TestApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) return 2;
  wxSetAssertHandler(FailOnAssert);
  voraroz::NameApplication();
  // Settings stay in memory: a test never reads the user's, nor leaves any behind.
  delete wxConfigBase::Set(new wxMemoryConfig);
  delete wxLog::SetActiveTarget(new CapturingLog);

#ifdef __WXMSW__
  // Windows' wxYield hands messages on to the active event loop, and the tests run outside the
  // main loop: without one active, the real clicks and keys that tests send would never arrive.
  wxGUIEventLoop loop;
  wxEventLoopActivator activeLoop(&loop);
#endif
  const int result = RUN_ALL_TESTS();

  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
