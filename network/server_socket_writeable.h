#ifndef NETWORK_SERVER_SOCKET_WRITEABLE_H
#define NETWORK_SERVER_SOCKET_WRITEABLE_H

#include "server_socket.h"

struct zorv_socket_buffer;

#define SOCKET_STATE_NOT_CONNECTED 0
#define SOCKET_STATE_ATTEMPTING 1
#define SOCKET_STATE_SSL_CONNECTING 3
#define SOCKET_STATE_SSL_ACCEPTING 4
#define SOCKET_STATE_CONNECTED 9

#define SOCKET_CONNECT_TIMEOUT 10
#define SOCKET_CLOSE_TIMEOUT 10
#define SOCKET_VERIFY_HOST_SIZE 256

// A connection: an outgoing non-blocking IPv4 TCP connect (or an accepted
// descriptor), optional TLS, reads into the owner's queue through
// read_incoming, writes the owner's socket buffers, orderly close. The
// bytes' meaning is left to subclasses.
class zorv_server_socket_writeable : public zorv_server_socket
{
 public:
  zorv_server_socket_writeable(int port, int use_tls);
  ~zorv_server_socket_writeable() override;

  // SOCKET_STATE_*.
  int connection_state() const { return state; }
  int connected() const { return state == SOCKET_STATE_CONNECTED; }
  // 1 after the first transport failure: nothing more is written.
  int transport_is_broken() const { return transport_broken; }
  // 1 while a buffer the socket took only in part waits to be written first.
  int has_requeued() const { return requeued != nullptr; }
  // For a descriptor that already is a working connection (a socket pair):
  // the state becomes connected and nobody is told.
  void treat_as_connected() { state = SOCKET_STATE_CONNECTED; }

  void read_fd() override;
  virtual void per_loop_update() = 0;
  virtual void per_second_update() = 0;
  virtual void report_closed(const char *reason) = 0;
  virtual void report_transport_failed(const char *reason) = 0;
  virtual void start_connection_success();
  virtual void start_connection_failed(const char *reason);
  virtual void report_connection_accepted();
  // A text when outgoing data was lost (the connection then fails).
  virtual const char *get_overflow_error() = 0;
  virtual zorv_socket_buffer *get_next_outgoing_buffer() = 0;
  virtual void read_incoming() = 0;
  // Hands the owner what was received and not yet handed on; called when
  // the transport fails, before the failure is reported.
  virtual void deliver_received() {}
  virtual void write_fd();
  // 0 when the write step has nothing to do for this socket (connected,
  // nothing queued, not closing): it is then left out of the write select,
  // which saves a system call in every pass of an idle connection.
  virtual int write_step_needed() { return 1; }
  // 1 while received data waits in the application for a later pass: the
  // main loop is not quiet then.
  virtual int holds_input() { return 0; }
  // Writes what is queued now, outside the pass's write step, as far as
  // the socket takes it without waiting; the rest is left to the write
  // step. 1 when nothing is left to write.
  int write_now();

  // -1 refused, 0 failed at once, 1 connected or under way.
  int start_connection(const char *address, int port_number);
  void set_verify_host(const char *host);
  void check_connection();
  // Fails an outgoing TLS handshake still under way SOCKET_CONNECT_TIMEOUT
  // seconds after the TCP connection was made.
  void check_handshake_deadline();
  void start_ssl_connect();
  void ssl_try_connect();
  // For a descriptor that came from accept() (stored in net).
  void accept_fd_completed();
  void ssl_try_accept();
  void connection_established();
  // Bytes read (0 when nothing was), failures are reported to the owner.
  int read_fd_raw(void *buffer, int size);
  // 1 while bytes wait for a read: decrypted ones in the TLS layer or
  // any in the kernel.
  int input_waiting();

  void close_delayed(const char *reason);
  void do_delayed_close(const char *reason);
  void transport_failed(const char *reason);
  void do_transport_failed_close(const char *reason);
  void mark_outqueue_empty();
  // For a process that ends without another pass: what is queued is
  // written as far as the socket takes it without waiting, the TLS close
  // alert follows, unread input is dropped and the descriptor closed. The
  // owner is not told; the socket stays in the world, closed.
  void close_at_exit();
  void requeue_outgoing_frame(zorv_socket_buffer *buffer);
  zorv_socket_buffer *next_outgoing_buffer();

  int make_ssl_capable();
  int remove_ssl_capable();
  const char *connection_state_name();
  void report_ssl_error(int code, const char *text, int level_bits);

 private:
  int state;
  int close_guard;
  zorv_socket_buffer *requeued;
  // The name or address an outgoing TLS connection must prove it is; the
  // address text when empty.
  char verify_host[SOCKET_VERIFY_HOST_SIZE];
  // Set by the first transport failure: nothing more is written.
  int transport_broken;
  // Clock seconds by which an outgoing TLS handshake must be done; 0 until
  // the first pass after it started.
  int handshake_deadline;

  int connect_attempt(int *result);
  void report_once(void (zorv_server_socket_writeable::*report)(const char *), const char *reason,
                   const char *ignored_note);
  void ssl_accept_failed_with_library_error(int code);
  void read_failed_tls(int result, int errno_code);
};

// The write step of the pass (ends with the destruct chain), the per-pass
// sweep (connect checks, packet pumps) and the per-second sweep.
void write_sockets();
void sweep_sockets_loop();
void sweep_sockets_second();
// 1 when nothing in the socket world is under way, so passes may pause
// until one of its descriptors (up to max of them, stored in fds, their
// number in *count) has something to read: every socket is a connection
// that is up, not closing, has nothing to write and no decrypted bytes
// waiting. An empty world is quiet.
int socket_world_quiet(int *fds, int max, int *count);

#endif
