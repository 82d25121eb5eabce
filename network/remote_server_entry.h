#ifndef NETWORK_REMOTE_SERVER_ENTRY_H
#define NETWORK_REMOTE_SERVER_ENTRY_H

#include <stdint.h>

#include <memory>

#include "server_socket_remote_connection.h"

// remote_server_flags
#define REMOTE_SERVER_OUTGOING 1
#define REMOTE_SERVER_DISABLED 2
#define REMOTE_SERVER_ERROR_STATE 4
#define REMOTE_SERVER_AUTO_RECONNECT 8

#define REMOTE_SERVER_NAME_SIZE 128
#define REMOTE_SERVER_ID_SIZE 33
#define REMOTE_SERVER_USERNAME_SIZE 64
#define REMOTE_SERVER_PASSWORD_SIZE 128
#define REMOTE_SERVER_HOST_SIZE 64
#define REMOTE_SERVER_RECONNECT_INTERVAL 300
#define REMOTE_SERVER_AUTH_TIMEOUT 14

// One named remote server spoken to with the packet protocol: address,
// account, the current connection and the reconnect policy. Every entry
// stands in one process-wide registry in creation order; its creator owns
// it. Subclasses supply the packet and transaction handlers.
class zorv_remote_server_entry
{
 public:
  zorv_remote_server_entry();
  // Unlinks from the registry; the owner closes the connection first.
  virtual ~zorv_remote_server_entry();
  zorv_remote_server_entry(const zorv_remote_server_entry &) = delete;
  zorv_remote_server_entry &operator=(const zorv_remote_server_entry &) = delete;

  // The packet belongs to the caller, which releases it afterwards.
  virtual void process_received_packet(zorv_socket_packet_buffer *packet) = 0;
  // The packets handed on by one pass of the connection's pump are all
  // there: an entry that gathers them (to pay its own per-call costs once
  // for many small packets) passes them on here.
  virtual void received_packets_done() {}
  // Non-zero accepts the request (reply type 17), 0 refuses it (type 18);
  // an entry that answers later takes the transaction out of the handle.
  virtual int process_received_transaction(std::unique_ptr<zorv_socket_packet_transaction> &transaction) = 0;
  virtual void connection_status_report(int code, const char *reason);
  virtual std::unique_ptr<zorv_server_socket_remote_connection> create_socket();
  virtual void notify_connection_closed(const char *reason);
  // At the start of every pass: the application's turn to go on with
  // received data it took in only in part (its pass's time ran out). 1
  // while some still waits: no further packet is handed on this pass, so
  // what came later never overtakes it.
  virtual int resume_held_input() { return 0; }
  // 1 while some of it waits.
  virtual int holds_input() { return 0; }

  void set_host(const char *text);
  void set_port(int number) { remote_port = number; }
  void set_name(const char *text);
  void set_username(const char *text);
  // The password is wiped from the field before it is replaced.
  void set_password(const char *text);
  // The password set is the stored hash of the account's password, which
  // the login proves knowledge of, rather than the password itself.
  void mark_password_hashed() { stored_hash = 1; }
  // The entry connects out itself rather than waiting for its peer. With
  // reconnect_seconds above 0 it connects again by itself that many polls
  // after a connection was lost or failed; with 0 only when asked.
  void set_outgoing(int reconnect_seconds);
  void set_socket(zorv_server_socket_remote_connection *sock);

  // The login, the only use of the password, which never leaves the entry
  // as text. Outgoing: starts the handshake on sock with the account and
  // restarts the count to the authentication time-out; 0, and nothing sent,
  // without a user name. Accepting: answers the peer's challenge for user
  // with the proof of the password, the plain form taking the field as the
  // password itself whatever it holds, answer_login from the stored hash
  // when the entry keeps one.
  int begin_login(zorv_server_socket_packet_base &sock);
  void answer_login_plain(zorv_server_socket_packet_base &sock, const char *user) const;
  void answer_login(zorv_server_socket_packet_base &sock, const char *user) const;

  // 1 when the connect is under way or done. When the start fails the
  // connection is reported (status 1, "Initial Connect Failure"), closed and
  // destroyed, and the start's own result comes back: 0 when it failed at
  // once, negative when it was refused.
  int start_connection();
  void close_connection(const char *reason);
  int is_connected();
  // Takes the packet in every case.
  void write_queue_packet(std::unique_ptr<zorv_socket_packet_buffer> packet);
  // Takes the transaction: without a connection it is reported and dropped.
  void queue_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction);
  const char *status_text();
  uint16_t next_outgoing_sequence();
  // This entry's second of zorv_remote_server_poll(): the authentication
  // time-out, or the reconnect when its interval has passed.
  void poll_tick();

  // The next entry in the registry, in creation order (nullptr at the end).
  zorv_remote_server_entry *next_entry() const { return next; }
  // The current connection, nullptr when none.
  zorv_server_socket_remote_connection *connection() const { return bound_connection; }
  // REMOTE_SERVER_* bits.
  int flags() const { return state_flags; }
  const char *name() const { return entry_name; }
  const char *id() const { return entry_id; }
  const char *username() const { return user_name; }
  int port() const { return remote_port; }

 protected:
  // Lets go of the connection without closing it or telling anyone: it
  // calls nothing back from now on. nullptr when there was none.
  zorv_server_socket_remote_connection *release_connection();

 private:
  zorv_remote_server_entry *next;
  zorv_server_socket_remote_connection *bound_connection;
  int state_flags;
  char entry_name[REMOTE_SERVER_NAME_SIZE];
  char entry_id[REMOTE_SERVER_ID_SIZE];
  char user_name[REMOTE_SERVER_USERNAME_SIZE];
  char password[REMOTE_SERVER_PASSWORD_SIZE];
  int stored_hash;
  char host[REMOTE_SERVER_HOST_SIZE];
  int remote_port;
  int reconnect_interval;
  // Polls since the connect started (the authentication time-out) or since
  // the connection was lost (the reconnect interval).
  int tick_counter;
};

// The registry's first entry (nullptr when empty).
extern zorv_remote_server_entry *remote_server_list;

zorv_remote_server_entry *zorv_remote_server_find(const char *text);
zorv_remote_server_entry *zorv_remote_server_find_by_id(const char *text);
// The per-second pass: authentication time-out and reconnects.
void zorv_remote_server_poll();

#endif
