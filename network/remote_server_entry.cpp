/*
 * Keeps the process-wide registry of remote server entries as a singly linked list: each entry
 * links itself at the tail when it is built and unlinks itself when it is destroyed. An entry
 * holds one bound connection pointer. start_connection creates a socket, binds it, and hands it to
 * the socket world when the start succeeds; close_connection and release_connection unbind it.
 * zorv_remote_server_poll walks every entry, and each poll_tick either times out a pending
 * handshake or, for an outgoing entry with auto-reconnect, starts a new connection after
 * reconnect_interval polls. Lookups match a name word, a 1-based position or the random id.
 */
#include "remote_server_entry.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <utility>

#include "debug_log.h"
#include "main_loop.h"
#include "random.h"
#include "string_helpers.h"
#include "word_parse.h"

zorv_remote_server_entry *remote_server_list = nullptr;

namespace
{
// Every entry report goes to the sockets log category.
void entry_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_SOCKETS); }

// Copies at most size - 1 characters; the last byte is always NUL.
void copy_cut(char *field, const char *text, size_t size)
{
  snprintf(field, size, "%s", text ? text : "");
}
}  // namespace

zorv_remote_server_entry::zorv_remote_server_entry()
    : next(nullptr), bound_connection(nullptr), state_flags(0), stored_hash(0), remote_port(-1),
      reconnect_interval(REMOTE_SERVER_RECONNECT_INTERVAL), tick_counter(0)
{
  copy_cut(entry_name, "(no name)", sizeof(entry_name));
  // The id is REMOTE_SERVER_ID_SIZE - 1 = 32 random base32 characters, which together with the NUL
  // fill entry_id exactly, so copy_cut cuts nothing.
  zorv_text_buffer drawn;
  zorv_random_base32_string(&drawn, REMOTE_SERVER_ID_SIZE - 1);
  copy_cut(entry_id, drawn.text(), sizeof(entry_id));
  user_name[0] = 0;
  password[0] = 0;
  host[0] = 0;
  // Walks to the tail link so the new entry is appended, which keeps the registry in creation
  // order.
  zorv_remote_server_entry **link = &remote_server_list;
  while (*link)
    link = &(*link)->next;
  *link = this;
}

zorv_remote_server_entry::~zorv_remote_server_entry()
{
  // Unlinks by pointer identity; an entry not found in the registry leaves the registry unchanged.
  for (zorv_remote_server_entry **link = &remote_server_list; *link; link = &(*link)->next)
  {
    if (*link == this)
    {
      *link = next;
      break;
    }
  }
  // A connection that outlives its entry must not call back into it.
  if (bound_connection && bound_connection->bound_entry() == this)
    bound_connection->unbind_entry();
  // The password is wiped so it does not stay behind in the freed object.
  secure_wipe(password, sizeof(password));
}

void zorv_remote_server_entry::connection_status_report(int, const char *) {}

std::unique_ptr<zorv_server_socket_remote_connection> zorv_remote_server_entry::create_socket()
{
  return std::make_unique<zorv_server_socket_remote_connection>("Haverno");
}

void zorv_remote_server_entry::notify_connection_closed(const char *) {}

void zorv_remote_server_entry::set_host(const char *text) { copy_cut(host, text, sizeof(host)); }
void zorv_remote_server_entry::set_name(const char *text) { copy_cut(entry_name, text, sizeof(entry_name)); }
void zorv_remote_server_entry::set_username(const char *text) { copy_cut(user_name, text, sizeof(user_name)); }

void zorv_remote_server_entry::set_password(const char *text)
{
  // The old password is wiped first because copy_cut writes only up to its NUL, so a shorter new
  // password would otherwise leave the old tail bytes in the field.
  secure_wipe(password, sizeof(password));
  copy_cut(password, text, sizeof(password));
}

void zorv_remote_server_entry::set_outgoing(int reconnect_seconds)
{
  state_flags |= REMOTE_SERVER_OUTGOING;
  // With 0 or less, auto-reconnect is cleared but OUTGOING stays set and the previous interval is
  // kept.
  if (reconnect_seconds <= 0)
  {
    state_flags &= ~REMOTE_SERVER_AUTO_RECONNECT;
    return;
  }
  state_flags |= REMOTE_SERVER_AUTO_RECONNECT;
  reconnect_interval = reconnect_seconds;
}

