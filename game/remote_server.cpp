/*
 * Runs the game-server connection on top of zorv_remote_server_entry. start_packet_connect
 * resolves the host to an IPv4 address, keeps the given name for the certificate check, sets the
 * account and starts the connection. Outgoing text collects in outgoing and leaves as one
 * game-text packet through flush_outgoing or send_now. Incoming game text is copied into gathered
 * while the pump runs and handed to the listener as one piece; whatever the listener leaves is
 * kept in held and offered before any newer text, other packet or close, or on later passes
 * through resume_held_input.
 */
#include "remote_server.h"

#include <arpa/inet.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>

#include <memory>
#include <utility>

#include "address_resolver.h"
#include "debug_log.h"
#include "socket_packet_buffer.h"
#include "socket_packet_manager.h"
#include "string_helpers.h"
#include "web_login_token.h"

namespace
{
// True when the log level exceeds level: 0 gates errors, 1 the trace messages.
int level_above(int level) { return zorv_get_log_level() > level; }
}  // namespace

remote_server::remote_server(remote_server_listener &l) : outgoing_used(0), listener(l)
{
  if (level_above(1))
    zorv_client_debug_log("remote_server() constructor\n");
  outgoing[0] = 0;
  host_to_verify[0] = 0;
  mark_password_hashed();
}

remote_server::~remote_server()
{
  if (level_above(1))
    zorv_client_debug_log("remote_server() destructor\n");
  // The socket is released from the entry before it is asked to close, so the entry keeps no
  // pointer to it.
  if (zorv_server_socket_remote_connection *sock = release_connection())
    sock->close_delayed("client exit");
}

int remote_server::start_packet_connect(const char *host_name, int port_number, const char *account_password)
{
  if (is_connected())
  {
    if (level_above(0))
      zorv_client_debug_log("Error in remote_server::start_packet_connect(), already connected?\n");
    return REMOTE_CONNECT_ALREADY_CONNECTED;
  }
  // Text held from an earlier connection is not this one's.
  held_start = held_length = gathered_length = 0;
  set_port(port_number);
  char address[REMOTE_SERVER_HOST_SIZE];
  struct sockaddr_in resolved;
  memset(&resolved, 0, sizeof(resolved));
  // Only IPv4: the dotted form of the resolved address becomes the host to connect to, while the
  // name as given goes to host_to_verify below.
  if (!host_name || !resolve_ipv4_host(host_name, &resolved) ||
      !inet_ntop(AF_INET, &resolved.sin_addr, address, sizeof(address)))
  {
    if (level_above(1))
      zorv_client_debug_log("Error in remote_server::start_packet_connect(), dns lookup failed.\n");
    return REMOTE_CONNECT_LOOKUP_FAILED;
  }
  safe_strcpy(host_to_verify, host_name ? host_name : "", sizeof(host_to_verify));
  set_host(address);
  set_username(GAME_ACCOUNT_NAME);
  set_password(account_password ? account_password : "");
  return start_connection();
}

std::unique_ptr<zorv_server_socket_remote_connection> remote_server::create_socket()
{
  auto sock = std::make_unique<zorv_server_socket_remote_connection>("VClient");
  // The certificate must match the name the player's settings give.
  sock->set_verify_host(host_to_verify);
  return sock;
}

void remote_server::append_raw(const char *data, int length, const char *error_text)
{
  if (!data || length <= 0)
    return;
  // Data that would reach or pass the end is reported and cut to the room left; nothing is flushed
  // first. With 9990 bytes used, 10 bytes are reported yet all kept.
  int space = REMOTE_SERVER_OUTGOING_SIZE - outgoing_used;
  if (length >= space)
  {
    if (level_above(0))
      zorv_client_debug_log("%s", error_text);
    length = space;
  }
  // A full buffer drops the data.
  if (length <= 0)
    return;
  memcpy(outgoing + outgoing_used, data, (size_t)length);
  outgoing_used += length;
}

void remote_server::write_raw_data(const char *data, int length)
{
  append_raw(data, length, "Error in remote_server::write_raw_data() - not enough space in outgoing buffer?\n");
}

void remote_server::write_line(const char *text)
{
  if (!text)
    return;
  size_t length = strlen(text);
  // The +1 is the newline. With 9995 bytes used, a 10-character line needs 11 and does not fit, so
  // the buffer leaves first and the line starts a new one.
  if (length + 1 > (size_t)(REMOTE_SERVER_OUTGOING_SIZE - outgoing_used) && outgoing_used > 0)
    flush_outgoing();
  if (length + 1 > (size_t)REMOTE_SERVER_OUTGOING_SIZE)
  {
    if (level_above(0))
      zorv_client_debug_log("Error in remote_server::write_line() - not enough space in outgoing buffer?\n");
    // 9999 characters and the newline fill the buffer exactly.
    length = REMOTE_SERVER_OUTGOING_SIZE - 1;
  }
  memcpy(outgoing + outgoing_used, text, length);
  outgoing_used += (int)length;
  outgoing[outgoing_used++] = '\n';
}

void remote_server::flush_outgoing()
{
  if (outgoing_used <= 0)
    return;
  // One packet per flush; the buffer is empty afterwards.
  auto packet = std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_GAME_TEXT);
  packet->write_data(outgoing, outgoing_used);
  write_queue_packet(std::move(packet));
  outgoing_used = 0;
}

void remote_server::send_now()
{
  // While not connected the text stays in the buffer.
  if (outgoing_used <= 0 || !is_connected())
    return;
  flush_outgoing();
  if (connection())
    connection()->write_now();
}

