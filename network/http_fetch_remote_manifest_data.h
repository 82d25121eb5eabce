#ifndef NETWORK_HTTP_FETCH_REMOTE_MANIFEST_DATA_H
#define NETWORK_HTTP_FETCH_REMOTE_MANIFEST_DATA_H

#include <zlib.h>

#include <memory>

#include "http_body_sink.h"
#include "qel_file_manifest.h"
#include "text_buffer.h"

// The remote list as it arrives: inflated (gzip or zlib) and cut into lines
// that are parsed as they complete. The download's progress is passed on to
// the events it was made with.
class http_fetch_remote_manifest_data : public zorv_http_body_sink
{
 public:
  explicit http_fetch_remote_manifest_data(zorv_http_download_events *progress_events = nullptr);
  ~http_fetch_remote_manifest_data() override;
  http_fetch_remote_manifest_data(const http_fetch_remote_manifest_data &) = delete;
  http_fetch_remote_manifest_data &operator=(const http_fetch_remote_manifest_data &) = delete;

  // The overall time for the list, connect included.
  void set_deadline_ms(int ms) { deadline_ms = ms; }
  // Downloads and parses the list; the number of entries, or -1.
  int fetch(const char *host, int port, const char *path);
  // Readies an empty list for a new body; 0 when inflate cannot start.
  int begin();
  // The entries parsed so far, in list order, and how many there are.
  manifest_entry *first_entry() const { return entries.get(); }
  int entry_count() const { return count; }
  void free_entries();
  // Hands bytes of the inflated list to the line assembler; 0 after a bad
  // line (every entry is freed then).
  int add_text(const char *bytes, int count);

  // The compressed body, as the downloader hands it on.
  int body_received(const char *bytes, int count) override;
  void download_progress(int received, int expected) override;

 private:
  void reset();
  int end_line();

  zorv_http_download_events *const progress;
  z_stream stream;
  int stream_open;
  int stream_ended;
  char line[ZORV_TEXT_BUFFER_SIZE];
  int line_length;
  std::unique_ptr<manifest_entry> entries;
  std::unique_ptr<manifest_entry> *tail;  // the link the next entry goes into
  int count;
  long long inflated_bytes;
  int failed;  // a line was refused after the download could be stopped
  int deadline_ms;
  std::unique_ptr<unsigned char[]> block;  // inflate output
};

#endif
