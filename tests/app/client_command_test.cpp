/*
 * Checks the two word tables of the command entry: find_client_command matches a "//" command, or
 * the ping word, by abbreviation and by whether the player is playing, and find_disconnected_word
 * matches the words accepted while disconnected. Each table is a list of lines with the result
 * expected, and a failure prints the line that gave it.
 */
#include <gtest/gtest.h>

#include "command_line.h"

TEST(ClientCommands, AbbreviationRule)
{
  // The rows pin each command's shortest accepted prefix and its limits: "//d" and "//de" are
  // nothing, "//deb" is the debug level, "//debugf" to "//debugfil" the file name and only
  // "//debugfill" the fill; "//quit" and "//exit" must be whole words, an argument after a space
  // is allowed, case is ignored, and "vcping" is a command only while playing is nonzero.
  struct
  {
    const char *line;
    int playing;
    client_command expected;
  } cases[] = {
      {"//c", 0, CMD_COMMANDS},         {"//commands", 0, CMD_COMMANDS}, {"//cl", 0, CMD_CLEAR},
      {"//ch", 0, CMD_CHANCLEAR},       {"//cc", 0, CMD_CCLEAR},         {"//CLEAR", 0, CMD_CLEAR},
      {"//h", 0, CMD_HELP},             {"//hi", 0, CMD_HISTORY},        {"//v", 0, CMD_VERSION},
      {"//b", 0, CMD_BREAK},            {"//q", 0, CMD_NONE},            {"//qui", 0, CMD_NONE},
      {"//quit", 0, CMD_QUIT},          {"//quit now", 0, CMD_QUIT},     {"//quits", 0, CMD_NONE},
      {"//e", 0, CMD_ECHO},             {"//ex", 0, CMD_NONE},           {"//exit", 0, CMD_EXIT},
      {"//d", 0, CMD_NONE},             {"//de", 0, CMD_NONE},           {"//deb", 0, CMD_DEBUGLEVEL},
      {"//debug", 0, CMD_DEBUGLEVEL},   {"//debugf", 0, CMD_DEBUGFILENAME}, {"//debugfile x", 0, CMD_DEBUGFILENAME},
      {"//dis", 0, CMD_NONE},          {"//discon", 0, CMD_DISCONNECT}, {"//debugfill", 0, CMD_DEBUGFILL},
      {"//debugfil", 0, CMD_DEBUGFILENAME}, {"//icons", 0, CMD_ICONS},   {"//icon", 0, CMD_NONE},
      {"//soundtest a", 0, CMD_SOUNDTEST}, {"//colorflash", 0, CMD_COLORFLASH}, {"//color", 0, CMD_NONE},
      {"//ping", 2, CMD_PING},          {"//p", 2, CMD_PING},           {"//pi", 0, CMD_NONE},
      {"vcping", 1, CMD_PING},          {"VCPING", 1, CMD_PING},         {"vcping", 0, CMD_NONE},
      {"look", 0, CMD_NONE},            {"", 0, CMD_NONE},               {"/quit", 0, CMD_NONE},
  };
  // The streamed, quoted line names the failing case.
  for (const auto &c : cases)
    EXPECT_EQ(c.expected, find_client_command(c.line, c.playing)) << '"' << c.line << '"';
}

TEST(ClientCommands, DisconnectedWords)
{
  // Here too a prefix can be too short: "co", "ss", "q" and "e" match nothing, while "con", "ssl",
  // "qui" and "ex" do.
  struct
  {
    const char *line;
    disconnected_word expected;
  } cases[] = {
      {"con 4000", WORD_CONNECT}, {"co", WORD_NONE},       {"connect", WORD_CONNECT}, {"restart", WORD_CONNECT},
      {"sta", WORD_CONNECT},      {"login", WORD_CONNECT}, {"log", WORD_CONNECT},     {"ssl", WORD_SSL},
      {"ss", WORD_NONE},          {"qui", WORD_QUIT},      {"q", WORD_NONE},          {"ex", WORD_EXIT},
      {"e", WORD_NONE},           {"exit", WORD_EXIT},     {"look", WORD_NONE},       {"", WORD_NONE},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.expected, find_disconnected_word(c.line)) << '"' << c.line << '"';
}
