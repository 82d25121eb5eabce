// A standalone outgoing TCP connection with optional TLS. Waits use poll,
// which has no descriptor-number limit. A connect that the wait reports as
// done is confirmed through SO_ERROR, so a refused connect is a failure and
// never taken for a connection.
// Index, in file order:
//   Helpers           tcp_message, set_io_timeout, is_unexpected_eof
//   TLS and closing   enable_ssl, disable_ssl, set_verify_host, tcp_close,
//                     fail_closed, tcp_report_ssl_error
//   Connecting        start_nonblocking_connect, wait_ready, wait_for_io,
//                     connect_outcome, tcp_connect_with_timeout,
//                     tcp_check_connect, tcp_poll_connect
//   The TLS handshake ssl_try_connect, ssl_retry_connect
//   Reading, writing  may_move, take_ssl_io_error, nonblocking_read and _write,
//                     tcp_read_with_timeout, tcp_write_with_timeout
#include "tcp_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <openssl/err.h>

#include "debug_log.h"
#include "http_data_processor_oline.h"
#include "tls_context.h"

namespace
{
void tcp_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_PACKET); }

int is_want_code(int code) { return code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE; }

// Outcomes of a wait for readiness.
const int wait_ready_now = 1;
const int wait_nothing = 0;
const int wait_failed = -1;
const int wait_interrupted = 2;

void set_io_timeout(int fd, int milliseconds)
{
  struct timeval tv = {0, 0};
  if (milliseconds > 0)
  {
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
  }
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

// OpenSSL 3 reports a peer that closed without the TLS close alert as a
// protocol error with this reason; that is the same clean close as an end
// of stream with no errno.
int is_unexpected_eof()
{
  unsigned long e = ERR_peek_error();
  return e && ERR_GET_LIB(e) == ERR_LIB_SSL && ERR_GET_REASON(e) == SSL_R_UNEXPECTED_EOF_WHILE_READING;
}
}  // namespace

zorv_tcp_socket::zorv_tcp_socket()
    : ssl(nullptr), ssl_wanted(0), state(TCP_STATE_UNCONNECTED), last_error(0), handshake_timeout_ms(0)
{
  network_socket_init(&net);
  memset(&net.address, 0, sizeof(net.address));
  verify_host[0] = 0;
}

zorv_tcp_socket::~zorv_tcp_socket()
{
  if (net.fd != -1)
  {
    tcp_message("Error in ~zorv_tcp_socket(), socket not closed.", LOG_ERROR);
    network_socket_close(&net);
  }
  SSL_free(ssl);
  ssl = nullptr;
}

int zorv_tcp_socket::enable_ssl()
{
  if (state != TCP_STATE_UNCONNECTED)
  {
    tcp_message("Error in zorv_tcp_socket::enable_ssl(), socket not in unconnected state.", LOG_ERROR);
    return 0;
  }
  ssl_wanted = 1;
  return 1;
}

int zorv_tcp_socket::disable_ssl()
{
  if (state != TCP_STATE_UNCONNECTED)
  {
    tcp_message("Error in zorv_tcp_socket::disable_ssl(), socket not in unconnected state.", LOG_ERROR);
    return 0;
  }
  ssl_wanted = 0;
  SSL_free(ssl);
  ssl = nullptr;
  return 1;
}

void zorv_tcp_socket::set_verify_host(const char *host) { http_copy_text(verify_host, host, TCP_VERIFY_HOST_SIZE); }

void zorv_tcp_socket::tcp_close()
{
  state = TCP_STATE_UNCONNECTED;
  network_socket_close(&net);
}

int zorv_tcp_socket::fail_closed(int code)
{
  last_error = code;
  tcp_close();
  return -1;
}

void zorv_tcp_socket::tcp_report_ssl_error(int code)
{
  char text[256];
  ssl_take_error_text(text, sizeof(text));
  char message[400];
  snprintf(message, sizeof(message), "%s - err code %d.", text, code);
  tcp_message(message, LOG_INFO);
}

