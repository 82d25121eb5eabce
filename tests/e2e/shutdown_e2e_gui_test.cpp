// The real program under Xvfb: its window's size, and a close request that
// runs the shutdown countdown to exit status 0.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
std::string shell_output(const std::string &command)
{
  return run_child("/bin/sh", {"-c", command}, {}, 30).output;
}

bool wait_for(const std::string &path, const std::string &text)
{
  for (int i = 0; i < 150; i++)
  {
    if (read_file(path).find(text) != std::string::npos)
      return true;
    usleep(100000);
  }
  return false;
}
}  // namespace

TEST(Shutdown, CloseRequestRunsCountdownToExitStatusZero)
{
  temp_dir home;
  std::string log_path = home.file(".Brenmoor/vclient_log.txt");
  std::string status_path = home.file("status");
  // The program runs in the background; its exit status lands in a file.
  std::string script = home.file("run.sh");
  write_file(script, "HOME='" + home.path() + "' BRENMOOR_DEBUG_LEVEL=2 '" + BRENMOOR_BINARY +
                         "' >/dev/null 2>&1 & pid=$!\necho $pid > '" + home.file("pid") + "'\nwait $pid\necho $? > '" +
                         status_path + "'\n");
  ASSERT_EQ(0, system(("sh '" + script + "' &").c_str()));
  ASSERT_TRUE(wait_for(log_path, "OnInit(), got screen/display size of"));
  std::string pid = read_file(home.file("pid"));
  while (!pid.empty() && pid.back() == '\n')
    pid.pop_back();
  // The program's own top-level window: GTK also names its small leader
  // window after the program, so take the one with the frame's size.
  std::string found;
  for (int i = 0; i < 100 && found.empty(); i++)
  {
    found = shell_output("for w in $(xdotool search --all --pid " + pid +
                         " --name '^Brenmoor$'); do xdotool getwindowgeometry $w | grep -q 'Geometry: 984x728' "
                         "&& echo $w; done");
    if (found.empty())
      usleep(100000);
  }
  ASSERT_FALSE(found.empty()) << "no 984 x 728 window titled Brenmoor for pid " << pid;
  unsigned long window = strtoul(found.c_str(), NULL, 10);

  ASSERT_TRUE(send_close_request(window));
  ASSERT_TRUE(wait_for(status_path, "\n")) << read_file(log_path);
  EXPECT_EQ("0\n", read_file(status_path));
  std::string log = read_file(log_path);
  size_t request = log.find("zorv_mw system_shutdown_handler.\n");
  size_t exit_line = log.find("zorv_mw::shutdown - requested exit\n");
  // The window goes one tick before the countdown ends; the toolkit's loop
  // usually ends first and OnExit writes its line, but on a busy machine the
  // next tick may come first and end the process at once. Both end with 0.
  size_t program_exit = log.find("--------------------------- PROGRAM EXIT --------------------------\n");
  if (program_exit == std::string::npos)
    program_exit = log.find("zorv_mw::shutdown - exit forced.\n");
  ASSERT_NE(std::string::npos, request) << log;
  ASSERT_NE(std::string::npos, exit_line) << log;
  ASSERT_NE(std::string::npos, program_exit) << log;
  EXPECT_LT(request, exit_line);
  EXPECT_LT(exit_line, program_exit);
}
