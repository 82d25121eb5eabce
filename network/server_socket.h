#ifndef NETWORK_SERVER_SOCKET_H
#define NETWORK_SERVER_SOCKET_H

#include <openssl/ssl.h>

#include <memory>

#include "network_socket.h"

#define SOCKET_KIND_OTHER 0x01
#define SOCKET_KIND_WRITEABLE 0x10
#define SOCKET_ADDRESS_TEXT_SIZE 20

// The base of every connection. Live sockets sit in one process-wide list,
// the socket world, which owns them; nobody deletes one directly: it leaves
// the world and goes through destroy_socket, which waits on the destruct
// chain while the reference count is above 0.
class zorv_server_socket
{
 public:
  // kind: its SOCKET_KIND_* bits; port_number: the peer's port.
  zorv_server_socket(int kind, int port_number);
  virtual const char *get_name() = 0;
  virtual const char *get_type_name() = 0;
  virtual ~zorv_server_socket();
  virtual void read_fd() = 0;

  zorv_server_socket(const zorv_server_socket &) = delete;
  zorv_server_socket &operator=(const zorv_server_socket &) = delete;

  // The socket after this one in its list (world or destruct chain).
  zorv_server_socket *following() const { return next.get(); }
  int is_kind(int kind) const { return (kind_flags & kind) != 0; }
  int descriptor() const { return net.fd; }
  const char *peer_address_text() const { return address_text; }
  int peer_port() const { return port; }
  // The TLS session (nullptr for a plain socket), to read what was agreed.
  const SSL *tls_session() const { return ssl; }
  // 1 while the TLS layer holds decrypted bytes no read has taken yet.
  int decrypted_waiting() const { return ssl && SSL_pending(ssl) > 0; }
  // 1 while a close deadline is set: the socket is not read again and is
  // destroyed once the deadline comes.
  int closing() const { return close_deadline != 0; }
  int close_deadline_seconds() const { return close_deadline; }
  // Clock seconds at which the socket is destroyed; 0 = none.
  void set_close_deadline(int clock_seconds) { close_deadline = clock_seconds; }
  // A descriptor that came from accept() (or a connected pair): the socket
  // owns it from now on.
  void adopt_descriptor(int fd) { net.fd = fd; }
  void adopt_peer_address(const struct sockaddr_in &peer) { net.address = peer; }
  // The TLS close alert is left out when the connection closes: the peer
  // sees the TCP connection end after the last byte.
  void skip_close_alert()
  {
    if (ssl)
      SSL_set_quiet_shutdown(ssl, 1);
  }
  // Keeps the socket on the destruct chain until a matching
  // decrement_reference_count.
  void add_reference() { reference_count++; }

  // The world takes the socket over, at its head or its end.
  static void add_to_world(std::unique_ptr<zorv_server_socket> sock);
  // Ends a socket that is in no list: at once, or from the destruct chain
  // once its reference count is 0.
  static void destroy_socket(std::unique_ptr<zorv_server_socket> sock);
  // Takes the socket out of the world and destroys it (as above).
  static void destruct(zorv_server_socket *sock);
  static void run_destruct_chain();
  static void decrement_reference_count(zorv_server_socket *sock);
  // The read step of the pass.
  static void read_sockets();

 protected:
  char address_text[SOCKET_ADDRESS_TEXT_SIZE];  // dotted quad of the peer
  int close_deadline;                           // clock seconds; 0 = none
  int port;
  zorv_network_socket net;
  int connect_deadline;
  SSL *ssl;  // owned; nullptr for a plain socket

 private:
  // The rest of the list (world or destruct chain) this socket is in.
  std::unique_ptr<zorv_server_socket> next;
  int kind_flags;
  int reference_count;

  // Takes the socket at *link out of its list and hands it back.
  static std::unique_ptr<zorv_server_socket> unlink_at(std::unique_ptr<zorv_server_socket> *link);
  // Unlinks sock from the list at *head and hands it back; nullptr when it
  // was not there.
  static std::unique_ptr<zorv_server_socket> unlink_from(std::unique_ptr<zorv_server_socket> *head,
                                                         const zorv_server_socket *sock);
  // Takes sockets whose close deadline has come out of the world and fills
  // the read sets with the rest; the highest descriptor + 1.
  static int collect_readable();
};

// The first socket of the world (nullptr when empty).
zorv_server_socket *socket_world_head();
int on_destruct_chain(zorv_server_socket *sock);

// Lookups by kind bit (SOCKET_KIND_OTHER or SOCKET_KIND_WRITEABLE).
zorv_server_socket *first_socket_of_kind(int kind);
zorv_server_socket *next_socket_of_kind(zorv_server_socket *after, int kind);
zorv_server_socket *socket_as_kind(zorv_server_socket *sock, int kind);

// 1 when fd can go into the select sets; otherwise reports (for sock, or
// with no socket) and gives 0.
int socket_descriptor_fits(zorv_server_socket *sock, int fd);

// Trace lines (only while a trace switch is on) and error lines.
extern int socket_trace_switch;
extern int socket_trace_switch_second;
void socket_debug(zorv_server_socket *sock, const char *text);
void socket_error(zorv_server_socket *sock, const char *text);

// select() with a zero time-out, retried while interrupted; -1 after a
// reported failure, 0 without polling when count is 0 or below.
int select_retry(int count, fd_set *read_set, fd_set *write_set, fd_set *except_set, int microseconds);

#endif
