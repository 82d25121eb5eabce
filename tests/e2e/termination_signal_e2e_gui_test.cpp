// The real program ended by a termination signal, as a desktop logout ends
// it: the settings changed since the last save and a popup's place are
// written before it goes, it still says "Signal 15 caught.  Exiting." and
// ends with status 6, and the next start with the same HOME has them back.
// A second signal while the save hangs (a disk that stopped answering) ends
// it at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game_scripts.h"
#include "program_session.h"
#include "stalling_disk.h"

namespace
{
// The health bar's flag in the status report.
std::string hpbar_flag(const std::string &report) { return status_field(report, "hpbar_enable"); }


// Logs in, turns the health bar off with Ctrl+P and waits until the game
// has been told; 1 when all of that happened.
int play_and_change_a_setting(program_session &s)
{
  return s.start_server(popup_script) && s.start_program() &&
         s.wait_sent_starting("vclstatus ", 1, session_seconds(15)) && hpbar_flag(last_report(s)) == "1" &&
         s.key("ctrl+p") && s.wait_sent_starting("vclstatus ", 2, session_seconds(10)) &&
         hpbar_flag(last_report(s)) == "0";
}
}  // namespace

TEST(TerminationSignalEndToEnd, SettingAndPopupPlaceSurviveSigtermAndRestart)
{
  program_session s;
  ASSERT_TRUE(play_and_change_a_setting(s)) << s.context();
  // Ctrl+1 opens the popup the game made; the player moves it.
  unsigned long chat = s.key_for_window("never-sent", "ctrl+1", "Chat", session_seconds(15));
  ASSERT_NE(0ul, chat) << s.context();
  // The program puts a popup it opens where it was left, asking again for a
  // few ticks until it stands there; the player's move comes after that, as
  // a hand would.
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  ASSERT_EQ(0, run_child("/usr/bin/xdotool", {"windowmove", "--sync", std::to_string(chat), "333", "222"}, {}, 20)
                   .exit_status);
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(wait_until([&] { return s.window_place(chat, &x, &y, &width, &height) && x == 333 && y == 222; },
                         session_seconds(5)))
      << x << "," << y;
  // The change is not on disk yet: no quit, no 5-minute save.
  std::string before = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_NE("0", config_value(before, "hpbar_enable")) << before;

  ASSERT_EQ(0, kill(s.program_pid(), SIGTERM));
  EXPECT_EQ(6, s.wait_exit(session_seconds(20))) << s.context();
  std::string out = s.program_output();
  EXPECT_EQ(1u, count_of(out, "\nSignal 15 caught.  Exiting.\n")) << out;
  EXPECT_NE(std::string::npos, out.find("\nShutting down.\n")) << out;

  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("0", config_value(record, "hpbar_enable")) << record;
  size_t popup = record.find("<single_popup_window>");
  ASSERT_NE(std::string::npos, popup) << record;
  EXPECT_EQ("333", config_value(record.substr(popup), "x")) << record;
  EXPECT_EQ("222", config_value(record.substr(popup), "y")) << record;
  EXPECT_EQ("Tarn", config_value(read_file(s.config_file("brenmoor.cfg")), "curr_config"));

  // The same HOME again: the game hears the health bar is off.
  ASSERT_TRUE(s.start_server(popup_script));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  EXPECT_EQ("0", hpbar_flag(last_report(s))) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

// The save that a SIGTERM starts hangs in the disk; a second SIGTERM ends
// the program at once, with one report and status 6, long before the disk
// would have answered.
TEST(TerminationSignalEndToEnd, SecondSigtermEndsAHangingSaveAtOnce)
{
  program_session s;
  std::string gate = start_then_stall_disk(s, popup_script);
  ASSERT_FALSE(gate.empty()) << s.context();

  ASSERT_EQ(0, kill(s.program_pid(), SIGTERM));
  // The save has begun and hangs.
  ASSERT_TRUE(wait_until([&] { return access((gate + ".seen").c_str(), F_OK) == 0; }, session_seconds(10)))
      << s.context();
  ASSERT_EQ(0, kill(s.program_pid(), SIGTERM));
  // The disk would answer after a minute.
  int status = s.wait_exit(session_seconds(10));
  unlink(gate.c_str());
  EXPECT_EQ(6, status) << s.context();
  std::string out = s.program_output();
  EXPECT_EQ(1u, count_of(out, "\nSignal 15 caught.  Exiting.\n")) << out;
}
