// One HTTP/1.1 GET over a blocking TCP client socket, the body going to a
// file or to the owner's body sink. The processor builds the request and
// parses the response; this file moves the bytes and keeps the file.
// Index, in file order:
//   Messages and state  the log lines, close_output_file, wait_ms,
//                       past_deadline, drop_partial_file, report_progress
//   A download          set_connection, download_to_file, download,
//                       send_request, receive_response, peer_closed, read_failed
//   The processor's calls  what the response parser asks of the download:
//                       close, a message received and complete, body data
#include "http_downloader.h"

#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "address_resolver.h"
#include "debug_log.h"
#include "file_helpers.h"
#include "http_data_processor_oline.h"
#include "time_text.h"

namespace
{
// Logs under the downloader category.
void download_message(const char *text, int bits) { debug_message(text, bits, LOG_CAT_DOWNLOADER); }

void download_message_with_name(const char *head, const char *name, const char *tail, int bits)
{
  zorv_text_buffer text;
  text.append(head);
  text.append(name);
  text.append(tail);
  download_message(text.text(), bits);
}
}  // namespace

// Progress-only constructor: with no body sink, the body needs a file name. The defaults are a
// 60-second idle limit, no body limit (-1) and no deadline (0).
zorv_http_downloader::zorv_http_downloader(zorv_http_download_events *progress_events)
    : use_tls(0), port(0), output_file(nullptr), expected_bytes(-1), received_bytes(0), started_ms(0),
      idle_limit_ms(60000), body_limit(-1), deadline_ms(0), response_accepted(0), message_completed(0),
      events(progress_events), sink(nullptr)
{
  memset(&address, 0, sizeof(address));
}

// The sink also receives the progress calls, so body_sink has to be usable as the events object.
zorv_http_downloader::zorv_http_downloader(zorv_http_body_sink *body_sink)
    : use_tls(0), port(0), output_file(nullptr), expected_bytes(-1), received_bytes(0), started_ms(0),
      idle_limit_ms(60000), body_limit(-1), deadline_ms(0), response_accepted(0), message_completed(0),
      events(body_sink), sink(body_sink)
{
  memset(&address, 0, sizeof(address));
}

zorv_http_downloader::~zorv_http_downloader()
{
  // An unfinished file is closed here but not removed.
  close_output_file();
}

void zorv_http_downloader::close_output_file()
{
  if (output_file)
    fclose(output_file);
  // Reset so that repeated calls do nothing once the file is closed.
  output_file = nullptr;
}

int zorv_http_downloader::wait_ms()
{
  // With no deadline every wait is HTTP_DOWNLOAD_WAIT_MS. Otherwise it is the time left, capped at
  // that: with deadline 5000, start at 1000 and now 5500, the wait is 500 when the constant is
  // larger, and 0 from 6000 on.
  if (deadline_ms <= 0)
    return HTTP_DOWNLOAD_WAIT_MS;
  long long left = started_ms + deadline_ms - zorv_monotonic_ms();
  if (left <= 0)
    return 0;
  return left < HTTP_DOWNLOAD_WAIT_MS ? (int)left : HTTP_DOWNLOAD_WAIT_MS;
}

// A server that trickles bytes keeps every single wait short; the overall
// deadline still ends the download.
int zorv_http_downloader::past_deadline()
{
  // True only once wait_ms finds no time left; the connection is then closed and a partial file
  // removed.
  if (wait_ms() > 0)
    return 0;
  download_message("Error in zorv_http_downloader::download(), download took too long.", LOG_ERROR);
  socket.tcp_close();
  drop_partial_file();
  return 1;
}

// A file download that did not end as its head said leaves no file.
void zorv_http_downloader::drop_partial_file()
{
  // Sink mode keeps nothing on disk, and an unopened or completed file is left as it is.
  if (sink || !output_file || message_completed)
    return;
  close_output_file();
  unlink(destination_file_name.text());
}

void zorv_http_downloader::report_progress()
{
  if (events)
    events->download_progress(received_bytes, expected_bytes);
}

