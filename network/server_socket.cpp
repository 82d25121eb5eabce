/*
 * Owns every live socket in the world list and, while a socket is still referenced, in the
 * destruct chain; both are singly linked through owning unique_ptrs. In each pass,
 * collect_readable first destroys sockets whose close deadline has come and fills the select sets
 * from the rest. read_sockets then polls those sets with a zero time-out and calls read_fd on each
 * socket that is readable or holds decrypted TLS bytes. destroy_socket deletes a socket at once,
 * or parks it on the destruct chain while its reference count is above 0, for run_destruct_chain
 * to free later. Every delete goes through delete_under_lock, so the destructor can report any
 * delete that happens elsewhere.
 */
#include "server_socket.h"

#include <stdarg.h>
#include <stdio.h>

#include <memory>
#include <utility>

#include "debug_log.h"
#include "main_loop.h"
#include "never_destroyed.h"
#include "text_buffer.h"

// Tracing is on while either switch is non-zero.
int socket_trace_switch = 0;
int socket_trace_switch_second = 0;

namespace
{
// The lists own their sockets. Never destroyed: what is still in them at
// exit stays as it was (no destructor runs after the last pass).
zorv_never_destroyed<std::unique_ptr<zorv_server_socket>> world;
// Sockets waiting for their reference count to reach 0, with the newest at the head.
zorv_never_destroyed<std::unique_ptr<zorv_server_socket>> destruct_chain;
// Non-zero only inside delete_under_lock; the destructor reports any delete that happens outside
// it.
int destruct_lock = 0;
// Both sets are filled by collect_readable and read by read_sockets in the same pass.
fd_set read_set;
fd_set except_set;

void delete_under_lock(std::unique_ptr<zorv_server_socket> sock)
{
  destruct_lock = 1;
  sock.reset();
  destruct_lock = 0;
}

void report_count(const char *format, ...) ZORV_PRINTF(1, 2);
void report_count(const char *format, ...)
{
  // Messages longer than 255 characters are cut.
  char message[256];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  debug_message(message, LOG_ERROR, LOG_CAT_SOCKETS);
}

void write_socket_line(zorv_server_socket *sock, const char *prefix, const char *text, int bits)
{
  zorv_text_buffer line;
  line.append(prefix);
  if (sock)
  {
    char head[256];
    // Each line names the socket by address, name, type, peer address and peer port; with no
    // socket, only the prefix and the text are written.
    snprintf(head, sizeof(head), "(%p) '%s/%s' [%s:%d] ", (void *)sock, sock->get_name(), sock->get_type_name(),
             sock->peer_address_text(), sock->peer_port());
    line.append(head);
  }
  line.append(text);
  debug_message(line.text(), bits, LOG_CAT_SOCKETS);
}

}  // namespace

std::unique_ptr<zorv_server_socket> zorv_server_socket::unlink_at(std::unique_ptr<zorv_server_socket> *link)
{
  // After the move *link is empty; moving the socket's next into it closes the gap, and the
  // returned socket leaves with no next.
  std::unique_ptr<zorv_server_socket> sock = std::move(*link);
  *link = std::move(sock->next);
  return sock;
}

std::unique_ptr<zorv_server_socket> zorv_server_socket::unlink_from(std::unique_ptr<zorv_server_socket> *head,
                                                                    const zorv_server_socket *sock)
{
  // Matches by address, taking one step for each socket ahead of it.
  for (std::unique_ptr<zorv_server_socket> *link = head; *link; link = &(*link)->next)
    if (link->get() == sock)
      return unlink_at(link);
  return nullptr;
}

