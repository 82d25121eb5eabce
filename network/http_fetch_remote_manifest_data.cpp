/*
 * Receives the compressed manifest body piece by piece from a downloader, inflates each piece into
 * a reused block and feeds the text to a line assembler that parses each finished line into a
 * singly linked list of entries. fetch calls begin to empty the list and open the inflate stream,
 * then runs a downloader with this object as its body sink, so body_received and download_progress
 * are called during that download. A size, count, inflate or parse failure frees every entry, and
 * fetch then returns -1 instead of a partial list.
 */
#include "http_fetch_remote_manifest_data.h"

#include <string.h>

#include <new>
#include <utility>

#include "debug_log.h"
#include "file_updater.h"
#include "http_downloader.h"

#define INFLATE_BLOCK 65536
// Window bits that accept either a gzip or a zlib header.
#define INFLATE_ANY_HEADER (15 + 32)

http_fetch_remote_manifest_data::http_fetch_remote_manifest_data(zorv_http_download_events *progress_events)
    : progress(progress_events), stream_open(0), stream_ended(0), line_length(0), tail(&entries),
      count(0), inflated_bytes(0), failed(0), deadline_ms(FILE_UPDATER_LIST_DEADLINE_MS)
{
  memset(&stream, 0, sizeof stream);
  line[0] = 0;
}

http_fetch_remote_manifest_data::~http_fetch_remote_manifest_data()
{
  if (stream_open)
    inflateEnd(&stream);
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
  std::unique_ptr<manifest_entry> entry;
  // A line that parses but leaves entry empty is accepted without being counted or stored; a
  // refused line frees the whole list.
  if (!parse_manifest_line("downloaded data", line, &entry))
  {
    free_entries();
    return 0;
  }
  // The limit is checked before appending, so the list never holds more than
  // FILE_UPDATER_LIST_MAX_ENTRIES; the entry one past it fails the whole list.
  if (entry && count >= FILE_UPDATER_LIST_MAX_ENTRIES)
  {
    entry.reset();
    debug_message_format(LOG_GIVING_UP, LOG_CAT_MANIFEST, "The downloaded list holds more than %d entries.",
                         FILE_UPDATER_LIST_MAX_ENTRIES);
    free_entries();
    return 0;
  }
  if (entry)
  {
    *tail = std::move(entry);
    // tail moves to the new entry's next link, so each append is constant time and the list keeps
    // line order.
    tail = &(*tail)->next;
    count++;
  }
  return 1;
}

int http_fetch_remote_manifest_data::add_text(const char *bytes, int n)
{
  // The limit counts inflated text, not compressed bytes, so a small body that expands past
  // FILE_UPDATER_LIST_MAX_BYTES is still stopped.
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
    // Other bytes are copied only while one byte is left for the terminator end_line writes; the
    // rest of an overlong line is dropped, so the line is parsed cut short rather than refused.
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

int http_fetch_remote_manifest_data::body_received(const char *bytes, int n)
{
  // Bytes arriving after the end of the compressed stream are ignored and accepted.
  if (stream_ended || n <= 0)
    return 1;
  stream.next_in = (Bytef *)bytes;
  stream.avail_in = (uInt)n;
  // Each round fills at most one block and hands it on; a piece that expands beyond one block
  // takes several rounds, e.g. 150 KB of output gives 64 KB, 64 KB, then 22 KB, when avail_out
  // stays above 0 with avail_in at 0 and the loop returns.
  for (;;)
  {
    stream.next_out = block.get();
    stream.avail_out = INFLATE_BLOCK;
    int result = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR means inflate could make no progress with this input, so the loop waits for the
    // next piece instead of failing.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
    {
      debug_message("Error in http_fetch_remote_manifest_data::body_received(), ZLip inflate failed?",
                    LOG_ERROR, LOG_CAT_MANIFEST);
      return 0;
    }
    int produced = INFLATE_BLOCK - (int)stream.avail_out;
    if (produced > 0 && !add_text((const char *)block.get(), produced))
      return 0;
    if (result == Z_STREAM_END)
    {
      stream_ended = 1;
      return 1;
    }
    // Needs more input: this piece is used up.
    if (result == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out != 0))
      return 1;
  }
}

// When received equals expected, a line feed is added so a last line without one is parsed. Its
// failure can only be kept in failed, because this method returns nothing; fetch checks failed
// after the download.
void http_fetch_remote_manifest_data::download_progress(int received, int expected)
{
  // The whole body is here: a last line without its line feed still counts.
  if (received == expected && !failed && !add_text("\n", 1))
    failed = 1;
  if (progress)
    progress->download_progress(received, expected);
}

int http_fetch_remote_manifest_data::begin()
{
  reset();
  // The block is allocated once and reused by later fetches.
  if (!block)
    block = std::make_unique<unsigned char[]>(INFLATE_BLOCK);
  // A stream left open by an earlier begin is ended first, so its zlib state is released before
  // the memset.
  if (stream_open)
    inflateEnd(&stream);
  memset(&stream, 0, sizeof stream);
  stream_open = block && inflateInit2(&stream, INFLATE_ANY_HEADER) == Z_OK;
  return stream_open;
}

int http_fetch_remote_manifest_data::fetch(const char *host, int port, const char *path)
{
  if (!begin())
    return -1;

  int ok;
  {
    // The downloader lives only in this block, so it is destroyed before the stream is ended. The
    // cast picks the sink constructor, so the body reaches body_received instead of a file.
    zorv_http_downloader downloader(static_cast<zorv_http_body_sink *>(this));
    downloader.set_deadline_ms(deadline_ms);
    ok = downloader.set_connection(host, port, 0) && downloader.download(host, path);
  }
  // The stream is ended whether or not the download worked.
  inflateEnd(&stream);
  stream_open = 0;
  // A body that ended without a content length may still hold a last line.
  if (ok && !failed && line_length > 0 && !end_line())
    failed = 1;
  // The result is the number of stored entries; lines that yielded no entry are not counted.
  if (!ok || failed)
  {
    free_entries();
    return -1;
  }
  return count;
}
