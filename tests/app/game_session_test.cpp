// The game session without a window: received pieces through the stream
// parser to the tag dispatcher and its receivers, password mode, and what
// the connection reports, each seen in the order the screen gets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color_scheme.h"
#include "game_recorders.h"
#include "game_session.h"
#include "server_socket_remote_connection.h"

using lines = std::vector<std::string>;

namespace
{
// The colours of the session's messages: bold yellow, plain white.
const std::string yellow = "colors 1 " + std::to_string(ANSI_CODE_YELLOW);
const std::string white = "colors 0 " + std::to_string(ANSI_CODE_WHITE);
struct session_parts : recorded_game
{

  int receive(const std::string &bytes)
  {
    return session.received_text(bytes.data(), (int)bytes.size());
  }
};
}  // namespace

TEST(GameSession, APacketsTextAndTagsReachTheirReceiversInOrder)
{
  session_parts p;
  const std::string packet = "You see;shp;10 20 30 40 50 60;ehp; a door.;sareaname;Old Road;eareaname;"
                             ";sappend;chat;eappend;Hi there;tunappend;\n";
  EXPECT_EQ((int)packet.size(), p.receive(packet));
  EXPECT_EQ((lines{"piece begins", "text main You see", "vitals changed", "text main  a door.", "map areaname Old Road",
                   "text popup Hi there", "refresh popup", "follow end popup", "text main \n", "piece ends"}),
            p.log.take());
  // The figures are those the session was given: the vitals bar draws them.
  EXPECT_EQ(&p.vitals, &p.session.vitals());
  EXPECT_EQ(10, p.session.vitals().vitals[0]);
  EXPECT_EQ(60, p.session.vitals().vitals[5]);
  EXPECT_EQ(p.displays.main(), p.session.output_target());
  EXPECT_EQ(0, p.session.parsing());
}

TEST(GameSession, ATagSplitOverTwoPiecesArrivesOnceWhole)
{
  session_parts p;
  p.receive("a;sgroup;1 2");
  p.receive(" 3;egroup;b");
  EXPECT_EQ((lines{"piece begins", "text main a", "piece ends", "piece begins", "group 1 2 3", "text main b",
                   "piece ends"}),
            p.log.take());
  // The channel panes a piece changed are drawn once, at its end.
  EXPECT_EQ(2, p.peers.chat_pieces_begun);
  EXPECT_EQ(2, p.peers.chat_pieces_ended);
}

TEST(GameSession, TheMainOutputsRedrawWaitsForTheEndOfThePiece)
{
  session_parts p;
  // An "append" naming no popup says so on the main output; while the piece
  // is read its redraw is left for the end of the piece.
  p.receive(";sappend;nowhere;eappend;x");
  EXPECT_EQ((lines{"piece begins", "reset colors main", "say \n",
                   "say Sorry, no popup window by that name has been defined.\n", "say \n",
                   "refresh after piece main", "text main x", "piece ends"}),
            p.log.take());
  // Outside a piece (a "//" command's tag) it is drawn at once.
  p.session.dispatch_tag("append", "nowhere", 7);
  EXPECT_EQ("refresh main", p.log.take().back());
}

TEST(GameSession, PasswordModeFollowsTheGameAndTheInputLine)
{
  session_parts p;
  p.receive("Password: \xff\xfe\x01");
  EXPECT_EQ(1, p.session.game_password_mode());
  p.receive("\x07ok\xff\xfd\x01");
  EXPECT_EQ(0, p.session.game_password_mode());
  EXPECT_EQ((lines{"piece begins", "text main Password: ", "text main \n", "password on", "piece ends",
                   "piece begins", "bell", "text main ok", "password off", "piece ends"}),
            p.log.take());
  // The input line's own password mode counts too.
  p.peers.echo_allowed = 0;
  EXPECT_EQ(1, p.session.game_password_mode());
  // Logging in leaves password mode.
  p.peers.echo_allowed = 1;
  p.receive("\xff\xfe\x01;slogin;Tarn;elogin;");
  EXPECT_EQ(0, p.session.game_password_mode());
  EXPECT_EQ(GAME_STATE_PLAYING, p.session.game_state());
}

