// The real program against the loopback test game server: the player's
// two ways out besides "//quit", driven by keys as a player drives them,
// each write the system file and the character's record with the settings
// changed during the session (one by the game's "config" tag, one by a
// shortcut key). File > Save and Quit while playing asks first and logs
// the character off; once the game has closed the connection the same
// command ends the program. The window's close button while playing asks
// the game ("quit -check") and shows the Logoff Warning, whose Exit Program
// ends the program.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"

namespace
{
struct exit_path
{
  const char *name;
  const char *script_end;  // what the game does after the settings changed
  // Leads the program out; 1 when every step it waited for came.
  int (*leave)(program_session &s);
  const char *sent;  // a line the game must have received on the way
};

int wait_for_window(program_session &s, const char *title, unsigned long *window)
{
  *window = s.wait_window(title, session_seconds(10));
  return *window != 0;
}

int save_and_quit(program_session &s)
{
  unsigned long dialog = 0;
  // Alt+F opens the File menu; Q is "Save and &Quit".
  if (!s.key("alt+f q") || !wait_for_window(s, "Save and Leave Brenmoor?", &dialog) || !s.key("alt+s", dialog))
    return 0;
  // The game logs the character off and closes the connection; then the
  // same command ends the program.
  return wait_until([&] { return s.title() == "Brenmoor"; }, session_seconds(10)) && s.key("alt+f q");
}

int close_and_exit_program(program_session &s)
{
  unsigned long dialog = 0;
  return s.close_request() && wait_for_window(s, "Logoff Warning", &dialog) && s.key("alt+e", dialog);
}

const exit_path paths[] = {
    {"File > Save and Quit", "wait quit -f\nwait quit -f\nclose\n", save_and_quit, "quit -f"},
    {"close button, Exit Program", "wait never-sent\n", close_and_exit_program, "quit -check"},
};
}  // namespace

TEST(ExitPathsEndToEnd, SaveAndQuitAndTheCloseButtonWriteTheFiles)
{
  for (const exit_path &path : paths)
  {
    SCOPED_TRACE(path.name);
    program_session s;
    ASSERT_TRUE(s.start_server(std::string("send ;slogin;Tarn;elogin;\\n\n"
                                           "wait vclstatus\n"
                                           "send ;sconfig;hint_buttons disable;econfig;\n") +
                               path.script_end));
    ASSERT_TRUE(s.start_program()) << s.context();
    // The game's change is reported back before the player goes on.
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(30))) << s.context();
    ASSERT_TRUE(s.key("ctrl+p"));
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 3, session_seconds(30))) << s.context();

    EXPECT_TRUE(path.leave(s)) << s.context();
    EXPECT_EQ(0, s.wait_exit(session_seconds(20))) << s.context();
    EXPECT_GE(s.count_sent(path.sent), 1) << s.context();

    std::string system_file = read_file(s.config_file("brenmoor.cfg"));
    std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
    EXPECT_NE("", config_value(system_file, "uuid")) << system_file;
    EXPECT_EQ("0", config_value(record, "hint_button_enable")) << record;
    EXPECT_EQ("0", config_value(record, "hpbar_enable")) << record;
    // Both files are well formed.
    for (const char *file : {"brenmoor.cfg", "char_configs/Tarn.cfg"})
      EXPECT_EQ(0, run_child("/usr/bin/xmllint", {"--noout", s.config_file(file)}, {}, 20).exit_status) << file;
  }
}
