#ifndef GAME_REMOTE_SERVER_LISTENER_H
#define GAME_REMOTE_SERVER_LISTENER_H

// Where the game connection's news goes: the game session in the program,
// a recorder in tests. Given to the connection when it is made; it must
// outlive the connection.
class remote_server_listener
{
 public:
  virtual ~remote_server_listener() = default;
  // A piece of game text as it arrived (not split at lines). Returns the
  // bytes taken: fewer than length (at least one) when the main loop's
  // pass has used its time; the connection hands the rest in again on a
  // later pass, before anything that came after it.
  virtual int received_text(const char *bytes, int length) = 0;
  // A connection status (network/connection_status.h); reason: why a
  // connect failed or a login was refused, or null.
  virtual void connection_status(int status, const char *reason) = 0;
  virtual void connection_closed(const char *reason) = 0;
};

#endif
