// The command entry, the dispatcher and the disconnect flow on a real main
// window, disconnected (the timers never run here: no events are pumped).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "client_settings.h"
#include "debug_log.h"
#include "main_window_fixture.h"
#include "socket_test_fixture.h"
#include "tag_dispatcher.h"
#include "test_helpers.h"

namespace
{
// Gives each test a fresh temporary directory, so a file the game names can be checked for absence
// without touching anything else.
class CommandEntry : public MainWindowTest
{
 protected:
  temp_dir dir;
};
}  // namespace

TEST_F(CommandEntry, GameSuppliedLinesNeverRunClientCommands)
{
  std::string path = dir.file("game_chosen.log");
  std::string line = "//debugfilename " + path;
  // Coming from the game, neither the debug file name nor the quit runs, and with no connection
  // neither is queued to be sent.
  mw->session().commands().process(line.c_str(), 0, LINE_FROM_GAME);
  mw->session().commands().process("//quit", 0, LINE_FROM_GAME);
  struct stat st;
  EXPECT_NE(0, stat(path.c_str(), &st));
  EXPECT_EQ(0, mw->timers().shutdown_countdown());
  EXPECT_EQ(0, mw->session().connection()->outgoing_length());  // dropped while disconnected
  // The player may.
  mw->session().commands().process("//echo hello there", 1, LINE_FROM_PLAYER);
  EXPECT_NE(std::string::npos, said.find("hello there"));
  mw->session().commands().process("look", 1, LINE_FROM_PLAYER);
  EXPECT_EQ(0, mw->session().connection()->outgoing_length());
  // Disconnected, "ex" is the exit word and starts the shutdown countdown, which is cleared again
  // so no shutdown stays pending after the test.
  mw->session().commands().process("ex", 1, LINE_FROM_PLAYER);
  EXPECT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
  mw->timers().set_shutdown_countdown(0);
}

// The shp tag arrives in two pieces with a system message started between them; the sixth vitals
// value reading 6 shows the parser kept the first piece across the message.
TEST_F(CommandEntry, SystemMessageDoesNotBreakASplitTag)
{
  vitals_values_reset(&mw->session().vitals());
  mw->session().process_rx_text(";shp;1 2", 8);
  mw->panels().output_side().begin_system_message();
  mw->session().process_rx_text(" 3 4 5 6;ehp;", 13);
  EXPECT_EQ(6, mw->session().vitals().vitals[5]);
}

TEST_F(CommandEntry, LoginTagAndDisconnectFlow)
{
  const char data[] = "Tarn\nmore";
  // The length leaves out the terminating zero; only the name before the newline reaches the
  // title.
  mw->session().tags().process_tagged_data("login", data, (int)sizeof(data) - 1);
  EXPECT_EQ("Brenmoor - Player Tarn", mw->window().GetTitle());
  EXPECT_EQ(GAME_STATE_PLAYING, mw->session().game_state());
  EXPECT_EQ(1, mw->session().status_report_pending());
  // After these bytes the session reports password mode, so the line typed next must not show in
  // the echoed output.
  mw->session().process_rx_text("\xff\xfe\x01", 3);
  EXPECT_EQ(1, mw->session().game_password_mode());
  said.clear();
  mw->session().commands().process("hunter2", 1, LINE_FROM_PLAYER);
  EXPECT_EQ(std::string::npos, said.find("hunter2"));
  // A tag left half read when the connection drops: the disconnect returns the parser to plain
  // text with no start tag.
  mw->session().process_rx_text(";sx;partial", 11);
  mw->session().on_disconnected("Connection to server closed.\n");
  EXPECT_EQ("Brenmoor", mw->window().GetTitle());
  EXPECT_EQ(GAME_STATE_NOT_LOGGED_IN, mw->session().game_state());
  EXPECT_EQ(RX_STATE_TEXT, mw->session().parser_state().state);
  EXPECT_STREQ("", mw->session().parser_state().start_tag);
  EXPECT_NE(std::string::npos, said.find("To log in again, type 'connect' or use the File / Connect menu option."));
  // Leaves password mode so it does not carry past this test.
  mw->session().leave_password_mode();
}

// "connect PORT" while disconnected: a port outside 0-65535 is refused with
// a message instead of being cut to some other port; 0 and no port at all
// mean the configured game_port.
TEST_F(CommandEntry, ConnectRefusesPortsOutOfRange)
{
  // Each refused line and the text its message quotes; a number too large to read at all is named
  // "number", and 4294970316, which would become 3020 if cut to 32 bits, is refused as it stands.
  struct
  {
    const char *line;
    const char *shown;
  } refused[] = {
      {"connect 70000", "70000"}, {"connect 65536", "65536"}, {"connect -1", "-1"},
      {"connect -65535", "-65535"}, {"ssl 4294970316", "4294970316"},
      {"login 99999999999999999999999", "number"},
  };
  for (const auto &r : refused)
  {
    said.clear();
    mw->session().commands().process(r.line, 1, LINE_FROM_PLAYER);
    EXPECT_NE(std::string::npos, said.find(std::string("\nPort ") + r.shown +
                                           " is out of range: give a port from 1 to 65535.\n"))
        << r.line << ": " << said;
    EXPECT_EQ(std::string::npos, said.find("Connecting to server")) << r.line;
    // The port stays 0, so no connection was begun.
    EXPECT_EQ(0, mw->session().connection()->port()) << r.line;
  }
  said.clear();
  mw->session().commands().process("connect 65535", 1, LINE_FROM_PLAYER);
  EXPECT_NE(std::string::npos, said.find("Connecting to server...")) << said;
  EXPECT_EQ(65535, mw->session().connection()->port());
  // Closed before the next lines, which each need a fresh connect.
  mw->session().disconnect("done");
  const char *defaults[] = {"connect 0", "connect", "con", "ssl 0", "login"};
  for (const char *line : defaults)
  {
    // Cleared first, so the port seen afterwards can only have come from this line's default.
    mw->session().connection()->set_port(0);
    said.clear();
    mw->session().commands().process(line, 1, LINE_FROM_PLAYER);
    EXPECT_NE(std::string::npos, said.find("Connecting to server...")) << line << ": " << said;
    EXPECT_EQ(std::string::npos, said.find("out of range")) << line;
    EXPECT_EQ(client_settings.game_port, mw->session().connection()->port()) << line;
    mw->session().disconnect("done");
  }
  // Every socket the connects opened has been closed again.
  EXPECT_TRUE(sockets_drained());
}
