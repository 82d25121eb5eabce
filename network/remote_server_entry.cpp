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
void entry_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_SOCKETS); }

// Copies at most size - 1 characters; the last byte is always NUL.
void copy_cut(char *field, const char *text, size_t size)
{
  snprintf(field, size, "%s", text ? text : "");
}
}  // namespace

zorv_remote_server_entry::zorv_remote_server_entry()
    : next(nullptr), connection(nullptr), flags(0), stored_hash(0), port(-1),
      reconnect_interval(REMOTE_SERVER_RECONNECT_INTERVAL), tick_counter(0)
{
  copy_cut(name, "(no name)", sizeof(name));
  zorv_text_buffer drawn;
  zorv_random_base32_string(&drawn, REMOTE_SERVER_ID_SIZE - 1);
  copy_cut(id, drawn.text(), sizeof(id));
  username[0] = 0;
  password[0] = 0;
  host[0] = 0;
  zorv_remote_server_entry **link = &remote_server_list;
  while (*link)
    link = &(*link)->next;
  *link = this;
}

zorv_remote_server_entry::~zorv_remote_server_entry()
{
  for (zorv_remote_server_entry **link = &remote_server_list; *link; link = &(*link)->next)
  {
    if (*link == this)
    {
      *link = next;
      break;
    }
  }
  // A connection that outlives its entry must not call back into it.
  if (connection && connection->bound_entry() == this)
    connection->unbind_entry();
  secure_wipe(password, sizeof(password));
}

void zorv_remote_server_entry::connection_status_report(int, const char *) {}

std::unique_ptr<zorv_server_socket_remote_connection> zorv_remote_server_entry::create_socket()
{
  return std::make_unique<zorv_server_socket_remote_connection>("Haverno");
}

void zorv_remote_server_entry::notify_connection_closed(const char *) {}

void zorv_remote_server_entry::set_host(const char *text) { copy_cut(host, text, sizeof(host)); }
void zorv_remote_server_entry::set_name(const char *text) { copy_cut(name, text, sizeof(name)); }
void zorv_remote_server_entry::set_username(const char *text) { copy_cut(username, text, sizeof(username)); }

void zorv_remote_server_entry::set_password(const char *text)
{
  secure_wipe(password, sizeof(password));
  copy_cut(password, text, sizeof(password));
}

void zorv_remote_server_entry::set_socket(zorv_server_socket_remote_connection *sock) { connection = sock; }

int zorv_remote_server_entry::start_connection()
{
  if (connection)
  {
    entry_message("Error in zorv_remote_server_entry::start_connection(), socket was not NULL.", LOG_MISUSE);
    connection->close_delayed("haverno forced reconnect");
  }
  std::unique_ptr<zorv_server_socket_remote_connection> made = create_socket();
  zorv_server_socket_remote_connection *sock = made.get();
  connection = sock;
  sock->bind_entry(this);
  tick_counter = 0;
  int result = sock->start_connection(host, port);
  if (result > 0)
  {
    zorv_server_socket::add_to_world(std::move(made));
    return result;
  }
  // Failed at once (0) or refused (negative): the socket never entered the
  // world, so it is destroyed here.
  connection_status_report(CONNECTION_STATUS_FAILED, "Initial Connect Failure");
  sock->close_delayed(nullptr);
  if (connection == sock)
    connection = nullptr;
  sock->unbind_entry();
  zorv_server_socket::destroy_socket(std::move(made));
  return result;
}

void zorv_remote_server_entry::close_connection(const char *reason)
{
  zorv_server_socket_remote_connection *sock = connection;
  connection = nullptr;
  if (sock)
  {
    sock->unbind_entry();
    sock->close_delayed(reason);
  }
  if (flags & REMOTE_SERVER_OUTGOING)
    tick_counter = 0;
  notify_connection_closed(reason);
}

int zorv_remote_server_entry::is_connected()
{
  return connection && connection->authenticated() && connection->connected();
}

int zorv_remote_server_entry::no_login_pending() { return connection && !connection->handshake_pending(); }

