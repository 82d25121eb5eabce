/*
 * Thin wrappers over POSIX socket calls on a zorv_network_socket whose fd is -1 when it holds no
 * descriptor. A failing call returns one of the library's negative codes, which
 * network_error_from_errno_value translates from errno. What success returns differs by call: 1
 * for create, bind, listen, the options and accept, 0 for connect, and a byte or descriptor count
 * for read, write and select. network_error_name gives the text for a code, and
 * network_error_is_transient marks four codes as transient.
 */
#include "network_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "debug_log.h"

const char *network_error_name(int code)
{
  switch (code)
  {
    case -2: return "no error";
    case -10: return "network socket subsystem uninitialized";
    case -11: return "bad function argument";
    case -12: return "address/segmentation fault";
    case -13: return "out of file descriptors";
    case -14: return "oom or buffer space";
    case -15: return "data too big for operation";
    case -16: return "address in use";
    case -20: return "broken network pipe";
    case -21: return "connection aborted/reset";
    case -22: return "remote host down";
    case -23: return "remote host unreachable";
    case -24: return "network down";
    case -25: return "network unreachable";
    case -26: return "network was reset";
    case -30: return "would block";
    case -31: return "in progress";
    case -32: return "interrupted";
    case -40: return "connection refused";
    case -41: return "timeout";
    case -42: return "already done";
    case -43: return "already is connected";
    case -44: return "is not connected";
    // This also covers -1, which network_error_from_errno_value returns for any errno it does not
    // map.
    default: return "unknown error";
  }
}

int network_error_from_errno_value(int error)
{
  // EAGAIN is tested before the switch, and any value of 116 or more gives -1 without reaching the
  // switch.
  if (error == EAGAIN)
    return -30;
  if (error >= 116)
    return -1;
  switch (error)
  {
    case 0: return -2;
    case EINTR: return -32;
    case EBADF: case EINVAL: case EBADFD: case ENOTSOCK: return -11;
    case ENOMEM: case ENOBUFS: return -14;
    case EFAULT: return -12;
    case ENFILE: case EMFILE: return -13;
    case EPIPE: case ESHUTDOWN: return -20;
    // ERESTART is reported as would block, the same as EAGAIN.
    case ERESTART: return -30;
    case EMSGSIZE: return -15;
    case EHOSTUNREACH: return -23;
    case EINPROGRESS: return -31;
    case EADDRINUSE: return -16;
    case ENETDOWN: return -24;
    case ENETUNREACH: return -25;
    case ENETRESET: return -26;
    case ECONNABORTED: case ECONNRESET: return -21;
    case EISCONN: return -43;
    case ENOTCONN: return -44;
    case ETIMEDOUT: return -41;
    case ECONNREFUSED: return -40;
    case EHOSTDOWN: return -22;
    case EALREADY: return -42;
    default: return -1;
  }
}

int network_error_from_errno() { return network_error_from_errno_value(errno); }

int network_error_is_transient(int code) { return code == -2 || code == -30 || code == -31 || code == -32; }

void network_socket_init(zorv_network_socket *sock) { sock->fd = -1; }

int network_socket_create(zorv_network_socket *sock, int family, int type, int protocol)
{
  // On failure errno still holds the reason, so the caller can turn it into a code with
  // network_error_from_errno.
  sock->fd = socket(family, type | SOCK_CLOEXEC, protocol);
  if (sock->fd < 0)
  {
    sock->fd = -1;
    return 0;
  }
  return 1;
}

void network_socket_close(zorv_network_socket *sock)
{
  // Because fd is reset to -1, a second call does nothing.
  if (sock->fd != -1)
    close(sock->fd);
  sock->fd = -1;
}

void network_socket_shutdown(zorv_network_socket *sock)
{
  // This ends both directions but keeps the descriptor open; network_socket_close must still be
  // called.
  if (sock->fd != -1)
    shutdown(sock->fd, SHUT_RDWR);
}

