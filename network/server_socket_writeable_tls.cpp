// The TLS side of zorv_server_socket_writeable: client and server
// handshakes, reads, the close alert and error reports. The library's error
// queue is cleared before every call so that a stale entry left by another
// connection is never taken for this one's.
#include <errno.h>
#include <stdio.h>

#include <openssl/err.h>

#include "debug_log.h"
#include "main_loop.h"
#include "server_socket_writeable.h"
#include "tls_context.h"

namespace
{
// Logs in the socket category, which the TLS-side messages in this file use.
void socket_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_SOCKETS); }

// WANT_READ and WANT_WRITE mean a non-blocking call needs the socket ready again: callers return
// and the call is repeated in a later pass, so these never count as failures.
int is_want_code(int code) { return code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE; }
}  // namespace

// Logs the caller's text when one is given, then one more line at the same level joining the
// library error text from ssl_take_error_text with the peer's address, the port and the code.
void zorv_server_socket_writeable::report_ssl_error(int code, const char *text, int level_bits)
{
  if (text)
    debug_message(text, level_bits, LOG_CAT_TLS);
  char error_text[256];
  ssl_take_error_text(error_text, sizeof(error_text));
  char line[1024];
  snprintf(line, sizeof(line), "%s - from ip '%s', accept port %d, err code %d.", error_text, address_text, port,
           code);
  debug_message(line, level_bits, LOG_CAT_TLS);
}

// Gives a socket that is not connected and has no TLS object one from the shared context. Returns
// 1 on success and 0 when the socket is already connected, already has an object, or none could be
// made; only that last case is logged with the library's text.
int zorv_server_socket_writeable::make_ssl_capable()
{
  if (state != SOCKET_STATE_NOT_CONNECTED)
  {
    socket_message("Error in zorv_server_socket_writeable::make_ssl_capable(), socket is already connected.",
                   LOG_ERROR);
    return 0;
  }
  if (ssl)
  {
    socket_message("Error in zorv_server_socket_writeable::make_ssl_capable(), socket already SSL enabled.",
                   LOG_ERROR);
    return 0;
  }
  SSL_CTX *context = ssl_get_context();
  // Cleared first so the error text report_ssl_error logs belongs to this allocation.
  ERR_clear_error();
  ssl = context ? SSL_new(context) : nullptr;
  if (!ssl)
  {
    report_ssl_error(0, "Unable to allocate SSL struct in zorv_server_socket_writeable::make_ssl_capable()!",
                     LOG_ERROR);
    return 0;
  }
  return 1;
}

// Allowed only before a connection starts; SSL_free ignores a null object, so a socket without TLS
// also returns 1.
int zorv_server_socket_writeable::remove_ssl_capable()
{
  if (state != SOCKET_STATE_NOT_CONNECTED)
  {
    socket_message("Error in zorv_server_socket_writeable::remove_ssl_capable(), socket is already connected.",
                   LOG_ERROR);
    return 0;
  }
  SSL_free(ssl);
  ssl = nullptr;
  return 1;
}

// Prepares the client handshake on net.fd. The state is set first, so each failure below is
// reported as a failed connect. A zero handshake_deadline lets check_handshake_deadline start the
// timer on its next pass. The certificate is checked against verify_host when set, otherwise
// against the address text.
void zorv_server_socket_writeable::start_ssl_connect()
{
  state = SOCKET_STATE_SSL_CONNECTING;
  handshake_deadline = 0;
  if (!ssl)
  {
    socket_message("Error in zorv_server_socket_writeable::start_ssl_connect(), no ssl context?", LOG_ERROR);
    start_connection_failed("no ssl context?");
    return;
  }
  ERR_clear_error();
  SSL_clear(ssl);
  if (SSL_set_cipher_list(ssl, ssl_get_client_cipher_list()) != 1)
  {
    socket_message("Error in start_ssl_connect, unable to set cipher list?", LOG_ERROR);
    start_connection_failed("ssl cipher list failure");
    return;
  }
  if (!ssl_prepare_client_connection(ssl, verify_host[0] ? verify_host : address_text))
  {
    socket_message("Error in zorv_server_socket_writeable::start_ssl_connect(), unable to set up the server "
                   "certificate check.",
                   LOG_ERROR);
    start_connection_failed("ssl certificate check setup failed");
    return;
  }
  if (SSL_set_fd(ssl, net.fd) != 1)
  {
    socket_message("Error in zorv_server_socket_writeable::start_ssl_connect(), set_fd failed?", LOG_ERROR);
    // Only this failure drops the TLS object; after the earlier ones it stays on the socket.
    SSL_free(ssl);
    ssl = nullptr;
    start_connection_failed("ssl set fd failed");
  }
}

