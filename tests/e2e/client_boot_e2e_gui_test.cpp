// The real program boots the framework at start-up; a termination signal
// then ends it with the framework's report and status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "test_helpers.h"

TEST(ClientBoot, FrameworkRunsAndTerminationIsReportedWithTheSection)
{
  temp_dir home;
  std::string log_path = home.file(".Brenmoor/vclient_log.txt");
  std::string out_path = home.file("stdout.txt");
  pid_t pid = fork();
  if (pid == 0)
  {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    setenv("HOME", home.path().c_str(), 1);
    setenv("BRENMOOR_DEBUG_LEVEL", "3", 1);
    execl(BRENMOOR_BINARY, BRENMOOR_BINARY, (char *)NULL);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  auto logged = [&] { return read_file(log_path); };
  for (int i = 0; i < 600 && logged().find("OnInit(), got screen/display size") == std::string::npos; i++)
    usleep(100000);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string log = logged();
  std::string out = read_file(out_path);
  EXPECT_NE(std::string::npos, log.find("Boot complete.  Entering main loop.")) << log;
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(6, WEXITSTATUS(status)) << out;
  EXPECT_NE(std::string::npos, out.find("\nSignal 15 caught.  Exiting.\n")) << out;
  EXPECT_NE(std::string::npos, out.find("\nSection: boot complete\n")) << out;
}
