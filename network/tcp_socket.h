#ifndef NETWORK_TCP_SOCKET_H
#define NETWORK_TCP_SOCKET_H

#include <netinet/in.h>
#include <openssl/ssl.h>

#include "network_socket.h"

// State flags of a zorv_tcp_socket; exactly one is set.
#define TCP_STATE_UNCONNECTED 1
#define TCP_STATE_CONNECTING 2
#define TCP_STATE_TLS_CONNECTING 4
#define TCP_STATE_CONNECTED 8

#define TCP_VERIFY_HOST_SIZE 256

// A standalone outgoing TCP connection with optional TLS, used outside the
// socket world by code that waits with time-outs on its own thread. Every
// call leaves a library error code (network_socket.h) in last_error; 0
// there after a failed read means the peer closed cleanly.
class zorv_tcp_socket
{
 public:
  zorv_tcp_socket();
  ~zorv_tcp_socket();
  zorv_tcp_socket(const zorv_tcp_socket &) = delete;
  zorv_tcp_socket &operator=(const zorv_tcp_socket &) = delete;

  // One of TCP_STATE_*.
  int connection_state() const { return state; }
  int unconnected() const { return state == TCP_STATE_UNCONNECTED; }
  // The library error code of the last call.
  int error_code() const { return last_error; }
  int descriptor() const { return net.fd; }
  int tls_wanted() const { return ssl_wanted; }

  // Only while unconnected: 1, else 0.
  int enable_ssl();
  int disable_ssl();
  void set_verify_host(const char *host);

  // 1 connected, 0 under way, negative on failure.
  int start_nonblocking_connect(const struct sockaddr_in *peer, int port);
  // 1 connected, -1 failed (the socket is then closed).
  int tcp_connect_with_timeout(const struct sockaddr_in *peer, int port, int milliseconds);
  // 1 connected, 0 still under way, -1 failed.
  int tcp_check_connect();
  // The state flags after checking a connect under way.
  int tcp_poll_connect();
  int ssl_try_connect(int blocking);
  int ssl_retry_connect();

  // Bytes moved, 0 when nothing can move now, -1 when the connection is
  // closed (see last_error). A negative time-out waits without limit.
  int nonblocking_read(char *buffer, int size);
  int nonblocking_write(const char *data, int count);
  int tcp_read_with_timeout(char *buffer, int size, int milliseconds);
  int tcp_write_with_timeout(const char *data, int count, int milliseconds);

  void tcp_close();
  void tcp_report_ssl_error(int code);

 private:
  SSL *ssl;
  int ssl_wanted;
  zorv_network_socket net;
  int state;
  int last_error;
  // The name or address the server's certificate must match; empty: the
  // peer's address.
  char verify_host[TCP_VERIFY_HOST_SIZE];
  // Bounds the blocking TLS handshake of tcp_connect_with_timeout.
  int handshake_timeout_ms;

  int fail_closed(int code);
  int wait_ready(int for_write, int milliseconds);
  int wait_for_io(int for_write, int milliseconds);
  int may_move(const void *bytes, int count);
  int connect_outcome();
  int take_ssl_io_error(int result, int is_write);
};

#endif