void remote_server::close_at_exit()
{
  if (!connection())
    return;
  // Buffered text is sent only when connected; the socket is released and closed either way.
  if (is_connected())
    flush_outgoing();
  debug_message_format(LOG_PROTOCOL, LOG_CAT_SOCKETS, "Connection to remote server '%s' closed: client exit.",
                       connection()->get_name());
  // The socket world destroys the closed socket on a later pass: nothing
  // may point at it by then.
  release_connection()->close_at_exit();
}

void remote_server::process_received_packet(zorv_socket_packet_buffer *packet)
{
  if (!packet)
    return;
  int type = packet->get_type();
  if (type == PACKET_TYPE_GAME_TEXT)
  {
    // A packet fits one piece; the text is offered when the pump is done
    // (received_packets_done) or the piece is full. Nothing overtakes text
    // still held: the connection hands on no packet while some is, and
    // should it ever, what is held goes first.
    for (;;)
    {
      // When the packet's unread bytes do not fit behind what is gathered, the gathered piece is
      // offered first. With 65000 gathered and a 1000-byte packet, room 536 is too small, so the
      // 65000 go to the listener and the 1000 start a new piece. A packet larger than an empty
      // piece fills it, and the next turn offers it.
      int room = (int)sizeof(gathered) - gathered_length;
      if (room < packet->unread_bytes() && gathered_length > 0)
      {
        offer_gathered();
        continue;
      }
      int got = packet->get_data(gathered + gathered_length, room);
      // The loop ends once get_data yields nothing.
      if (got <= 0)
        break;
      gathered_length += got;
    }
    return;
  }
  // Other packets come after the text before them.
  offer_gathered();
  if (type == PACKET_TYPE_WEB_LOGIN_TOKEN_4353)
    handle_incoming_web_login_token(packet);
  else if (level_above(1))
    debug_message_limited(&unknown_packet_limit, LOG_ERROR, LOG_CAT_SOCKETS,
                          "Error in remote_server::process_received_packet(), got unknown packet type %d, discarding.",
                          type);
}

void remote_server::handle_incoming_web_login_token(zorv_socket_packet_buffer *packet)
{
  char name[WEB_TOKEN_LINE_SIZE], public_key[WEB_TOKEN_LINE_SIZE], private_key[WEB_TOKEN_LINE_SIZE];
  const char *missing = nullptr;
  // The three lines must come in this order; the first one missing is named.
  if (!packet->get_line(name, sizeof(name)))
    missing = "name";
  else if (!packet->get_line(public_key, sizeof(public_key)))
    missing = "public_key";
  else if (!packet->get_line(private_key, sizeof(private_key)))
    missing = "private_key";
  if (missing)
  {
    if (level_above(1))
      zorv_client_debug_log(
          "Error in remote_server::handle_incoming_web_login_token(), no %s field found.\n", missing);
    // A malformed token closes the connection and stores nothing.
    close_connection("handle_incoming_web_login_token() message format error");
  }
  else
    zorv_store_web_login_token(name, public_key, private_key);
  // The private key is wiped whether it was stored or not.
  secure_wipe(private_key, sizeof(private_key));
}

int remote_server::process_received_transaction(std::unique_ptr<zorv_socket_packet_transaction> &transaction)
{
  (void)transaction;
  if (level_above(1))
    debug_message_limited(
        &unknown_transaction_limit, LOG_ERROR, LOG_CAT_SOCKETS,
        "Error in remote_server::process_received_transaction(), got unknown transaction type %d, discarding.",
        transaction ? (int)transaction->transaction_type() : -1);
  // Every transaction is logged, rate-limited, and left untouched.
  return 0;
}

void remote_server::connection_status_report(int status, const char *reason)
{
  if (level_above(1))
    zorv_client_debug_log("connection_status_report(), state %d, reason '%s'\n", status, reason ? reason : "");
  listener.connection_status(status, reason);
}

void remote_server::received_packets_done() { offer_gathered(); }

void remote_server::offer_gathered()
{
  if (gathered_length <= 0)
    return;
  // Held text is older, so it is drained fully before the gathered piece.
  offer_held(1);
  int length = gathered_length;
  // Emptied before the listener is called, so gathered is free again whatever the listener takes.
  gathered_length = 0;
  offer_text(gathered, length);
}

void remote_server::offer_text(const char *bytes, int length)
{
  int taken = listener.received_text(bytes, length);
  // A return below 1 or of length or more leaves nothing held; only a partial take keeps a
  // remainder. Length 100 with 40 taken holds bytes 40..99, 60 in all.
  if (taken < 1 || taken >= length)
    return;
  held_start = 0;
  held_length = length - taken;
  // held is as large as gathered, so any remainder fits.
  memcpy(held, bytes + taken, (size_t)held_length);
}

void remote_server::offer_held(int all)
{
  do
  {
    if (held_input() <= 0)
      break;
    int taken = listener.received_text(held + held_start, held_input());
    // A return below 1 drops all held text; otherwise the start moves past what was taken. Without
    // all, only one offer is made.
    held_start += taken < 1 ? held_input() : taken;
  } while (all);
  // Indices go back to zero once nothing is held.
  if (held_input() <= 0)
    held_start = held_length = 0;
}

int remote_server::resume_held_input()
{
  offer_held(0);
  // 1 while text is still held, so the caller comes back on a later pass.
  return held_input() > 0;
}

void remote_server::notify_connection_closed(const char *reason)
{
  if (level_above(1))
    zorv_client_debug_log("notify_connection_closed(), reason '%s'\n", reason ? reason : "");
  // What came before the close is shown before it.
  offer_gathered();
  // offer_gathered may leave a fresh remainder in held; this drains it, so all text reaches the
  // listener before connection_closed.
  offer_held(1);
  listener.connection_closed("Connection to server closed.\n");
  // The stored web login token does not outlive the connection.
  zorv_clear_web_login_token();
}
