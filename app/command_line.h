#ifndef APP_COMMAND_LINE_H
#define APP_COMMAND_LINE_H

// The client's own "//" commands, in the order they are tried.
enum client_command
{
  CMD_NONE,
  CMD_COMMANDS,
  CMD_HELP,
  CMD_VERSION,
  CMD_BREAK,
  CMD_HISTORY,
  CMD_QUIT,
  CMD_EXIT,
  CMD_DISCONNECT,
  CMD_CLEAR,
  CMD_CHANCLEAR,
  CMD_CCLEAR,
  CMD_PING,
  CMD_ECHO,
  CMD_DEBUGLEVEL,
  CMD_DEBUGFILENAME,
  CMD_DEBUGFILL,
  CMD_ICONS,
  CMD_SOUNDTEST,
  CMD_COLORFLASH
};

// The command the line's first word names (abbreviation rule: a prefix of
// at least the minimum length, or the whole word). playing: "//ping" and
// "vcping" only count while the game state is playing.
client_command find_client_command(const char *line, int playing);

enum disconnected_word
{
  WORD_NONE,
  WORD_CONNECT,
  WORD_SSL,
  WORD_QUIT,
  WORD_EXIT
};
disconnected_word find_disconnected_word(const char *line);

#endif
