// The real program against the loopback test game server under Xvfb: it
// connects on its first tick with the settings file's host, port, password
// and test CA, sends the identification line first, shows the scripted
// coloured text, and ends with status 0 after "//quit" is typed into it.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "server_socket_writeable.h"
#include "test_game_server.h"
#include "test_helpers.h"

namespace
{
// Shell lines that type "//quit" into the window $wid of the program $bpid
// and print "EXIT" with its status (the program is killed after 45 s).
std::string quit_and_wait_lines()
{
  return "xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.3\n"
         "xdotool type --delay 30 '//quit'; xdotool key Return\n"
         "( sleep 45; kill -9 $bpid ) 2>/dev/null & watchdog=$!\n"
         "wait $bpid; status=$?\n"
         "kill $watchdog 2>/dev/null\n"
         "echo \"EXIT $status\"\n";
}
}  // namespace

TEST(GameSession, FirstTickConnectsShowsColouredTextAndQuits)
{
  temp_dir dir;
  ASSERT_TRUE(test_make_certificates(dir.path()));
  std::string script = "# coloured text, then stay until the client goes\n";
  for (int i = 0; i < 12; i++)
    script += "send \\e[1m\\e[31m##################################################\\e[0m\\n\n";
  script += "send plain text;tbclear;\\n;slogin;Tarn;elogin;\nwait never-sent\n";
  write_file(dir.file("script.txt"), script);
  std::string sh =
      "cd '" + dir.path() + "' || exit 9\n"
      + test_session_shell_setup(100) +
      "HOME=$PWD/home '" BRENMOOR_BINARY "' & bpid=$!\n"
      "for i in $(seq 1 300); do grep -q vclstatus rec.txt 2>/dev/null && break; sleep 0.1; done\n"
      "sleep 2\n"
      "wid=$(xdotool search --onlyvisible --pid $bpid --name Brenmoor 2>/dev/null | head -1)\n"
      "xwd -silent -id \"$wid\" > shot.xwd; convert xwd:shot.xwd -strip -depth 8 ppm:shot.ppm\n"
      + quit_and_wait_lines() + "kill $spid 2>/dev/null\n";
  child_result r = run_child("/bin/sh", {"-c", sh}, {}, 115);
  std::string record = read_file(dir.file("rec.txt"));
  std::string first_line = record.substr(0, record.find('\n'));
  EXPECT_EQ(0u, first_line.rfind("_vClient ", 0)) << record;
  EXPECT_EQ(" 1.097-gtk-rc4", first_line.substr(first_line.size() - 14)) << first_line;
  EXPECT_EQ(9u + 32u + 14u, first_line.size()) << first_line;  // a 32-character uuid between
  EXPECT_NE(std::string::npos, r.output.find("EXIT 0")) << r.output << read_file(dir.file("srv.out"));
  long red = ppm_red_pixels(read_file(dir.file("shot.ppm")));
  EXPECT_GT(red, 2000) << "the red text is not on screen\n" << r.output;
  // The typed command ran here; it never reached the game.
  EXPECT_EQ(std::string::npos, record.find("//quit"));
}

// A game server that takes the TCP connection and never speaks TLS: the
// program gives up at the connect deadline, says so, and still quits.
TEST(GameSession, SilentServerFailsAtTheConnectDeadlineAndTheProgramStaysUsable)
{
  temp_dir dir;
  test_listener silent;  // never accepts; the kernel completes TCP alone
  ASSERT_EQ(1, silent.open_loopback(0));
  std::string sh =
      "cd '" + dir.path() + "' || exit 9\n"
      "mkdir -p home/.Brenmoor\n"
      "printf '<client_settings>\\n<game_host>127.0.0.1</game_host>\\n<game_port>" + std::to_string(silent.port) +
      "</game_port>\\n</client_settings>\\n' > home/.Brenmoor/client_settings.cfg\n"
      "HOME=$PWD/home '" BRENMOOR_BINARY "' & bpid=$!\n"
      "start=$(date +%s)\n"
      "for i in $(seq 1 300); do grep -q 'TLS handshake timed out' home/.Brenmoor/vclient_log.txt 2>/dev/null && "
      "break; sleep 0.1; done\n"
      "echo \"FAILED AFTER $(( $(date +%s) - start ))\"\n"
      "wid=$(xdotool search --onlyvisible --pid $bpid --name Brenmoor 2>/dev/null | head -1)\n"
      + quit_and_wait_lines();
  child_result r = run_child("/bin/sh", {"-c", sh}, {}, 90);
  std::string log = read_file(dir.file("home/.Brenmoor/vclient_log.txt"));
  EXPECT_NE(std::string::npos, log.find("failed, reason 'TLS handshake timed out'")) << log << r.output;
  size_t at = r.output.find("FAILED AFTER ");
  ASSERT_NE(std::string::npos, at) << r.output;
  EXPECT_LE(atoi(r.output.c_str() + at + 13), 2 * SOCKET_CONNECT_TIMEOUT) << r.output;
  EXPECT_NE(std::string::npos, r.output.find("EXIT 0")) << r.output;
}
