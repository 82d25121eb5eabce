#include "http_fetch_remote_manifest_data.h"

#include <stdlib.h>
#include <string.h>

#include "debug_log.h"
#include "file_updater.h"
#include "http_downloader.h"

#define INFLATE_BLOCK 65536
// Window bits that accept either a gzip or a zlib header.
#define INFLATE_ANY_HEADER (15 + 32)

http_fetch_remote_manifest_data::http_fetch_remote_manifest_data()
    : stream_open(0), stream_ended(0), line_length(0), entries(NULL), tail(&entries), count(0), inflated_bytes(0),
      failed(0), deadline_ms(FILE_UPDATER_LIST_DEADLINE_MS), block(NULL), file_progress(NULL), user_data(NULL)
{
  memset(&stream, 0, sizeof stream);
  line[0] = 0;
}

http_fetch_remote_manifest_data::~http_fetch_remote_manifest_data()
{
  if (stream_open)
    inflateEnd(&stream);
  free(block);
  free_entries();
}

void http_fetch_remote_manifest_data::free_entries()
{
  manifest_entry_free_list(&entries);
  tail = &entries;
  count = 0;
}

void http_fetch_remote_manifest_data::reset()
{
  free_entries();
  line_length = 0;
  line[0] = 0;
  stream_ended = 0;
  inflated_bytes = 0;
  failed = 0;
}

int http_fetch_remote_manifest_data::end_line()
{
  // Lines may end in CR LF.
  if (line_length > 0 && line[line_length - 1] == '\r')
    line_length--;
  line[line_length] = 0;
  line_length = 0;
  manifest_entry *entry;
  if (!parse_manifest_line("downloaded data", line, &entry))
  {
    free_entries();
    return 0;
  }
  if (entry && count >= FILE_UPDATER_LIST_MAX_ENTRIES)
  {
    manifest_entry_free(entry);
    debug_message_format(LOG_GIVING_UP, LOG_CAT_MANIFEST, "The downloaded list holds more than %d entries.",
                         FILE_UPDATER_LIST_MAX_ENTRIES);
    free_entries();
    return 0;
  }
  if (entry)
  {
    *tail = entry;
    tail = &entry->next;
    count++;
  }
  return 1;
}

int http_fetch_remote_manifest_data::add_text(const char *bytes, int n)
{
  inflated_bytes += n;
  if (inflated_bytes > FILE_UPDATER_LIST_MAX_BYTES)
  {
    debug_message_format(LOG_GIVING_UP, LOG_CAT_MANIFEST, "The downloaded list is longer than %d bytes.",
                         FILE_UPDATER_LIST_MAX_BYTES);
    free_entries();
    return 0;
  }
  for (int i = 0; i < n; i++)
  {
    if (bytes[i] == '\n')
    {
      if (!end_line())
        return 0;
    }
    else if (line_length < ZORV_TEXT_BUFFER_SIZE - 1)
      line[line_length++] = bytes[i];
  }
  return 1;
}

int http_fetch_remote_manifest_data::download_data_callback(void *self, const char *bytes, int n)
{
  http_fetch_remote_manifest_data *data = (http_fetch_remote_manifest_data *)self;
  if (data->stream_ended || n <= 0)
    return 1;
  data->stream.next_in = (Bytef *)bytes;
  data->stream.avail_in = (uInt)n;
  for (;;)
  {
    data->stream.next_out = data->block;
    data->stream.avail_out = INFLATE_BLOCK;
    int result = inflate(&data->stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
    {
      debug_message("Error in http_fetch_remote_manifest_data::download_data_callback(), ZLip inflate failed?",
                    LOG_ERROR, LOG_CAT_MANIFEST);
      return 0;
    }
    int produced = INFLATE_BLOCK - (int)data->stream.avail_out;
    if (produced > 0 && !data->add_text((const char *)data->block, produced))
      return 0;
    if (result == Z_STREAM_END)
    {
      data->stream_ended = 1;
      return 1;
    }
    // Needs more input: this piece is used up.
    if (result == Z_BUF_ERROR || (data->stream.avail_in == 0 && data->stream.avail_out != 0))
      return 1;
  }
}

void http_fetch_remote_manifest_data::progress_handler(void *self, int received, int expected)
{
  http_fetch_remote_manifest_data *data = (http_fetch_remote_manifest_data *)self;
  // The whole body is here: a last line without its line feed still counts.
  if (received == expected && !data->failed && !data->add_text("\n", 1))
    data->failed = 1;
  if (data->file_progress)
    data->file_progress(data->user_data, received, expected);
}

int http_fetch_remote_manifest_data::fetch(const char *host, int port, const char *path)
{
  reset();
  if (!block)
    block = (unsigned char *)malloc(INFLATE_BLOCK);
  if (stream_open)
    inflateEnd(&stream);
  memset(&stream, 0, sizeof stream);
  stream_open = block && inflateInit2(&stream, INFLATE_ANY_HEADER) == Z_OK;
  if (!stream_open)
    return -1;

  int ok;
  {
    zorv_http_downloader downloader;
    downloader.data_callback = download_data_callback;
    downloader.progress_callback = progress_handler;
    downloader.user_data = this;
    downloader.deadline_ms = deadline_ms;
    ok = downloader.set_connection(host, port, 0) && downloader.download(host, path);
  }
  inflateEnd(&stream);
  stream_open = 0;
  // A body that ended without a content length may still hold a last line.
  if (ok && !failed && line_length > 0 && !end_line())
    failed = 1;
  if (!ok || failed)
  {
    free_entries();
    return -1;
  }
  return count;
}
