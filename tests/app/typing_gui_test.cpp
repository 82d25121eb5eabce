// Typing into the real program against the loopback test game server under
// Xvfb: a typed line reaches the game as one line, Up recalls it, the
// keypad walks, Shift+F5 sends its function-key word, and a password typed
// after the game turns echo off reaches the game but is not drawn in the
// input line, not kept in the history and not written to the debug log.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "test_game_server.h"
#include "test_helpers.h"

namespace
{
const char *const password = "s3cretPw7";

std::string server_script()
{
  return "send Welcome to the test game.;tbclear;\\n;slogin;Tarn;elogin;\n"
         "wait sf05\n"
         // Telnet IAC DONT ECHO: the client hides what is typed next.
         "send Password: \\xff\\xfe\\x01\n"
         "wait " + std::string(password) + "\n"
         // IAC DO ECHO: typing shows again.
         "send \\xff\\xfd\\x01\\nWelcome back.\\n\n"
         "wait never-sent\n";
}

// The driving script: the server, the program at debug level 3, and
// xdotool keys on the program's window found by its pid. Every step waits
// for the line it expects in the server's record before the next key.
std::string driver_script(const std::string &dir)
{
  return "cd '" + dir + "' || exit 9\n"
         + test_session_shell_setup(110) +
         "HOME=$PWD/home BRENMOOR_DEBUG_LEVEL=3 '" BRENMOOR_BINARY "' & bpid=$!\n"
         "( sleep 100; kill -9 $bpid ) 2>/dev/null & watchdog=$!\n"
         "lines() { grep -cxF -- \"$1\" rec.txt 2>/dev/null; }\n"
         "wait_lines() { for i in $(seq 1 100); do [ \"$(lines \"$1\")\" -ge \"$2\" ] && return 0; sleep 0.1; done;"
         " echo \"MISSING $1 x$2\"; }\n"
         "shot() { xwd -silent -id \"$wid\" > $1.xwd && convert xwd:$1.xwd -strip -depth 8 ppm:$1.ppm; }\n"
         "for i in $(seq 1 300); do grep -q vclstatus rec.txt 2>/dev/null && break; sleep 0.1; done\n"
         "sleep 1\n"
         "wid=$(xdotool search --onlyvisible --pid $bpid --name Brenmoor 2>/dev/null | head -1)\n"
         "xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.5\n"
         "shot plain0; xdotool type --delay 40 'say hello there'; sleep 0.5; shot plain1\n"
         "xdotool key Return; wait_lines 'say hello there' 1\n"
         "xdotool key Up; sleep 0.3; xdotool key Return; wait_lines 'say hello there' 2\n"
         "xdotool key KP_Up; wait_lines north 1\n"
         "xdotool key shift+F5; wait_lines sf05 1\n"
         "sleep 1\n"
         "shot secret0; xdotool type --delay 40 '" + std::string(password) + "'; sleep 0.5; shot secret1\n"
         "xdotool key Return; wait_lines '" + std::string(password) + "' 1\n"
         "sleep 1\n"
         "xdotool key Up; sleep 0.3; xdotool key Return; wait_lines 'say hello there' 3\n"
         "xdotool type --delay 30 '//quit'; xdotool key Return\n"
         "wait $bpid; status=$?\n"
         "kill $watchdog $spid 2>/dev/null\n"
         "echo \"EXIT $status\"\n";
}
}  // namespace

TEST(Typing, TypedLinesKeysAndPasswordReachTheGameServer)
{
  temp_dir dir;
  ASSERT_TRUE(test_make_certificates(dir.path()));
  write_file(dir.file("script.txt"), server_script());
  child_result r = run_child("/bin/sh", {"-c", driver_script(dir.path())}, {}, 115);
  std::string record = read_file(dir.file("rec.txt"));
  std::string context = r.output + "\n--- record:\n" + record;
  EXPECT_EQ(std::string::npos, r.output.find("MISSING")) << context;
  EXPECT_NE(std::string::npos, r.output.find("EXIT 0")) << context;

  // Typed, recalled with Up, and recalled again after the password: the
  // password never became the newest history entry.
  EXPECT_EQ(3, count_lines(record, "say hello there")) << context;
  EXPECT_EQ(1, count_lines(record, "north")) << context;
  EXPECT_EQ(1, count_lines(record, "sf05")) << context;
  EXPECT_EQ(1, count_lines(record, password)) << context;
  EXPECT_EQ(std::string::npos, record.find("//quit"));

  // Visible typing changes the window; typing in password mode does not
  // (a blinking caret may account for a few pixels).
  long visible = ppm_changed_pixels(read_file(dir.file("plain0.ppm")), read_file(dir.file("plain1.ppm")));
  long hidden = ppm_changed_pixels(read_file(dir.file("secret0.ppm")), read_file(dir.file("secret1.ppm")));
  EXPECT_GT(visible, 150) << context;
  EXPECT_GE(hidden, 0) << context;
  EXPECT_LT(hidden, 40) << context;

  // The raised log level wrote the ordinary lines, never the password.
  std::string log = read_file(dir.file("home/.Brenmoor/vclient_log.txt"));
  EXPECT_NE(std::string::npos, log.find("say hello there")) << log;
  EXPECT_EQ(std::string::npos, log.find(password)) << log;
}
