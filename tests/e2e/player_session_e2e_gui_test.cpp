// What a player meets, shown on the real program under Xvfb against the
// loopback test game server: passwords asked for twice stay hidden; the
// command echo and the disconnect banner are bold yellow; a tilt of the
// wheel leaves the scrollback following; a drag across the logo starts one
// browser; "connect" refuses a port out of range; the settings are read
// from a linked configuration directory through comments over several lines.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "program_session.h"
#include "test_game_server.h"
#include "test_helpers.h"

namespace
{
const char *const first_password = "Fz8qWpass1";
const char *const second_password = "Kx3vRpass2";
const unsigned bold_yellow = 0xffff55;
const unsigned bold_green = 0x55ff55;
const unsigned bold_red = 0xff5555;
const unsigned bold_blue = 0x5555ff;

long shade(const screen_shot &shot, unsigned colour)
{
  return ppm_count_shade(shot.ppm(), colour, 0, 0, shot.width, shot.height);
}

// Counted in the main output only (beside it stand the logo and the
// buttons).
long output_shade(const screen_shot &shot, unsigned colour)
{
  return ppm_count_shade(shot.ppm(), colour, 150, 25, shot.width - 110, shot.height - 150);
}

// Keys typed in password mode draw nothing: the program says when it has
// handled them.
void let_hidden_keys_land(program_session &s) { ASSERT_TRUE(s.wait_idle(session_seconds(30))); }

long changed(const screen_shot &a, const screen_shot &b) { return a.changed(b, 0, 0, a.width, a.height); }

std::string password_script()
{
  return std::string("send Welcome.\\n;slogin;Tarn;elogin;\n") +
         "wait say before\n" +
         // Telnet IAC DONT ECHO, then a wrong password asks again without
         // turning echo on; IAC DO ECHO ends it. The marks come in the
         // same packets as the changes of echo.
         // The prompts wait on their lines with a mark, red the first
         // and blue the second, so a shot shows when each is drawn.
         "send \\nPassword: \\e[1m\\e[31m########\\e[0m \\xff\\xfe\\x01\n"
         "wait " + first_password + "\n"
         "send \\nWrong password.\\nPassword: \\e[1m\\e[34m########\\e[0m \n"
         "wait " + second_password + "\n"
         "send \\xff\\xfd\\x01\\nWelcome back.\\e[1m\\e[32m########\\e[0m\\n\n"
         "wait never-sent\n";
}

std::string session_script()
{
  std::string fill;
  for (int i = 0; i < 80; i++)
    fill += "filler line " + std::to_string(i) + "\\n";
  std::string green;
  for (int i = 0; i < 4; i++)
    green += "\\e[1m\\e[32m########################################\\e[0m\\n";
  // The red mark ends the filler lines.
  return "send Welcome.\\n;slogin;Tarn;elogin;\n"
         "wait fill\n"
         "send " + fill + "\\e[1m\\e[31m########\\e[0m\\n\n"
         "wait more\n"
         "send " + green + "\n"
         "wait never-sent\n";
}
}  // namespace

