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

// Where a line for the command entry came from: lines the game supplied
// (hint buttons, popup commands) never run a "//" client command.
#define LINE_FROM_PLAYER 0
#define LINE_FROM_CLIENT 1
#define LINE_FROM_GAME 2

#include "session_peers.h"
#include "settings_view.h"

class command_clock;
class command_game;
class command_help;

// The one entry of every line that leaves the client, and the client's own
// "//" commands. Owned by the game session, which is its game; what the
// commands show or do goes to the part that does it (session_peers.h).
class command_line
{
 public:
  command_line(command_game &game, const session_peers &peers, const settings_view &settings)
      : game(game), output(peers.output), input(peers.input), chat(peers.chat), settings(settings)
  {
  }
  // The Help menu (the keyboard help, the version) and the clock (a ping,
  // the program's end) are made after the session that owns this entry:
  // the assembly gives them once they exist, before any line arrives.
  void attach(command_help &help_part, command_clock &clock_part)
  {
    help = &help_part;
    clock = &clock_part;
  }
  int process(const char *line, int echo, int source);
  // The break (ctrl-C) and abort (ctrl-Z) characters, and the view follows
  // the text again.
  void send_break();
  void send_abort();
  void show_client_commands();
  void show_debug_settings();
  void set_debug_level(const char *argument);
  void set_debug_filename(const char *argument);

 private:
  command_game &game;
  client_output &output;
  input_line_modes &input;
  session_chat &chat;
  command_help *help = nullptr;
  command_clock *clock = nullptr;
  // The local echo and the command separator, read on every line.
  settings_view settings;

  int port_argument(const char *argument, int *port);
  void local_echo(const char *line);
  void run_client_command(client_command command, const char *line);
  void reset_main_colors();
  void set_colors(int attribute, int color);
  void say(const char *text);
};

#endif
