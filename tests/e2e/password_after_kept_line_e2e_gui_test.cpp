// The real program against the loopback test game server with "Select
// Last Command" on: the line sent before the game turns echo off stays in
// the input line to be typed over, and the password typed next reaches the
// game alone, exactly as typed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "program_session.h"

namespace
{
// The name prompt, then the password prompt with echo off (Telnet IAC
// DONT ECHO) and a bright red mark that shows it is drawn; echo comes back
// once the password is in.
std::string login_script()
{
  return "send Welcome.\\n;slogin;Tarn;elogin;\\nName: \n"
         "wait Bob\n"
         "send \\nPassword: \\e[1m\\e[31m########\\e[0m \\xff\\xfe\\x01\n"
         "wait Pw7secret\n"
         "send \\xff\\xfd\\x01\\nWelcome back.\\n\n"
         "wait never-sent\n";
}

long bright_red(const screen_shot &s)
{
  long n = 0;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++)
    {
      unsigned p = s.at(x, y);
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      n += r > 150 && g < 100 && b < 100;  // glyph edges are blended
    }
  return n;
}
}  // namespace

TEST(PasswordAfterKeptLine, PasswordTypedOverTheKeptNameIsSentAlone)
{
  program_session s;
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n"
                                               "<cmd_pushthrough>1</cmd_pushthrough>\n</single_config>\n");
  ASSERT_TRUE(s.start_server(login_script())) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  ASSERT_TRUE(s.type("Bob") && s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("Bob", 1, session_seconds(10))) << s.context();
  // Typed only once the password prompt is drawn (echo is off by then).
  ASSERT_TRUE(s.wait_shot([](const screen_shot &now) { return bright_red(now) > 50; }, session_seconds(10)))
      << s.context();
  ASSERT_TRUE(s.type("Pw7secret") && s.key("Return"));
  EXPECT_TRUE(s.wait_sent_starting("Pw7secret", 1, session_seconds(10))) << s.context();
  EXPECT_EQ(1, s.count_sent("Pw7secret")) << s.context();
  EXPECT_EQ(1, s.count_sent("Bob")) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
