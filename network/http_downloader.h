#ifndef NETWORK_HTTP_DOWNLOADER_H
#define NETWORK_HTTP_DOWNLOADER_H

#include <netinet/in.h>
#include <stdio.h>

#include "tcp_socket.h"
#include "text_buffer.h"

class zorv_http_data_processor_oline;

// Receives the body in pieces; non-zero means go on.
typedef int (*http_download_data_callback)(void *user_data, const char *bytes, int count);
// Called with 0 before the first body bytes, then with the running total;
// expected is the response's content length or -1.
typedef void (*http_download_progress_callback)(void *user_data, int received, int expected);

#define HTTP_DOWNLOAD_WAIT_MS 5000
#define HTTP_DOWNLOAD_PIECE 8192

// Fetches one resource with an HTTP/1.1 GET over a blocking TCP
// connection (TLS optional) and writes the body to a file or to a data
// callback. Blocks the calling thread; one downloader per thread.
//
//   zorv_http_downloader d;
//   if (d.set_connection("example.host", 80, 0))
//     ok = d.download_to_file("example.host", "/path/file.ogg", "file.ogg.tmp");
//
// For callback mode set data_callback (and optionally progress_callback
// and user_data) and call download(host, path).
class zorv_http_downloader
{
 public:
  int use_tls;
  int port;
  struct sockaddr_in address;
  zorv_text_buffer destination_file_name;
  FILE *output_file;
  int expected_bytes;
  int received_bytes;
  zorv_tcp_socket socket;
  http_download_data_callback data_callback;
  http_download_progress_callback progress_callback;
  void *user_data;
  long long started_ms;
  // A server that neither sends nor takes bytes for this long ends the
  // download as failed; 0 or below waits without limit.
  int idle_limit_ms;
  // A body longer than this many bytes ends the download as failed (a
  // file download leaves nothing behind); below 0 takes any length.
  int body_limit;
  // The whole download, connect included, must end within this many ms;
  // 0 or below sets no overall limit.
  int deadline_ms;
  // The response head was accepted (status 200) in this download.
  int response_accepted;
  // The response ended as its head said (length reached or last chunk).
  int message_completed;

  zorv_http_downloader();
  ~zorv_http_downloader();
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

  // The processor's callbacks.
  static void callback_close_connection(zorv_http_data_processor_oline *processor, void *self);
  static int callback_message_received(zorv_http_data_processor_oline *processor, void *self);
  static int callback_message_complete(zorv_http_data_processor_oline *processor, void *self);
  static int callback_content_data_received(zorv_http_data_processor_oline *processor, void *self,
                                            const char *bytes, int count);
  static int callback_content_body_get_tx_data(zorv_http_data_processor_oline *processor, void *self,
                                               char *buffer, int maximum);

 private:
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
