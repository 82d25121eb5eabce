/*
 * Ties a packet connection to a remote-server entry: it turns the transport's connect, accept,
 * close and failure events and the packet manager's login outcomes into log lines and status
 * reports for the bound entry, and forwards every received packet and transaction to that entry.
 * The outgoing side needs the entry bound before start_client_login hands the login to it. The
 * accepting side starts the server handshake at accept, finds the entry by the incoming user name
 * and binds to it only when the server login succeeds. With no entry bound, status reports are
 * dropped and packets or transactions close the connection as an internal fault.
 */
#include "server_socket_remote_connection.h"

#include <stdarg.h>
#include <stdio.h>

#include "debug_log.h"
#include "remote_server_entry.h"
#include "string_helpers.h"
#include "word_parse.h"

namespace
{
void socket_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_SOCKETS); }
}  // namespace

zorv_server_socket_remote_connection::zorv_server_socket_remote_connection(const char *kind)
    : zorv_server_socket_packet_base(0), entry_bound(nullptr), kind_name(kind)
{
}

zorv_server_socket_remote_connection::~zorv_server_socket_remote_connection() = default;

const char *zorv_server_socket_remote_connection::kind_text() { return kind_name ? kind_name : "(null)"; }

void zorv_server_socket_remote_connection::report_line(int bits, const char *format, ...)
{
  // vsnprintf cuts longer lines at 2047 characters and always ends the text with a NUL.
  char text[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  socket_message(text, bits);
}

const char *zorv_server_socket_remote_connection::get_name()
{
  return entry_bound ? entry_bound->name() : "(no server)";
}

const char *zorv_server_socket_remote_connection::get_type_name() { return "remote server"; }

void zorv_server_socket_remote_connection::start_connection_success()
{
  report_line(LOG_INFO, "Connection established to remote server '%s', starting authorization.", get_name());
  // A 0 here means no entry or no user name and nothing was sent, so waiting for a handshake that
  // never starts would only leave the socket open.
  if (!start_client_login())
  {
    report_connection_status(CONNECTION_STATUS_FAILED, "No credentials available.");
    close_delayed("no credentials available");
    return;
  }
  // Authorizing is reported only once the login has actually started.
  report_connection_status(CONNECTION_STATUS_AUTHORIZING, nullptr);
}

void zorv_server_socket_remote_connection::start_connection_failed(const char *reason)
{
  report_line(LOG_PROTOCOL, "Outgoing connection to remote server '%s' failed, reason '%s'.", get_name(),
              reason ? reason : "(null)");
  report_connection_status(CONNECTION_STATUS_FAILED, reason);
  close_delayed(reason);
}

void zorv_server_socket_remote_connection::report_connection_accepted()
{
  // The peer has to log in before anything it sends is taken.
  start_server_auth();
}

void zorv_server_socket_remote_connection::unbind_and_notify(const char *reason)
{
  // entry_bound is cleared before any call into the entry, so a close that the entry triggers from
  // close_connection finds nothing bound and returns at once.
  zorv_remote_server_entry *bound = entry_bound;
  entry_bound = nullptr;
  // An entry that has moved on to another connection keeps it.
  if (!bound || (bound->connection() && bound->connection() != this))
    return;
  // The entry drops its link to this connection before it is told to close.
  bound->set_socket(nullptr);
  bound->close_connection(reason);
}

void zorv_server_socket_remote_connection::report_closed(const char *reason)
{
  if (reason)
    report_line(LOG_PROTOCOL, "Connection to remote server '%s' closed: %s.", get_name(), reason);
  else
    report_line(LOG_PROTOCOL, "Connection to remote server '%s' closed, no reason given.", get_name());
  // A close during the handshake counts as a failed login; it is reported before unbinding,
  // because report_connection_status reaches the entry only through entry_bound.
  if (connected() && manager.handshake_pending())
    report_connection_status(CONNECTION_STATUS_FAILED, "Login Failed");
  unbind_and_notify(reason);
  // The socket stays open until the close deadline that do_delayed_close sets.
  do_delayed_close(reason);
}

void zorv_server_socket_remote_connection::report_transport_failed(const char *reason)
{
  if (reason)
    report_line(LOG_PROTOCOL, "Connection to remote server '%s' failed: %s.", get_name(), reason);
  else
    report_line(LOG_PROTOCOL, "Connection to remote server '%s' failed, no reason given.", get_name());
  // A transport failure mid-handshake is reported as a rejected login, then the socket closes at
  // once through do_transport_failed_close.
  if (connected() && manager.handshake_pending())
    report_connection_status(CONNECTION_STATUS_REJECTED, "Invalid Login");
  unbind_and_notify(reason);
  do_transport_failed_close(reason);
}

void zorv_server_socket_remote_connection::process_received_packet_external(zorv_socket_packet_buffer *packet)
{
  // A packet that arrives with no entry bound has no owner, so it is logged as misuse and the
  // connection is closed.
  if (entry_bound)
  {
    entry_bound->process_received_packet(packet);
    return;
  }
  socket_message("Error in zorv_server_socket_remote_connection::process_received_packet_external(), NULL server?",
                 LOG_MISUSE);
  close_delayed("internal code fault");
}

void zorv_server_socket_remote_connection::received_packets_done_external()
{
  if (entry_bound)
    entry_bound->received_packets_done();
}

int zorv_server_socket_remote_connection::resume_held_input()
{
  // With no entry, 0 lets the pass hand on packets as usual.
  return entry_bound ? entry_bound->resume_held_input() : 0;
}

int zorv_server_socket_remote_connection::holds_input() { return entry_bound ? entry_bound->holds_input() : 0; }

int zorv_server_socket_remote_connection::process_received_transaction_external(
    std::unique_ptr<zorv_socket_packet_transaction> &transaction)
{
  if (entry_bound)
    return entry_bound->process_received_transaction(transaction);
  socket_message(
      "Error in zorv_server_socket_remote_connection::process_received_transaction_external(), NULL server?",
      LOG_MISUSE);
  close_delayed("internal code fault");
  return 0;
}

void zorv_server_socket_remote_connection::report_client_auth_failure(const char *reason)
{
  // close_delayed gets no reason, so report_closed logs "no reason given".
  socket_message(reason ? reason : "(null)", LOG_MISUSE);
  report_connection_status(CONNECTION_STATUS_REJECTED, reason);
  close_delayed(nullptr);
}

void zorv_server_socket_remote_connection::report_client_auth_success()
{
  // On the outgoing side the entry is expected to be bound from the start.
  if (!entry_bound)
  {
    socket_message("Error in zorv_server_socket_remote_connection::report_client_auth_success(), NULL server?",
                   LOG_MISUSE);
    report_connection_status(CONNECTION_STATUS_REJECTED, "Internal Error");
    close_delayed(nullptr);
    return;
  }
  report_line(LOG_INFO, "%s connection for '%s' from [%s] confirmed.", kind_text(), get_name(), address_text);
  report_connection_status(CONNECTION_STATUS_CONFIRMED, nullptr);
}

zorv_remote_server_entry *zorv_server_socket_remote_connection::find_entry_for_username(const char *username)
{
  // shown holds the user name in a form fit for the log line about a bad user name.
  char shown[64];
  zorv_auth_loggable_name(shown, username);
  // The first entry with a matching user name that is not outgoing decides. For two entries named
  // "x" where the first is disabled, the login is refused even if the second is enabled.
  for (zorv_remote_server_entry *e = remote_server_list; e; e = e->next_entry())
  {
    if (!same_word(e->username(), username) || (e->flags() & REMOTE_SERVER_OUTGOING))
      continue;
    if (e->flags() & REMOTE_SERVER_DISABLED)
    {
      report_line(LOG_NOTE, "%s connection for '%s' from [%s] ignored, server is disabled.", kind_text(), e->name(),
                  address_text);
      // The handshake is cancelled before the close; the status report reaches an entry only if
      // one is already bound.
      manager.cancel_handshake();
      report_connection_status(CONNECTION_STATUS_REJECTED, "Server Down for Maintenance");
      close_delayed(nullptr);
      return nullptr;
    }
    return e;
  }
  report_line(LOG_NOTE, "%s connection failed from bogus slave site [%s], bad username '%s'.", kind_text(),
              address_text, shown);
  manager.cancel_handshake();
  report_connection_status(CONNECTION_STATUS_REJECTED, "Invalid Login");
  close_delayed(nullptr);
  return nullptr;
}

void zorv_server_socket_remote_connection::handle_incoming_username(const char *username)
{
  // The entry answers the login on this connection; binding waits for report_server_auth_success.
  zorv_remote_server_entry *found = find_entry_for_username(username);
  if (found)
    found->answer_login_plain(*this, username);
}

void zorv_server_socket_remote_connection::report_server_auth_failure(const char *reason)
{
  report_line(LOG_NOTE, "%s connection from [%s] rejected: %s", kind_text(), address_text,
              reason ? reason : "(null)");
  report_connection_status(CONNECTION_STATUS_REJECTED, reason);
  close_delayed(reason);
}

void zorv_server_socket_remote_connection::report_server_auth_success(const char *username)
{
  // The lookup runs again at success, so an entry disabled since the user name arrived now refuses
  // the login.
  zorv_remote_server_entry *found = find_entry_for_username(username);
  if (!found)
    return;
  zorv_server_socket_remote_connection *old = found->connection();
  // The old connection is unbound first, so its report_closed reaches no entry and its
  // unbind_and_notify returns without detaching the entry from this new connection.
  if (old && old != this)
  {
    report_line(LOG_INFO, "%s connection for '%s' from [%s] success, replacing existing connection.", kind_text(),
                found->name(), address_text);
    old->unbind_entry();
    found->set_socket(nullptr);
    old->close_delayed("replaced by a new connection");
  }
  // Entry and connection are linked both ways before the confirmation is sent.
  found->set_socket(this);
  entry_bound = found;
  report_line(LOG_INFO, "%s connection for '%s' from [%s] confirmed.", kind_text(), found->name(), address_text);
  report_connection_status(CONNECTION_STATUS_CONFIRMED, nullptr);
}

void zorv_server_socket_remote_connection::report_connection_status(int code, const char *reason)
{
  // Without an entry the status is silently dropped.
  if (entry_bound)
    entry_bound->connection_status_report(code, reason);
}

int zorv_server_socket_remote_connection::start_client_login()
{
  if (!entry_bound)
  {
    socket_message("Error in zorv_server_socket_remote_connection::start_client_login(), NULL server?",
                   LOG_MISUSE);
    return 0;
  }
  return entry_bound->begin_login(*this);
}