int zorv_server_socket::collect_readable()
{
  FD_ZERO(&read_set);
  FD_ZERO(&except_set);
  int count = 0;
  int now = zorv_server_main_seconds();
  std::unique_ptr<zorv_server_socket> *link = &world.get();
  while (*link)
  {
    zorv_server_socket *sock = link->get();
    // A socket with a close deadline never goes into the sets; it is destroyed once the clock
    // reaches the deadline.
    if (sock->close_deadline)
    {
      if (now >= sock->close_deadline)
      {
        socket_debug(sock, "zorv_server_socket::read_sockets() - closing timer 0.");
        zorv_server_socket::destroy_socket(unlink_at(link));
        // link is not advanced, because it now holds the socket that came after the destroyed one.
        continue;
      }
    }
    else if (sock->net.fd >= 0 && socket_descriptor_fits(sock, sock->net.fd))
    {
      FD_SET(sock->net.fd, &read_set);
      FD_SET(sock->net.fd, &except_set);
      // select wants the highest descriptor plus 1: with descriptors 3 and 7, the count is 8.
      if (sock->net.fd + 1 > count)
        count = sock->net.fd + 1;
    }
    link = &sock->next;
  }
  return count;
}
// The reference count starts at 0, so destroy_socket deletes the socket at once unless
// add_reference was called.
zorv_server_socket::zorv_server_socket(int kind, int port_number)
    : close_deadline(0), port(port_number), connect_deadline(0), ssl(nullptr), kind_flags(kind), reference_count(0)
{
  address_text[0] = 0;
  network_socket_init(&net);
}

zorv_server_socket::~zorv_server_socket()
{
  // The TLS session is freed before the descriptor is closed.
  if (ssl)
  {
    SSL_free(ssl);
    ssl = nullptr;
  }
  // A delete outside delete_under_lock is reported, but it still goes ahead.
  if (!destruct_lock)
    debug_message("CRITICAL ERROR - SOCKET DESTRUCT OUT OF LOCK.", LOG_ERROR, LOG_CAT_SOCKETS);
  network_socket_close(&net);
}

void zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket> sock)
{
  if (!sock)
    return;
  socket_debug(sock.get(), "zorv_server_socket::add_to_world()");
  // New sockets go at the head, so read_sockets visits the newest first.
  sock->next = std::move(world.get());
  world.get() = std::move(sock);
}

void zorv_server_socket::destroy_socket(std::unique_ptr<zorv_server_socket> sock)
{
  if (!sock)
    return;
  // A count of 0 or below, a negative one included, deletes the socket at once.
  if (sock->reference_count <= 0)
  {
    socket_debug(sock.get(), "zorv_server_socket::destroy_socket() - immediate destruct.");
    delete_under_lock(std::move(sock));
    return;
  }
  socket_debug(sock.get(), "zorv_server_socket::destroy_socket() - queueing destruct.");
  sock->next = std::move(destruct_chain.get());
  destruct_chain.get() = std::move(sock);
}

void zorv_server_socket::destruct(zorv_server_socket *sock)
{
  socket_debug(sock, "zorv_server_socket::destruct()");
  // Only the world is searched. A null pointer, or a socket not in the world (one on the destruct
  // chain, for example), is reported and nothing is destroyed.
  std::unique_ptr<zorv_server_socket> unlinked = sock ? unlink_from(&world.get(), sock) : nullptr;
  if (!unlinked)
  {
    debug_message("Error in zorv_server_socket::destruct(), temp==NULL?", LOG_ERROR, LOG_CAT_SOCKETS);
    return;
  }
  destroy_socket(std::move(unlinked));
}

void zorv_server_socket::run_destruct_chain()
{
  std::unique_ptr<zorv_server_socket> *link = &destruct_chain.get();
  while (*link)
  {
    zorv_server_socket *sock = link->get();
    // A socket that is still referenced stays on the chain, and the walk steps past it.
    if (sock->reference_count > 0)
    {
      socket_debug(sock, "zorv_server_socket::run_destruct_chain(), doing nothing.");
      link = &sock->next;
      continue;
    }
    socket_debug(sock, "zorv_server_socket::run_destruct_chain(), final destruct.");
    // A negative count is reported, but the socket is still deleted.
    if (sock->reference_count < 0)
      report_count("Error in zorv_server_socket::run_destruct_chain(), got ref count of %d.", sock->reference_count);
    // After the unlink, *link holds the next socket, so the loop goes on from there.
    delete_under_lock(unlink_at(link));
  }
}

void zorv_server_socket::decrement_reference_count(zorv_server_socket *sock)
{
  if (!sock)
    return;
  // Reaching 0 does not delete the socket; run_destruct_chain does that on its next run.
  sock->reference_count--;
  if (sock->reference_count < 0)
    report_count("Error in zorv_server_socket::decrement_reference_count(), got ref count of %d.",
                 sock->reference_count);
}

