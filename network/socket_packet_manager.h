#ifndef NETWORK_SOCKET_PACKET_MANAGER_H
#define NETWORK_SOCKET_PACKET_MANAGER_H

#include <stdint.h>

#include <memory>

#include "auth_handshake.h"
#include "socket_packet_buffer.h"
#include "packet_manager_events.h"
#include "socket_packet_framer.h"
#include "socket_packet_transaction.h"
#include "socket_packet_unframer.h"

struct zorv_socket_buffer;

#define TRANSACTION_TIMEOUT_TICKS 8
// Transaction requests a peer may make each second; the rest are dropped
// unanswered, so that a flood of requests is not a flood of replies.
#define TRANSACTION_REQUESTS_PER_SECOND 200

// The packet layer of one connection: frames out, packets in, transactions
// (socket_packet_manager.cpp) and the login handshake
// (socket_packet_manager_auth.cpp).
class zorv_socket_packet_manager
{
 public:
  uint16_t next_sequence;
  uint16_t last_incoming_sequence;
  // Transactions sent and waiting for their reply, newest first.
  std::unique_ptr<zorv_socket_packet_transaction> pending;
  zorv_socket_packet_framer framer;
  zorv_socket_packet_unframer unframer;
  // Where what arrives goes; nullptr for a manager that only frames or
  // unframes (nothing it receives is handed on).
  zorv_packet_manager_events *const events;
  zorv_socket_auth_state auth;
  // Requests answered and dropped over the cap, for the whole connection.
  long long requests_answered;
  long long requests_dropped;

  explicit zorv_socket_packet_manager(zorv_packet_manager_events *events);
  ~zorv_socket_packet_manager();
  zorv_socket_packet_manager(const zorv_socket_packet_manager &) = delete;
  zorv_socket_packet_manager &operator=(const zorv_socket_packet_manager &) = delete;

  // Frames the packet and releases it, in every case.
  void queue_packet(std::unique_ptr<zorv_socket_packet_buffer> packet);
  zorv_socket_buffer *manager_next_outgoing_buffer();
  std::unique_ptr<zorv_socket_packet_buffer> next_incoming_packet();
  // The number of packets handled: at least one when any is ready, then
  // more until the pass's budget is used (pass_budget.h). Stops after the
  // packet that made *closing non-zero (the owner started to close), when
  // given.
  int pump_incoming(const int *closing = nullptr);
  void handle_incoming_packet(zorv_socket_packet_buffer *packet);
  void second_tick();

  void queue_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction);
  // Sends the reply of a received request (a failure unless success) and
  // ends the transaction: the manager's own, or one whose receiver deferred
  // the reply and held it since (zorv_packet_manager_events).
  void finish_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction, int success);
  // 1 when the packet was a transaction packet and was handled; 0 (and the
  // packet is dropped) otherwise.
  int handle_transaction_packet(std::unique_ptr<zorv_socket_packet_buffer> packet);
  int handle_transaction_packet_if_authenticated(std::unique_ptr<zorv_socket_packet_buffer> packet);

  // Handshake (socket_packet_manager_auth.cpp).
  // 1 when no handshake is pending and none has failed or is still owed
  // (the accepting side owes one from the moment it accepts).
  int manager_is_authenticated();
  int handshake_pending();
  void start_client_auth(const char *username, const char *password, int stored_hash);
  void start_server_auth();
  void send_nonce_response_password(const char *username, const char *password);
  void send_nonce_response_hpass(const char *username, const char *stored_hash);
  void handle_incoming_auth_packet(zorv_socket_packet_buffer *packet);
  // Ends a pending handshake without a result (the application refused the
  // peer); the connection stays unauthenticated.
  void cancel_handshake();
  void set_auth_key(const char *text);
  void set_auth_username(const char *text);
  void set_auth_password(const char *text);
  void set_client_nonce(const char *text);
  void set_server_nonce(const char *text);

 private:
  int transaction_timeout;
  // The second the requests are counted in, and how many came in it.
  long long request_second;
  int requests_this_second;
  zorv_repeat_limiter unauthenticated_limit, sequence_limit, unknown_ack_limit, request_cap_limit;

  void handle_request(std::unique_ptr<zorv_socket_packet_buffer> packet);
  int request_within_cap();
  void handle_reply(std::unique_ptr<zorv_socket_packet_buffer> packet);
  const char *connection_name();
  void auth_second_tick();
  void auth_fail(const char *reason);
  void auth_client_failure(const char *reason);
  void auth_server_failure(const char *reason);
  void auth_end();
  int draw_nonce(char *nonce);
  void handle_server_proof(zorv_socket_packet_buffer *packet);
  void handle_client_nonce(zorv_socket_packet_buffer *packet);
  void handle_client_proof(zorv_socket_packet_buffer *packet);
  int client_key(const char *salt, char *key);
  void send_server_proof(const char *username, const char *salt);
};

// How many managers were destroyed so far: a loop over transactions notices
// that a callback took its manager away.
unsigned packet_managers_destroyed();
// Incoming packets handed on by every manager so far (wraps around).
unsigned packet_managers_handed_on();

#endif