TEST(GameSession, WhatTheConnectionReportsReachesTheScreen)
{
  struct
  {
    const char *name;
    int status;
    const char *reason;
    lines expected;
  } cases[] = {
      {"refused", CONNECTION_STATUS_FAILED, "connection refused",
       {"say Unable to connect to remote server.\n", "say Please check your network connection.\n", "say "}},
      {"certificate", CONNECTION_STATUS_FAILED, "certificate check failed: unknown issuer",
       {"say Unable to connect to remote server.\n", "say "}},
      {"login refused", CONNECTION_STATUS_REJECTED, "Invalid Login", {"say Unable to log in to the game server.\n", "say "}},
      {"broken server", CONNECTION_STATUS_REJECTED, "Login Failed",
       {"say Sorry, remote server appears to be broken.\n", "say Please try again later.\n", "say "}},
      {"authorizing", CONNECTION_STATUS_AUTHORIZING, nullptr, {}},
      {"confirmed", CONNECTION_STATUS_CONFIRMED, nullptr, {"end channel divert", "redraw", "history 1"}},
  };
  for (const auto &c : cases)
  {
    session_parts p;
    p.session.connection_status(c.status, c.reason);
    EXPECT_EQ(c.expected, p.log.take()) << c.name;
  }
}

TEST(GameSession, AConfirmedConnectionStartsTheStreamAfresh)
{
  session_parts p;
  p.receive(";chdiv;tells;chdiv;half a tag;sx;1 2");
  p.log.take();
  p.session.connection_status(CONNECTION_STATUS_CONFIRMED, nullptr);
  EXPECT_EQ(0, p.session.channel_divert_active());
  p.log.take();
  // The half tag of the last connection is gone: its end is text now.
  p.receive("3;ex;hello");
  EXPECT_EQ((lines{"piece begins", "text main 3", "text main hello", "piece ends"}), p.log.take());
}

TEST(GameSession, AClosedConnectionResetsTheGameAndSaysGoodbye)
{
  session_parts p;
  p.receive(";slogin;Tarn;elogin;;shp;5 5 5 5 5 5;ehp;;sdivert;chat;edivert;");
  p.session.set_channel_divert_active(1);
  ASSERT_EQ(GAME_STATE_PLAYING, p.session.game_state());
  ASSERT_EQ(p.displays.popup(), p.session.output_target());
  p.log.take();

  p.session.connection_closed("Connection closed by the game.");
  EXPECT_EQ((lines{"end channel divert", "history 0", "reset game panels", white, "say \n", "say \n",
                   "say Connection closed by the game.", "say \n", "say \n", "say To log in again, type '",
                   yellow, "say connect", white, "say ' or use the ", yellow,
                   "say File / Connect", white, "say  menu option.\n", "say \n", "redraw",
                   "disconnected panels"}),
            p.log.take());
  EXPECT_EQ(GAME_STATE_NOT_LOGGED_IN, p.session.game_state());
  EXPECT_EQ(0, p.session.channel_divert_active());
  EXPECT_EQ(0, p.session.vitals().vitals[0]);
  // Nothing more goes to the popup that is about to go.
  EXPECT_EQ(p.displays.main(), p.session.output_target());
  p.receive("x");
  EXPECT_EQ((lines{"piece begins", "text main x", "piece ends"}), p.log.take());
}

TEST(GameSession, WithoutAConnectionLinesGoNowhereAndAConnectOnlySaysSo)
{
  session_parts p;
  EXPECT_EQ(0, p.session.is_connected());
  p.session.send_line("look");
  p.session.connect_to_server(0);
  EXPECT_EQ((lines{"clear hints", "system message", "say \n", "say Connecting to server...\n"}), p.log.take());
  // A typed line while disconnected is the command entry's: a connect word.
  p.session.commands().process("quit", 0, LINE_FROM_PLAYER);
  EXPECT_EQ((lines{"shut down"}), p.log.take());
}