int zorv_tcp_socket::start_nonblocking_connect(const struct sockaddr_in *peer, int port)
{
  if (state == TCP_STATE_CONNECTING || state == TCP_STATE_TLS_CONNECTING)
  {
    last_error = NETWORK_ERROR_IN_PROGRESS;
    return -1;
  }
  if (state == TCP_STATE_CONNECTED)
  {
    last_error = NETWORK_ERROR_IS_CONNECTED;
    return -1;
  }
  if (!peer || port < 1 || port > 65535)
  {
    last_error = NETWORK_ERROR_BAD_ARGUMENT;
    return NETWORK_ERROR_BAD_ARGUMENT;
  }
  if (net.fd != -1)
  {
    tcp_message("Error in zorv_tcp_socket::start_nonblocking_connect(), socket not closed.", LOG_ERROR);
    network_socket_close(&net);
  }
  if (!network_socket_create(&net, AF_INET, SOCK_STREAM, 0))
  {
    tcp_message("Error in zorv_tcp_socket::start_nonblocking_connect(), unable to create new socket?", LOG_SERIOUS);
    last_error = NETWORK_ERROR_NO_DESCRIPTORS;
    return -1;
  }
  state = TCP_STATE_CONNECTING;
  net.address = *peer;
  net.address.sin_family = AF_INET;
  net.address.sin_port = htons((unsigned short)port);
  network_socket_set_nonblocking(&net);
  int result = network_socket_connect(&net, (const struct sockaddr *)&net.address, sizeof(net.address));
  if (result == 0 || result == NETWORK_ERROR_IS_CONNECTED)
  {
    last_error = 0;
    return ssl_try_connect(0);
  }
  if (result == NETWORK_ERROR_ALREADY || network_error_is_transient(result))
    return 0;
  fail_closed(result);
  return result;
}

// Waits for readiness; a ready state reports errors through the read, the
// write or SO_ERROR that follows. Out-of-band data is the exception case.
int zorv_tcp_socket::wait_ready(int for_write, int milliseconds)
{
  struct pollfd p;
  p.fd = net.fd;
  p.events = (short)((for_write ? POLLOUT : POLLIN) | POLLPRI);
  p.revents = 0;
  int ready = poll(&p, 1, milliseconds < 0 ? -1 : milliseconds);
  if (ready == 0)
    return wait_nothing;
  if (ready < 0)
  {
    int code = network_error_from_errno();
    if (network_error_is_transient(code))
      return wait_interrupted;
    last_error = code;
    return wait_failed;
  }
  if (p.revents & POLLNVAL)
  {
    last_error = NETWORK_ERROR_BAD_ARGUMENT;
    return wait_failed;
  }
  if (p.revents & (POLLIN | POLLOUT | POLLERR | POLLHUP))
    return wait_ready_now;
  last_error = NETWORK_ERROR_CONNECTION_RESET;
  return wait_failed;
}

// wait_ready for a read, a write or a connect check: 1 when the socket is
// ready, 0 when the time ran out or a signal cut the wait short, -1 when the
// wait failed (the connection is closed then).
int zorv_tcp_socket::wait_for_io(int for_write, int milliseconds)
{
  int waited = wait_ready(for_write, milliseconds);
  if (waited == wait_nothing || waited == wait_interrupted)
    return 0;
  if (waited == wait_failed)
    return fail_closed(last_error);
  return 1;
}

// Whether a read or write may go on: 1 when it may, 0 when there are no
// bytes to move, -1 when the socket is not connected.
int zorv_tcp_socket::may_move(const void *bytes, int count)
{
  if (state != TCP_STATE_CONNECTED)
  {
    last_error = NETWORK_ERROR_NOT_CONNECTED;
    return -1;
  }
  return bytes && count > 0 ? 1 : 0;
}

