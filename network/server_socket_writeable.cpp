// The game connection's socket: connecting, TLS, reading and writing frames,
// closing. Index, in file order:
//   Reports           start_connection_success and _failed,
//                     report_connection_accepted, set_verify_host
//   Connecting        start_connection, connect_attempt, check_connection,
//                     check_handshake_deadline, accept_fd_completed,
//                     connection_established
//   Reading           read_fd, read_fd_raw, input_waiting
//   Writing           write_fd, write_now, requeue_outgoing_frame,
//                     next_outgoing_buffer
//   Closing           report_once, close_delayed, do_delayed_close,
//                     transport_failed, do_transport_failed_close,
//                     connection_state_name
#include "server_socket_writeable.h"

#include <arpa/inet.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <openssl/err.h>

#include "debug_log.h"
#include "main_loop.h"
#include "socket_buffer.h"
#include "tls_context.h"

namespace
{
void socket_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_SOCKETS); }
}  // namespace

// Only with a nonzero use_tls does the socket take the TLS path at connect and accept.
zorv_server_socket_writeable::zorv_server_socket_writeable(int port_number, int use_tls)
    : zorv_server_socket(SOCKET_KIND_WRITEABLE, port_number),
      state(SOCKET_STATE_NOT_CONNECTED),
      close_guard(0),
      requeued(nullptr),
      transport_broken(0),
      handshake_deadline(0)
{
  verify_host[0] = 0;
  if (use_tls)
    make_ssl_capable();
}

zorv_server_socket_writeable::~zorv_server_socket_writeable()
{
  // A partly written buffer still held at destruction is released here.
  if (requeued)
    socket_buffer_release(requeued);
  requeued = nullptr;
}

void zorv_server_socket_writeable::start_connection_success()
{
  socket_message("Error in zorv_server_socket_writeable::start_connection_success(), no handler defined.", LOG_ERROR);
}

void zorv_server_socket_writeable::start_connection_failed(const char *)
{
  socket_message("Error in zorv_server_socket_writeable::start_connection_failed(), no handler defined.", LOG_ERROR);
}

void zorv_server_socket_writeable::report_connection_accepted()
{
  socket_debug(this, "zorv_server_socket_writeable::report_connection_accepted()");
}

void zorv_server_socket_writeable::set_verify_host(const char *host)
{
  // A null host is stored as empty; longer names are cut to the array's size.
  snprintf(verify_host, sizeof(verify_host), "%s", host ? host : "");
}

int zorv_server_socket_writeable::start_connection(const char *address, int port_number)
{
  // The state is reset first, so every early return leaves the socket not connected. The result is
  // -1 for a setup error, 0 for a failed connect, and 1 when connected or in progress.
  state = SOCKET_STATE_NOT_CONNECTED;
  if (port_number <= 0)
  {
    socket_message("Invalid port number passed in to start_connection()", LOG_ERROR);
    return -1;
  }
  // Any earlier descriptor is closed, so a repeated start does not keep the old one open.
  network_socket_close(&net);
  if (!network_socket_create(&net, AF_INET, SOCK_STREAM, 0))
  {
    socket_message("Error allocating socket in start_connection()", LOG_SERIOUS);
    socket_message("This is a critical error, please notify coder!", LOG_SERIOUS);
    return -1;
  }
  // A descriptor that socket_descriptor_fits rejects is closed, and the start fails.
  if (!socket_descriptor_fits(this, net.fd))
  {
    network_socket_close(&net);
    return -1;
  }
  network_socket_set_nodelay(&net);
  transport_broken = 0;
  snprintf(address_text, sizeof(address_text), "%s", address ? address : "");
  if (!network_socket_set_nonblocking(&net))
    socket_message("Warning, unable to set non-blocking flag on new connecting socket.", LOG_ERROR);
  memset(&net.address, 0, sizeof(net.address));
  net.address.sin_family = AF_INET;
  // inet_addr takes only dotted IPv4 text; an address it cannot parse becomes INADDR_NONE.
  net.address.sin_addr.s_addr = inet_addr(address_text);
  net.address.sin_port = htons((unsigned short)port_number);
  // The state is set before the attempt, because connection_established reads ATTEMPTING to call
  // start_connection_success instead of report_connection_accepted.
  state = SOCKET_STATE_ATTEMPTING;
  int result;
  int attempt = connect_attempt(&result);
  if (attempt > 0)
  {
    socket_debug(this, "zorv_server_socket_writeable::start_connection() - success");
    return 1;
  }
  if (attempt == 0)
  {
    socket_debug(this, "zorv_server_socket_writeable::start_connection() - in progress");
    // check_connection gives up once this deadline passes.
    connect_deadline = zorv_server_main_seconds() + SOCKET_CONNECT_TIMEOUT;
    return 1;
  }
  zorv_text_buffer line;
  line.append("zorv_server_socket_writeable::start_connection() - ");
  line.append(network_error_name(result));
  socket_debug(this, line.text());
  return 0;
}