// One step of the client handshake, repeated while it would block. A positive result establishes
// the connection and a close alert ends it. Any other failure goes through
// start_connection_failed, with the certificate check's own reason when verification failed.
void zorv_server_socket_writeable::ssl_try_connect()
{
  ERR_clear_error();
  int result = SSL_connect(ssl);
  if (result > 0)
  {
    connection_established();
    return;
  }
  int code = SSL_get_error(ssl, result);
  // Only a negative result can mean "try again"; a zero result always ends the attempt.
  if (result < 0 && is_want_code(code))
    return;
  if (code == SSL_ERROR_ZERO_RETURN)
  {
    start_connection_failed("controlled close on connect");
    return;
  }
  zorv_text_buffer reason;
  if (ssl_describe_verify_failure(ssl, &reason))
  {
    zorv_text_buffer line;
    line.append("Error in zorv_server_socket_writeable::ssl_try_connect(), server refused: ");
    line.append(reason.text());
    report_ssl_error(code, line.text(), LOG_ERROR);
    start_connection_failed(reason.text());
    return;
  }
  report_ssl_error(code, "Unexpected ssl close in zorv_server_socket_writeable::ssl_try_connect(), bailing.",
                   LOG_INFO);
  start_connection_failed("unexpected ssl close");
}

// One step of the server handshake on an accepted descriptor; every failure goes through
// transport_failed. Only a system-call failure carries a reason, for example "ssl accept, no data
// read" when errno stayed 0.
void zorv_server_socket_writeable::ssl_try_accept()
{
  ERR_clear_error();
  // errno is cleared and then read straight after SSL_accept, so the network error code belongs to
  // this call alone.
  errno = 0;
  int result = SSL_accept(ssl);
  if (result > 0)
  {
    connection_established();
    return;
  }
  int errno_code = network_error_from_errno();
  int code = SSL_get_error(ssl, result);
  if (code == SSL_ERROR_NONE || code == SSL_ERROR_ZERO_RETURN)
  {
    transport_failed(nullptr);
    return;
  }
  if (code == SSL_ERROR_SYSCALL)
  {
    zorv_text_buffer reason;
    reason.append("ssl accept, ");
    reason.append(errno_code == NETWORK_ERROR_NONE ? "no data read" : network_error_name(errno_code));
    transport_failed(reason.text());
    return;
  }
  // A zero result with any other code is an unexpected close, logged with the library's error
  // text, unlike the silent closes above.
  if (result == 0)
  {
    report_ssl_error(code, "Unexpected ssl close in zorv_server_socket_writeable::ssl_try_accept(), bailing.",
                     LOG_INFO);
    transport_failed(nullptr);
    return;
  }
  if (is_want_code(code))
    return;
  ssl_accept_failed_with_library_error(code);
}

// ERR_peek_error reads the oldest entry without removing it, so report_ssl_error can still log it.
// A plain HTTP or proxy request sent to the TLS port closes with no log line, and a version
// mismatch with an info line. Every other error is logged with its text before the close.
void zorv_server_socket_writeable::ssl_accept_failed_with_library_error(int code)
{
  if (code == SSL_ERROR_SSL)
  {
    unsigned long entry = ERR_peek_error();
    int reason = ERR_GET_REASON(entry);
    if (ERR_GET_LIB(entry) == ERR_LIB_SSL && (reason == SSL_R_HTTP_REQUEST || reason == SSL_R_HTTPS_PROXY_REQUEST))
    {
      transport_failed(nullptr);
      return;
    }
    if (ERR_GET_LIB(entry) == ERR_LIB_SSL &&
        (reason == SSL_R_WRONG_VERSION_NUMBER || reason == SSL_R_UNSUPPORTED_PROTOCOL))
    {
      socket_message("Error in zorv_server_socket_writeable::ssl_try_accept(), got suspected protocol version "
                     "failure.",
                     LOG_INFO);
      transport_failed(nullptr);
      return;
    }
  }
  report_ssl_error(code,
                   "Unknown ssl error in zorv_server_socket_writeable::ssl_try_accept(), bailing.  Failure string "
                   "was:",
                   LOG_INFO);
  transport_failed(nullptr);
}

