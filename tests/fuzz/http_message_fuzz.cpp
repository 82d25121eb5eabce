// Requests and responses (heads, chunked and plain bodies) from the
// network, fed in pieces of varying size to a processor in client or
// server mode. The first byte picks the mode and the piece size.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "http_data_processor_oline.h"

namespace
{
struct fuzz_state : zorv_http_processor_events
{
  long body = 0;

  int message_received(zorv_http_data_processor_oline *) override { return 1; }
  int message_complete(zorv_http_data_processor_oline *) override { return 1; }
  int content_data_received(zorv_http_data_processor_oline *p, const char *bytes, int count) override
  {
    if (count <= 0 || !bytes)
      abort();
    body += count;
    // Known lengths are never overrun.
    if (!p->incoming_chunked() && p->content_length() >= 0 && p->body_received() + count > p->content_length())
      abort();
    return 1;
  }
  int content_body_get_tx_data(zorv_http_data_processor_oline *, char *buffer, int maximum) override
  {
    int n = maximum < 3 ? maximum : 3;
    memset(buffer, 'b', (size_t)n);
    return n;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  int server = data[0] & 1;
  int piece = (data[0] >> 1) + 1;
  fuzz_state state;
  zorv_http_data_processor_oline p(&state);
  p.set_chunked_output_allowed(data[0] >> 7);
  if (!server)
    p.start_http_GET("fuzz.test", "/a b");
  char out[512];
  while (p.get_tx_data(out, sizeof(out)) > 0)
  {
  }
  const char *bytes = (const char *)data + 1;
  size_t left = size - 1;
  while (left > 0)
  {
    int n = left < (size_t)piece ? (int)left : piece;
    if (p.process_rx_data(bytes, n) != 1)
      break;
    if (p.line_length() > HTTP_LINE_SIZE - 1 || p.start_line().length() > 6000)
      abort();
    bytes += n;
    left -= (size_t)n;
    if (server)
      while (p.get_tx_data(out, sizeof(out)) > 0)
      {
      }
  }
  if (server && !p.finished() && p.message_started() == 0 && !p.discarding())
    p.send_response(200, HTTP_CONTENT_TEXT_PLAIN, 7, "OK");
  return 0;
}
