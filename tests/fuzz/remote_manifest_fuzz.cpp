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
    if (!data->body_received((const char *)bytes + at, n))
      return;
  }
  data->download_progress((int)size, (int)size);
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
  data.begin();
  feed(&data, bytes, size, piece);

  // The same bytes as a well-formed zlib stream: every line gets parsed.
  uLongf packed_size = compressBound((uLong)size);
  std::vector<Bytef> packed(packed_size);
  if (compress(packed.data(), &packed_size, bytes, (uLong)size) == Z_OK)
  {
    data.begin();
    feed(&data, packed.data(), packed_size, piece);
    int counted = 0;
    for (manifest_entry *e = data.first_entry(); e; e = e->next.get())
      counted++;
    if (counted != data.entry_count())
      abort();
  }
  return 0;
}
