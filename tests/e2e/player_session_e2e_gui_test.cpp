// What a player meets, shown on the real program under Xvfb against the
// loopback test game server: passwords asked for twice stay hidden; the
// command echo and the disconnect banner are bold yellow; a tilt of the
// wheel leaves the scrollback following; a drag across the logo starts one
// browser; "connect" refuses a port out of range; the settings are read
// from a linked configuration directory through comments over several lines.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "test_game_server.h"
#include "test_helpers.h"

namespace
{
const char *const first_password = "Fz8qWpass1";
const char *const second_password = "Kx3vRpass2";
const unsigned bold_yellow = 0xffff55;
const unsigned bold_green = 0x55ff55;

// Shell lines shared by both sessions: waiting on the server's record, and
// screenshots of the program's window as binary PPM.
const char *const shell_helpers =
    "lines() { grep -cxF -- \"$1\" rec.txt 2>/dev/null; }\n"
    "wait_lines() { for i in $(seq 1 100); do [ \"$(lines \"$1\")\" -ge \"$2\" ] && return 0; sleep 0.1; done;"
    " echo \"MISSING $1 x$2\"; }\n"
    "shot() { xwd -silent -id \"$wid\" > $1.xwd && convert xwd:$1.xwd -strip -depth 8 ppm:$1.ppm; }\n"
    "find_window() { for i in $(seq 1 300); do grep -q vclstatus rec.txt 2>/dev/null && break; sleep 0.1; done;"
    " sleep 1; wid=$(xdotool search --onlyvisible --pid $bpid --name Brenmoor 2>/dev/null | head -1);"
    " xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.5; }\n";

std::string password_script()
{
  return std::string("send Welcome.\\n;slogin;Tarn;elogin;\n") +
         "wait say before\n" +
         // Telnet IAC DONT ECHO, then a wrong password asks again without
         // turning echo on; IAC DO ECHO ends it.
         "send Password: \\xff\\xfe\\x01\n"
         "wait " + first_password + "\n"
         "send \\nWrong password.\\nPassword: \n"
         "wait " + second_password + "\n"
         "send \\xff\\xfd\\x01\\nWelcome back.\\n\n"
         "wait never-sent\n";
}

std::string password_driver(const std::string &dir)
{
  std::string p1 = first_password, p2 = second_password;
  return "cd '" + dir + "' || exit 9\n" + test_session_shell_setup(110) + shell_helpers +
         "HOME=$PWD/home BRENMOOR_DEBUG_LEVEL=3 '" BRENMOOR_BINARY "' & bpid=$!\n"
         "( sleep 100; kill -9 $bpid ) 2>/dev/null & watchdog=$!\n"
         "find_window\n"
         "xdotool type --delay 30 'say before'; xdotool key Return; wait_lines 'say before' 1\n"
         "sleep 1\n"
         "shot one0; xdotool type --delay 40 '" + p1 + "'; sleep 0.5; shot one1\n"
         "xdotool key Return; wait_lines '" + p1 + "' 1\n"
         "sleep 1\n"
         // Up recalls an older line in password mode: hidden as well.
         "shot up0; xdotool key Up; sleep 0.5; shot up1; xdotool key Down; sleep 0.5\n"
         "shot two0; xdotool type --delay 40 '" + p2 + "'; sleep 0.5; shot two1\n"
         // Selected, the hidden text is never offered to other programs.
         "xdotool key ctrl+a; sleep 0.5\n"
         "timeout 5 xclip -o -selection primary > primary.txt 2>/dev/null\n"
         "xdotool key End Return; wait_lines '" + p2 + "' 1\n"
         "sleep 1\n"
         // Echo is on again: Up gives the newest history entry.
         "xdotool key Up; sleep 0.3; xdotool key Return; wait_lines 'say before' 2\n"
         "xdotool type --delay 30 '//quit'; xdotool key Return\n"
         "wait $bpid; status=$?\n"
         "kill $watchdog $spid 2>/dev/null\n"
         "echo \"EXIT $status\"\n";
}

std::string session_script()
{
  std::string fill;
  for (int i = 0; i < 80; i++)
    fill += "filler line " + std::to_string(i) + "\\n";
  std::string green;
  for (int i = 0; i < 4; i++)
    green += "\\e[1m\\e[32m########################################\\e[0m\\n";
  return "send Welcome.\\n;slogin;Tarn;elogin;\n"
         "wait fill\n"
         "send " + fill + "\n"
         "wait more\n"
         "send " + green + "\n"
         "wait never-sent\n";
}

std::string session_driver(const std::string &dir)
{
  return "cd '" + dir + "' || exit 9\n" + test_session_shell_setup(110) + shell_helpers +
         // The player keeps the configuration directory elsewhere and links
         // it from HOME; the settings file has comments over several lines.
         "port=$(cat port.txt)\n"
         "mv home/.Brenmoor home/kept && chmod 700 home/kept && ln -s \"$PWD/home/kept\" home/.Brenmoor\n"
         "cat > home/kept/client_settings.cfg <<EOF\n"
         "<client_settings>\n"
         "  <!-- the old server, kept for later:\n"
         "  <game_host>old.example</game_host>\n"
         "  <game_port>1</game_port>\n"
         "  -->\n"
         "  <game_host>localhost</game_host>\n"
         "  <game_port>$port</game_port>\n"
         "  <!--\n"
         "     the test account\n"
         "  -->\n"
         "  <account_password>abcdefg</account_password>\n"
         "  <tls_ca_file>$PWD/ca.pem</tls_ca_file>\n"
         "</client_settings>\n"
         "EOF\n"
         // A browser that records each start.
         "mkdir bin && printf '#!/bin/sh\\necho \"$1\" >> %s/launches.txt\\n' \"$PWD\" > bin/firefox"
         " && chmod 755 bin/firefox\n"
         "PATH=$PWD/bin:$PATH HOME=$PWD/home '" BRENMOOR_BINARY "' & bpid=$!\n"
         "( sleep 100; kill -9 $bpid ) 2>/dev/null & watchdog=$!\n"
         "find_window\n"
         "eval $(xdotool getwindowgeometry --shell \"$wid\")\n"
         "echo \"$WIDTH $HEIGHT\" > geometry.txt\n"
         "shot echo0; xdotool type --delay 30 'look'; xdotool key Return; wait_lines look 1; sleep 1; shot echo1\n"
         "xdotool type --delay 30 'fill'; xdotool key Return; wait_lines fill 1; sleep 1\n"
         // Tilt the wheel over the main output, then new text must show.
         "xdotool mousemove --window \"$wid\" 200 200; sleep 0.3\n"
         "for b in 6 7 6 7 6 6; do xdotool click $b; sleep 0.1; done\n"
         "sleep 0.5; xdotool type --delay 30 'more'; xdotool key Return; wait_lines more 1; sleep 1; shot tilt\n"
         // Disconnected: the banner.
         "shot banner0; xdotool type --delay 30 '//disconnect'; xdotool key Return; sleep 2; shot banner1\n"
         // A port out of range must not reach the server's port cut to 16
         // bits; the port itself does.
         "xdotool type --delay 30 \"connect $((port + 65536))\"; xdotool key Return; sleep 3\n"
         "grep -c '^_vClient ' rec.txt > logins_after_refused.txt\n"
         "xdotool type --delay 30 \"connect $port\"; xdotool key Return\n"
         "for i in $(seq 1 100); do [ \"$(grep -c '^_vClient ' rec.txt)\" -ge 2 ] && break; sleep 0.1; done\n"
         "grep -c '^_vClient ' rec.txt > logins_after_port.txt\n"
         // Drag across the logo in the top-left corner, below the menus.
         "xdotool mousemove --window \"$wid\" 30 50; sleep 0.2; xdotool mousedown 1\n"
         "for x in 40 50 60 70 80 90 100 110 120 130; do xdotool mousemove --window \"$wid\" $x 52; sleep 0.05;"
         " done\n"
         "xdotool mouseup 1; sleep 1\n"
         "xdotool type --delay 30 '//quit'; xdotool key Return\n"
         "wait $bpid; status=$?\n"
         "kill $watchdog $spid 2>/dev/null\n"
         "echo \"EXIT $status\"\n";
}
}  // namespace

