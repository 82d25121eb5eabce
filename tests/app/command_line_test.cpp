// The command entry without a window: where a typed line goes (the game, a
// "//" command, a connect word), what the screen is asked for, and lines the
// game supplied never running a command of the client's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color_scheme.h"
#include "command_line.h"
#include "game_recorders.h"

using lines = std::vector<std::string>;

namespace
{
struct entry_parts
{
  fresh_record record;
  game_log log;
  recording_game game{log};
  display_handles displays;
  recording_peers peers{log, displays};
  command_line entry{game, peers.sides(), record.view()};
  entry_parts() { entry.attach(peers, peers); }
};
}  // namespace

TEST(CommandLine, EachLineGoesWhereItBelongs)
{
  struct
  {
    const char *line;
    int source;
    int connected;
    int playing;
    lines expected;
  } cases[] = {
      // Typed lines go to the game as they stand.
      {"look", LINE_FROM_PLAYER, 1, 1, {"send look"}},
      {"", LINE_FROM_PLAYER, 1, 1, {"send "}},
      // "//" commands run here and never reach the game.
      {"//echo hello there", LINE_FROM_PLAYER, 1, 1, {"say \n", "say hello there", "redraw"}},
      {"//disconnect", LINE_FROM_PLAYER, 1, 1, {"disconnect Disconnecting."}},
      {"//break", LINE_FROM_PLAYER, 1, 1, {"send \x03", "unlock scrollback"}},
      {"//quit", LINE_FROM_CLIENT, 1, 1, {"shut down"}},
      {"//clear", LINE_FROM_PLAYER, 0, 0, {"clear output", "redraw"}},
      {"//cclear", LINE_FROM_PLAYER, 1, 1, {"clear channels", "redraw"}},
      {"//help", LINE_FROM_PLAYER, 1, 1, {"keyboard help"}},
      {"//version", LINE_FROM_PLAYER, 1, 1, {"version"}},
      {"//history", LINE_FROM_PLAYER, 1, 1, {"history"}},
      {"//debugfill", LINE_FROM_PLAYER, 1, 1, {"fill output", "redraw"}},
      // Some commands play a tag as if the game had sent it.
      {"//icons 1 0 1", LINE_FROM_PLAYER, 1, 1, {"tag icons=1 0 1", "redraw"}},
      {"//icons", LINE_FROM_PLAYER, 1, 1, {"tag icons=", "redraw"}},
      {"//soundtest door.ogg", LINE_FROM_PLAYER, 1, 1, {"tag sound=door.ogg", "redraw"}},
      {"//colorflash ff0000 000000 40", LINE_FROM_PLAYER, 1, 1, {"tag event=colorflash ff0000 000000 40", "redraw"}},
      // The ping is a command only while playing; otherwise the game's word.
      {"vcping", LINE_FROM_PLAYER, 1, 1, {"ping"}},
      {"vcping", LINE_FROM_PLAYER, 1, 0, {"send vcping"}},
      // Lines the game supplied go back to it untouched, or nowhere.
      {"//quit", LINE_FROM_GAME, 1, 1, {"send //quit"}},
      {"//quit", LINE_FROM_GAME, 0, 0, {}},
      // While disconnected: the connect words and the way out.
      {"connect", LINE_FROM_PLAYER, 0, 0, {"connect 0"}},
      {"con 4000", LINE_FROM_PLAYER, 0, 0, {"connect 4000"}},
      {"ssl 4001", LINE_FROM_PLAYER, 0, 0, {"connect 4001"}},
      {"quit", LINE_FROM_PLAYER, 0, 0, {"shut down"}},
      {"look", LINE_FROM_PLAYER, 0, 0, {}},
      // The bounds of a port: 1 and 65535 are taken, one past either not.
      {"connect 1", LINE_FROM_PLAYER, 0, 0, {"connect 1"}},
      {"connect 65535", LINE_FROM_PLAYER, 0, 0, {"connect 65535"}},
      {"ssl 65535", LINE_FROM_PLAYER, 0, 0, {"connect 65535"}},
      {"connect 65536", LINE_FROM_PLAYER, 0, 0,
       {"system message", "say \nPort 65536 is out of range: give a port from 1 to 65535.\n", "redraw"}},
      {"connect -5", LINE_FROM_PLAYER, 0, 0,
       {"system message", "say \nPort -5 is out of range: give a port from 1 to 65535.\n", "redraw"}},
      {"connect -1", LINE_FROM_PLAYER, 0, 0,
       {"system message", "say \nPort -1 is out of range: give a port from 1 to 65535.\n", "redraw"}},
      // A word that is no number is no port: the configured one.
      {"connect nine", LINE_FROM_PLAYER, 0, 0, {"connect 0"}},
  };
  for (const auto &c : cases)
  {
    entry_parts p;
    p.game.connected = c.connected;
    p.game.playing = c.playing;
    EXPECT_EQ(1, p.entry.process(c.line, 0, c.source)) << c.line;
    EXPECT_EQ(c.expected, p.log.take()) << c.line << " from " << c.source;
  }
}

TEST(CommandLine, ATypedLineIsEchoedBeforeItLeaves)
{
  entry_parts p;
  p.entry.process("look", 1, LINE_FROM_PLAYER);
  std::string yellow = "colors 1 " + std::to_string(ANSI_CODE_YELLOW);
  std::string white = "colors 0 " + std::to_string(ANSI_CODE_WHITE);
  EXPECT_EQ((lines{"reset colors", "say \n", "say \n", yellow, "say >", white, "say look", yellow, "say <",
                   "colors 1 " + std::to_string(ANSI_CODE_WHITE),
                   "say \n-------------------------------------------------------------------------",
                   "reset colors", "redraw", "send look"}),
            p.log.take());
}

TEST(CommandLine, APasswordIsNeitherEchoedNorRunAsACommandWord)
{
  entry_parts p;
  p.game.password = 1;
  p.entry.process("secret", 1, LINE_FROM_PLAYER);
  EXPECT_EQ((lines{"send secret"}), p.log.take());
}

TEST(CommandLine, WithoutALineNothingHappens)
{
  entry_parts p;
  EXPECT_EQ(0, p.entry.process(nullptr, 1, LINE_FROM_PLAYER));
  EXPECT_TRUE(p.log.take().empty());
}
