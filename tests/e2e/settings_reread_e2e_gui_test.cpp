// The real program started with settings that lead nowhere (no settings
// file at all, or one naming a port where nothing listens): once the player
// has written the right file, "connect" typed, or File > Connect, reads it
// again and logs in to the test game server it names, trusting the test CA
// it names, without a restart.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"

namespace
{
struct first_settings
{
  const char *name;
  const char *file;  // the settings file at start-up; nullptr: none
  // Asks for the connect once the file is right; 1 when the keys went.
  int (*connect)(program_session &s);
};

int type_connect(program_session &s) { return s.type("connect") && s.key("Return"); }
// Alt+F opens the File menu; C is "&Connect".
int menu_connect(program_session &s) { return s.key("alt+f c"); }

const first_settings cases[] = {
    {"no settings file, connect typed", nullptr, type_connect},
    {"a port where nothing listens, File > Connect",
     "<client_settings>\n<game_host>127.0.0.1</game_host>\n<game_port>1</game_port>\n</client_settings>\n",
     menu_connect},
};
}  // namespace

TEST(SettingsRereadEndToEnd, ConnectReadsTheSettingsFileAgain)
{
  for (const first_settings &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    if (c.file)
      s.write_config_file("client_settings.cfg", c.file);
    ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
    // The first connect has failed and the program waits for the player.
    std::string log_path = s.config_file("vclient_log.txt");
    ASSERT_TRUE(wait_until([&] { return read_file(log_path).find("notify_connection_closed(") != std::string::npos; },
                           session_seconds(40)))
        << read_file(log_path) << s.context();
    // Writes the file that names the server, its port and its CA.
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n"));
    ASSERT_TRUE(c.connect(s)) << s.context();
    EXPECT_TRUE(s.wait_sent_starting("_vClient ", 1, session_seconds(30))) << read_file(log_path) << s.context();
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  }
}