TEST(PlayerSession, TwoPasswordsInOnePasswordModeStayHidden)
{
  temp_dir dir;
  ASSERT_TRUE(test_make_certificates(dir.path()));
  write_file(dir.file("script.txt"), password_script());
  child_result r = run_child("/bin/sh", {"-c", password_driver(dir.path())}, {}, 115);
  std::string record = read_file(dir.file("rec.txt"));
  std::string context = r.output + "\n--- record:\n" + record;
  EXPECT_EQ(std::string::npos, r.output.find("MISSING")) << context;
  EXPECT_NE(std::string::npos, r.output.find("EXIT 0")) << context;
  EXPECT_EQ(1, count_lines(record, first_password)) << context;
  EXPECT_EQ(1, count_lines(record, second_password)) << context;
  // The line recalled after echo came back is the one before the passwords.
  EXPECT_EQ(2, count_lines(record, "say before")) << context;

  // Typing either password, or recalling a line, changes no more than a
  // blinking caret's pixels.
  const char *const pairs[][2] = {{"one0", "one1"}, {"up0", "up1"}, {"two0", "two1"}};
  for (const auto &pair : pairs)
  {
    long changed = ppm_changed_pixels(read_file(dir.file(std::string(pair[0]) + ".ppm")),
                                      read_file(dir.file(std::string(pair[1]) + ".ppm")));
    EXPECT_GE(changed, 0) << pair[0];
    EXPECT_LT(changed, 40) << pair[0] << " to " << pair[1] << " changed " << changed << " pixels";
  }
  EXPECT_EQ(std::string::npos, read_file(dir.file("primary.txt")).find(second_password));

  // No file of the client's holds either password: the debug log at level
  // 3, the configuration files, anything else in HOME.
  std::string log = read_file(dir.file("home/.Brenmoor/vclient_log.txt"));
  EXPECT_NE(std::string::npos, log.find("say before")) << "the log was written at level 3";
  child_result found = run_child("/bin/grep", {"-r", "-a", "-l", "-e", first_password, "-e", second_password,
                                               dir.file("home")},
                                 {}, 30);
  EXPECT_EQ("", found.output);
}

