// Chunked output writes each chunk's size in lower-case hexadecimal, for
// every letter digit and for sizes of one to four digits, and a receiver of
// the project's own reads the body back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http_data_processor_oline.h"
#include "http_test_support.h"

namespace
{
// Hands out pieces of the listed sizes, then ends the body.
struct sized_pieces
{
  std::vector<int> sizes;
  size_t next = 0;
  char fill = 'a';

  static int give(zorv_http_data_processor_oline *, void *self, char *buffer, int maximum)
  {
    sized_pieces *s = (sized_pieces *)self;
    if (s->next >= s->sizes.size())
      return -1;
    int n = s->sizes[s->next++];
    if (n > maximum)
      n = maximum;
    std::string(n, s->fill++).copy(buffer, (size_t)n);
    return n;
  }
};
}  // namespace

TEST(HttpChunkSizes, WrittenInLowerCaseHexadecimal)
{
  // Each letter a to f as a whole size, in the middle of one and leading one.
  const std::vector<int> sizes = {0xa, 0xb, 0xc, 0xd, 0xe, 0xf, 0x1f, 0xab, 0xcde, 0x1fff, 0x10, 1};
  http_recorder r(0);
  sized_pieces pieces;
  pieces.sizes = sizes;
  r.p.callbacks.user_data = &pieces;
  r.p.callbacks.content_body_get_tx_data = sized_pieces::give;
  r.p.chunked_output_allowed = 1;
  ASSERT_EQ(1, r.p.start_http_POST("h", "/", HTTP_CONTENT_TEXT_PLAIN, -1));
  std::string out;
  char buffer[1000];
  int n;
  while ((n = r.p.get_tx_data(buffer, sizeof(buffer))) > 0)
    out.append(buffer, (size_t)n);
  size_t at = out.find("\r\n\r\n");
  ASSERT_NE(std::string::npos, at) << out;
  std::string body = out.substr(at + 4);

  std::string expected, content;
  char fill = 'a';
  for (int size : sizes)
  {
    char line[16];
    snprintf(line, sizeof(line), "%x\r\n", (unsigned)size);
    expected += line + std::string((size_t)size, fill) + "\r\n";
    content += std::string((size_t)size, fill++);
  }
  expected += "0\r\n\r\n";
  EXPECT_EQ(expected, body);

  // The project's own client side takes the message apart again.
  http_recorder reader(1);
  std::string response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + body;
  reader.feed(response);
  EXPECT_EQ(content, reader.body);
  EXPECT_EQ(1, reader.completes);
}
