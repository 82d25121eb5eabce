#ifndef NETWORK_NETWORK_SOCKET_H
#define NETWORK_NETWORK_SOCKET_H

#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>

// The library's own network error codes. Wrappers return these (always
// negative) instead of leaving the reason in errno.
#define NETWORK_ERROR_UNKNOWN -1
#define NETWORK_ERROR_NONE -2
#define NETWORK_ERROR_UNINITIALIZED -10
#define NETWORK_ERROR_BAD_ARGUMENT -11
#define NETWORK_ERROR_FAULT -12
#define NETWORK_ERROR_NO_DESCRIPTORS -13
#define NETWORK_ERROR_NO_MEMORY -14
#define NETWORK_ERROR_TOO_BIG -15
#define NETWORK_ERROR_ADDRESS_IN_USE -16
#define NETWORK_ERROR_BROKEN_PIPE -20
#define NETWORK_ERROR_CONNECTION_RESET -21
#define NETWORK_ERROR_HOST_DOWN -22
#define NETWORK_ERROR_HOST_UNREACHABLE -23
#define NETWORK_ERROR_NETWORK_DOWN -24
#define NETWORK_ERROR_NETWORK_UNREACHABLE -25
#define NETWORK_ERROR_NETWORK_RESET -26
#define NETWORK_ERROR_WOULD_BLOCK -30
#define NETWORK_ERROR_IN_PROGRESS -31
#define NETWORK_ERROR_INTERRUPTED -32
#define NETWORK_ERROR_REFUSED -40
#define NETWORK_ERROR_TIMEOUT -41
#define NETWORK_ERROR_ALREADY -42
#define NETWORK_ERROR_IS_CONNECTED -43
#define NETWORK_ERROR_NOT_CONNECTED -44

// The text of a code; anything outside -44..-2 is "unknown error".
const char *network_error_name(int code);
// The code for the current errno.
int network_error_from_errno();
int network_error_from_errno_value(int error);
// 1 for "no error", "would block", "in progress" and "interrupted".
int network_error_is_transient(int code);

// One IPv4 stream socket: the descriptor (-1 when none) and the peer; a
// record the functions below work on.
struct zorv_network_socket
{
  int fd;
  struct sockaddr_in address;
};

void network_socket_init(zorv_network_socket *sock);
// Every descriptor made here is close-on-exec.
int network_socket_create(zorv_network_socket *sock, int family, int type, int protocol);
void network_socket_close(zorv_network_socket *sock);
void network_socket_shutdown(zorv_network_socket *sock);
int network_socket_set_nodelay(zorv_network_socket *sock);
// 1 when the descriptor's mode was set, 0 (reported) when not.
int network_socket_set_blocking(zorv_network_socket *sock);
int network_socket_set_nonblocking(zorv_network_socket *sock);
int network_socket_set_reuseaddr(zorv_network_socket *sock);
int network_socket_bind(zorv_network_socket *sock, const struct sockaddr *address, socklen_t length);
int network_socket_listen(zorv_network_socket *sock);
// 1 with the new descriptor in new_sock, or an error code.
int network_socket_accept(zorv_network_socket *listener, zorv_network_socket *new_sock,
                          struct sockaddr *address, socklen_t *length);
// 0 or an error code.
int network_socket_connect(zorv_network_socket *sock, const struct sockaddr *address, socklen_t length);
// Bytes moved (0 at end of stream for a read), or an error code.
int network_socket_read(zorv_network_socket *sock, void *buffer, int size);
// Bytes the kernel holds for the next read (0 when none or unknown).
int network_socket_bytes_waiting(zorv_network_socket *sock);
int network_socket_write(zorv_network_socket *sock, const void *data, int count);
// Ready descriptors, or an error code.
int network_select(int count, fd_set *read_set, fd_set *write_set, fd_set *except_set,
                   struct timeval *timeout);

#endif
