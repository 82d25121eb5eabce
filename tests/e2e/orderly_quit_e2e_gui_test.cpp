// The real program against the loopback test game server: every orderly way
// out ("//quit", File > Save and Quit before the login, the close button's
// Exit Program while playing) ends the TLS session with its close alert, so
// the server sees the session closed ("ssl close on read") rather than a
// connection that broke off ("unexpected eof").
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"

namespace
{
struct way_out
{
  const char *name;
  const char *script;
  // Leads the program out; 1 when every step it waited for came.
  int (*leave)(program_session &s);
};

const char *const playing = "send ;slogin;Tarn;elogin;\\n\nwait never-sent\n";
// Connected and logged in to the account, but no character yet.
const char *const before_login = "send What is your name?\\n\nwait never-sent\n";

int typed_quit(program_session &s) { return s.type("//quit") && s.key("Return"); }

int save_and_quit(program_session &s) { return s.key("alt+f q"); }

int close_and_exit_program(program_session &s)
{
  unsigned long dialog = 0;
  return s.close_request() && (dialog = s.wait_window("Logoff Warning", session_seconds(10))) != 0 &&
         s.key("alt+e", dialog);
}

const way_out ways[] = {
    {"//quit", playing, typed_quit},
    {"File > Save and Quit before the login", before_login, save_and_quit},
    {"close button, Exit Program", playing, close_and_exit_program},
};

std::string server_output(const program_session &s) { return read_file(s.dir() + "/srv.out"); }
}  // namespace

TEST(OrderlyQuitEndToEnd, EveryWayOutSendsTheCloseAlert)
{
  for (const way_out &way : ways)
  {
    SCOPED_TRACE(way.name);
    program_session s;
    ASSERT_TRUE(s.start_server(way.script));
    ASSERT_TRUE(s.start_program()) << s.context();
    // The identification line: the session is up.
    ASSERT_TRUE(s.wait_sent_starting("_vClient ", 1, session_seconds(30))) << s.context();
    if (way.script == playing)
    {
      ASSERT_TRUE(wait_until([&] { return s.title() != "Brenmoor"; }, session_seconds(20))) << s.context();
    }
    ASSERT_TRUE(way.leave(s)) << s.context();
    EXPECT_EQ(0, s.wait_exit(session_seconds(30))) << s.context();
    EXPECT_TRUE(wait_until([&] { return server_output(s).find("CLOSED ") != std::string::npos; },
                           session_seconds(20)))
        << s.context();
    std::string told = server_output(s);
    EXPECT_NE(std::string::npos, told.find("CLOSED ssl close on read")) << told;
    EXPECT_EQ(std::string::npos, told.find("unexpected eof")) << told;
    // The client's log says how the connection ended.
    std::string log = read_file(s.config_file("vclient_log.txt"));
    EXPECT_NE(std::string::npos, log.find("Connection to remote server 'brenmoor' closed: client exit.\n")) << log;
  }
}
