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
  // 1 when no key or password of a handshake is held any more.
  int auth_secrets_cleared() const { return !auth.key[0] && !auth.password[0]; }

  // The sequence number the next transaction sent gets, and the last one
  // received.
  uint16_t next_sequence() const { return sequence_to_send; }
  // Where the numbering goes on from (0 is never used: it becomes 1), for
  // a test that needs the wrap-around.
  void set_next_sequence(uint16_t sequence) { sequence_to_send = sequence ? sequence : 1; }
  uint16_t last_incoming_sequence() const { return sequence_received; }
  // Transactions sent and waiting for their reply, newest first.
  zorv_socket_packet_transaction *pending_transactions() const { return pending.get(); }
  zorv_packet_manager_events *event_receiver() const { return events; }
  // Requests answered and dropped over the cap, for the whole connection.
  long long requests_answered() const { return answered_count; }
  long long requests_dropped() const { return dropped_count; }

  // What the peer sent, queued for the unframer; the count stored.
  int receive(const void *bytes, int count) { return unframer.receive(bytes, count); }
  int received_bytes() { return unframer.received_bytes(); }
  int nothing_received() { return unframer.nothing_received(); }
  int receive_space() { return unframer.receive_space(); }
  // 1 when a received packet waits to be handed on.
  int packet_ready() { return unframer.frame_ready(); }
  long long frames_refused(int kind) const { return unframer.refused_count(kind); }

  int output_pending() { return framer.has_pending_output(); }
  int output_bytes() { return framer.output_bytes(); }
  // Frames the packets stored so far (a pending bundle leaves as one frame).
  void flush_bundle() { framer.flush_bundle(); }
  int bundled_count() const { return framer.bundled_count(); }
  int framer_flags() const { return framer.framer_flags(); }
  void set_framer_flags(int flags) { framer.set_framer_flags(flags); }
  void set_output_limit(int chunks) { framer.set_output_limit(chunks); }
  // Bytes sent as they stand, after the frames already queued.
  int write_raw(const void *bytes, int count) { return framer.write_raw(bytes, count); }
  // A packet could not be stored: read once by the write step, which ends
  // the connection.
  int store_failed() const { return framer.store_failed(); }
  void clear_store_failure() { framer.clear_store_failure(); }

 private:
  uint16_t sequence_to_send;
  uint16_t sequence_received;
  std::unique_ptr<zorv_socket_packet_transaction> pending;
  zorv_socket_packet_framer framer;
  zorv_socket_packet_unframer unframer;
  // Where what arrives goes; nullptr for a manager that only frames or
  // unframes (nothing it receives is handed on).
  zorv_packet_manager_events *const events;
  zorv_socket_auth_state auth;
  long long answered_count;
  long long dropped_count;
  int transaction_timeout;
  // The second the requests are counted in, and how many came in it.
  long long request_second;
  int requests_this_second;
  zorv_repeat_limiter unauthenticated_limit, sequence_limit, unknown_ack_limit, request_cap_limit;

  void handle_request(std::unique_ptr<zorv_socket_packet_buffer> packet);
  int request_within_cap();
  void handle_reply(std::unique_ptr<zorv_socket_packet_buffer> packet);
  // Takes the pending transaction after previous (the first when nullptr)
  // out of the list.
  std::unique_ptr<zorv_socket_packet_transaction> unlink_pending(zorv_socket_packet_transaction *previous);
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
