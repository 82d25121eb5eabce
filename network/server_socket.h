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
  // The rest of the list (world or destruct chain) this socket is in.
  std::unique_ptr<zorv_server_socket> next;
  int kind_flags;
  char address_text[SOCKET_ADDRESS_TEXT_SIZE];  // dotted quad of the peer
  int close_deadline;                           // clock seconds; 0 = none
  int port;
  zorv_network_socket net;
  int reference_count;
  int connect_deadline;
  SSL *ssl;  // owned; nullptr for a plain socket

  zorv_server_socket();
  virtual const char *get_name() = 0;
  virtual const char *get_type_name() = 0;
  virtual ~zorv_server_socket();
  virtual void read_fd() = 0;

  zorv_server_socket(const zorv_server_socket &) = delete;
  zorv_server_socket &operator=(const zorv_server_socket &) = delete;

  // The world takes the socket over, at its head or its end.
  static void add_to_world(std::unique_ptr<zorv_server_socket> sock);
  static void add_to_worldend(std::unique_ptr<zorv_server_socket> sock);
  // Ends a socket that is in no list: at once, or from the destruct chain
  // once its reference count is 0.
  static void destroy_socket(std::unique_ptr<zorv_server_socket> sock);
  // Takes the socket out of the world and destroys it (as above).
  static void destruct(zorv_server_socket *sock);
  static void run_destruct_chain();
  static void decrement_reference_count(zorv_server_socket *sock);
  // The read step of the pass.
  static void read_sockets();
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
