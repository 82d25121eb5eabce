// The real program against the loopback test game server with the automap
// undocked, in its own frame "Brenmoor Map": the window manager's close box
// on that frame turns the automap option off (the game is told, the
// character's record keeps it) without destroying the frame, and Maps >
// Automap shows the same frame again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
std::string last_automap_flag(program_session &s)
{
  std::vector<std::string> reports = status_reports(s.sent_lines());
  return reports.empty() ? "" : status_field(reports.back(), "automap_display");
}
}  // namespace

TEST(MapFrameEndToEnd, CloseBoxTurnsTheAutomapOffAndTheMenuBringsTheSameFrameBack)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait never-sent\n"))
      << s.context();
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n<automap_display>1</automap_display>\n"
                                               "<automap_docked>0</automap_docked>\n</single_config>\n");
  ASSERT_TRUE(s.start_program()) << s.context();
  double wait = session_seconds(20);
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  EXPECT_EQ("1", last_automap_flag(s)) << s.context();
  unsigned long map = s.wait_window("Brenmoor Map", wait);
  ASSERT_NE(0ul, map) << s.context();

  ASSERT_TRUE(send_close_request(map));
  ASSERT_TRUE(s.wait_window_gone("Brenmoor Map", wait)) << s.context();
  // The option went off as if chosen from the menu: the game hears of it.
  EXPECT_TRUE(wait_until([&] { return last_automap_flag(s) == "0"; }, wait)) << s.context();

  // Maps > Automap: the same frame, not a new one.
  ASSERT_TRUE(s.key("alt+m a"));
  EXPECT_EQ(map, s.wait_window("Brenmoor Map", wait)) << s.context();
  EXPECT_TRUE(wait_until([&] { return last_automap_flag(s) == "1"; }, wait)) << s.context();

  // Closed again, and the program left: the record keeps the option off.
  ASSERT_TRUE(send_close_request(map));
  ASSERT_TRUE(s.wait_window_gone("Brenmoor Map", wait)) << s.context();
  EXPECT_TRUE(wait_until([&] { return last_automap_flag(s) == "0"; }, wait)) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("0", config_value(record, "automap_display")) << record;
  EXPECT_EQ("0", config_value(record, "automap_docked")) << record;
}
