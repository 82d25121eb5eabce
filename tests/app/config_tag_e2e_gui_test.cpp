// The real program against the loopback test game server: a "config" tag
// from the game switches a panel through the setters, and the change goes
// back to the game in a new status report.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_game_server.h"
#include "test_helpers.h"

TEST(ConfigTagEndToEnd, HintButtonsDisabledByTheGameAreReportedBack)
{
  temp_dir dir;
  ASSERT_TRUE(test_make_certificates(dir.path()));
  write_file(dir.file("script.txt"),
             "send ;slogin;Tarn;elogin;\\n\n"
             "wait vclstatus\n"
             "send ;sconfig;HINT_BUTTONS Disable;econfig;\n"
             "wait never-sent\n");
  std::string sh =
      "cd '" + dir.path() + "' || exit 9\n"
      + test_session_shell_setup(60) +
      "HOME=$PWD/home '" BRENMOOR_BINARY "' & bpid=$!\n"
      "for i in $(seq 1 300); do [ \"$(grep -c vclstatus rec.txt 2>/dev/null)\" -ge 2 ] && break; sleep 0.1; done\n"
      "kill -9 $bpid; wait $bpid\n"
      "kill $spid 2>/dev/null; wait $spid\n";
  run_child("/bin/sh", {"-c", sh}, {}, 60);
  std::string record = read_file(dir.file("rec.txt"));
  std::vector<std::string> reports;
  std::istringstream in(record);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("vclstatus ", 0) == 0)
      reports.push_back(line);
  ASSERT_GE(reports.size(), 2u) << record;
  // The fourth flag is the hint buttons'.
  EXPECT_EQ('1', reports[0][10 + 3]) << reports[0];
  EXPECT_EQ('0', reports[1][10 + 3]) << reports[1];
  // Nothing else changed.
  std::string before = reports[0], after = reports[1];
  before[13] = after[13] = 'x';
  EXPECT_EQ(before, after);
}
