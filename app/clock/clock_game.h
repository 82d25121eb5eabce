#ifndef APP_CLOCK_GAME_H
#define APP_CLOCK_GAME_H

// What the main window's clock asks of the game session; the session does
// it (its ping goes to the session as a line_sender).
class clock_game
{
 public:
  virtual ~clock_game() = default;
  virtual int is_playing() = 0;
  virtual int is_connected() = 0;
  // A change the status report carries is waiting for the next tick.
  virtual int status_report_pending() const = 0;
  virtual void set_status_report_pending(int value) = 0;
  // The connection ends in order, with the TLS close alert.
  virtual void close_for_exit() = 0;
  // The tick's connection step: the first connects, every one flushes what
  // waits.
  virtual void socket_tick() = 0;
  // A line the client makes (the status report) into the command entry.
  virtual int client_line(const char *line, int local_echo) = 0;
};

#endif