TEST(PlayerSession, TwoPasswordsInOnePasswordModeStayHidden)
{
  program_session s;
  ASSERT_TRUE(s.start_server(password_script())) << s.context();
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=3"})) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  double wait = session_seconds(10);
  ASSERT_TRUE(s.type("say before"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("say before", 1, wait)) << s.context();

  // Typing either password, or recalling a line, changes no more than a
  // blinking caret's pixels.
  screen_shot one0, one1, up0, up1, two0, two1;
  ASSERT_TRUE(s.wait_shot([](const screen_shot &now) { return shade(now, bold_red) > 50; }, wait, &one0))
      << s.context();
  ASSERT_TRUE(s.type(first_password));
  let_hidden_keys_land(s);
  one1 = s.shot();
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting(first_password, 1, wait)) << s.context();
  // Up recalls an older line in password mode: hidden as well.
  ASSERT_TRUE(s.wait_shot([](const screen_shot &now) { return shade(now, bold_blue) > 50; }, wait, &up0))
      << s.context();
  ASSERT_TRUE(s.key("Up"));
  let_hidden_keys_land(s);
  up1 = s.shot();
  ASSERT_TRUE(s.key("Down"));
  let_hidden_keys_land(s);
  two0 = s.shot();
  ASSERT_TRUE(s.type(second_password));
  let_hidden_keys_land(s);
  two1 = s.shot();
  // Selected, the hidden text is never offered to other programs.
  ASSERT_TRUE(s.key("ctrl+a"));
  let_hidden_keys_land(s);
  std::string primary = run_child("/usr/bin/xclip", {"-o", "-selection", "primary"}, {}, 5).output;
  ASSERT_TRUE(s.key("End Return"));
  ASSERT_TRUE(s.wait_sent_starting(second_password, 1, wait)) << s.context();
  // Echo is on again: Up gives the newest history entry.
  ASSERT_TRUE(s.wait_shot([](const screen_shot &now) { return shade(now, bold_green) > 50; }, wait)) << s.context();
  ASSERT_TRUE(s.key("Up Return"));
  ASSERT_TRUE(s.wait_sent_starting("say before", 2, wait)) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(45))) << s.context();

  EXPECT_EQ(1, s.count_sent(first_password)) << s.context();
  EXPECT_EQ(1, s.count_sent(second_password)) << s.context();
  // The line recalled after echo came back is the one before the passwords.
  EXPECT_EQ(2, s.count_sent("say before")) << s.context();
  const struct
  {
    const char *name;
    const screen_shot &before, &after;
  } pairs[] = {{"first password", one0, one1}, {"Up", up0, up1}, {"second password", two0, two1}};
  for (const auto &pair : pairs)
  {
    long n = changed(pair.before, pair.after);
    EXPECT_GE(n, 0) << pair.name;
    EXPECT_LT(n, 40) << pair.name << " changed " << n << " pixels";
  }
  EXPECT_EQ(std::string::npos, primary.find(second_password));

  // No file of the client's holds either password: the debug log at level
  // 3, the configuration files, anything else in HOME.
  std::string log = read_file(s.config_file("vclient_log.txt"));
  EXPECT_NE(std::string::npos, log.find("say before")) << "the log was written at level 3";
  child_result found = run_child("/bin/grep", {"-r", "-a", "-l", "-e", first_password, "-e", second_password,
                                               s.dir() + "/home"},
                                 {}, 30);
  EXPECT_EQ("", found.output);
}

