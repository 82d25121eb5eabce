/*
 * Checks the fixed capacity of zorv_text_buffer: at most 5999 characters plus a NUL, with length
 * 6000 used as a full mark that no 6000th character backs. Cases start from an 'a' prefix built by
 * fill(), then show which appends set, keep or clear the mark and where each leaves the NUL.
 */
#include <gtest/gtest.h>

#include <string>

#include "text_buffer.h"

static std::string repeat(char c, int n) { return std::string((size_t)n, c); }

// Any n above 5999 leaves the buffer full, reporting length 6000.
static void fill(zorv_text_buffer *b, int n)
{
  b->clear();
  b->append(repeat('a', n).c_str());
}

TEST(TextBuffer, AppendTextBoundaries)
{
  struct
  {
    int start;
    int add;
    int length;
  } cases[] = {
      {0, 5999, 5999}, {0, 6000, 6000}, {5998, 1, 5999}, {5998, 2, 6000}, {5999, 1, 6000}, {0, 9000, 6000},
  };
  for (auto &c : cases)
  {
    zorv_text_buffer b;
    fill(&b, c.start);
    b.append(repeat('b', c.add).c_str());
    EXPECT_EQ(c.length, b.length()) << c.start << "+" << c.add;
    // The NUL sits at the length, or at 5999 when the full mark reports 6000.
    EXPECT_EQ(0, b.text()[c.length > 5999 ? 5999 : c.length]);
    EXPECT_EQ((size_t)(c.length > 5999 ? 5999 : c.length), strlen(b.text()));
  }
}

TEST(TextBuffer, FullMarkSticksForTextAndCharButNotWordOrLine)
{
  zorv_text_buffer b;
  fill(&b, 6000);
  ASSERT_EQ(6000, b.length());
  b.append("more");
  EXPECT_EQ(6000, b.length());
  b.append_char('x');
  EXPECT_EQ(6000, b.length());
  EXPECT_EQ(0, b.text()[5999]);
  // append_word and append_line bring the length back to 5999, which clears the mark.
  b.append_word("word");
  EXPECT_EQ(5999, b.length());
  EXPECT_EQ(0, b.text()[5999]);

  fill(&b, 6000);
  b.append_line("line");
  EXPECT_EQ(5999, b.length());
}

TEST(TextBuffer, AppendCharAt5999LosesCharAndSetsFullMark)
{
  zorv_text_buffer b;
  fill(&b, 5999);
  b.append_char('z');
  EXPECT_EQ(6000, b.length());
  EXPECT_EQ(std::string(repeat('a', 5999)), std::string(b.text()));

  fill(&b, 5998);
  b.append_char('z');
  EXPECT_EQ(5999, b.length());
  EXPECT_EQ('z', b.text()[5998]);
}

TEST(TextBuffer, BoundedAppendStopsAt5998WithoutFullMark)
{
  zorv_text_buffer b;
  fill(&b, 5997);
  b.append_char_bounded('1');
  EXPECT_EQ(5998, b.length());
  b.append_char_bounded('2');
  EXPECT_EQ(5999, b.length());
  // Bounded appends stop at 5999 and never reach the mark.
  b.append_char_bounded('3');
  EXPECT_EQ(5999, b.length());
  EXPECT_EQ('2', b.text()[5998]);
  EXPECT_EQ(0, b.text()[5999]);
}

TEST(TextBuffer, WordLineAndNull)
{
  zorv_text_buffer b;
  b.append(nullptr);
  EXPECT_STREQ("(null)", b.text());
  EXPECT_EQ(6, b.length());
  // set_word stops at a tab or space; set_line stops at '\n' but keeps '\r'.
  b.set_word("look\tnorth");
  EXPECT_STREQ("look", b.text());
  b.set_word("say hi");
  EXPECT_STREQ("say", b.text());
  b.set_line("say hi\nnext");
  EXPECT_STREQ("say hi", b.text());
  EXPECT_EQ(6, b.length());
  b.set_line("cr\rkept");
  EXPECT_STREQ("cr\rkept", b.text());
}

TEST(TextBuffer, AssignFromFullBufferGives5999)
{
  zorv_text_buffer full, copy;
  fill(&full, 7000);
  copy.set("old");
  // Copying a full buffer yields 5999 with no mark, and assign replaces the old contents.
  copy.assign(full);
  EXPECT_EQ(5999, copy.length());
  EXPECT_EQ(0, copy.text()[5999]);
  zorv_text_buffer small;
  small.set("abc");
  copy.assign(small);
  EXPECT_STREQ("abc", copy.text());
  EXPECT_EQ(3, copy.length());
}

TEST(TextBuffer, TruncateOnlyShortensAndKeepsTheNul)
{
  struct
  {
    int start;  // 6000 is the full mark
    int to;
    int length;
  } cases[] = {
      {10, 9, 9},         {10, 10, 10},       {10, 11, 10},       {10, 0, 0}, {10, -1, 0},
      {6000, 5999, 5999}, {6000, 6000, 6000}, {6000, 6001, 6000}, {0, 0, 0},
  };
  for (auto &c : cases)
  {
    zorv_text_buffer b;
    fill(&b, c.start);
    // Truncation never lengthens the text; a negative target gives 0, and a length of 6000 stays
    // full.
    b.truncate(c.to);
    EXPECT_EQ(c.length, b.length()) << c.start << " to " << c.to;
    EXPECT_EQ(c.length >= 6000, b.is_full()) << c.start << " to " << c.to;
    EXPECT_EQ((size_t)(c.length > 5999 ? 5999 : c.length), strlen(b.text())) << c.start << " to " << c.to;
    // What follows appends right behind the cut.
    b.append_char('z');
    if (c.length < 5999)
    {
      EXPECT_EQ(repeat('a', c.length) + "z", b.text()) << c.start << " to " << c.to;
    }
  }
}

TEST(TextBuffer, AppendFormat)
{
  zorv_text_buffer b;
  b.set("n=");
  b.append_format("%d/%s", 42, "x");
  EXPECT_STREQ("n=42/x", b.text());
}

TEST(TextBuffer, EscapedAppendShowsControlBytesAndStopsAt5999)
{
  zorv_text_buffer b;
  b.append_escaped("a\r\n\x1b[2J\\\x7f\xc3\xa9z");
  // Control bytes, the backslash, 0x7f and bytes above 0x7f become lowercase \xNN; '[' and letters
  // pass through.
  EXPECT_STREQ("a\\x0d\\x0a\\x1b[2J\\x5c\\x7f\\xc3\\xa9z", b.text());
  zorv_text_buffer full;
  full.append(std::string(5997, 'f').c_str());
  full.append_escaped("\r");  // four characters do not fit
  EXPECT_EQ(5997, full.length());
  // Escapes are written whole or not at all: 5997 + "ab" = 5999, and the four-character \x0d is
  // dropped.
  full.append_escaped("ab\r");
  EXPECT_EQ(5999, full.length());
  EXPECT_FALSE(full.is_full());
  b.clear();
  b.append_escaped(nullptr);
  EXPECT_STREQ("(null)", b.text());
}
