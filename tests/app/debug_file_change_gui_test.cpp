// "//debugfilename" when the debug log has no file name (it goes to
// standard output): a file that cannot be opened leaves nothing to fall
// back to, and the player is asked for another name. The program itself
// always names its log at start-up, so this state is set up here.
#include <gtest/gtest.h>

#include <string>

#include "debug_log.h"
#include "main_window_fixture.h"
#include "test_helpers.h"

namespace
{
class DebugFileChange : public MainWindowTest
{
 protected:
  temp_dir dir;
  void TearDown() override
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    zorv_client_set_debug_logfile_name(dir.file("after.log").c_str());
    MainWindowTest::TearDown();
  }
};
}  // namespace

TEST_F(DebugFileChange, WithoutANamedLogAFailedChangeAsksForAnotherName)
{
  if (zorv_client_debug_logfile_is_open())
    zorv_client_debug_logfile_close();
  zorv_client_set_debug_logfile_name(nullptr);
  ASSERT_EQ(nullptr, zorv_client_get_debug_logfile_name());

  std::string nowhere = dir.file("no-such-folder/debug.log");
  said.clear();
  mw->session().commands().process(("//debugfilename " + nowhere).c_str(), 1, LINE_FROM_PLAYER);
  EXPECT_NE(std::string::npos, said.find("\nUnable to open logfile.  Please try again with a different name/path.\n\n"))
      << said;
  EXPECT_EQ(std::string::npos, said.find("old logfile")) << said;

  // Another name that works is taken.
  std::string good = dir.file("debug.log");
  said.clear();
  mw->session().commands().process(("//debugfilename " + good).c_str(), 1, LINE_FROM_PLAYER);
  EXPECT_NE(std::string::npos, said.find("\nDebug logfile changed.\n\n")) << said;
  EXPECT_STREQ(good.c_str(), zorv_client_get_debug_logfile_name());
}
