// The real program against the loopback test game server, with the channel
// window on and its copies to the output off: text after "//cclear" and the
// login prompt after the server closed and the player reconnected both show
// although a channel divert was open; and a popup defined three times with
// one 450-character name is one popup under the name cut to 99 characters.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
const unsigned bold_green = 0x55ff55;

std::string coloured_lines(const char *colour, int count)
{
  std::string s;
  for (int i = 0; i < count; i++)
    s += std::string("send \\e[1m\\e[") + colour + "m##################################################\\e[0m\\n\n";
  return s;
}

int red_text_shown(const screen_shot &shot) { return ppm_red_pixels(shot.ppm()) > 2000; }
}  // namespace

TEST(DivertAndPopupEndToEnd, DivertedTextReturnsAfterClearAndReconnectAndLongPopupNamesMakeOnePopup)
{
  program_session s;
  std::string name(450, 'n');
  std::string create = "send ;swindow_create;" + name + "\\nLongPopup\\n40 10\\n\\n;ewindow_create;\n";
  // The green line in the main output comes after the popups were made.
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n" +
                             create + create + create + "send ;sappend;" + name + ";eappend;\n" +
                             coloured_lines("32", 8) + "send ;tunappend;\n" + coloured_lines("32", 1) +
                             "send ;schdiv;gossip;echdiv;Tarn gossips hello\\n\n"
                             "wait look\n" +
                             coloured_lines("31", 10) +
                             "wait score\n"
                             "send ;schdiv;trade;echdiv;Tarn sells a sword\\n\n"
                             "close\n"))
      << s.context();
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n"
                                               "<channel_window_enable>1</channel_window_enable>\n"
                                               "<channel_window_dupe>0</channel_window_dupe>\n</single_config>\n");
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
  double wait = session_seconds(15);
  ASSERT_TRUE(s.wait_shot(
      [](const screen_shot &shot) { return ppm_count_shade(shot.ppm(), bold_green, 0, 0, shot.width, shot.height) > 50; },
      session_seconds(30)))
      << s.context();

  // The popup, the first item of the "Popups" menu, tells the game its cut
  // name; the menu's second item is no second popup (it resets the places).
  // Alt+P opens Preferences, so the menu is reached from Maps, the next.
  const std::string popups_menu = "alt+m Left";
  std::string cut = name.substr(0, 99);
  ASSERT_TRUE(s.key(menu_keys(popups_menu, 0)));
  ASSERT_TRUE(s.wait_sent_starting("vclwindow open " + cut, 1, wait)) << s.context();
  ASSERT_TRUE(s.key(menu_keys(popups_menu, 1)));

  // Clearing the channels ends the divert: the red lines show.
  ASSERT_TRUE(s.type("//cclear"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.type("look"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("look", 1, wait)) << s.context();
  screen_shot cleared;
  EXPECT_TRUE(s.wait_shot(red_text_shown, wait, &cleared))
      << "text after //cclear is missing: " << ppm_red_pixels(cleared.ppm()) << "\n" << s.context();

  // The server goes away inside a divert.
  ASSERT_TRUE(s.type("//clear"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.type("score"));
  ASSERT_TRUE(s.key("Return"));
  std::string log_path = s.config_file("vclient_log.txt");
  ASSERT_TRUE(wait_until(
      [&] { return read_file(log_path).find("notify_connection_closed()") != std::string::npos; }, wait))
      << read_file(log_path) << s.context();
  EXPECT_EQ(1, s.count_sent_starting("vclwindow open ")) << s.context();
  EXPECT_EQ(1, s.count_sent("vclwindow open " + cut)) << s.context();

  // A new server; the player clears the screen and connects to it.
  ASSERT_TRUE(s.start_server(coloured_lines("31", 10) + "wait never-sent\n")) << s.context();
  std::string port = read_file(s.dir() + "/port.txt");
  port.erase(port.find('\n'));
  ASSERT_TRUE(s.type("//clear"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.type("connect " + port));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("_vClient ", 1, session_seconds(30))) << s.context();
  screen_shot reconnected;
  EXPECT_TRUE(s.wait_shot(red_text_shown, wait, &reconnected))
      << "the login prompt after reconnecting is missing: " << ppm_red_pixels(reconnected.ppm()) << "\n"
      << s.context();
}
