// The remote file list arrives compressed from the web: the inflate step
// and the line assembler take any bytes, in pieces of any size.
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include <zlib.h>

#include "debug_log.h"
#include "file_updater.h"

// Feeds bytes in pieces whose sizes come from the input's first byte.
static void feed(http_fetch_remote_manifest_data *data, const uint8_t *bytes, size_t size, int piece)
{
  for (size_t at = 0; at < size; at += (size_t)piece)
  {
    int n = (int)(size - at < (size_t)piece ? size - at : (size_t)piece);
    if (!http_fetch_remote_manifest_data::download_data_callback(data, (const char *)bytes + at, n))
      return;
  }
  http_fetch_remote_manifest_data::progress_handler(data, (int)size, (int)size);
}

static void start(http_fetch_remote_manifest_data *data)
{
  data->free_entries();
  if (!data->block)
    data->block = (unsigned char *)malloc(65536);
  if (data->stream_open)
    inflateEnd(&data->stream);
  memset(&data->stream, 0, sizeof data->stream);
  data->stream_open = inflateInit2(&data->stream, 15 + 32) == Z_OK;
  data->stream_ended = 0;
  data->line_length = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
  debug_message_disable();
  // inflate's window comes and goes every run: keep the heap from being
  // handed back to the system each time.
  static int heap_kept = mallopt(M_TRIM_THRESHOLD, 64 << 20);
  (void)heap_kept;
  int piece = size ? 1 + bytes[0] % 64 : 1;
  static http_fetch_remote_manifest_data data;

  // As it came (mostly not a compressed stream at all).
  start(&data);
  feed(&data, bytes, size, piece);

  // The same bytes as a well-formed zlib stream: every line gets parsed.
  uLongf packed_size = compressBound((uLong)size);
  std::vector<Bytef> packed(packed_size);
  if (compress(packed.data(), &packed_size, bytes, (uLong)size) == Z_OK)
  {
    start(&data);
    feed(&data, packed.data(), packed_size, piece);
    int counted = 0;
    for (manifest_entry *e = data.entries; e; e = e->next)
      counted++;
    if (counted != data.count)
      abort();
  }
  return 0;
}