TEST(PlayerSession, ColoursWheelLogoAndConnectAsThePlayerMeetsThem)
{
  program_session s;
  ASSERT_TRUE(s.start_server(session_script())) << s.context();
  std::string port = read_file(s.dir() + "/port.txt");
  port.erase(port.find('\n'));
  // The player keeps the configuration directory elsewhere and links it
  // from HOME; the settings file has comments over several lines.
  std::string home = s.dir() + "/home";
  ASSERT_EQ(0, rename((home + "/.Brenmoor").c_str(), (home + "/kept").c_str()));
  ASSERT_EQ(0, chmod((home + "/kept").c_str(), 0700));
  ASSERT_EQ(0, symlink((home + "/kept").c_str(), (home + "/.Brenmoor").c_str()));
  write_file(home + "/kept/client_settings.cfg",
             "<client_settings>\n"
             "  <!-- the old server, kept for later:\n"
             "  <game_host>old.example</game_host>\n"
             "  <game_port>1</game_port>\n"
             "  -->\n"
             "  <game_host>localhost</game_host>\n"
             "  <game_port>" + port + "</game_port>\n"
             "  <!--\n"
             "     the test account\n"
             "  -->\n"
             "  <account_password>abcdefg</account_password>\n"
             "  <tls_ca_file>" + test_certificates().dir.file("ca.pem") + "</tls_ca_file>\n"
             "</client_settings>\n");
  // A browser that records each start.
  std::string bin = s.dir() + "/bin", launches = s.dir() + "/launches.txt";
  mkdir(bin.c_str(), 0700);
  write_file(bin + "/firefox", "#!/bin/sh\necho \"$1\" >> '" + launches + "'\n");
  chmod((bin + "/firefox").c_str(), 0755);
  const char *path = getenv("PATH");
  ASSERT_TRUE(s.start_program({"PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin")})) << s.context();
  // Logged in with the settings read through the link and the comments.
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  double wait = session_seconds(10);

  // Before the echo there is no bold yellow, after it the markers ">" and
  // "<" are.
  screen_shot echo0 = s.shot(), echo1;
  EXPECT_EQ(0, output_shade(echo0, bold_yellow));
  ASSERT_TRUE(s.type("look"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("look", 1, wait)) << s.context();
  EXPECT_TRUE(s.wait_shot([](const screen_shot &now) { return output_shade(now, bold_yellow) >= 8; }, wait, &echo1))
      << output_shade(echo1, bold_yellow);
  ASSERT_TRUE(s.type("fill"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_shot([](const screen_shot &now) { return output_shade(now, bold_red) > 50; }, wait))
      << s.context();

  // Tilt the wheel over the main output, then new text must show: the
  // output still follows.
  std::string w = std::to_string(s.window());
  ASSERT_EQ(0, run_child("/usr/bin/xdotool", {"mousemove", "--window", w, "200", "200", "click", "6", "click", "7",
                                              "click", "6", "click", "7", "click", "6", "click", "6"},
                         {}, 20)
                   .exit_status);
  ASSERT_TRUE(s.type("more"));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("more", 1, wait)) << s.context();
  screen_shot tilt;
  EXPECT_TRUE(s.wait_shot([](const screen_shot &now) { return output_shade(now, bold_green) > 500; }, wait, &tilt))
      << output_shade(tilt, bold_green);

  // Disconnected: the banner's keywords in bold yellow.
  screen_shot banner0 = s.shot(), banner1;
  ASSERT_TRUE(s.type("//disconnect"));
  ASSERT_TRUE(s.key("Return"));
  EXPECT_TRUE(s.wait_shot(
      [&](const screen_shot &now) { return output_shade(now, bold_yellow) - output_shade(banner0, bold_yellow) >= 100; },
      wait, &banner1))
      << output_shade(banner1, bold_yellow) - output_shade(banner0, bold_yellow);

  // A port out of range is refused on screen and does not reach the
  // server's port cut to 16 bits; the port itself does.
  ASSERT_TRUE(s.type("connect " + std::to_string(atoi(port.c_str()) + 65536)));
  screen_shot typed = s.shot();
  ASSERT_TRUE(s.key("Return"));
  EXPECT_TRUE(s.wait_shot(
      [&](const screen_shot &now) { return now.changed(typed, 150, 25, now.width - 110, now.height - 150) > 100; },
      wait));
  EXPECT_EQ(1, s.count_sent_starting("_vClient ")) << s.context();
  ASSERT_TRUE(s.type("connect " + port));
  ASSERT_TRUE(s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("_vClient ", 2, session_seconds(30))) << s.context();

  // One drag across the logo in the top-left corner, below the menus: one
  // browser.
  std::vector<std::string> drag = {"mousemove", "--window", w, "30", "50", "mousedown", "1"};
  for (int x = 40; x <= 130; x += 10)
    for (const std::string &word : {std::string("mousemove"), std::string("--window"), w, std::to_string(x),
                                    std::string("52"), std::string("sleep"), std::string("0.05")})
      drag.push_back(word);
  drag.push_back("mouseup");
  drag.push_back("1");
  ASSERT_EQ(0, run_child("/usr/bin/xdotool", drag, {}, 20).exit_status);
  EXPECT_TRUE(wait_until([&] { return !read_file(launches).empty(); }, wait));
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(45))) << s.context();
  EXPECT_EQ(2, s.count_sent_starting("_vClient ")) << s.context();
  EXPECT_EQ("http://localhost/?vc\n", read_file(launches));
}