TEST(PlayerSession, ColoursWheelLogoAndConnectAsThePlayerMeetsThem)
{
  temp_dir dir;
  ASSERT_TRUE(test_make_certificates(dir.path()));
  write_file(dir.file("script.txt"), session_script());
  child_result r = run_child("/bin/sh", {"-c", session_driver(dir.path())}, {}, 115);
  std::string record = read_file(dir.file("rec.txt"));
  std::string context = r.output + "\n--- record:\n" + record + "\n--- server:\n" + read_file(dir.file("srv.out"));
  // Logged in with the settings read through the link and the comments.
  EXPECT_EQ(std::string::npos, r.output.find("MISSING")) << context;
  EXPECT_NE(std::string::npos, r.output.find("EXIT 0")) << context;

  // Counted in the main output only (beside it stand the logo and the
  // buttons): before the echo there is no bold yellow, after it the markers
  // ">" and "<" are, and after the disconnect the banner's keywords.
  int width = 0, height = 0;
  ASSERT_EQ(2, sscanf(read_file(dir.file("geometry.txt")).c_str(), "%d %d", &width, &height)) << context;
  auto yellow = [&](const char *shot) {
    return ppm_count_shade(read_file(dir.file(shot)), bold_yellow, 150, 25, width - 110, height - 150);
  };
  EXPECT_EQ(0, yellow("echo0.ppm"));
  EXPECT_GE(yellow("echo1.ppm"), 8);
  EXPECT_GE(yellow("banner1.ppm") - yellow("banner0.ppm"), 100);

  // After the tilts the output still follows: the new green text shows.
  EXPECT_GT(ppm_count_shade(read_file(dir.file("tilt.ppm")), bold_green, 150, 25, width - 110, height - 150), 500)
      << context;

  // "connect PORT+65536" did not reach the server's port.
  EXPECT_EQ("1\n", read_file(dir.file("logins_after_refused.txt"))) << context;
  EXPECT_EQ("2\n", read_file(dir.file("logins_after_port.txt"))) << context;

  // One drag across the logo, one browser.
  std::string launches = read_file(dir.file("launches.txt"));
  EXPECT_EQ("http://localhost/?vc\n", launches);
}
