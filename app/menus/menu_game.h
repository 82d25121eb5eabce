#ifndef APP_MENU_GAME_H
#define APP_MENU_GAME_H

// What the menu commands and the confirmation dialogs ask of the game
// session: the connection and the game state, a line sent as it is, and a
// line of the client's own through the command entry. The game session does
// it; a test gives a recording one.
class menu_game
{
 public:
  virtual ~menu_game() = default;
  virtual int is_connected() = 0;
  // The game state is playing.
  virtual int is_playing() = 0;
  // The game state is creating a character.
  virtual int is_creating() = 0;
  virtual void send_line(const char *text) = 0;
  // A line of the client's own, as if typed ("//" commands too);
  // local_echo: it is shown in the main output. The command entry's answer.
  virtual int client_line(const char *line, int local_echo) = 0;
};

#endif
