// The real program under Xvfb: a close request runs the shutdown countdown
// to exit status 0.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

TEST(Shutdown, CloseRequestRunsCountdownToExitStatusZero)
{
  program_session s;
  // start_program finds the program's own top-level window by the frame's
  // start size (GTK also names a small leader window after the program).
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
  std::string log_path = s.config_file("vclient_log.txt");
  ASSERT_TRUE(wait_until([&] { return read_file(log_path).find("OnInit(), got screen/display size of") !=
                                      std::string::npos; },
                         session_seconds(15)))
      << read_file(log_path);

  ASSERT_TRUE(s.close_request());
  EXPECT_EQ(0, s.wait_exit(session_seconds(15))) << read_file(log_path) << s.context();
  std::string log = read_file(log_path);
  size_t request = log.find("main_window_timers::system_shutdown_handler.\n");
  size_t exit_line = log.find("main_window_timers::shutdown_step - requested exit\n");
  // The window goes one tick before the countdown ends; the toolkit's loop
  // usually ends first and OnExit writes its line, but on a busy machine the
  // next tick may come first and end the process at once. Both end with 0.
  size_t program_exit = log.find("--------------------------- PROGRAM EXIT --------------------------\n");
  if (program_exit == std::string::npos)
    program_exit = log.find("main_window_timers::shutdown_step - exit forced.\n");
  ASSERT_NE(std::string::npos, request) << log;
  ASSERT_NE(std::string::npos, exit_line) << log;
  ASSERT_NE(std::string::npos, program_exit) << log;
  EXPECT_LT(request, exit_line);
  EXPECT_LT(exit_line, program_exit);
}
