#ifndef APP_LINE_SENDER_H
#define APP_LINE_SENDER_H

// Where a line for the game goes as it is: the game session. The window's
// clock is given only this for its ping; the command entry reaches it as
// part of its command_game.
class line_sender
{
 public:
  virtual ~line_sender() = default;
  virtual void send_line(const char *text) = 0;
};

#endif
