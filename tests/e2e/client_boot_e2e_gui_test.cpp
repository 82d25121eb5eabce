// The real program boots the framework at start-up; a termination signal
// then ends it with the framework's report and status.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

TEST(ClientBoot, FrameworkRunsAndTerminationIsReportedWithTheSection)
{
  program_session s;
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=3"})) << s.context();
  std::string log_path = s.config_file("vclient_log.txt");
  ASSERT_TRUE(wait_until([&] { return read_file(log_path).find("Boot complete.  Entering main loop.") !=
                                      std::string::npos; },
                         session_seconds(15)))
      << read_file(log_path);
  ASSERT_EQ(0, kill(s.program_pid(), SIGTERM));
  EXPECT_EQ(6, s.wait_exit(session_seconds(15))) << s.program_output();
  std::string out = s.program_output();
  EXPECT_NE(std::string::npos, out.find("\nSignal 15 caught.  Exiting.\n")) << out;
  EXPECT_NE(std::string::npos, out.find("\nSection: boot complete\n")) << out;
}