// One step of a connect: 1 when it is made (the TLS handshake, or the
// connection itself, starts then), 0 while it is under way, -1 when it
// failed, with the error code in *result.
int zorv_server_socket_writeable::connect_attempt(int *result)
{
  *result = network_socket_connect(&net, (struct sockaddr *)&net.address, sizeof(net.address));
  // NETWORK_ERROR_IS_CONNECTED counts as success: a repeated connect on a socket that has finished
  // connecting reports it.
  if (*result == 0 || *result == NETWORK_ERROR_IS_CONNECTED)
  {
    if (ssl)
      start_ssl_connect();
    else
      connection_established();
    return 1;
  }
  // ALREADY and transient errors mean the connect is still under way.
  if (*result == NETWORK_ERROR_ALREADY || network_error_is_transient(*result))
    return 0;
  return -1;
}

void zorv_server_socket_writeable::check_connection()
{
  // The timeout is checked before another attempt; the owner's start_connection_failed decides
  // what happens next.
  if (zorv_server_main_seconds() >= connect_deadline)
  {
    socket_debug(this, "zorv_server_socket_writeable::check_connection() - timed out");
    start_connection_failed("connection start timed out");
    return;
  }
  int result;
  if (connect_attempt(&result) >= 0)
    return;
  socket_debug(this, "zorv_server_socket_writeable::check_connection() - failed");
  start_connection_failed(network_error_name(result));
}

// The deadline starts at the first pass that sees the handshake under way,
// so that it is measured against a fresh clock.
void zorv_server_socket_writeable::check_handshake_deadline()
{
  if (state != SOCKET_STATE_SSL_CONNECTING)
    return;
  int now = zorv_server_main_seconds();
  // Zero means no pass has seen this handshake yet. For example, with a first pass at t=100, the
  // handshake fails at the first pass at or after 100 plus SOCKET_CONNECT_TIMEOUT.
  if (!handshake_deadline)
  {
    handshake_deadline = now + SOCKET_CONNECT_TIMEOUT;
    return;
  }
  if (now < handshake_deadline)
    return;
  socket_debug(this, "zorv_server_socket_writeable::check_handshake_deadline() - timed out");
  start_connection_failed("TLS handshake timed out");
}

void zorv_server_socket_writeable::accept_fd_completed()
{
  if (!socket_descriptor_fits(this, net.fd))
  {
    transport_failed("descriptor out of range for select");
    return;
  }
  network_socket_set_nodelay(&net);
  network_socket_set_nonblocking(&net);
  transport_broken = 0;
  // An address already set is kept; otherwise it is taken from the peer's address.
  if (address_text[0] == 0)
    inet_ntop(AF_INET, &net.address.sin_addr, address_text, sizeof(address_text));
  if (!ssl)
  {
    connection_established();
    return;
  }
  // The OpenSSL error queue is emptied so an error left from another connection is not read as
  // this one's, and SSL_clear readies the object for a new session.
  ERR_clear_error();
  SSL_clear(ssl);
  if (SSL_set_cipher_list(ssl, ssl_get_cipher_list()) != 1)
  {
    socket_message("Error in accept_fd_completed, unable to set cipher list?", LOG_ERROR);
    transport_failed(nullptr);
    return;
  }
  if (SSL_set_fd(ssl, net.fd) != 1)
  {
    socket_message("Error in zorv_server_socket_writeable::accept_fd_completed(), no ssl context?", LOG_ERROR);
    SSL_free(ssl);
    // ssl is nulled after the free so later code never touches the freed object.
    ssl = nullptr;
    transport_failed(nullptr);
    return;
  }
  // From here the handshake advances through ssl_try_accept on read and write readiness.
  state = SOCKET_STATE_SSL_ACCEPTING;
}