void zorv_remote_server_entry::write_queue_packet(std::unique_ptr<zorv_socket_packet_buffer> packet)
{
  if (!packet || !connection)
    return;
  if (!is_connected())
  {
    entry_message("Error in zorv_remote_server_entry::write_queue_packet(), socket was not connected?", LOG_MISUSE);
    return;
  }
  connection->queue_packet(std::move(packet));
}

void zorv_remote_server_entry::queue_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction)
{
  if (!transaction)
    return;
  if (!connection)
  {
    entry_message("Error in zorv_remote_server_entry::queue_transaction(), socket was NULL.", LOG_MISUSE);
    return;
  }
  connection->queue_transaction(std::move(transaction));
}

void zorv_remote_server_entry::answer_transaction(std::unique_ptr<zorv_socket_packet_transaction> transaction,
                                                  int accepted)
{
  if (connection && transaction)
    connection->finish_transaction(std::move(transaction), accepted);
}

const char *zorv_remote_server_entry::status_text()
{
  if (flags & REMOTE_SERVER_DISABLED)
    return "(~H~Rdisabled~O)";
  if (flags & REMOTE_SERVER_ERROR_STATE)
    return "~H~R(error state)~O";
  if (connection && !connection->handshake_pending())
    return connection->connection_state_name();
  if (connection)
    return "(authorizing)";
  return "(unconnected)";
}

const char *zorv_remote_server_entry::peer_address() { return connection ? connection->peer_address_text() : nullptr; }

uint16_t zorv_remote_server_entry::next_outgoing_sequence()
{
  return connection ? connection->packet_manager().next_sequence() : 0;
}

uint16_t zorv_remote_server_entry::last_incoming_sequence()
{
  return connection ? connection->packet_manager().last_incoming_sequence() : 0;
}

zorv_socket_packet_transaction *zorv_remote_server_entry::pending_transactions()
{
  return connection ? connection->packet_manager().pending_transactions() : nullptr;
}

zorv_remote_server_entry *zorv_remote_server_find(const char *text)
{
  if (!text)
    return nullptr;
  for (zorv_remote_server_entry *e = remote_server_list; e; e = e->next)
    if (list_has_word(e->name, text))
      return e;
  int position = 0;
  if (!parse_integer(text, &position))
    return nullptr;
  int at = 1;
  for (zorv_remote_server_entry *e = remote_server_list; e; e = e->next, at++)
    if (at == position)
      return e;
  return nullptr;
}

zorv_remote_server_entry *zorv_remote_server_find_by_id(const char *text)
{
  if (!text)
    return nullptr;
  for (zorv_remote_server_entry *e = remote_server_list; e; e = e->next)
    if (same_word(e->id, text))
      return e;
  return nullptr;
}

namespace
{
void poll_entry(zorv_remote_server_entry *e)
{
  if (e->connection && e->connection->handshake_pending())
  {
    if (++e->tick_counter > REMOTE_SERVER_AUTH_TIMEOUT)
    {
      e->tick_counter = 0;
      e->connection->close_delayed("authentication timeout");
    }
    return;
  }
  if (e->is_connected() || (e->flags & REMOTE_SERVER_DISABLED))
    return;
  if ((e->flags & (REMOTE_SERVER_OUTGOING | REMOTE_SERVER_AUTO_RECONNECT)) !=
      (REMOTE_SERVER_OUTGOING | REMOTE_SERVER_AUTO_RECONNECT))
    return;
  if (++e->tick_counter < e->reconnect_interval)
    return;
  e->tick_counter = 0;
  if (e->start_connection() > 0)
    return;
  char text[256];
  snprintf(text, sizeof(text), "Error in remote server entry '%s', configuration error.  Unable to connect.", e->name);
  entry_message(text, LOG_PROTOCOL);
  e->flags |= REMOTE_SERVER_DISABLED | REMOTE_SERVER_ERROR_STATE;
}
}  // namespace

void zorv_remote_server_poll()
{
  zorv_remote_server_entry *e = remote_server_list;
  while (e)
  {
    zorv_remote_server_entry *following = e->next;
    poll_entry(e);
    e = following;
  }
}