// Must run before download. It rejects ports outside 1..65535, stores the TLS choice and port,
// sets the name used to verify the host, and returns the result of resolving an IPv4 address.
int zorv_http_downloader::set_connection(const char *host, int port_number, int tls)
{
  if (!host)
  {
    download_message("Error in zorv_http_downloader::set_connection(), NULL host name.", LOG_MISUSE);
    return 0;
  }
  if (port_number < 1 || port_number > 65535)
  {
    download_message("Error in zorv_http_downloader::set_connection(), bad port number.", LOG_MISUSE);
    return 0;
  }
  use_tls = tls;
  port = port_number;
  socket.set_verify_host(host);
  return resolve_ipv4_host(host, &address);
}

int zorv_http_downloader::download_to_file(const char *host, const char *path, const char *file_name)
{
  // A body sink and a file name exclude each other.
  const char *refusal = nullptr;
  if (!host)
    refusal = "Error in zorv_http_downloader::download(), NULL host.";
  else if (!path)
    refusal = "Error in zorv_http_downloader::download(), NULL path.";
  else if (!file_name)
    refusal = "Error in zorv_http_downloader::download(), NULL destination file name.";
  else if (sink)
    refusal = "Error in zorv_http_downloader::download(), attempt to do file based download with a body sink.";
  if (refusal)
  {
    download_message(refusal, LOG_MISUSE);
    return 0;
  }
  // The name stays set, so later download calls on this object write to the same file.
  destination_file_name.set(file_name);
  return download(host, path);
}

int zorv_http_downloader::download(const char *host, const char *path)
{
  // A file name or a sink is required, since the body needs somewhere to go.
  if (!destination_file_name.text()[0] && !sink)
  {
    download_message("Error in zorv_http_downloader::download(), NULL destination file name and no body sink.",
                     LOG_MISUSE);
    return 0;
  }
  // Per-download state restarts here; started_ms anchors the deadline used by the connect and by
  // every wait after it.
  response_accepted = 0;
  message_completed = 0;
  started_ms = zorv_monotonic_ms();
  if (!socket.unconnected())
    socket.tcp_close();
  if (use_tls)
    socket.enable_ssl();
  else
    socket.disable_ssl();
  if (socket.tcp_connect_with_timeout(&address, port, wait_ms()) != 1)
  {
    download_message("Error in zorv_http_downloader::download(), connect failed.", LOG_NOTE);
    return 0;
  }
  // A processor lives for one download, with this object as its event handler for the response's
  // head, body and end.
  zorv_http_data_processor_oline processor(this);
  processor.request_close();
  int result = 0;
  if (!processor.start_http_GET(host, path))
  {
    download_message("Error in zorv_http_downloader::download(), unable to start HTTP GET?", LOG_ERROR);
    socket.tcp_close();
  }
  else if (send_request(&processor))
    result = receive_response(&processor);
  // Every path after a connect closes the file and destroys the processor.
  close_output_file();
  processor.destroy();
  return result;
}

// Pulls the request from the processor piece by piece until it has no more, retrying partial
// writes. Each write that moves nothing adds HTTP_DOWNLOAD_WAIT_MS to the idle time; a failed
// write, or idle time reaching a positive idle_limit_ms, closes the socket and returns 0.
int zorv_http_downloader::send_request(zorv_http_data_processor_oline *processor)
{
  char piece[HTTP_DOWNLOAD_PIECE];
  while (socket.tcp_poll_connect() & TCP_STATE_CONNECTED)
  {
    int count = processor->get_tx_data(piece, sizeof(piece));
    if (count <= 0)
      return 1;
    int idle_ms = 0;
    for (int done = 0; done < count;)
    {
      if (past_deadline())
        return 0;
      int put = socket.tcp_write_with_timeout(piece + done, count - done, wait_ms());
      if (put > 0)
      {
        done += put;
        idle_ms = 0;
        continue;
      }
      idle_ms += HTTP_DOWNLOAD_WAIT_MS;
      if (put < 0 || (idle_limit_ms > 0 && idle_ms >= idle_limit_ms))
      {
        download_message("Error in zorv_http_downloader::download(), blocking write failed.", LOG_ERROR);
        socket.tcp_close();
        return 0;
      }
    }
  }
  return 1;
}

