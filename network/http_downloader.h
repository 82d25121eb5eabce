#ifndef NETWORK_HTTP_DOWNLOADER_H
#define NETWORK_HTTP_DOWNLOADER_H

#include <netinet/in.h>
#include <stdio.h>

#include "http_body_sink.h"
#include "http_processor_events.h"
#include "tcp_socket.h"
#include "text_buffer.h"

#define HTTP_DOWNLOAD_WAIT_MS 5000
#define HTTP_DOWNLOAD_PIECE 8192

// Fetches one resource with an HTTP/1.1 GET over a blocking TCP
// connection (TLS optional) and writes the body to a file or to the body
// sink it was made with. Blocks the calling thread; one downloader per
// thread.
//
//   zorv_http_downloader d;
//   if (d.set_connection("example.host", 80, 0))
//     ok = d.download_to_file("example.host", "/path/file.ogg", "file.ogg.tmp");
//
// For the body in pieces, make it with a body sink and call
// download(host, path).
class zorv_http_downloader : private zorv_http_processor_events
{
 public:
  // A file download that reports its progress to events (none: unheard).
  explicit zorv_http_downloader(zorv_http_download_events *events = nullptr);
  // A download whose body, and progress, go to sink.
  explicit zorv_http_downloader(zorv_http_body_sink *sink);
  ~zorv_http_downloader() override;
  zorv_http_downloader(const zorv_http_downloader &) = delete;
  zorv_http_downloader &operator=(const zorv_http_downloader &) = delete;

  // Resolves host once and keeps the address, port and TLS flag for the
  // downloads that follow; 1 on success. With TLS the server's certificate
  // must match host.
  int set_connection(const char *host, int port_number, int tls);
  // 1 when the whole body is in the file; a failed download leaves no
  // partial file behind.
  int download_to_file(const char *host, const char *path, const char *file_name);
  // 1 on success, 0 on failure (reported to the debug log, category 11).
  int download(const char *host, const char *path);

  // A body longer than this many bytes ends the download as failed (a file
  // download leaves nothing behind); below 0 (the default) takes any length.
  void set_body_limit(int bytes) { body_limit = bytes; }
  // The whole download, connect included, must end within this many ms; 0
  // or below (the default) sets no overall limit.
  void set_deadline_ms(int ms) { deadline_ms = ms; }
  // The connection, closed between downloads.
  const zorv_tcp_socket &connection() const { return socket; }

 private:
  int use_tls;
  int port;
  struct sockaddr_in address;
  zorv_text_buffer destination_file_name;
  FILE *output_file;
  int expected_bytes;
  int received_bytes;
  zorv_tcp_socket socket;
  long long started_ms;
  // A server that neither sends nor takes bytes for this long ends the
  // download as failed.
  int idle_limit_ms;
  int body_limit;
  int deadline_ms;
  // The response head was accepted (status 200) in this download.
  int response_accepted;
  // The response ended as its head said (length reached or last chunk).
  int message_completed;

  zorv_http_download_events *const events;
  zorv_http_body_sink *const sink;

  // The processor's events.
  void close_connection(zorv_http_data_processor_oline *processor) override;
  int message_received(zorv_http_data_processor_oline *processor) override;
  int message_complete(zorv_http_data_processor_oline *processor) override;
  int content_data_received(zorv_http_data_processor_oline *processor, const char *bytes, int count) override;
  int content_body_get_tx_data(zorv_http_data_processor_oline *processor, char *buffer, int maximum) override;

  int send_request(zorv_http_data_processor_oline *processor);
  int receive_response(zorv_http_data_processor_oline *processor);
  int read_failed();
  // ms left before the overall deadline (never above one wait), 0 once
  // it has passed.
  int wait_ms();
  int past_deadline();
  void drop_partial_file();
  int peer_closed(zorv_http_data_processor_oline *processor);
  void close_output_file();
  void report_progress();
};

#endif