void zorv_server_socket_writeable::connection_established()
{
  int previous = state;
  state = SOCKET_STATE_CONNECTED;
  // Outgoing connects, plain or TLS, report success; every other path, such as an accept, reports
  // an accepted connection.
  if (previous == SOCKET_STATE_ATTEMPTING || previous == SOCKET_STATE_SSL_CONNECTING)
    start_connection_success();
  else
    report_connection_accepted();
}

void zorv_server_socket_writeable::read_fd()
{
  switch (state)
  {
    case SOCKET_STATE_CONNECTED:
      read_incoming();
      return;
    case SOCKET_STATE_ATTEMPTING:
      check_connection();
      return;
    case SOCKET_STATE_SSL_CONNECTING:
      ssl_try_connect();
      return;
    case SOCKET_STATE_SSL_ACCEPTING:
      ssl_try_accept();
      return;
  }
  // A read on a socket that is not connected, or in an unknown state, is only logged.
  char message[128];
  snprintf(message, sizeof(message), "Error in read_fd(), read on unconnected socket?  Socket state %d.", state);
  socket_message(message, LOG_ERROR);
}

int zorv_server_socket_writeable::read_fd_raw(void *buffer, int size)
{
  if (ssl)
  {
    ERR_clear_error();
    // errno is zeroed so network_error_from_errno reflects this SSL_read alone; read_failed_tls
    // decides what a result of 0 or less means.
    errno = 0;
    int result = SSL_read(ssl, buffer, size);
    if (result > 0)
      return result;
    read_failed_tls(result, network_error_from_errno());
    return 0;
  }
  int result = network_socket_read(&net, buffer, size);
  if (result > 0)
    return result;
  // A plain read of 0 is the end of the stream, so the transport fails and read_incoming's loop
  // stops at the 0 returned.
  if (result == 0)
  {
    transport_failed("read fail");
    return 0;
  }
  // Interrupted and would-block reads mean no data yet, not a failure.
  if (result == NETWORK_ERROR_INTERRUPTED || result == NETWORK_ERROR_WOULD_BLOCK)
    return 0;
  char reason[1024];
  snprintf(reason, sizeof(reason), "%s (ret %d)", network_error_name(result), result);
  transport_failed(reason);
  return 0;
}

int zorv_server_socket_writeable::input_waiting()
{
  // SSL_pending counts bytes already decrypted that the kernel's waiting count does not include,
  // so both are checked.
  if (ssl && SSL_pending(ssl) > 0)
    return 1;
  return network_socket_bytes_waiting(&net) > 0;
}

void zorv_server_socket_writeable::write_fd()
{
  // A broken transport takes nothing more; a pending connect cannot carry
  // data yet.
  if (transport_broken || state == SOCKET_STATE_ATTEMPTING)
    return;
  // A packet store failure reported by get_overflow_error ends the transport before anything is
  // written.
  const char *overflow = get_overflow_error();
  if (overflow)
  {
    transport_failed(overflow);
    return;
  }
  // Write readiness also drives a TLS handshake that is under way.
  if (state == SOCKET_STATE_SSL_CONNECTING)
  {
    ssl_try_connect();
    return;
  }
  if (state == SOCKET_STATE_SSL_ACCEPTING)
  {
    ssl_try_accept();
    return;
  }
  zorv_socket_buffer *buffer = next_outgoing_buffer();
  if (!buffer)
  {
    // Nothing is queued, so the socket is marked as having an empty output queue.
    mark_outqueue_empty();
    return;
  }
  ERR_clear_error();
  int result = buffer->try_write(ssl, &net);
  // A result of 1 means the buffer was partly written; it is kept and resumes at the next write
  // step.
  if (result == 1)
  {
    requeue_outgoing_frame(buffer);
    return;
  }
  if (result < 0)
    transport_failed("write failed");
  // A buffer that was fully written, or whose write failed, is released here.
  socket_buffer_release(buffer);
}

// A few buffers at most: a line the player sends is one; anything larger
// goes on in the write step as before.
#define WRITE_NOW_BUFFERS 4

