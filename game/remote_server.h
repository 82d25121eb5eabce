#ifndef GAME_REMOTE_SERVER_H
#define GAME_REMOTE_SERVER_H

#include "debug_log.h"
#include "remote_server_entry.h"
#include "remote_server_listener.h"

#define REMOTE_SERVER_OUTGOING_SIZE 10000
#define REMOTE_SERVER_RX_PIECE_SIZE 65536
#define PACKET_TYPE_WEB_LOGIN_TOKEN_4353 4353
#define WEB_TOKEN_LINE_SIZE 513
#define CLIENT_VERSION_TEXT "1.097-gtk-rc4"
#define GAME_ACCOUNT_NAME "_vClient"

// start_packet_connect results besides those of start_connection (1 under
// way, 0 failed at once, negative refused; both failures already reported
// as status 1).
#define REMOTE_CONNECT_LOOKUP_FAILED -1000
#define REMOTE_CONNECT_ALREADY_CONNECTED -1001

// The client's one link to the game server: a TLS packet connection with
// the password-hash login, game text both ways (packet type 4352), the web
// login token (4353) and a buffer that collects what is sent until it
// leaves: at once for a line the player sends, at the next tick otherwise.
class remote_server : public zorv_remote_server_entry
{
 public:
  explicit remote_server(remote_server_listener &listener);
  ~remote_server() override;

  void process_received_packet(zorv_socket_packet_buffer *packet) override;
  void received_packets_done() override;
  int process_received_transaction(std::unique_ptr<zorv_socket_packet_transaction> &transaction) override;
  void connection_status_report(int status, const char *reason) override;
  std::unique_ptr<zorv_server_socket_remote_connection> create_socket() override;
  void notify_connection_closed(const char *reason) override;
  int resume_held_input() override;
  int holds_input() override { return held_input() > 0; }

  // host: a name or a dotted quad (checked against the server certificate).
  int start_packet_connect(const char *host_name, int port_number, const char *password);
  void write_raw_data(const char *data, int length);
  // The text and a newline, never split over two packets: when they do not
  // fit behind what is buffered, the buffer leaves first as its own packet.
  // Only a line longer than the whole buffer is cut (keeping its newline).
  void write_line(const char *text);
  void flush_outgoing();
  // The buffer leaves as one packet and is written to the socket at once
  // when the connection can take it; otherwise it waits in the connection's
  // queue for the next pass's write step, after what is queued already.
  void send_now();
  void clear_outgoing() { outgoing_used = 0; }
  // The program is ending: what waits in the buffer leaves, then the
  // connection ends with the TLS close alert, so the server sees an orderly
  // close. Nobody is told (the window is going too).
  void close_at_exit();
  void handle_incoming_web_login_token(zorv_socket_packet_buffer *packet);
  // Bytes of game text the listener has still to take.
  int held_input() const { return held_length - held_start; }
  // Bytes waiting in the buffer to be sent.
  int outgoing_length() const { return outgoing_used; }
  // The host name as the player's settings give it, for the TLS check.
  const char *verify_host() const { return host_to_verify; }

 private:
  char outgoing[REMOTE_SERVER_OUTGOING_SIZE];
  int outgoing_used;
  // The server decides how often these happen: logged at most once a second.
  zorv_repeat_limiter unknown_packet_limit, unknown_transaction_limit;
  char host_to_verify[REMOTE_SERVER_HOST_SIZE];
  remote_server_listener &listener;
  // The rest of a packet of game text the listener took only in part; it
  // goes on with it on the next passes.
  char held[REMOTE_SERVER_RX_PIECE_SIZE];
  int held_start = 0, held_length = 0;
  // Game text of the packets the connection's pump has handed on so far
  // this pass, offered as one: a flood of tiny packets then costs the
  // listener (parser, display refresh) once per piece, not once a packet.
  char gathered[REMOTE_SERVER_RX_PIECE_SIZE];
  int gathered_length = 0;
  // Offers what is held, then what is gathered.
  void offer_gathered();
  void append_raw(const char *data, int length, const char *error_text);
  // Hands game text to the listener once; what it leaves is held.
  void offer_text(const char *bytes, int length);
  // The listener takes the held text up to where it stops once more;
  // with all, until none is left.
  void offer_held(int all);
};

#endif
