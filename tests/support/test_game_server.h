// The loopback test game server: the accepting side of the network library
// on 127.0.0.1, TLS with a test certificate, the account "_vClient" kept as
// a stored password hash, a script of game text played once the client has
// logged in, and a record of every line the client sends. The library has
// no listener and no hand-over of an accepted descriptor to a connection;
// that glue lives here.
#ifndef TESTS_SUPPORT_TEST_GAME_SERVER_H
#define TESTS_SUPPORT_TEST_GAME_SERVER_H

#include <memory>
#include <string>
#include <vector>

#include "remote_server_entry.h"
#include "test_helpers.h"

// A listening socket on 127.0.0.1 (port 0: an ephemeral one).
struct test_listener
{
  int fd = -1;
  int port = 0;

  test_listener() = default;
  ~test_listener();
  test_listener(const test_listener &) = delete;
  test_listener &operator=(const test_listener &) = delete;
  int open_loopback(int wanted_port);
  // Every waiting connection becomes a test_server_connection in the socket
  // world, its TLS accept under way; the count taken.
  int accept_pending(const char *kind);
};

// Status reports of accepting connections that have no entry yet (refused
// user names, failed logins) go here.
struct test_status_report
{
  int code;
  std::string reason;
};
std::vector<test_status_report> &test_unbound_status_reports();
// Every user name a login brought to an accepting connection, in order.
std::vector<std::string> &test_incoming_usernames();

// The accepting connection: answers a known user name with the entry's
// stored hash when the entry keeps one, else with its password.
class test_server_connection : public zorv_server_socket_remote_connection
{
 public:
  explicit test_server_connection(const char *kind) : zorv_server_socket_remote_connection(kind) {}
  void handle_incoming_username(const char *username) override;
  void report_connection_status(int code, const char *reason) override;
};

// One step of a script.
struct test_script_step
{
  enum kind_t
  {
    SEND,      // one type-4352 packet
    SEND_MANY, // count packets of the text in one pass (they leave as one bundle)
    TOKEN,     // a type-4353 packet: name, public key, private key lines
    WAIT,      // until a received line contains the text
    PAUSE,     // milliseconds
    CLOSE,
    DROP,      // a bare TCP close: what is queued leaves, then no TLS close alert
    SPLIT,     // one type-4352 packet whose frame leaves in two pieces, the second with the next step
    SERIES,    // count copies of the text, numbered, in packets of per copies (one pass)
    RAW,       // count copies of the bytes behind the frames, as they are (one pass)
    CLOSE_ON,  // from now on, a received line containing the text closes the connection
  } kind;
  std::string text;
  int count;
  int per;
};

// Script text, one step a line ("#" starts a comment line):
//   send TEXT          TEXT with \n \r \t \e \\ and \xHH escapes
//   sendmany N TEXT    N packets of TEXT in one pass
//   sendseries N PER TEXT
//                      N copies of TEXT in packets of PER copies, in one
//                      pass; in copy k (from 1) "{n}" stands for k in
//                      decimal and "{x}" for k as six hexadecimal digits
//   token NAME PUBLIC PRIVATE
//   wait TEXT
//   pause MS
//   close
//   drop               close without the TLS close alert (a bare TCP close)
//   split TEXT         TEXT's frame: its first half now, the rest just before
//                      the next step runs
//   sendraw N BYTES    N copies of BYTES (escaped as TEXT) written as they
//                      are, frames or not, in one pass
//   closeon TEXT       from now on, whatever step the script is at (a wait
//                      too, or the end), once a received line contains
//                      TEXT the connection is closed as by close
// 1 when every line was understood; error names the first bad line.
int test_parse_script(const std::string &script, std::vector<test_script_step> *steps, std::string *error);
std::string test_unescape(const std::string &text);

// The server's entry for the client account.
class test_game_entry : public zorv_remote_server_entry
{
 public:
  std::vector<std::string> lines;  // every complete line received, in order
  std::string partial;
  std::vector<int> statuses;
  std::vector<std::string> closes;
  // Requests held and never answered (transaction type 3).
  std::vector<std::unique_ptr<zorv_socket_packet_transaction>> unanswered;
  std::string record_path;  // when set, each line is appended there as it comes
  // When set, the monotonic clock (ms) at which each line's packet was
  // taken from the socket, one per line, beside the record: the keystroke
  // benchmark times the wire by it, not by when it noticed the record.
  std::string receipt_times_path;
  int packets_received = 0;

  void process_received_packet(zorv_socket_packet_buffer *packet) override;
  int process_received_transaction(std::unique_ptr<zorv_socket_packet_transaction> &transaction) override;
  void connection_status_report(int code, const char *reason) override;
  void notify_connection_closed(const char *reason) override;
  // Sends one packet of the type with the bytes; 0 when not logged in.
  int send_packet(int type, const std::string &bytes);
};

// Makes ca.pem (a test CA), server.pem and server.key (for 127.0.0.1 and
// localhost, signed by that CA) in dir with openssl; 1 when made.
int test_make_certificates(const std::string &dir);

// Those certificates, made once for the whole process in a directory of
// their own; made is 0 when openssl could not make them.
struct test_certificate_dir
{
  temp_dir dir;
  int made;
  test_certificate_dir() : made(test_make_certificates(dir.path())) {}
};
test_certificate_dir &test_certificates();

// The TLS layer trusts ca.pem in dir and serves server.pem with server.key.
void ssl_use_test_certificates(const std::string &dir);

struct test_game_server
{
  test_listener listener;
  test_game_entry entry;
  std::vector<test_script_step> steps;
  size_t step = 0;
  double pause_until = 0;
  int closed = 0;
  // The second half of a split frame, still to be written.
  std::string held_tail;
  // Set by a closeon step: a received line containing it ends the session.
  std::string close_on;

  // Listens on the port (0: ephemeral) and keeps the account's password as
  // a stored hash with a fresh salt; 1 when listening.
  int start(int port, const char *password);
  // The work of one main-loop pass: accept, then play the script.
  void pass_work();
  int script_done() const { return step >= steps.size(); }

 private:
  void write_raw(const std::string &bytes);
  void split_frame(const std::string &text);
  void close_client(int with_alert);
};

#endif