// Feeds received bytes to the processor until the socket closes. A read of 0 is a timeout counted
// as idle time; a negative read with no socket error is the server's orderly close, and any other
// is a read failure.
int zorv_http_downloader::receive_response(zorv_http_data_processor_oline *processor)
{
  char piece[HTTP_DOWNLOAD_PIECE];
  int idle_ms = 0;
  while (!socket.unconnected())
  {
    if (past_deadline())
      return 0;
    int got = socket.tcp_read_with_timeout(piece, sizeof(piece), wait_ms());
    if (got == 0)
    {
      idle_ms += HTTP_DOWNLOAD_WAIT_MS;
      if (idle_limit_ms > 0 && idle_ms >= idle_limit_ms)
      {
        download_message("Error in zorv_http_downloader::download(), server silent too long.", LOG_ERROR);
        return read_failed();
      }
      continue;
    }
    if (got < 0)
      return socket.error_code() == 0 ? peer_closed(processor) : read_failed();
    idle_ms = 0;
    // The processor calls message_received, content_data_received and message_complete from inside
    // this call.
    int result = processor->process_rx_data(piece, got);
    if (result < 0)
    {
      // The processor's cause, when it has one, goes into the log.
      if (processor->rx_failure())
        download_message_with_name("Error in zorv_http_downloader::download(), http data fetch failed: ",
                                   processor->rx_failure(), ".", LOG_ERROR);
      else
        download_message("Error in zorv_http_downloader::download(), http data fetch failed.", LOG_ERROR);
      socket.tcp_close();
      drop_partial_file();
      return 0;
    }
    if (result == 0)
    {
      socket.tcp_close();
      return 1;
    }
  }
  // Reached when a callback, such as close_connection, closed the socket.
  socket.tcp_close();
  return 1;
}

// The server closed the connection cleanly. That ends the response only
// when it was complete, or when its body runs until the close.
int zorv_http_downloader::peer_closed(zorv_http_data_processor_oline *processor)
{
  socket.tcp_close();
  // Close-delimited means the response was accepted and is in its body, with no Content-Length and
  // not chunked.
  int close_delimited = response_accepted && processor->in_body() && processor->content_length() < 0 &&
                        !processor->incoming_chunked();
  if (message_completed || close_delimited)
    return 1;
  download_message("Error in zorv_http_downloader::download(), connection closed before the response was complete.",
                   LOG_ERROR);
  // The file exists only after message_received accepted the response, so only then is it removed.
  if (!sink && response_accepted)
  {
    close_output_file();
    unlink(destination_file_name.text());
  }
  return 0;
}

int zorv_http_downloader::read_failed()
{
  socket.tcp_close();
  // Without a Content-Length, expected_bytes is -1 and never matches, so the file is deleted.
  int all_there = received_bytes == expected_bytes;
  if (sink)
  {
    download_message(all_there ? "Error in zorv_http_downloader::download(), blocking read failed but all data received."
                               : "Error in zorv_http_downloader::download(), blocking read failed, not all bytes read.",
                     LOG_ERROR);
    return 0;
  }
  // Either way the download counts as failed; a matching file is only left on disk.
  if (all_there)
  {
    download_message("Error in zorv_http_downloader::download(), blocking read failed but file seems ok.  Keeping "
                     "file.",
                     LOG_ERROR);
    return 0;
  }
  download_message("Error in zorv_http_downloader::download(), blocking read failed, unknown file state.  Deleting "
                   "file.",
                   LOG_ERROR);
  close_output_file();
  unlink(destination_file_name.text());
  return 0;
}

// The processor's request to close ends the read loop in receive_response.
void zorv_http_downloader::close_connection(zorv_http_data_processor_oline *) { socket.tcp_close(); }

