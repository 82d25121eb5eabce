// The real program against the loopback test game server, with the channel
// window on and its copies to the output off: text after "//cclear" and the
// login prompt after the server closed and the player reconnected both show
// although a channel divert was open; and a popup defined three times with
// one 450-character name is one popup under the name cut to 99 characters.
#include <gtest/gtest.h>

#include <stdio.h>

#include <sstream>
#include <string>

#include "test_game_server.h"
#include "test_helpers.h"

namespace
{
std::string coloured_lines(const char *colour, int count)
{
  std::string s;
  for (int i = 0; i < count; i++)
    s += std::string("send \\e[1m\\e[") + colour + "m##################################################\\e[0m\\n\n";
  return s;
}

int count_lines_starting(const std::string &text, const std::string &start)
{
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    n += line.rfind(start, 0) == 0;
  return n;
}
}  // namespace

TEST(DivertAndPopupEndToEnd, DivertedTextReturnsAfterClearAndReconnectAndLongPopupNamesMakeOnePopup)
{
  temp_dir dir;
  ASSERT_TRUE(test_make_certificates(dir.path()));
  std::string name(450, 'n');
  std::string create = "send ;swindow_create;" + name + "\\nLongPopup\\n40 10\\n\\n;ewindow_create;\n";
  write_file(dir.file("script.txt"),
             "send ;slogin;Tarn;elogin;\\n\n"
             "wait vclstatus\n" +
                 create + create + create + "send ;sappend;" + name + ";eappend;\n" + coloured_lines("32", 8) +
                 "send ;tunappend;\n"
                 "send ;schdiv;gossip;echdiv;Tarn gossips hello\\n\n"
                 "wait look\n" +
                 coloured_lines("31", 10) +
                 "wait score\n"
                 "send ;schdiv;trade;echdiv;Tarn sells a sword\\n\n"
                 "close\n");
  // The second session: the login prompt, in red.
  write_file(dir.file("script2.txt"), coloured_lines("31", 10) + "wait never-sent\n");
  std::string cut = name.substr(0, 99);
  std::string sh =
      "cd '" + dir.path() + "' || exit 9\n" + test_session_shell_setup(60) + test_shell_red_shot() +
      "mkdir -p home/.Brenmoor/char_configs\n"
      "printf '<single_config>\\n<name>Tarn</name>\\n<channel_window_enable>1</channel_window_enable>\\n"
      "<channel_window_dupe>0</channel_window_dupe>\\n</single_config>\\n' > home/.Brenmoor/char_configs/Tarn.cfg\n"
      "HOME=$PWD/home '" BRENMOOR_BINARY "' & bpid=$!\n"
      "( sleep 100; kill -9 $bpid ) 2>/dev/null & watchdog=$!\n"
      "lines() { grep -cxF -- \"$1\" rec.txt 2>/dev/null; }\n"
      "wait_lines() { for i in $(seq 1 100); do [ \"$(lines \"$1\")\" -ge \"$2\" ] && return 0; sleep 0.1; done;"
      " echo \"MISSING $1 x$2\"; }\n"
      "shot() { xwd -silent -id \"$2\" > $1.xwd && convert xwd:$1.xwd -strip -depth 8 ppm:$1.ppm; }\n"
      "for i in $(seq 1 300); do grep -q vclstatus rec.txt 2>/dev/null && break; sleep 0.1; done\n"
      "sleep 1.5\n"
      "wid=$(xdotool search --onlyvisible --pid $bpid --name Brenmoor 2>/dev/null | head -1)\n"
      "xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.5\n"
      // The popup, opened from the "Popups" menu (its title sits at x 231 of
      // the menu bar in the pinned font), tells the game its cut name.
      "xdotool mousemove 231 12 click 1; sleep 0.7; xdotool key Down Return\n"
      "wait_lines 'vclwindow open " + cut + "' 1\n"
      "sleep 1\n"
      "xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.5\n"
      // The menu's second item is no second popup (it resets the positions).
      "xdotool mousemove 231 12 click 1; sleep 0.7; xdotool key Down Down Return; sleep 1\n"
      // Clearing the channels ends the divert: the red lines show.
      "xdotool type --delay 30 '//cclear'; xdotool key Return; sleep 0.5\n"
      "xdotool type --delay 30 'look'; xdotool key Return; wait_lines look 1\n"
      "red_shot cleared \"$wid\"\n"
      "xdotool type --delay 30 '//clear'; xdotool key Return; sleep 0.5\n"
      "xdotool type --delay 30 'score'; xdotool key Return\n"
      "wait $spid\n"
      // The server went away inside a divert; a new one on the same port.
      "'" BRENMOOR_TEST_GAME_SERVER "' --cert server.pem --key server.key --password abcdefg "
      "--script script2.txt --record rec2.txt --ready port2.txt --port $(cat port.txt) --timeout 40 "
      ">srv2.out 2>&1 & spid=$!\n"
      "for i in $(seq 1 100); do [ -s port2.txt ] && break; sleep 0.1; done\n"
      "xdotool type --delay 30 '//clear'; xdotool key Return; sleep 0.3\n"
      "xdotool type --delay 30 'connect'; xdotool key Return\n"
      "for i in $(seq 1 200); do [ -s rec2.txt ] && break; sleep 0.1; done\n"
      "red_shot reconnected \"$wid\"\n"
      "kill -9 $bpid; wait $bpid\n"
      "kill $watchdog $spid 2>/dev/null\n"
      "echo DONE\n";
  child_result r = run_child("/bin/sh", {"-c", sh}, {}, 115);
  ASSERT_NE(std::string::npos, r.output.find("DONE")) << r.output;
  std::string record = read_file(dir.file("rec.txt"));

  // One popup under the name cut to 99 characters: one open, no second.
  EXPECT_EQ(1, count_lines_starting(record, "vclwindow open ")) << record;
  EXPECT_NE(std::string::npos, record.find("vclwindow open " + cut + "\n")) << record;

  EXPECT_GT(ppm_red_pixels(read_file(dir.file("cleared.ppm"))), 2000) << "text after //cclear is missing\n" << r.output;
  EXPECT_FALSE(read_file(dir.file("rec2.txt")).empty()) << read_file(dir.file("srv2.out"));
  EXPECT_GT(ppm_red_pixels(read_file(dir.file("reconnected.ppm"))), 2000)
      << "the login prompt after reconnecting is missing\n"
      << r.output;
}
