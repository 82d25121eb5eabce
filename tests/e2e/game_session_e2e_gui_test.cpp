// The real program against the loopback test game server under Xvfb: it
// connects on its first tick with the settings file's host, port, password
// and test CA, sends the identification line first, shows the scripted
// coloured text, and ends with status 0 after "//quit" is typed into it.
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "relative_bound.h"
#include "server_socket_writeable.h"
#include "test_game_server.h"
#include "test_helpers.h"

TEST(GameSession, FirstTickConnectsShowsColouredTextAndQuits)
{
  program_session s;
  std::string script = "# coloured text, then stay until the client goes\n";
  for (int i = 0; i < 12; i++)
    script += "send \\e[1m\\e[31m##################################################\\e[0m\\n\n";
  script += "send plain text;tbclear;\\n;slogin;Tarn;elogin;\nwait never-sent\n";
  ASSERT_TRUE(s.start_server(script)) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  screen_shot last;
  EXPECT_TRUE(s.wait_shot([](const screen_shot &shot) { return ppm_red_pixels(shot.ppm()) > 2000; },
                          session_seconds(10), &last))
      << "the red text is not on screen: " << ppm_red_pixels(last.ppm()) << " red pixels\n" << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(45))) << s.context();

  std::vector<std::string> lines = s.sent_lines();
  ASSERT_FALSE(lines.empty()) << s.context();
  const std::string &first_line = lines[0];
  EXPECT_EQ(0u, first_line.rfind("_vClient ", 0)) << first_line;
  EXPECT_EQ(" 1.097-gtk-rc4", first_line.substr(first_line.size() - 14)) << first_line;
  EXPECT_EQ(9u + 32u + 14u, first_line.size()) << first_line;  // a 32-character uuid between
  // The typed command ran here; it never reached the game.
  EXPECT_EQ(0, s.count_sent_starting("//quit")) << s.context();
}

// A game server that takes the TCP connection and never speaks TLS: the
// program gives up at the connect deadline, says so, and still quits.
TEST(GameSession, SilentServerFailsAtTheConnectDeadlineAndTheProgramStaysUsable)
{
  program_session s;
  test_listener silent;  // never accepts; the kernel completes TCP alone
  ASSERT_EQ(1, silent.open_loopback(0));
  s.write_config_file("client_settings.cfg", "<client_settings>\n<game_host>127.0.0.1</game_host>\n<game_port>" +
                                                 std::to_string(silent.port) + "</game_port>\n</client_settings>\n");
  ASSERT_TRUE(s.start_program()) << s.context();
  // The program connects on its first tick, once its window is up.
  time_t start = time(nullptr);
  std::string log_file = s.config_file("vclient_log.txt");
  ASSERT_TRUE(wait_until([&] { return read_file(log_file).find("TLS handshake timed out") != std::string::npos; },
                         session_seconds(30)))
      << read_file(log_file) << s.context();
  // The program's own timer: it gives up at its deadline, not at a later
  // one (a busy machine adds moments, not the deadline again).
  EXPECT_TRUE(within_reference("giving up on the silent server", (double)(time(nullptr) - start),
                               "the program's connect deadline", SOCKET_CONNECT_TIMEOUT, 2));
  EXPECT_NE(std::string::npos, read_file(log_file).find("failed, reason 'TLS handshake timed out'"))
      << read_file(log_file);
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(45))) << s.context();
}