void zorv_remote_server_entry::set_socket(zorv_server_socket_remote_connection *sock) { bound_connection = sock; }

int zorv_remote_server_entry::begin_login(zorv_server_socket_packet_base &sock)
{
  // The counter restarts so that poll_tick's authentication time-out counts from this login.
  tick_counter = 0;
  if (!user_name[0])
    return 0;
  sock.start_client_auth(user_name, password, stored_hash);
  return 1;
}

void zorv_remote_server_entry::answer_login_plain(zorv_server_socket_packet_base &sock, const char *user) const
{
  sock.send_nonce_response_password(user, password);
}

void zorv_remote_server_entry::answer_login(zorv_server_socket_packet_base &sock, const char *user) const
{
  // The choice between the two replies rests only on stored_hash, which only mark_password_hashed
  // sets.
  if (stored_hash)
    sock.send_nonce_response_hpass(user, password);
  else
    answer_login_plain(sock, user);
}

zorv_server_socket_remote_connection *zorv_remote_server_entry::release_connection()
{
  // The field is cleared before unbind_entry, so from here on neither side points at the other.
  zorv_server_socket_remote_connection *sock = bound_connection;
  bound_connection = nullptr;
  if (sock)
    sock->unbind_entry();
  return sock;
}

int zorv_remote_server_entry::start_connection()
{
  // A connection that is still bound is asked to close with a delay, and the new one below takes
  // its place in the field.
  if (bound_connection)
  {
    entry_message("Error in zorv_remote_server_entry::start_connection(), socket was not NULL.", LOG_MISUSE);
    bound_connection->close_delayed("haverno forced reconnect");
  }
  // The entry binds the raw pointer while the unique_ptr keeps ownership until the socket either
  // enters the world or is destroyed below.
  std::unique_ptr<zorv_server_socket_remote_connection> made = create_socket();
  zorv_server_socket_remote_connection *sock = made.get();
  bound_connection = sock;
  sock->bind_entry(this);
  tick_counter = 0;
  int result = sock->start_connection(host, remote_port);
  // Only a positive result hands the socket to the world and goes back to the caller, so poll_tick
  // sees success only in that case.
  if (result > 0)
  {
    zorv_server_socket::add_to_world(std::move(made));
    return result;
  }
  // Failed at once (0) or refused (negative): the socket never entered the
  // world, so it is destroyed here.
  connection_status_report(CONNECTION_STATUS_FAILED, "Initial Connect Failure");
  sock->close_delayed(nullptr);
  // The field is cleared only if it still points at this socket, since the close may already have
  // released or replaced it.
  if (bound_connection == sock)
    bound_connection = nullptr;
  sock->unbind_entry();
  zorv_server_socket::destroy_socket(std::move(made));
  return result;
}

void zorv_remote_server_entry::close_connection(const char *reason)
{
  // The release comes first so the socket stops calling back into the entry before its delayed
  // close runs.
  if (zorv_server_socket_remote_connection *sock = release_connection())
    sock->close_delayed(reason);
  // For an outgoing entry the counter restarts, so the reconnect interval counts from this close.
  if (state_flags & REMOTE_SERVER_OUTGOING)
    tick_counter = 0;
  notify_connection_closed(reason);
}

int zorv_remote_server_entry::is_connected()
{
  // A login still pending counts as not connected; all three conditions must hold.
  return bound_connection && bound_connection->authenticated() && bound_connection->connected();
}

void zorv_remote_server_entry::write_queue_packet(std::unique_ptr<zorv_socket_packet_buffer> packet)
{
  // Without a packet or a connection, the packet is dropped here with no report; when a connection
  // is bound but not connected, it is dropped after a misuse report.
  if (!packet || !bound_connection)
    return;
  if (!is_connected())
  {
    entry_message("Error in zorv_remote_server_entry::write_queue_packet(), socket was not connected?", LOG_MISUSE);
    return;
  }
  bound_connection->queue_packet(std::move(packet));
}

