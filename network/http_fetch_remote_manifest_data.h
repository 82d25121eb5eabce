#ifndef NETWORK_HTTP_FETCH_REMOTE_MANIFEST_DATA_H
#define NETWORK_HTTP_FETCH_REMOTE_MANIFEST_DATA_H

#include <zlib.h>

#include "qel_file_manifest.h"
#include "text_buffer.h"

// Per-file progress (also for the remote list): bytes received and the
// bytes expected (-1 when unknown).
typedef void (*updater_file_progress_callback)(void *user_data, int received, int expected);

// The remote list as it arrives: inflated (gzip or zlib) and cut into lines
// that are parsed as they complete.
struct http_fetch_remote_manifest_data
{
  z_stream stream;
  int stream_open;
  int stream_ended;
  char line[ZORV_TEXT_BUFFER_SIZE];
  int line_length;
  manifest_entry *entries;
  manifest_entry **tail;
  int count;
  long long inflated_bytes;
  int failed;  // a line was refused after the download could be stopped
  int deadline_ms;
  unsigned char *block;  // inflate output
  updater_file_progress_callback file_progress;
  void *user_data;

  http_fetch_remote_manifest_data();
  ~http_fetch_remote_manifest_data();
  http_fetch_remote_manifest_data(const http_fetch_remote_manifest_data &) = delete;
  http_fetch_remote_manifest_data &operator=(const http_fetch_remote_manifest_data &) = delete;

  // Downloads and parses the list; the number of entries, or -1.
  int fetch(const char *host, int port, const char *path);
  void free_entries();
  // Hands bytes of the inflated list to the line assembler; 0 after a bad
  // line (every entry is freed then).
  int add_text(const char *bytes, int count);

  static int download_data_callback(void *self, const char *bytes, int count);
  static void progress_handler(void *self, int received, int expected);

 private:
  void reset();
  int end_line();
};

#endif
