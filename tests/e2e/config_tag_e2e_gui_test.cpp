// The real program against the loopback test game server: a "config" tag
// from the game switches a panel through the setters, and the change goes
// back to the game in a new status report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"

TEST(ConfigTagEndToEnd, HintButtonsDisabledByTheGameAreReportedBack)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;sconfig;HINT_BUTTONS Disable;econfig;\n"
                             "wait never-sent\n"))
      << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(30))) << s.context();
  std::vector<std::string> reports = status_reports(s.sent_lines());
  EXPECT_EQ("1", status_field(reports[0], "hint_button_enable")) << reports[0];
  EXPECT_EQ("0", status_field(reports[1], "hint_button_enable")) << reports[1];
  // Nothing else changed.
  for (const std::string &name : status_field_names())
  {
    if (name != "hint_button_enable")
    {
      EXPECT_EQ(status_field(reports[0], name), status_field(reports[1], name)) << name;
    }
  }
}
