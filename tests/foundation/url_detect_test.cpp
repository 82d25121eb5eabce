/*
 * Checks how url_at_offset finds the URL under a click in a line of text, along with the helpers
 * it relies on: is_url_char for the characters a URL may hold and has_url_scheme for a known
 * scheme at the start. The detect helper wraps each call in a fresh buffer and turns a miss into
 * "-", so table rows compare one string. A hit appends the URL to the buffer and can report its
 * first and last offsets.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "text_buffer.h"
#include "url_detect.h"

namespace
{
// The URL found when clicking at offset, or "-" for none.
std::string detect(const std::string &line, int offset, int *start = nullptr, int *end = nullptr)
{
  zorv_text_buffer out;
  if (!url_at_offset(&out, line.c_str(), offset, start, end))
  {
    // A miss must leave the fresh buffer empty.
    EXPECT_EQ(0, out.length());
    return "-";
  }
  return out.text();
}
}  // namespace

TEST(UrlDetect, UrlCharactersAndSchemes)
{
  std::string allowed;
  // The allowed set is '#' through '~' without the five characters listed below, so space, '!' and
  // '"' are excluded, as is every byte over 126.
  for (int c = 1; c < 256; c++)
    if (is_url_char((char)c))
      allowed += (char)c;
  std::string expected;
  for (int c = '#'; c <= '~'; c++)
    if (!strchr("'*<>`", c))
      expected += (char)c;
  EXPECT_EQ(expected, allowed);
  // Only lowercase http, https and ftp followed by "://" count, and NULL gives 0.
  EXPECT_EQ(1, has_url_scheme("http://x"));
  EXPECT_EQ(1, has_url_scheme("https://x"));
  EXPECT_EQ(1, has_url_scheme("ftp://x"));
  EXPECT_EQ(0, has_url_scheme("HTTP://x"));
  EXPECT_EQ(0, has_url_scheme("http:/x"));
  EXPECT_EQ(0, has_url_scheme("file://x"));
  EXPECT_EQ(0, has_url_scheme(nullptr));
}

TEST(UrlDetect, BracketedPathWithExtraBracketWhereverClicked)
{
  std::string line = "see (http://example.com/wiki/Foo_(bar)). Next";
  size_t from = line.find("http"), to = line.find("(bar)") + 4;
  // A click anywhere from the 'h' to the ')' that closes "(bar)" finds the same URL, and end is
  // that ')' itself. The pair of brackets inside the path is kept, while the '(' before http stays
  // outside.
  for (size_t i = from; i <= to; i++)
  {
    int start = -1, end = -1;
    EXPECT_EQ("http://example.com/wiki/Foo_(bar)", detect(line, (int)i, &start, &end)) << i;
    EXPECT_EQ((int)from, start);
    EXPECT_EQ((int)to, end);
  }
  EXPECT_EQ("-", detect(line, (int)to + 1));  // the extra ')'
  EXPECT_EQ("-", detect(line, (int)to + 2));  // the full stop
}

TEST(UrlDetect, TableOfLines)
{
  struct
  {
    const char *line;
    const char *click;  // the click falls on the first character of this
    const char *url;
  } cases[] = {
      {"go to (www.example.org) now", "example", "www.example.org"},
      {"go to (www.example.org) now", "(www", "-"},  // the bracket itself
      {"visit example.com.", "example", "example.com"},
      {"visit example.com?", "com", "example.com"},
      {"at example.com:8080/x here", "8080", "example.com:8080/x"},
      {"at example.com:8080 here", "example", "example.com:8080"},
      {"at example.com:0808 here", "example", "-"},
      {"at example.com:80a here", "example", "-"},
      {"mail bob@example.com now", "example", "-"},
      {"mail bob@example.com now", "bob", "-"},
      {"http://bob@example.com/", "example", "http://bob@example.com/"},
      {"version v1.5 out", "v1", "-"},
      {"e.g. this", "e.g", "-"},
      {"a.b.c", "a.b", "-"},
      {"example..com", "example", "-"},
      {"EXAMPLE.COM", "EXAMPLE", "-"},
      // The name's ending: two to four lowercase letters, one under, at
      // and one over both bounds.
      {"visit example.c now", "example", "-"},
      {"visit example.co now", "example", "example.co"},
      {"visit example.org now", "example", "example.org"},
      {"visit example.info now", "example", "example.info"},
      {"visit example.works now", "example", "-"},
      {"example.museum", "example", "-"},
      {"example.info/page", "page", "example.info/page"},
      {"localhost:8080", "local", "-"},
      {"www.x", "www", "www.x"},
      {"ftp://files.example.net/pub/a.txt, then", "pub", "ftp://files.example.net/pub/a.txt"},
      {"abchttps://example.com/x", "example", "https://example.com/x"},
      {"\"http://example.com/a\"", "example", "http://example.com/a"},
      {"<http://example.com/a>", "example", "http://example.com/a"},
      {"'example.com'", "example", "example.com"},
      {"http://example.com/a{b}]", "a{", "http://example.com/a{b}"},
      {"[http://example.com/a[1]]", "example", "http://example.com/a[1]"},
      {"http://example.com/a)b", "b", "-"},  // past the unmatched bracket
      {"((((", "((", "-"},
      {"...", "..", "-"},
      // Texts that begin with '-' are never taken for host names.
      {"--example.com", "example", "-"},
      {"-example.com", "-example", "-"},
      {"-x http://example.com", "http", "http://example.com"},
      {"--help -www.example.com", "www", "-"},
  };
  for (auto &c : cases)
  {
    std::string line = c.line;
    size_t at = line.find(c.click);
    ASSERT_NE(std::string::npos, at) << c.line;
    EXPECT_EQ(c.url, detect(line, (int)at)) << c.line;
  }
}

TEST(UrlDetect, OffsetsOutsideTheLineAndBlanks)
{
  std::string line = "example.com and more";
  // Offsets before the line, at its end or beyond it, and clicks on blanks find nothing. A NULL
  // line or a NULL buffer gives 0.
  EXPECT_EQ("-", detect(line, -1));
  EXPECT_EQ("-", detect(line, (int)line.size()));
  EXPECT_EQ("-", detect(line, 1000));
  EXPECT_EQ("-", detect(line, 11));  // the space
  EXPECT_EQ("-", detect("", 0));
  zorv_text_buffer out;
  EXPECT_EQ(0, url_at_offset(&out, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(0, url_at_offset(nullptr, "example.com", 0, nullptr, nullptr));
}

TEST(UrlDetect, AppendsToWhatTheBufferHolds)
{
  zorv_text_buffer out;
  // The buffer is not cleared first, so the URL follows the text already there, and a miss leaves
  // "keep" unchanged.
  out.set("http://");
  ASSERT_EQ(1, url_at_offset(&out, "example.com", 3, nullptr, nullptr));
  EXPECT_STREQ("http://example.com", out.text());
  out.set("keep");
  EXPECT_EQ(0, url_at_offset(&out, "v1.5", 0, nullptr, nullptr));
  EXPECT_STREQ("keep", out.text());
  // A URL longer than the buffer keeps 5999 characters.
  std::string long_url = "http://example.com/" + std::string(7000, 'a');
  out.clear();
  EXPECT_EQ(1, url_at_offset(&out, long_url.c_str(), 30, nullptr, nullptr));
  EXPECT_EQ(5999, out.length());
}
