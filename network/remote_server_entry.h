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
  zorv_remote_server_entry *next;
  zorv_server_socket_remote_connection *connection;
  int flags;
  char name[REMOTE_SERVER_NAME_SIZE];
  char id[REMOTE_SERVER_ID_SIZE];
  char username[REMOTE_SERVER_USERNAME_SIZE];
  char password[REMOTE_SERVER_PASSWORD_SIZE];
  int stored_hash;
  char host[REMOTE_SERVER_HOST_SIZE];
  int port;
  int reconnect_interval;
  int tick_counter;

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
  // Non-zero accepts the request (reply type 17), 0 refuses it (type 18).
  virtual int process_received_transaction(zorv_socket_packet_transaction *transaction) = 0;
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
  void set_name(const char *text);
  void set_username(const char *text);
  // The password is wiped from the field before it is replaced.
  void set_password(const char *text);
  void set_socket(zorv_server_socket_remote_connection *sock);

  // 1 when the connect is under way or done. When the start fails the
  // connection is reported (status 1, "Initial Connect Failure"), closed and
  // destroyed, and the start's own result comes back: 0 when it failed at
  // once, negative when it was refused.
  int start_connection();
  void close_connection(const char *reason);
  int is_connected();
  int no_login_pending();
  // Takes the packet in every case.
  void write_queue_packet(std::unique_ptr<zorv_socket_packet_buffer> packet);
  // Takes the transaction: without a connection it is reported and dropped.
  void queue_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction);
  void answer_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction, int accepted);
  const char *status_text();
  const char *peer_address();
  uint16_t next_outgoing_sequence();
  uint16_t last_incoming_sequence();
  zorv_socket_packet_transaction *pending_transactions();
};

// The registry's first entry (nullptr when empty).
extern zorv_remote_server_entry *remote_server_list;

zorv_remote_server_entry *zorv_remote_server_find(const char *text);
zorv_remote_server_entry *zorv_remote_server_find_by_id(const char *text);
// The per-second pass: authentication time-out and reconnects.
void zorv_remote_server_poll();

#endif
