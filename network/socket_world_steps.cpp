// The write step and the two sweeps of the socket world: they touch only
// the connection sockets (kind bit 0x10).
#include "debug_log.h"
#include "server_socket_writeable.h"

namespace
{
// Filled by collect_writeable and read back by write_sockets after select has cut them down to the
// ready descriptors.
fd_set write_set;
fd_set write_except_set;

zorv_server_socket_writeable *first_writeable()
{
  return static_cast<zorv_server_socket_writeable *>(first_socket_of_kind(SOCKET_KIND_WRITEABLE));
}

zorv_server_socket_writeable *next_writeable(zorv_server_socket_writeable *after)
{
  return static_cast<zorv_server_socket_writeable *>(next_socket_of_kind(after, SOCKET_KIND_WRITEABLE));
}

// Marks each writeable socket that has a descriptor, a working transport, a descriptor
// socket_descriptor_fits accepts and output waiting. Returns one more than the highest marked
// descriptor, which is the count select takes: descriptors 4 and 9 give 10, and none gives 0.
int collect_writeable()
{
  FD_ZERO(&write_set);
  FD_ZERO(&write_except_set);
  int count = 0;
  for (zorv_server_socket_writeable *s = first_writeable(); s; s = next_writeable(s))
  {
    int fd = s->descriptor();
    if (fd < 0 || s->transport_is_broken() || !socket_descriptor_fits(s, fd) || !s->write_step_needed())
      continue;
    FD_SET(fd, &write_set);
    FD_SET(fd, &write_except_set);
    if (fd + 1 > count)
      count = fd + 1;
  }
  return count;
}
}  // namespace

void write_sockets()
{
  int count = collect_writeable();
  // A zero time-out only polls, so this step never waits. When select fails, the sets hold no
  // result and no socket is handled this round.
  if (select_retry(count, nullptr, &write_set, &write_except_set, 0) < 0)
  {
    debug_message("Error in write_sockets(), select call failed.", LOG_ERROR, LOG_CAT_SOCKETS);
    return;
  }
  zorv_server_socket_writeable *s = first_writeable();
  while (s)
  {
    // The handler may move this socket out of the world.
    zorv_server_socket_writeable *following = next_writeable(s);
    int fd = s->descriptor();
    // Sockets that fail these checks were never marked, so they are skipped before the sets are
    // asked. An exception outranks a ready write.
    if (fd >= 0 && !s->transport_is_broken() && socket_descriptor_fits(nullptr, fd))
    {
      if (FD_ISSET(fd, &write_except_set))
        s->transport_failed("write select exception");
      else if (FD_ISSET(fd, &write_set))
        s->write_fd();
    }
    s = following;
  }
  zorv_server_socket::run_destruct_chain();
}

// A socket still attempting its connect has only that checked. Any other socket gets its handshake
// deadline check before its per-loop update.
void sweep_sockets_loop()
{
  zorv_server_socket_writeable *s = first_writeable();
  while (s)
  {
    zorv_server_socket_writeable *following = next_writeable(s);
    if (s->connection_state() == SOCKET_STATE_ATTEMPTING)
      s->check_connection();
    else
    {
      s->check_handshake_deadline();
      s->per_loop_update();
    }
    s = following;
  }
}

void sweep_sockets_second()
{
  zorv_server_socket_writeable *s = first_writeable();
  while (s)
  {
    zorv_server_socket_writeable *following = next_writeable(s);
    s->per_second_update();
    s = following;
  }
}

// Returns 1, with fds holding every socket's descriptor, only when all are connected writeable
// sockets that are not closing and have nothing pending in either direction. The first other
// socket, or one socket past max, returns 0 with *count at the number stored so far. An empty
// world gives 1 and a count of 0.
int socket_world_quiet(int *fds, int max, int *count)
{
  *count = 0;
  for (zorv_server_socket *s = socket_world_head(); s; s = s->following())
  {
    zorv_server_socket_writeable *w = static_cast<zorv_server_socket_writeable *>(socket_as_kind(s, SOCKET_KIND_WRITEABLE));
    if (!w || !w->connected() || w->closing() || w->transport_is_broken() || w->descriptor() < 0 ||
        w->write_step_needed() || w->holds_input() || w->decrypted_waiting() || *count >= max)
      return 0;
    fds[(*count)++] = w->descriptor();
  }
  return 1;
}