static int set_int_option(zorv_network_socket *sock, int level, int name)
{
  int one = 1;
  return setsockopt(sock->fd, level, name, &one, sizeof(one)) == 0;
}

int network_socket_set_nodelay(zorv_network_socket *sock) { return set_int_option(sock, IPPROTO_TCP, TCP_NODELAY); }

int network_socket_set_reuseaddr(zorv_network_socket *sock) { return set_int_option(sock, SOL_SOCKET, SO_REUSEADDR); }

int network_socket_bind(zorv_network_socket *sock, const struct sockaddr *address, socklen_t length)
{
  return bind(sock->fd, address, length) == 0;
}

int network_socket_listen(zorv_network_socket *sock) { return listen(sock->fd, 3) == 0; }

int network_socket_accept(zorv_network_socket *listener, zorv_network_socket *new_sock,
                          struct sockaddr *address, socklen_t *length)
{
  // Success returns 1, a positive value that no error code can equal; on failure new_sock is left
  // as it was.
  int fd = accept4(listener->fd, address, length, SOCK_CLOEXEC);
  if (fd < 0)
    return network_error_from_errno();
  new_sock->fd = fd;
  return 1;
}

int network_socket_connect(zorv_network_socket *sock, const struct sockaddr *address, socklen_t length)
{
  // On a non-blocking socket, a connect still under way gives -31, which
  // network_error_is_transient accepts.
  if (connect(sock->fd, address, length) < 0)
    return network_error_from_errno();
  return 0;
}

int network_socket_read(zorv_network_socket *sock, void *buffer, int size)
{
  // A negative size is refused before the cast to size_t, where -1 would become the largest size_t
  // value.
  if (size < 0)
    return -11;
  ssize_t got = recv(sock->fd, buffer, (size_t)size, 0);
  if (got < 0)
    return network_error_from_errno();
  return (int)got;
}

int network_socket_bytes_waiting(zorv_network_socket *sock)
{
  int waiting = 0;
  // A result of 0 covers a missing descriptor, a failed ioctl and a negative count alike.
  if (sock->fd < 0 || ioctl(sock->fd, FIONREAD, &waiting) < 0 || waiting < 0)
    return 0;
  return waiting;
}

int network_socket_write(zorv_network_socket *sock, const void *data, int count)
{
  if (count < 0)
    return -11;
  // MSG_NOSIGNAL: a peer that went away is an error code, not a SIGPIPE.
  ssize_t sent = send(sock->fd, data, (size_t)count, MSG_NOSIGNAL);
  if (sent < 0)
    return network_error_from_errno();
  // The count sent may be less than count; the caller must send the rest itself.
  return (int)sent;
}

int network_select(int count, fd_set *read_set, fd_set *write_set, fd_set *except_set, struct timeval *timeout)
{
  int ready = select(count, read_set, write_set, except_set, timeout);
  // Returns 0 when the timeout passes with nothing ready; an interrupted wait becomes -32.
  if (ready < 0)
    return network_error_from_errno();
  return ready;
}

static int change_status_flags(int fd, int set_nonblocking)
{
  // The current flags are read first so that only O_NONBLOCK changes and the others are kept; if
  // either fcntl fails, the result is 0.
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0)
    return 0;
  flags = set_nonblocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags) == 0;
}

int network_socket_set_blocking(zorv_network_socket *sock)
{
  if (change_status_flags(sock->fd, 0))
    return 1;
  debug_message("Error in network_socket_set_blocking(), setting blocking mode failed.", LOG_ERROR, LOG_CAT_PACKET);
  return 0;
}

int network_socket_set_nonblocking(zorv_network_socket *sock)
{
  if (change_status_flags(sock->fd, 1))
    return 1;
  debug_message("Error in network_socket_set_nonblocking(), setting nonblocking mode failed.", LOG_ERROR,
                LOG_CAT_PACKET);
  return 0;
}
