// Typing into the real program against the loopback test game server under
// Xvfb: a typed line reaches the game as one line, Up recalls it, the
// keypad walks, Shift+F5 sends its function-key word, and a password typed
// after the game turns echo off reaches the game but is not drawn in the
// input line, not kept in the history and not written to the debug log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
const char *const password = "s3cretPw7";
const unsigned bold_red = 0xff5555;
const unsigned bold_green = 0x55ff55;

// A bold mark of that colour anywhere in the window: the game's text that
// came in the same packet as a change of echo has been handled.
long marks(const screen_shot &shot, unsigned colour)
{
  return ppm_count_shade(shot.ppm(), colour, 0, 0, shot.width, shot.height);
}

std::string server_script()
{
  return "send Welcome to the test game.;tbclear;\\n;slogin;Tarn;elogin;\n"
         "wait sf05\n"
         // Telnet IAC DONT ECHO: the client hides what is typed next. The
         // red mark waits on the prompt's line and comes in the same packet.
         "send Password: \\e[1m\\e[31m########\\e[0m \\xff\\xfe\\x01\n"
         "wait " + std::string(password) + "\n"
         // IAC DO ECHO: typing shows again; the green mark with it.
         "send \\xff\\xfd\\x01\\nWelcome back.\\e[1m\\e[32m########\\e[0m\\n\n"
         "wait never-sent\n";
}
}  // namespace

TEST(Typing, TypedLinesKeysAndPasswordReachTheGameServer)
{
  program_session s;
  ASSERT_TRUE(s.start_server(server_script())) << s.context();
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=3"})) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  double wait = session_seconds(10);

  // Visible typing changes the window.
  screen_shot plain0 = s.shot();
  ASSERT_TRUE(s.type("say hello there"));
  screen_shot plain1;
  EXPECT_TRUE(s.wait_shot([&](const screen_shot &now) { return now.changed(plain0, 0, 0, now.width, now.height) > 150; },
                          wait, &plain1))
      << plain1.changed(plain0, 0, 0, plain1.width, plain1.height);
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("say hello there", 1, wait)) << s.context();
  ASSERT_TRUE(s.key("Up Return"));
  ASSERT_TRUE(s.wait_sent_starting("say hello there", 2, wait)) << s.context();
  ASSERT_TRUE(s.key("KP_Up"));
  ASSERT_TRUE(s.wait_sent_starting("north", 1, wait)) << s.context();
  ASSERT_TRUE(s.key("shift+F5"));
  ASSERT_TRUE(s.wait_sent_starting("sf05", 1, wait)) << s.context();

  // Echo off: typing the password changes nothing on screen (a blinking
  // caret may account for a few pixels).
  screen_shot secret0;
  ASSERT_TRUE(s.wait_shot([](const screen_shot &now) { return marks(now, bold_red) > 50; }, wait, &secret0))
      << s.context();
  ASSERT_TRUE(s.type(password));
  // Nothing on screen can show that the hidden keys were handled: the
  // program says when it has.
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  screen_shot secret1 = s.shot();
  long hidden = secret1.changed(secret0, 0, 0, secret1.width, secret1.height);
  EXPECT_GE(hidden, 0);
  EXPECT_LT(hidden, 40);
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting(password, 1, wait)) << s.context();

  // Echo on again: Up gives the newest history entry, not the password.
  ASSERT_TRUE(s.wait_shot([](const screen_shot &now) { return marks(now, bold_green) > 50; }, wait)) << s.context();
  ASSERT_TRUE(s.key("Up Return"));
  ASSERT_TRUE(s.wait_sent_starting("say hello there", 3, wait)) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(45))) << s.context();

  EXPECT_EQ(3, s.count_sent("say hello there")) << s.context();
  EXPECT_EQ(1, s.count_sent("north")) << s.context();
  EXPECT_EQ(1, s.count_sent("sf05")) << s.context();
  EXPECT_EQ(1, s.count_sent(password)) << s.context();
  EXPECT_EQ(0, s.count_sent_starting("//quit"));

  // The raised log level wrote the ordinary lines, never the password.
  std::string log = read_file(s.config_file("vclient_log.txt"));
  EXPECT_NE(std::string::npos, log.find("say hello there")) << log;
  EXPECT_EQ(std::string::npos, log.find(password)) << log;
}