void zorv_remote_server_entry::queue_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction)
{
  if (!transaction)
    return;
  if (!bound_connection)
  {
    entry_message("Error in zorv_remote_server_entry::queue_transaction(), socket was NULL.", LOG_MISUSE);
    return;
  }
  bound_connection->queue_transaction(std::move(transaction));
}

const char *zorv_remote_server_entry::status_text()
{
  // The checks run in order, so an entry that is both disabled and in the error state, as
  // poll_tick leaves it, shows as disabled.
  if (state_flags & REMOTE_SERVER_DISABLED)
    return "(~H~Rdisabled~O)";
  if (state_flags & REMOTE_SERVER_ERROR_STATE)
    return "~H~R(error state)~O";
  if (bound_connection && !bound_connection->handshake_pending())
    return bound_connection->connection_state_name();
  if (bound_connection)
    return "(authorizing)";
  return "(unconnected)";
}

uint16_t zorv_remote_server_entry::next_outgoing_sequence()
{
  // Gives 0 when no connection is bound.
  return bound_connection ? bound_connection->packet_manager().next_sequence() : 0;
}

zorv_remote_server_entry *zorv_remote_server_find(const char *text)
{
  if (!text)
    return nullptr;
  for (zorv_remote_server_entry *e = remote_server_list; e; e = e->next_entry())
    if (list_has_word(e->name(), text))
      return e;
  // Only when no name matches is the text read as a 1-based position. For example, "2" with no
  // entry named 2 gives the second entry in creation order; 0, negative numbers and positions past
  // the end give nullptr.
  int position = 0;
  if (!parse_integer(text, &position))
    return nullptr;
  int at = 1;
  for (zorv_remote_server_entry *e = remote_server_list; e; e = e->next_entry(), at++)
    if (at == position)
      return e;
  return nullptr;
}

zorv_remote_server_entry *zorv_remote_server_find_by_id(const char *text)
{
  if (!text)
    return nullptr;
  for (zorv_remote_server_entry *e = remote_server_list; e; e = e->next_entry())
    if (same_word(e->id(), text))
      return e;
  return nullptr;
}

void zorv_remote_server_entry::poll_tick()
{
  // While the handshake is pending, only the time-out is counted. With REMOTE_SERVER_AUTH_TIMEOUT
  // at 14, the 15th poll after the counter was reset closes the connection.
  if (bound_connection && bound_connection->handshake_pending())
  {
    if (++tick_counter > REMOTE_SERVER_AUTH_TIMEOUT)
    {
      tick_counter = 0;
      bound_connection->close_delayed("authentication timeout");
    }
    return;
  }
  if (is_connected() || (state_flags & REMOTE_SERVER_DISABLED))
    return;
  // A reconnect needs both OUTGOING and AUTO_RECONNECT; set_outgoing(0) leaves only the first.
  if ((state_flags & (REMOTE_SERVER_OUTGOING | REMOTE_SERVER_AUTO_RECONNECT)) !=
      (REMOTE_SERVER_OUTGOING | REMOTE_SERVER_AUTO_RECONNECT))
    return;
  // With the default interval of 300, the counter reaches 300 on the 300th poll after a reset, and
  // the connect starts on that poll.
  if (++tick_counter < reconnect_interval)
    return;
  tick_counter = 0;
  // A result of 0 or below disables the entry and sets the error state, so later polls stop at the
  // DISABLED check and the entry never reconnects by itself again.
  if (start_connection() > 0)
    return;
  char text[256];
  snprintf(text, sizeof(text), "Error in remote server entry '%s', configuration error.  Unable to connect.",
           entry_name);
  entry_message(text, LOG_PROTOCOL);
  state_flags |= REMOTE_SERVER_DISABLED | REMOTE_SERVER_ERROR_STATE;
}

void zorv_remote_server_poll()
{
  zorv_remote_server_entry *e = remote_server_list;
  while (e)
  {
    // The next entry is taken before the tick so the walk can go on if a callback during the tick
    // unlinks this entry.
    zorv_remote_server_entry *following = e->next_entry();
    e->poll_tick();
    e = following;
  }
}
