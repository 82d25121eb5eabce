#include <stdint.h>
#include <string.h>

#include "stream_parser.h"

// Pieces of the input as separate packets, with the state carried along.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static zorv_rx_state state;
  memset(&state, 0, sizeof(state));
  state.state = RX_STATE_TEXT;
  zorv_stream_sink sink = {};
  sink.text = [](void *, const char *run, int length) {
    if (length <= 0 || length > RX_TEXT_RUN_SIZE || !run)
      __builtin_trap();
  };
  sink.tag = [](void *, const char *name, const char *d, int length) {
    if (strlen(name) > 63 || !d || length < 0 || length > 14999 || d[length] != 0)
      __builtin_trap();
  };
  size_t at = 0;
  while (at < size)
  {
    size_t piece = 1 + (data[at] % 64);
    if (piece > size - at)
      piece = size - at;
    stream_parse(&state, (const char *)data + at, (int)piece, sink);
    at += piece;
  }
  return 0;
}