// After the wait says a connect under way is done: 0 when it succeeded,
// else the error code.
int zorv_tcp_socket::connect_outcome()
{
  int error = 0;
  socklen_t length = sizeof(error);
  if (getsockopt(net.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
    return network_error_from_errno();
  if (error == 0)
    return 0;
  int code = network_error_from_errno_value(error);
  return code == NETWORK_ERROR_NONE ? NETWORK_ERROR_UNKNOWN : code;
}

int zorv_tcp_socket::tcp_connect_with_timeout(const struct sockaddr_in *peer, int port, int milliseconds)
{
  handshake_timeout_ms = milliseconds;
  int result = start_nonblocking_connect(peer, port);
  if (result == 1)
    return 1;
  if (result < 0)
    return -1;
  if (state == TCP_STATE_TLS_CONNECTING)
  {
    // The TCP part finished at once; finish the handshake blocking.
    network_socket_set_blocking(&net);
    set_io_timeout(net.fd, milliseconds);
    result = ssl_retry_connect();
    set_io_timeout(net.fd, 0);
    network_socket_set_nonblocking(&net);
  }
  else
  {
    int waited = wait_interrupted;
    // A signal cuts a wait short; the connect is still under way.
    for (int tries = 0; waited == wait_interrupted && tries < 100; tries++)
      waited = wait_ready(1, milliseconds);
    if (waited == wait_nothing || waited == wait_interrupted)
      return fail_closed(NETWORK_ERROR_TIMEOUT);
    if (waited == wait_failed)
      return fail_closed(last_error);
    int outcome = connect_outcome();
    if (outcome != 0)
      return fail_closed(outcome);
    result = ssl_try_connect(1);
  }
  if (result == 1)
    return 1;
  // A blocking handshake that gives "try again" ran out of its time.
  return fail_closed(result == 0 ? NETWORK_ERROR_TIMEOUT : last_error);
}

int zorv_tcp_socket::tcp_check_connect()
{
  if (state == TCP_STATE_CONNECTED)
  {
    last_error = NETWORK_ERROR_IS_CONNECTED;
    return -1;
  }
  if (state == TCP_STATE_UNCONNECTED)
  {
    last_error = NETWORK_ERROR_NOT_CONNECTED;
    return -1;
  }
  int result;
  if (state == TCP_STATE_TLS_CONNECTING)
    result = ssl_retry_connect();
  else
  {
    int waited = wait_for_io(1, 0);
    if (waited <= 0)
      return waited;
    int outcome = connect_outcome();
    if (outcome != 0)
      return fail_closed(outcome);
    result = ssl_try_connect(0);
  }
  return result < 0 ? fail_closed(last_error) : result;
}

int zorv_tcp_socket::tcp_poll_connect()
{
  if (state == TCP_STATE_CONNECTING)
    tcp_check_connect();
  return state;
}

int zorv_tcp_socket::ssl_try_connect(int blocking)
{
  if (!ssl_wanted)
  {
    state = TCP_STATE_CONNECTED;
    return 1;
  }
  const char *failure = nullptr;
  if (state != TCP_STATE_CONNECTING)
    failure = "Error in zorv_tcp_socket::ssl_try_connect(), socket not in connecting state.";
  else
  {
    SSL_free(ssl);
    ERR_clear_error();
    SSL_CTX *context = ssl_get_context();
    ssl = context ? SSL_new(context) : nullptr;
    if (!ssl)
    {
      tcp_message("Unable to allocate SSL struct in zorv_tcp_socket::ssl_try_connect(), did you run "
                  "zorv_ssl_startup()?",
                  LOG_ERROR);
      tcp_report_ssl_error(0);
      return 0;
    }
    char peer_text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &net.address.sin_addr, peer_text, sizeof(peer_text));
    if (SSL_set_cipher_list(ssl, ssl_get_client_cipher_list()) != 1)
      failure = "Error in zorv_tcp_socket::ssl_try_connect(), unable to set cipher list?";
    else if (!ssl_prepare_client_connection(ssl, verify_host[0] ? verify_host : peer_text))
      failure = "Error in zorv_tcp_socket::ssl_try_connect(), unable to set up the server certificate check.";
    else if (SSL_set_fd(ssl, net.fd) != 1)
      failure = "Error in zorv_tcp_socket::ssl_try_connect(), set_fd failed?";
  }
  if (failure)
  {
    tcp_message(failure, LOG_ERROR);
    return fail_closed(NETWORK_ERROR_CONNECTION_RESET);
  }
  state = TCP_STATE_TLS_CONNECTING;
  if (!blocking)
    return ssl_retry_connect();
  network_socket_set_blocking(&net);
  set_io_timeout(net.fd, handshake_timeout_ms);
  int result = ssl_retry_connect();
  set_io_timeout(net.fd, 0);
  network_socket_set_nonblocking(&net);
  return result;
}

int zorv_tcp_socket::ssl_retry_connect()
{
  if (!ssl)
  {
    tcp_message("Error in zorv_tcp_socket::ssl_retry_connect(), NULL ssl context?", LOG_ERROR);
    last_error = NETWORK_ERROR_CONNECTION_RESET;
    return -1;
  }
  ERR_clear_error();
  int result = SSL_connect(ssl);
  if (result > 0)
  {
    state = TCP_STATE_CONNECTED;
    return 1;
  }
  int code = SSL_get_error(ssl, result);
  if (result < 0 && is_want_code(code))
    return 0;
  if (result == 0)
    tcp_message("Warning in zorv_tcp_socket::ssl_retry_connect(), SSL connect failed due to protocol issue.",
                LOG_NOTE);
  else if (code == SSL_ERROR_ZERO_RETURN)
    tcp_message("Controlled ssl close in zorv_tcp_socket::ssl_retry_connect(), bailing.", LOG_NOTE);
  else
  {
    zorv_text_buffer text;
    text.append("SSL connect failed in zorv_tcp_socket::ssl_retry_connect().");
    zorv_text_buffer reason;
    if (ssl_describe_verify_failure(ssl, &reason))
    {
      text.append(" ");
      text.append(reason.text());
    }
    tcp_message(text.text(), LOG_NOTE);
    tcp_report_ssl_error(code);
  }
  last_error = NETWORK_ERROR_CONNECTION_RESET;
  return -1;
}

// A TLS read or write that gave result <= 0: 0 to try later, -1 after
// closing.
int zorv_tcp_socket::take_ssl_io_error(int result, int is_write)
{
  int errno_code = network_error_from_errno();
  int code = SSL_get_error(ssl, result);
  if (is_want_code(code))
    return 0;
  int clean = code == SSL_ERROR_ZERO_RETURN;
  if (!is_write)
    clean = clean || (code == SSL_ERROR_SYSCALL && errno_code == NETWORK_ERROR_NONE) ||
            (code == SSL_ERROR_SSL && is_unexpected_eof());
  if (clean)
  {
    if (is_write)
      tcp_message("Clean SSL shutdown in zorv_tcp_socket::nonblocking_write().", LOG_INFO);
    return fail_closed(0);
  }
  tcp_message(is_write ? "Unexpected ssl close in zorv_tcp_socket::nonblocking_write()."
                       : "Unexpected ssl close in zorv_tcp_socket::nonblocking_read().",
              LOG_INFO);
  if (!is_write)
    tcp_report_ssl_error(code);
  return fail_closed(NETWORK_ERROR_CONNECTION_RESET);
}

int zorv_tcp_socket::nonblocking_read(char *buffer, int size)
{
  int may = may_move(buffer, size);
  if (may <= 0)
    return may;
  if (ssl_wanted && ssl)
  {
    ERR_clear_error();
    errno = 0;
    int got = SSL_read(ssl, buffer, size);
    return got > 0 ? got : take_ssl_io_error(got, 0);
  }
  int got = network_socket_read(&net, buffer, size);
  if (got > 0)
    return got;
  if (got == 0)
    return fail_closed(0);
  last_error = got;
  return network_error_is_transient(got) ? 0 : fail_closed(got);
}

int zorv_tcp_socket::nonblocking_write(const char *data, int count)
{
  int may = may_move(data, count);
  if (may <= 0)
    return may;
  if (ssl_wanted && ssl)
  {
    ERR_clear_error();
    errno = 0;
    int put = SSL_write(ssl, data, count);
    return put > 0 ? put : take_ssl_io_error(put, 1);
  }
  int put = network_socket_write(&net, data, count);
  if (put >= 0)
    return put;
  last_error = put;
  return network_error_is_transient(put) ? 0 : fail_closed(put);
}

int zorv_tcp_socket::tcp_read_with_timeout(char *buffer, int size, int milliseconds)
{
  int may = may_move(buffer, size);
  if (may <= 0)
    return may;
  if (ssl_wanted && ssl)
  {
    // Decrypted bytes may already wait inside the TLS layer.
    int got = nonblocking_read(buffer, size);
    if (got != 0)
      return got;
  }
  int waited = wait_for_io(0, milliseconds);
  if (waited <= 0)
    return waited;
  return nonblocking_read(buffer, size);
}

int zorv_tcp_socket::tcp_write_with_timeout(const char *data, int count, int milliseconds)
{
  int may = may_move(data, count);
  if (may <= 0)
    return may;
  int waited = wait_for_io(1, milliseconds);
  if (waited <= 0)
    return waited;
  return nonblocking_write(data, count);
}
