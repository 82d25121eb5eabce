#ifndef DISPLAY_TOOLKIT_PANEL_COMMANDS_H
#define DISPLAY_TOOLKIT_PANEL_COMMANDS_H

// The game as a panel sees it: its state and the command entry. In the
// window the game session answers.
class panel_commands
{
 public:
  virtual ~panel_commands() = default;
  // 0 not logged in, 1 creating, 2 playing, 3 logging off.
  virtual int game_state() const = 0;
  // A typed line, a line the client made (function keys, the direction
  // pad) and a line whose text came from the game (hint buttons, never a
  // "//" client command).
  virtual void send_typed_line(const char *line, int local_echo) = 0;
  virtual void send_client_line(const char *line, int local_echo) = 0;
  virtual void send_game_line(const char *line, int local_echo) = 0;
  virtual void send_break() = 0;
  virtual void send_abort() = 0;
};

#endif
