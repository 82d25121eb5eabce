#ifndef NETWORK_SERVER_SOCKET_REMOTE_CONNECTION_H
#define NETWORK_SERVER_SOCKET_REMOTE_CONNECTION_H

#include "owned_text.h"
#include "server_socket_packet_base.h"

class zorv_remote_server_entry;

// Connection status codes reported to the entry.
#define CONNECTION_STATUS_FAILED 1
#define CONNECTION_STATUS_AUTHORIZING 2
#define CONNECTION_STATUS_REJECTED 3
#define CONNECTION_STATUS_CONFIRMED 4

// A packet connection bound to a remote-server entry. Outgoing: it starts
// the client handshake once TCP and TLS are up. Accepting: it starts the
// server handshake when TLS accept completes, finds the entry by the
// incoming user name and binds to it once the login succeeds.
class zorv_server_socket_remote_connection : public zorv_server_socket_packet_base
{
 public:
  explicit zorv_server_socket_remote_connection(const char *kind);
  ~zorv_server_socket_remote_connection() override;

  const char *get_name() override;
  const char *get_type_name() override;
  void start_connection_success() override;
  void start_connection_failed(const char *reason) override;
  void report_connection_accepted() override;
  void report_closed(const char *reason) override;
  void report_transport_failed(const char *reason) override;
  void process_received_packet_external(zorv_socket_packet_buffer *packet) override;
  void received_packets_done_external() override;
  int resume_held_input() override;
  int holds_input() override;
  int process_received_transaction_external(std::unique_ptr<zorv_socket_packet_transaction> &transaction) override;
  void report_client_auth_failure(const char *reason) override;
  void report_client_auth_success() override;
  void handle_incoming_username(const char *username) override;
  void report_server_auth_failure(const char *reason) override;
  void report_server_auth_success(const char *username) override;
  virtual void report_connection_status(int code, const char *reason);

  // Accepting side: the entry for an incoming user name, or nullptr after the
  // refusal was reported and the connection closed.
  zorv_remote_server_entry *find_entry_for_username(const char *username);

  // The entry this connection reports to, or nullptr: a connection the
  // entry has let go of calls nothing back.
  zorv_remote_server_entry *bound_entry() const { return entry_bound; }
  void bind_entry(zorv_remote_server_entry *bound) { entry_bound = bound; }
  void unbind_entry() { entry_bound = nullptr; }
  // The kind it was made with ("(null)" for none), as the log names it.
  const char *kind_text();

 private:
  zorv_remote_server_entry *entry_bound;
  zorv_owned_text kind_name;

  void unbind_and_notify(const char *reason);
  // The entry starts the client login on this connection; 0 without an
  // entry or without a user name, and nothing was sent.
  int start_client_login();
  void report_line(int bits, const char *format, ...) ZORV_PRINTF(3, 4);
};

#endif
