#ifndef APP_SESSION_PEERS_H
#define APP_SESSION_PEERS_H

// What the game session and its command entry ask of the rest of the
// window, one small interface for each part that does the work: the main
// output (client_output.h), the input line, the chat side and the window
// itself. (The "//" commands' help and version are the Help menu's,
// help_commands.h; their ping and the program's end the clock's,
// command_clock.h.) The window gives them, once, when it makes the session
// (session_peers below); a test gives recording ones
// (tests/app/game_recorders.h).

class client_output;

// The input line (input_panel): the player's echo, password mode, the
// history kept and the history shown.
class input_line_modes
{
 public:
  virtual ~input_line_modes() = default;
  // 0 once the input line holds its own password mode (it exists and the
  // player's echo is off there).
  virtual int input_line_echo_allowed() = 0;
  virtual void input_line_set_password_mode(int on) = 0;
  // The history the input line keeps: 0 disconnected, 1 logging in, 2 playing.
  virtual void input_line_select_history_set(int set) = 0;
  // "//history": the history into the main output.
  virtual void input_line_print_history() = 0;
};

// The chat side (chat_panels): the hint buttons, the channel divert and the
// channel window.
class session_chat
{
 public:
  virtual ~session_chat() = default;
  // A connect begins: the hint buttons of the last session go.
  virtual void clear_hint_buttons() = 0;
  // nullptr: received text no longer goes to a channel.
  virtual void start_channel_divert(const char *channel) = 0;
  // Around one received piece: the panes it changed are drawn once, at its end.
  virtual void channel_window_clear_changed_flags() = 0;
  virtual void channel_window_refresh_changed_panes() = 0;
  // Every channel gone ("//chanclear").
  virtual void channel_window_remove_all() = 0;
};

// The window itself: the bell, and the panels of every side that change
// together when the game is left.
class session_window
{
 public:
  virtual ~session_window() = default;
  virtual void bell() = 0;
  // The game was left: title, automap, function keys, status bar, vitals
  // bar (from the figures already reset) and group display as before login.
  virtual void reset_game_panels() = 0;
  // After the goodbye: direction pad off, the disconnected hint buttons, an
  // empty automap, no popups, the window laid out and repainted.
  virtual void show_disconnected_panels() = 0;
};

// The session's and the command entry's peers, as the window wires them.
struct session_peers
{
  client_output &output;
  input_line_modes &input;
  session_chat &chat;
  session_window &window;
};

#endif