// Maps a failed SSL_read to an outcome. A zero result always fails the transport, its reason
// naming a close alert, a system-call close or neither. Want codes and an interrupted system call
// leave the socket for a later read. While an outgoing handshake is under way, failures go through
// start_connection_failed so the connect attempt is what gets reported.
void zorv_server_socket_writeable::read_failed_tls(int result, int errno_code)
{
  int code = SSL_get_error(ssl, result);
  char line[256];
  if (result == 0)
  {
    if (code == SSL_ERROR_ZERO_RETURN)
      transport_failed("ssl close on read");
    else if (code == SSL_ERROR_SYSCALL)
      transport_failed("ssl close on read syscall");
    else
    {
      snprintf(line, sizeof(line),
               "Warning - zorv_server_socket_writeable::read_fd_raw() zero read, ssl err %d, zorv err %d.", code,
               errno_code);
      report_ssl_error(code, line, LOG_ERROR);
      transport_failed("ssl zero read fail");
    }
    return;
  }
  if (is_want_code(code))
    return;
  if (code == SSL_ERROR_SYSCALL)
  {
    if (errno_code == NETWORK_ERROR_INTERRUPTED)
      return;
    if (state == SOCKET_STATE_SSL_CONNECTING)
      start_connection_failed("unknown read failure, ssl syscall");
    else
      transport_failed(network_error_name(errno_code));
    return;
  }
  // A negative result with no library error: the network error's name becomes the reason, followed
  // by its code; with no error recorded, the case is logged as unexpected.
  if (code == SSL_ERROR_NONE || code == SSL_ERROR_ZERO_RETURN)
  {
    if (errno_code == NETWORK_ERROR_NONE)
    {
      snprintf(line, sizeof(line),
               "Warning - zorv_server_socket_writeable::read_fd_raw() fallthrough, ssl err %d, zorv err %d.", code,
               errno_code);
      report_ssl_error(code, line, LOG_ERROR);
      transport_failed("ssl2 read fail");
    }
    else
    {
      snprintf(line, sizeof(line), "%s (ret %d)", network_error_name(errno_code), errno_code);
      transport_failed(line);
    }
    return;
  }
  report_ssl_error(code, "Unexpected ssl close fail in zorv_server_socket_writeable::read_fd_raw(), bailing.",
                   LOG_INFO);
  if (state == SOCKET_STATE_SSL_CONNECTING)
    start_connection_failed("unknown read failure, ssl other");
  else
    transport_failed(nullptr);
}

// Sends the TLS close alert once a delayed close finds nothing left to write. It acts only while
// close_deadline is set and still ahead; afterwards the deadline becomes now, so the close is due
// and later calls return at once. A would-block shutdown returns without touching the deadline, so
// the next call tries again. A broken pipe means the peer is gone and is not logged.
void zorv_server_socket_writeable::mark_outqueue_empty()
{
  if (!close_deadline || close_deadline <= zorv_server_main_seconds())
    return;
  socket_debug(this, "zorv_server_socket_writeable::mark_outqueue_empty()");
  if (ssl && !transport_broken)
  {
    ERR_clear_error();
    errno = 0;
    int result = SSL_shutdown(ssl);
    if (result < 0)
    {
      int errno_code = network_error_from_errno();
      int code = SSL_get_error(ssl, result);
      if (is_want_code(code))
        return;
      if (code == SSL_ERROR_SYSCALL)
      {
        if (errno_code != NETWORK_ERROR_BROKEN_PIPE)
        {
          zorv_text_buffer line;
          line.append("Ssl syscall error in zorv_server_socket_writeable::mark_outqueue_empty(), error string '");
          line.append(network_error_name(errno_code));
          line.append("'.");
          report_ssl_error(5, line.text(), LOG_ERROR);
        }
      }
      else if (code != SSL_ERROR_NONE && code != SSL_ERROR_SSL && code != SSL_ERROR_ZERO_RETURN)
        report_ssl_error(code, "Unknown ssl error in zorv_server_socket_writeable::mark_outqueue_empty(), bailing.",
                         LOG_ERROR);
    }
    SSL_clear(ssl);
  }
  close_deadline = zorv_server_main_seconds();
}

// What the peer sent and nobody will read: a descriptor closed with unread
// bytes makes the kernel reset the connection, which may throw away what
// was just sent (the close alert among it). At most a bounded amount is
// read; a peer that keeps sending gets its reset.
#define EXIT_DRAIN_READS 16

// Only a working, connected socket with no close pending gets its queue written and a close alert;
// SSL_SENT_SHUTDOWN prevents a second alert. The drain reads at most 16 × 4096 = 65536 bytes and
// stops at the first empty or failed read. The fields are set last, so later passes see a broken,
// closed socket and write nothing.
void zorv_server_socket_writeable::close_at_exit()
{
  if (net.fd < 0)
    return;
  socket_debug(this, "zorv_server_socket_writeable::close_at_exit()");
  if (state == SOCKET_STATE_CONNECTED && !transport_broken && !close_deadline)
  {
    write_now();
    if (ssl && SSL_is_init_finished(ssl) && !(SSL_get_shutdown(ssl) & SSL_SENT_SHUTDOWN))
    {
      ERR_clear_error();
      errno = 0;
      int result = SSL_shutdown(ssl);
      if (result < 0 && !is_want_code(SSL_get_error(ssl, result)))
        report_ssl_error(SSL_get_error(ssl, result), "The close alert could not be sent at exit.", LOG_INFO);
      ERR_clear_error();
    }
  }
  char scrap[4096];
  for (int i = 0; i < EXIT_DRAIN_READS && network_socket_bytes_waiting(&net) > 0; i++)
    if (network_socket_read(&net, scrap, (int)sizeof(scrap)) <= 0)
      break;
  network_socket_close(&net);
  transport_broken = 1;
  state = SOCKET_STATE_NOT_CONNECTED;
  close_deadline = zorv_server_main_seconds();
}
