// The program's answer to "have you done everything you were asked?", on
// which every whole-program test's waits rest: a program that cannot run
// does not answer, nor does one with a menu still open; once it can, and
// once the menu has closed, it answers. Asked to leave out the effects
// that play on their own, it answers while a colour flash still plays.
#include <gtest/gtest.h>

#include <signal.h>

#include "game_scripts.h"
#include "program_session.h"

TEST(QuietProbeEndToEnd, AStoppedProgramAnswersOnlyOnceItRunsAgain)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  ASSERT_TRUE(s.start_server(popup_script));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();

  ASSERT_EQ(0, kill(s.program_pid(), SIGSTOP));
  // A stopped program can never answer, however long the wait.
  {
    test_wait_may_run_out expected;
    EXPECT_FALSE(s.wait_idle(2)) << "a stopped program answered";
  }
  ASSERT_EQ(0, kill(s.program_pid(), SIGCONT));
  EXPECT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

TEST(QuietProbeEndToEnd, AnOpenMenuIsWorkNotDone)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  ASSERT_TRUE(s.start_server(popup_script));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();

  ASSERT_TRUE(s.key("alt+f"));
  {
    test_wait_may_run_out expected;
    EXPECT_FALSE(s.wait_idle(2)) << "answered with the File menu open";
  }
  ASSERT_TRUE(s.key("Escape"));
  EXPECT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

// A colour flash plays out on its own for half a minute: the program is
// done but for it at once, and done only once it has ended.
TEST(QuietProbeEndToEnd, AColourFlashStillPlayingIsDoneButForItsEffect)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;sevent;colorflash ff0000 000000 1500;eevent;\\n\n"
                             "wait never-sent\n"));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_script_reaches("never-sent", session_seconds(15))) << s.context();

  EXPECT_TRUE(s.wait_idle_but_effects(session_seconds(20))) << s.context();
  {
    test_wait_may_run_out expected;
    EXPECT_FALSE(s.wait_idle(2)) << "answered while the flash still played";
  }
  EXPECT_TRUE(s.wait_idle(session_seconds(90))) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
