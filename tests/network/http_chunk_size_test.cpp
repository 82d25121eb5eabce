// Chunked output writes each chunk's size in lower-case hexadecimal, for
// every letter digit and for sizes of one to four digits, and a receiver of
// the project's own reads the body back whole; what it reads takes every form
// a size may have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http_data_processor_oline.h"
#include "http_test_support.h"

namespace
{
// Hands out pieces of the listed sizes, then ends the body.
struct sized_pieces : zorv_http_processor_events
{
  zorv_http_data_processor_oline p{this};
  std::vector<int> sizes;
  size_t next = 0;
  char fill = 'a';

  int content_body_get_tx_data(zorv_http_data_processor_oline *, char *buffer, int maximum) override
  {
    if (next >= sizes.size())
      return -1;
    int n = sizes[next++];
    if (n > maximum)
      n = maximum;
    std::string(n, fill++).copy(buffer, (size_t)n);
    return n;
  }
};
}  // namespace

TEST(HttpChunkSizes, WrittenInLowerCaseHexadecimal)
{
  // Each letter a to f as a whole size, in the middle of one and leading one.
  const std::vector<int> sizes = {0xa, 0xb, 0xc, 0xd, 0xe, 0xf, 0x1f, 0xab, 0xcde, 0x1fff, 0x10, 1};
  sized_pieces pieces;
  pieces.sizes = sizes;
  pieces.p.set_chunked_output_allowed(1);
  ASSERT_EQ(1, pieces.p.start_http_POST("h", "/", HTTP_CONTENT_TEXT_PLAIN, -1));
  std::string out;
  char buffer[1000];
  int n;
  while ((n = pieces.p.get_tx_data(buffer, sizeof(buffer))) > 0)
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

namespace
{
// The size written in each form the grammar allows: lower, upper and mixed
// case letters, with and without leading zeros.
std::vector<std::string> size_forms(unsigned value)
{
  char lower[16], upper[16];
  snprintf(lower, sizeof lower, "%x", value);
  snprintf(upper, sizeof upper, "%X", value);
  std::string mixed = lower;
  for (size_t i = 0; i < mixed.size(); i += 2)
    mixed[i] = upper[i];
  return {lower, upper, mixed, "0" + std::string(upper), std::string(30, '0') + lower};
}

std::string chunked_head(const std::string &e)
{
  return "HTTP/1.1 200 OK" + e + "Transfer-Encoding: chunked" + e + e;
}
}  // namespace

// Every hexadecimal digit in both cases, leading zeros, an extension or
// blanks after the size, both line ends: the body comes back whole.
TEST(HttpChunkSizes, ReadInEveryFormTheGrammarAllows)
{
  const unsigned values[] = {0x1, 0xa, 0xb, 0xc, 0xd, 0xe, 0xf, 0x10, 0x1a, 0xbc, 0xdef, 0x9abc, 0x12345};
  const char *tails[] = {"", ";name=value", " ", "\t;x"};
  for (const char *end : {"\r\n", "\n"})
  {
    std::string e = end;
    for (unsigned value : values)
      for (const std::string &form : size_forms(value))
        for (const char *tail : tails)
        {
          SCOPED_TRACE(form + tail + (e.size() == 1 ? " LF" : " CRLF"));
          std::string data((size_t)value, 'd');
          http_recorder r(1);
          EXPECT_EQ(1, r.feed(chunked_head(e) + form + tail + e + data + e + "0" + e + e));
          EXPECT_EQ(data.size(), r.body.size());
          EXPECT_EQ(1, r.completes);
        }
  }
  // The last chunk's size in its forms too.
  for (const char *last : {"0", "00", "000000000000000000000000000000000"})
  {
    http_recorder r(1);
    EXPECT_EQ(1, r.feed(chunked_head("\r\n") + "2\r\nok\r\n" + last + "\r\n\r\n")) << last;
    EXPECT_EQ(1, r.completes) << last;
  }
}

// The size is held to what an int holds: one under, at and one over it in
// each form; anything but a hexadecimal digit, a blank or ";" after the
// digits fails the body.
TEST(HttpChunkSizes, LargestSizeAndWhatMayFollowTheDigits)
{
  struct
  {
    unsigned value;
    bool taken;
  } rows[] = {{0x7ffffffe, true}, {0x7fffffff, true}, {0x80000000u, false}};
  for (auto &row : rows)
    for (const std::string &form : size_forms(row.value))
    {
      http_recorder r(1);
      int result = r.feed(chunked_head("\r\n") + form + "\r\nab");
      if (row.taken)
      {
        EXPECT_EQ(1, result) << form;
        EXPECT_EQ((int)row.value - 2, r.p.chunk_remaining()) << form;
        EXPECT_EQ("ab", r.body) << form;
      }
      else
        EXPECT_EQ(-1, result) << form;
    }
  for (const char *bad : {"1g", "1G", "1A-", "x1", "-1", "+1", " 1", ";1", "0x10", "1.5"})
  {
    http_recorder r(1);
    EXPECT_EQ(-1, r.feed(chunked_head("\r\n") + bad + "\r\nab\r\n0\r\n\r\n")) << bad;
    EXPECT_EQ("", r.body) << bad;
  }
}