int zorv_server_socket_writeable::write_now()
{
  // Returns 1 only when everything queued has been sent.
  if (state != SOCKET_STATE_CONNECTED || transport_broken || close_deadline || net.fd < 0)
    return 0;
  // With six buffers queued, four are written here; write_step_needed is still true, so the call
  // returns 0 and the rest go out in the next write step.
  for (int i = 0; i < WRITE_NOW_BUFFERS && write_step_needed(); i++)
  {
    write_fd();
    // Partly written (the socket is full) or failed: the write step or the
    // close takes over.
    if (requeued || transport_broken || state != SOCKET_STATE_CONNECTED)
      return 0;
  }
  return !write_step_needed();
}

void zorv_server_socket_writeable::requeue_outgoing_frame(zorv_socket_buffer *buffer)
{
  // There is only one requeue slot: a second buffer is logged and released.
  if (requeued)
  {
    socket_message("Error in zorv_server_socket_writeable::requeue_outgoing_frame(), requeued_packet was not null?",
                   LOG_ERROR);
    socket_buffer_release(buffer);
    return;
  }
  requeued = buffer;
}

zorv_socket_buffer *zorv_server_socket_writeable::next_outgoing_buffer()
{
  if (requeued)
  {
    zorv_socket_buffer *buffer = requeued;
    requeued = nullptr;
    return buffer;
  }
  return get_next_outgoing_buffer();
}

// The owner's close handlers may close again; such a nested close is only
// logged, so the owner hears of the connection's end once.
void zorv_server_socket_writeable::report_once(void (zorv_server_socket_writeable::*report)(const char *),
                                               const char *reason, const char *ignored_note)
{
  if (close_guard)
  {
    socket_debug(this, ignored_note);
    return;
  }
  // close_guard stays set for the whole report, so a close that a handler calls is only logged.
  close_guard = 1;
  (this->*report)(reason);
  close_guard = 0;
}

void zorv_server_socket_writeable::close_delayed(const char *reason)
{
  socket_debug(this, "zorv_server_socket_writeable::close_delayed()");
  report_once(&zorv_server_socket_writeable::report_closed, reason,
              "zorv_server_socket_writeable::close_delayed() - ignoring recursive close notification");
}

void zorv_server_socket_writeable::do_delayed_close(const char *)
{
  socket_debug(this, "zorv_server_socket_writeable::do_delayed_close()");
  // An earlier deadline is kept. A close at t=10 followed by another at t=12 keeps 10 plus
  // SOCKET_CLOSE_TIMEOUT.
  int deadline = zorv_server_main_seconds() + SOCKET_CLOSE_TIMEOUT;
  if (!close_deadline || close_deadline > deadline)
    close_deadline = deadline;
  // The state becomes not connected at once, even though the descriptor lasts until the deadline.
  state = SOCKET_STATE_NOT_CONNECTED;
}

void zorv_server_socket_writeable::transport_failed(const char *reason)
{
  // first holds only for the first failure that happens outside a close handler. A second failure,
  // or one raised inside report_closed, delivers no more received data.
  int first = !transport_broken && !close_guard;
  transport_broken = 1;
  char line[8192];
  snprintf(line, sizeof(line), "zorv_server_socket_writeable::transport_failed() - reason '%s'.",
           reason ? reason : "(null)");
  socket_debug(this, line);
  // The peer's last words come before the news of its leaving.
  if (first)
    deliver_received();
  report_once(&zorv_server_socket_writeable::report_transport_failed, reason,
              "zorv_server_socket_writeable::transport_failed() - ignoring recursive close notification");
}

void zorv_server_socket_writeable::do_transport_failed_close(const char *)
{
  socket_debug(this, "zorv_server_socket_writeable::do_transport_failed_close()");
  transport_broken = 1;
  state = SOCKET_STATE_NOT_CONNECTED;
  // A close deadline of now ends the connection at once, unlike the grace period in
  // do_delayed_close.
  close_deadline = zorv_server_main_seconds();
}

const char *zorv_server_socket_writeable::connection_state_name()
{
  switch (state)
  {
    case SOCKET_STATE_NOT_CONNECTED:
      return "(not connected)";
    case SOCKET_STATE_ATTEMPTING:
      return "(attempting connection)";
    case SOCKET_STATE_SSL_CONNECTING:
      return "(ssl connecting)";
    case SOCKET_STATE_SSL_ACCEPTING:
      return "(ssl accepting)";
    case SOCKET_STATE_CONNECTED:
      return "(connected)";
  }
  return "(unknown or bogus state)";
}
