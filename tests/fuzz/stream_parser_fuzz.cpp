#include <stdint.h>
#include <string.h>

#include "stream_parser.h"

namespace
{
// Traps on a run or a tag out of its bounds.
struct checking_sink : zorv_stream_sink
{
  void stream_text(const char *run, int length) override
  {
    if (length <= 0 || length > RX_TEXT_RUN_SIZE || !run)
      __builtin_trap();
  }
  void stream_tag(const char *name, const char *d, int length) override
  {
    if (strlen(name) > 63 || !d || length < 0 || length > 14999 || d[length] != 0)
      __builtin_trap();
  }
  void stream_bell() override {}
  void stream_password_mode(int) override {}
  // Stops after two tags of every five, as a pass that ran out of time
  // does.
  int tags = 0;
  int stream_pause() override { return (tags++ * 7 + 3) % 5 < 2; }
};
}  // namespace

// Pieces of the input as separate packets, with the state carried along.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static zorv_rx_state state;
  memset(&state, 0, sizeof(state));
  state.state = RX_STATE_TEXT;
  checking_sink sink;
  size_t at = 0;
  while (at < size)
  {
    size_t piece = 1 + (data[at] % 64);
    if (piece > size - at)
      piece = size - at;
    // A stopped parse takes at least one byte, never more than it was given;
    // the rest is handed in again.
    size_t done = 0;
    while (done < piece)
    {
      int taken = stream_parse(&state, (const char *)data + at + done, (int)(piece - done), sink);
      if (taken < 1 || (size_t)taken > piece - done)
        __builtin_trap();
      done += (size_t)taken;
    }
    at += piece;
  }
  return 0;
}
