#ifndef NETWORK_SERVER_SOCKET_PACKET_BASE_H
#define NETWORK_SERVER_SOCKET_PACKET_BASE_H

#include "server_socket_writeable.h"
#include "socket_packet_manager.h"

// A TLS connection that carries packets: it feeds its packet manager with
// what it reads, writes the frames the manager produces, pumps incoming
// packets once per pass and ticks the manager once per second. The
// socket is its manager's events object: each event becomes one of the
// virtual operations below.
class zorv_server_socket_packet_base : public zorv_server_socket_writeable, private zorv_packet_manager_events
{
 public:
  explicit zorv_server_socket_packet_base(int port_number);
  ~zorv_server_socket_packet_base() override;

  // What the packet layer holds: sequences, pending transactions, counts.
  const zorv_socket_packet_manager &packet_manager() const { return manager; }
  // Bytes received and not yet taken apart into packets; bytes framed and
  // not yet written.
  int received_bytes() { return manager.received_bytes(); }
  int output_bytes() { return manager.output_bytes(); }
  // The packets stored so far leave as frames now (a pending bundle as one).
  void flush_bundle() { manager.flush_bundle(); }
  // For a test of what a peer may send: bytes as they stand, behind every
  // frame (a pending bundle is framed first); the count stored.
  int write_raw(const void *bytes, int count)
  {
    manager.flush_bundle();
    return manager.write_raw(bytes, count);
  }
  // For a test of a full outgoing queue: each packet leaves in a frame of
  // its own, and the queue holds at most chunks chunks.
  void limit_output(int chunks)
  {
    manager.set_framer_flags(manager.framer_flags() & ~FRAMER_FLAG_BUNDLE);
    manager.set_output_limit(chunks);
  }
  int authenticated() { return manager.manager_is_authenticated(); }
  int handshake_pending() { return manager.handshake_pending(); }
  void queue_packet(std::unique_ptr<zorv_socket_packet_buffer> packet) { manager.queue_packet(std::move(packet)); }
  void queue_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction)
  {
    manager.queue_transaction(std::move(transaction));
  }

  void per_loop_update() override;
  void per_second_update() override;
  const char *get_overflow_error() override;
  zorv_socket_buffer *get_next_outgoing_buffer() override;
  void read_incoming() override;
  void deliver_received() override;
  int write_step_needed() override;

  virtual void process_received_packet_external(zorv_socket_packet_buffer *packet) = 0;
  // After the packets one pump handed on: an owner that gathers them passes
  // them on now.
  virtual void received_packets_done_external() {}
  virtual int process_received_transaction_external(std::unique_ptr<zorv_socket_packet_transaction> &transaction) = 0;
  virtual void per_second_extra();
  // At the start of every pass, before any packet is handed on: 1 while the
  // application still holds part of an earlier packet, and then nothing
  // more is handed on this pass.
  virtual int resume_held_input();
  virtual void report_client_auth_failure(const char *reason);
  virtual void report_client_auth_success();
  virtual void handle_incoming_username(const char *username);
  virtual void report_server_auth_failure(const char *reason);
  virtual void report_server_auth_success(const char *username);

  void start_client_auth(const char *username, const char *password, int stored_hash);
  void start_server_auth();
  void send_nonce_response_password(const char *username, const char *password);
  void send_nonce_response_hpass(const char *username, const char *stored_hash);

 protected:
  zorv_socket_packet_manager manager;

 private:
  void packet_received(zorv_socket_packet_buffer *packet) final;
  void pump_finished() final { received_packets_done_external(); }
  int transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &transaction) final;
  void client_auth_failed(const char *reason) final;
  void client_auth_succeeded(const char *username) final;
  void username_received(const char *username) final;
  void server_auth_failed(const char *reason) final;
  void server_auth_succeeded(const char *username) final;
  const char *connection_name() final;
};

#endif