// Called by the processor at the end of the response head; a 0 here makes the processor fatal and
// the download fail.
int zorv_http_downloader::message_received(zorv_http_data_processor_oline *processor)
{
  int has_name = destination_file_name.text()[0] != 0;
  if (!has_name && !sink)
  {
    download_message("Error in zorv_http_downloader::message_received(), NULL destination file name and no body "
                     "sink.",
                     LOG_MISUSE);
    return 0;
  }
  received_bytes = 0;
  // -1 when the response announced no length; progress reports pass it on as the expected size.
  expected_bytes = processor->content_length();
  // An announced length over body_limit is rejected before any body arrives; a negative body_limit
  // means no limit.
  if (body_limit >= 0 && processor->content_length() > body_limit)
  {
    download_message("Warning in zorv_http_downloader::message_received(), response longer than allowed.  "
                     "Aborting download.",
                     LOG_ERROR);
    return 0;
  }
  if (!sink)
  {
    // Only a 200 response is written to the file.
    if (processor->status() != 200)
    {
      download_message_with_name("Warning in zorv_http_downloader::message_received(), download failed "
                                 "for file '",
                                 destination_file_name.text(), "'.  Aborting download.", LOG_ERROR);
      return 0;
    }
    // Close-on-exec, never through a link put at the name, never waiting on
    // a FIFO or device there.
    int fd = zorv_open_regular_for_writing(destination_file_name.text(), O_TRUNC, 0600, nullptr);
    output_file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    // The descriptor is closed here only when fdopen failed; once fdopen succeeds, fclose closes
    // it.
    if (!output_file && fd >= 0)
      close(fd);
    if (!output_file)
    {
      download_message_with_name("Warning in zorv_http_downloader::message_received(), unable to open "
                                 "output file '",
                                 destination_file_name.text(), "'.  Aborting download.", LOG_ERROR);
      return 0;
    }
    response_accepted = 1;
    return 1;
  }
  if (processor->status() != 200)
  {
    download_message("Warning in zorv_http_downloader::message_received(), download failed in body sink "
                     "mode.",
                     LOG_ERROR);
    return 0;
  }
  response_accepted = 1;
  return 1;
}

int zorv_http_downloader::message_complete(zorv_http_data_processor_oline *)
{
  // Closing flushes the file; message_completed then keeps drop_partial_file and peer_closed from
  // treating it as partial.
  close_output_file();
  message_completed = 1;
  return 1;
}

int zorv_http_downloader::content_data_received(zorv_http_data_processor_oline *, const char *bytes, int count)
{
  if (count <= 0)
    return 0;
  // Compared without adding past the limit: with limit 100, 90 received and 20 more bytes, 20 > 10
  // rejects the piece.
  if (body_limit >= 0 && count > body_limit - received_bytes)
  {
    download_message("Warning in zorv_http_downloader::content_data_received(), more data than allowed.  "
                     "Aborting download.",
                     LOG_ERROR);
    return 0;
  }
  // received_bytes is reset in message_received, so this first report fires once per response.
  if (received_bytes == 0)
    report_progress();
  int go_on = 1;
  if (sink)
    go_on = sink->body_received(bytes, count);
  else if (!output_file)
  {
    download_message("Warning in zorv_http_downloader::content_data_received(), body data with neither a "
                     "body sink nor an output file.",
                     LOG_ERROR);
    return 0;
  }
  else if (fwrite(bytes, 1, (size_t)count, output_file) != (size_t)count)
  {
    download_message("Warning in zorv_http_downloader::content_data_received(), unable to write all data "
                     "to disk.  Bailing.",
                     LOG_ERROR);
    return 0;
  }
  // Saturates at INT_MAX.
  received_bytes = received_bytes > INT_MAX - count ? INT_MAX : received_bytes + count;
  report_progress();
  return go_on;
}

int zorv_http_downloader::content_body_get_tx_data(zorv_http_data_processor_oline *, char *, int)
{
  // A GET carries no body, so the processor has none to ask for; -1 refuses the call.
  download_message("Error in zorv_http_downloader::content_body_get_tx_data(), this callback should never "
                   "be invoked.",
                   LOG_MISUSE);
  return -1;
}
