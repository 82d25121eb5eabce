#ifndef APP_SESSION_HOST_H
#define APP_SESSION_HOST_H

class zorv_ansi_display;

// What the game session asks of the screen, and nothing more: its messages,
// the main output around a received piece, the input line's password mode
// and history set, and the panels that change when the game is left. The
// window's side is window_game_host; a test gives a recording one.
class session_host
{
 public:
  virtual ~session_host() = default;

  // ---- The main output ----
  virtual void begin_system_message() = 0;
  virtual void say(const char *text) = 0;
  // The colour of what is said next: bold yellow (1) or plain white (0).
  virtual void set_message_color(int bold_yellow) = 0;
  // Draws the main output now.
  virtual void refresh_main_output() = 0;
  // The main output (nullptr before it exists): where text goes when no
  // popup takes it.
  virtual zorv_ansi_display *main_output() = 0;
  // Around one received piece: the redraws the tags ask for wait for its
  // end, and happen once.
  virtual void begin_received_piece() = 0;
  virtual void end_received_piece() = 0;
  virtual void bell() = 0;

  // ---- The input line ----
  // 0 once the input line holds its own password mode (it exists and the
  // player's echo is off there).
  virtual int input_echo_allowed() = 0;
  virtual void set_input_password_mode(int on) = 0;
  // The history the input line keeps: 0 disconnected, 1 logging in, 2 playing.
  virtual void select_history_set(int set) = 0;

  // ---- The panels the connection changes ----
  // A connect begins: the hint buttons of the last session go.
  virtual void clear_hint_buttons() = 0;
  // Received text no longer goes to a channel.
  virtual void end_channel_divert() = 0;
  // The game was left: title, automap, function keys, status bar, vitals
  // bar (from the figures already reset) and group display as before login.
  virtual void reset_game_panels() = 0;
  // After the goodbye: direction pad off, the disconnected hint buttons, an
  // empty automap, no popups, the window laid out and repainted.
  virtual void show_disconnected_panels() = 0;
};

#endif