void zorv_server_socket::read_sockets()
{
  int count = collect_readable();
  // The zero time-out makes this a poll; a failed select skips all reading for this pass.
  if (select_retry(count, &read_set, nullptr, &except_set, 0) < 0)
  {
    debug_message("Error in read_sockets(), select call failed.", LOG_ERROR, LOG_CAT_SOCKETS);
    return;
  }
  // A handler may take its own socket out of the world (a failed connect
  // is closed at once), so the next one is taken first.
  zorv_server_socket *sock = world.get().get();
  while (sock)
  {
    zorv_server_socket *following = sock->next.get();
    int fd = sock->net.fd;
    // The close deadline is checked again because a handler earlier in this walk may have closed
    // this socket; passing nullptr keeps a range failure from being reported a second time.
    if (fd >= 0 && !sock->close_deadline && socket_descriptor_fits(nullptr, fd))
    {
      // Bytes that TLS has already decrypted are invisible to select, so a socket with pending TLS
      // data is read without read readiness. Any other socket is read only when it is readable and
      // not flagged in the exception set.
      if (sock->ssl && SSL_pending(sock->ssl) > 0)
        sock->read_fd();
      else if (!FD_ISSET(fd, &except_set) && FD_ISSET(fd, &read_set))
        sock->read_fd();
    }
    sock = following;
  }
}

zorv_server_socket *socket_world_head() { return world.get().get(); }

int on_destruct_chain(zorv_server_socket *sock)
{
  for (const zorv_server_socket *s = destruct_chain.get().get(); s; s = s->following())
    if (s == sock)
      return 1;
  return 0;
}

zorv_server_socket *socket_as_kind(zorv_server_socket *sock, int kind)
{
  return (sock && sock->is_kind(kind)) ? sock : nullptr;
}

zorv_server_socket *next_socket_of_kind(zorv_server_socket *after, int kind)
{
  // With after set to nullptr, the search gives nullptr rather than starting at the head;
  // first_socket_of_kind is the call that starts at the head.
  for (zorv_server_socket *s = after ? after->following() : nullptr; s; s = s->following())
    if (s->is_kind(kind))
      return s;
  return nullptr;
}

zorv_server_socket *first_socket_of_kind(int kind)
{
  for (zorv_server_socket *s = world.get().get(); s; s = s->following())
    if (s->is_kind(kind))
      return s;
  return nullptr;
}

int socket_descriptor_fits(zorv_server_socket *sock, int fd)
{
  // Descriptors at or above FD_SETSIZE cannot go into an fd_set.
  if (fd >= 0 && fd < FD_SETSIZE)
    return 1;
  if (sock)
    socket_error(sock, "descriptor out of range for select, refused.");
  return 0;
}

void socket_debug(zorv_server_socket *sock, const char *text)
{
  if (socket_trace_switch || socket_trace_switch_second)
    write_socket_line(sock, "SOCKET_DEBUG - ", text, LOG_SOCKET_TRACE);
}

void socket_error(zorv_server_socket *sock, const char *text)
{
  write_socket_line(sock, "SOCKET_ERROR - ", text, LOG_ERROR);
}

int select_retry(int count, fd_set *read_fds, fd_set *write_fds, fd_set *except_fds, int microseconds)
{
  // With a count of 0 or below, select is not called at all.
  if (count <= 0)
    return 0;
  for (;;)
  {
    // The timeval is rebuilt on every try because select may change it; since tv_sec is 0,
    // microseconds must stay below one million.
    struct timeval timeout;
    timeout.tv_sec = 0;
    timeout.tv_usec = microseconds;
    int result = network_select(count, read_fds, write_fds, except_fds, &timeout);
    if (result >= 0)
      return result;
    // Interrupted calls are retried; any other error is logged by name and gives -1.
    if (result == NETWORK_ERROR_INTERRUPTED)
      continue;
    zorv_text_buffer line;
    line.append("Error in select: ");
    line.append(network_error_name(result));
    debug_message(line.text(), LOG_ERROR, LOG_CAT_SOCKETS);
    return -1;
  }
}
