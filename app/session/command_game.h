#ifndef APP_COMMAND_GAME_H
#define APP_COMMAND_GAME_H

#include "line_sender.h"

// What the command entry asks of the game session: whether a line can go,
// the line itself (its line_sender), the connect and disconnect words, and
// the tags a "//" command plays as if the game had sent them. The game
// session is the one in the program; a test gives a recording one.
class command_game : public line_sender
{
 public:
  virtual ~command_game() = default;
  virtual int is_connected() = 0;
  // The game state is playing.
  virtual int is_playing() = 0;
  // 1 while the line typed is a password (not echoed, not logged).
  virtual int game_password_mode() = 0;
  // port 0: the configured one.
  virtual void connect_to_server(int port) = 0;
  virtual void disconnect(const char *reason) = 0;
  virtual void dispatch_tag(const char *name, const char *data, int length) = 0;
};

#endif
