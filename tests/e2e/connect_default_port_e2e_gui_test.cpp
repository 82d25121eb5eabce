// "connect" while disconnected: with no port and with 0 it connects to the
// configured game_port again; a negative port or one above 65535 is refused
// and nothing connects.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"
#include "saved_screen_log.h"

TEST(ConnectDefaultPortEndToEnd, ZeroAndNoPortUseTheConfiguredPortOthersAreRefused)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send Hello.\\n;slogin;Tarn;elogin;\nwait never\n"));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("_vClient ", 1, session_seconds(30))) << s.context();

  const char *lines[] = {"connect 0", "connect", "con 0"};
  int logins = 1;
  for (const char *line : lines)
  {
    SCOPED_TRACE(line);
    // The program takes the lines in order: the second finds it disconnected.
    ASSERT_TRUE(s.type("//disconnect") && s.key("Return") && s.type(line) && s.key("Return"));
    logins++;
    ASSERT_TRUE(s.wait_sent_starting("_vClient ", logins, session_seconds(30))) << s.context();
  }

  // Refused ports: each says so, and then a valid "connect" is the only
  // login that follows.
  ASSERT_TRUE(s.type("//disconnect") && s.key("Return"));
  ASSERT_TRUE(s.type("connect -1") && s.key("Return") && s.type("connect 65536") && s.key("Return"));
  std::string text = screen_text(s);
  EXPECT_NE(std::string::npos, text.find("Port -1 is out of range")) << text;
  EXPECT_NE(std::string::npos, text.find("Port 65536 is out of range")) << text;
  ASSERT_TRUE(s.type("connect") && s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("_vClient ", logins + 1, session_seconds(30))) << s.context();
  EXPECT_EQ(logins + 1, s.count_sent_starting("_vClient "));
}
