/*
 * Exercises the tagged text readers and writers: readers that pull a tag, a line, or semicolon- or
 * tilde-ended text from a stdio stream, readers for numeric blocks and rows, and the linked
 * extra_desc record list. Inputs come from mem_file, whose rest() shows how much of the stream
 * each reader consumed. In every case shown, readers return the stored length plus one, and 0 when
 * nothing was read.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "debug_log.h"
#include "tagged_file.h"
#include "test_helpers.h"

namespace
{
// A stdio file over a copy of text.
struct mem_file
{
  FILE *f;
  explicit mem_file(const std::string &text)
  {
    // tmpfile gives a real FILE, and rewind moves the read position back to the start of the text
    // just written.
    f = tmpfile();
    fwrite(text.data(), 1, text.size(), f);
    rewind(f);
  }
  ~mem_file() { fclose(f); }
  std::string rest()
  {
    std::string out;
    int c;
    while ((c = getc(f)) != EOF)
      out += (char)c;
    return out;
  }
};

}  // namespace

TEST(TaggedFile, TagAndLineReaders)
{
  char buf[64];
  {
    mem_file m("  #name rest\n");
    // Leading blanks and the '#' are skipped; "name" has 4 characters, is returned as 5, and the
    // space after it is consumed.
    EXPECT_EQ(5, fget_tag(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("name", buf);
    EXPECT_EQ("rest\n", m.rest());
  }
  {
    mem_file m("no tags here");
    EXPECT_EQ(0, fget_tag(m.f, buf, sizeof(buf)));
  }
  {
    mem_file m("# x");
    // A '#' followed by a blank gives an empty tag returned as 1, distinct from 0 for no tag at
    // all.
    EXPECT_EQ(1, fget_tag(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("", buf);
  }
  {
    mem_file m("junk #tag line text\nnext");
    // Text before the '#' is skipped; the rest of the line is taken and its newline consumed.
    EXPECT_EQ(14, fget_tag_line(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("tag line text", buf);
    EXPECT_EQ("next", m.rest());
  }
  {
    mem_file m("one\r\ntwo\nthree");
    // The '\r' ends "one", and the '\n' after it then reads as a separate empty line returning 1.
    EXPECT_EQ(4, fget_line(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("one", buf);
    EXPECT_EQ(1, fget_line(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(4, fget_line(m.f, buf, sizeof(buf)));
    EXPECT_EQ(6, fget_line(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("three", buf);
    EXPECT_EQ(0, fget_line(m.f, buf, sizeof(buf)));
  }
  {
    mem_file m("long text;\nafter");
    EXPECT_EQ(10, fget_long(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("long text", buf);
    EXPECT_EQ("after", m.rest());
  }
  {
    mem_file m(" semi text;\nafter");
    EXPECT_EQ(10, fget_semicolon_text(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("semi text", buf);
    EXPECT_EQ("after", m.rest());
  }
  {
    mem_file m("red ~Rword~~ end~\nafter");
    // The inner "~R" and "~~" are kept; the tilde before the line end closes the string, which has
    // 16 characters and is returned as 17.
    EXPECT_EQ(17, fget_tilde_string(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("red ~Rword~~ end", buf);
    EXPECT_EQ("after", m.rest());
  }
}

TEST(TaggedFile, SmallAndZeroDestinations)
{
  temp_dir dir;
  std::string log = dir.file("log.txt");
  zorv_client_set_debug_logfile_name(log.c_str());
  char buf[8];
  {
    mem_file m("#abcdefghij rest");
    // A buffer of 8 holds 7 characters plus the NUL; "hij" is dropped, a warning is logged and
    // reading resumes at "rest".
    EXPECT_EQ(8, fget_tag(m.f, buf, sizeof(buf)));
    EXPECT_STREQ("abcdefg", buf);
    EXPECT_EQ("rest", m.rest());
  }
  EXPECT_NE(std::string::npos, read_file(log).find("Warning in fget_tag(), string overflow.  String was:\nabcdefg"));
  // Sizes 0 and -1 make every reader return 0 without writing a byte, which the 'z' fill confirms.
  for (int size : {0, -1})
  {
    memset(buf, 'z', sizeof(buf));
    mem_file m("#tag line;~\n");
    EXPECT_EQ(0, fget_tag(m.f, buf, size));
    EXPECT_EQ(0, fget_tag_line(m.f, buf, size));
    EXPECT_EQ(0, fget_line(m.f, buf, size));
    EXPECT_EQ(0, fget_long(m.f, buf, size));
    EXPECT_EQ(0, fget_semicolon_text(m.f, buf, size));
    EXPECT_EQ(0, fget_tilde_string(m.f, buf, size));
    EXPECT_EQ(std::string(8, 'z'), std::string(buf, 8));
  }
  {
    mem_file m(" text;\n");
    EXPECT_EQ(1, fget_semicolon_text(m.f, buf, 1));
    EXPECT_STREQ("", buf);
  }
  {
    mem_file m("abcdef~\n");
    EXPECT_EQ(1, fget_tilde_string(m.f, buf, 3));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(2, fget_tilde_string(m.f, buf, 4));  // stops at size - 3
    EXPECT_STREQ("a", buf);
  }
  zorv_client_debug_logfile_close();
}

TEST(TaggedFile, BlocksAndRows)
{
  int v[ZORV_BLOCK_VALUES];
  {
    mem_file m("1 0 5\n7 8\n");
    // "1 0 5" yields three values, and the slots after them are zeroed.
    EXPECT_EQ(3, fget_block(m.f, v));
    EXPECT_EQ(1, v[0]);
    EXPECT_EQ(5, v[2]);
    EXPECT_EQ(0, v[3]);
    EXPECT_EQ(2, fget_block(m.f, v));
    EXPECT_EQ(8, v[1]);
  }
  {
    // Values past the twelfth are skipped along with the rest of the line.
    mem_file m("1 2 3 4 5 6 7 8 9 10 11 12 13 14\nnext");
    EXPECT_EQ(12, fget_block(m.f, v));
    EXPECT_EQ(12, v[11]);
    EXPECT_EQ("next", m.rest());
  }
  {
    mem_file m("99999999999999 -99999999999999 x\n");
    // Out-of-range numbers are clamped to INT_MAX and INT_MIN, and the 'x' ends the block.
    EXPECT_EQ(2, fget_block(m.f, v));
    EXPECT_EQ(2147483647, v[0]);
    EXPECT_EQ(-2147483647 - 1, v[1]);
  }
  double d[ZORV_BLOCK_VALUES];
  {
    mem_file m("1.5 -2e3\n");
    EXPECT_EQ(2, fget_dblock(m.f, d));
    EXPECT_DOUBLE_EQ(-2000.0, d[1]);
  }

  int array[25];
  for (int &a : array)
    a = -1;
  FILE *f = tmpfile();
  int values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Each row holds at most ten values behind the tag and the row number, and a blank line closes
  // the list.
  fput_int_rows(f, "R", values, 12);
  rewind(f);
  char line[100];
  ASSERT_TRUE(fgets(line, sizeof(line), f));
  EXPECT_STREQ("R0 1 2 3 4 5 6 7 8 9 10\n", line);
  ASSERT_TRUE(fgets(line, sizeof(line), f));
  EXPECT_STREQ("R1 11 12\n", line);
  ASSERT_TRUE(fgets(line, sizeof(line), f));
  EXPECT_STREQ("\n", line);
  fclose(f);

  struct
  {
    const char *row;
    int stored;
  } rows[] = {{"2", 5}, {"3", 0}, {"-1", 0}, {"99999999999999999999", 0}, {"429496730", 0}, {"x", 0}, {"0", 10}};
  for (auto &r : rows)
  {
    SCOPED_TRACE(r.row);
    mem_file m("1 2 3 4 5 6 7 8 9 10\nafter");
    EXPECT_EQ(r.stored, fget_int_row(m.f, r.row, array, 25));
    EXPECT_EQ("after", m.rest());
  }
  EXPECT_EQ(1, array[20]);
  EXPECT_EQ(5, array[24]);
  EXPECT_EQ(-1, array[10]);
  char chars[12];
  mem_file m("65 66\n");
  // Row 1 of the char array starts at chars[10], and 65 becomes 'A'.
  EXPECT_EQ(2, fget_char_row(m.f, "1", chars, 12));
  EXPECT_EQ('A', chars[10]);
}

TEST(TaggedFile, ExtraListRoundTrip)
{
  std::unique_ptr<extra_desc> list;
  std::unique_ptr<extra_desc> a = std::make_unique<extra_desc>();
  a->e_values[0] = 1;
  a->e_values[2] = 5;
  a->s_text.set("short");
  a->l_text.set("long text\nsecond line");
  extra_desc_append(&list, std::move(a));
  std::unique_ptr<extra_desc> c = std::make_unique<extra_desc>();
  c->a_text.set("alias");
  c->s_text.set("again");
  extra_desc_append(&list, std::move(c));
  // All zero, no text: still gets its line.
  EXPECT_NE(nullptr, extra_desc_append(&list, std::make_unique<extra_desc>()));
  EXPECT_EQ(nullptr, extra_desc_append(&list, nullptr));

  FILE *f = tmpfile();
  fput_extra_list(f, list.get());
  rewind(f);
  std::string text;
  for (int ch; (ch = getc(f)) != EOF;)
    text += (char)ch;
  // Trailing zero values of #E are dropped, but an all-zero #E still writes one 0; #L text ends
  // with ';' so it may span lines, and #end closes the list.
  EXPECT_EQ("#E 1 0 5\n#S short\n#L long text\nsecond line;\n#A alias\n#S again\n#E 0\n#end\n", text);
  rewind(f);
  std::unique_ptr<extra_desc> back;
  EXPECT_EQ(3, fget_extra_list(f, &back));
  fclose(f);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(5, back->e_values[2]);
  EXPECT_STREQ("long text\nsecond line", back->l_text.get());
  ASSERT_NE(nullptr, back->next);
  EXPECT_STREQ("alias", back->next->a_text.get());
  EXPECT_STREQ("again", back->next->s_text.get());
  ASSERT_NE(nullptr, back->next->next);
  EXPECT_EQ(nullptr, back->next->next->s_text.get());
  EXPECT_EQ(nullptr, back->next->next->next);

  std::unique_ptr<extra_desc> copy;
  // The copy is deep: the texts are equal but held at different addresses.
  extra_desc_copy_list(&copy, back.get());
  extra_desc_copy_list(&copy, copy.get());  // onto itself: unchanged
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(back->l_text.get(), copy->l_text.get());
  EXPECT_STREQ(back->l_text.get(), copy->l_text.get());
  EXPECT_STREQ("again", copy->next->s_text.get());
  EXPECT_EQ(nullptr, copy->next->next->a_text.get());
  // Onto its own tail: the copy is taken before the old list goes.
  extra_desc_copy_list(&copy, copy->next.get());
  ASSERT_NE(nullptr, copy);
  EXPECT_STREQ("alias", copy->a_text.get());
  ASSERT_NE(nullptr, copy->next);
  EXPECT_EQ(nullptr, copy->next->next);

  extra_desc_free_list(&list);
  extra_desc_free_list(&back);
  extra_desc_free_list(&copy);
  extra_desc_free_list(nullptr);
  EXPECT_EQ(nullptr, list);
}

TEST(TaggedFile, ALongExtraListIsDroppedWithoutRecursion)
{
  // Half a million records: a record dropping its successor recursively
  // would run out of stack long before the end.
  std::unique_ptr<extra_desc> list;
  std::unique_ptr<extra_desc> *tail = &list;
  for (int i = 0; i < 500000; i++)
  {
    *tail = std::make_unique<extra_desc>();
    tail = &(*tail)->next;
  }
  extra_desc_free_list(&list);
  EXPECT_EQ(nullptr, list);
}

TEST(TaggedFile, ExtraListTagOrderAndErrors)
{
  temp_dir dir;
  std::string log = dir.file("log.txt");
  zorv_client_set_debug_logfile_name(log.c_str());
  std::unique_ptr<extra_desc> list;
  {
    mem_file m("#S one\n#S two\n#A three\n#S three-s\n#L three-l;\n#Q bad\n#S never\n");
    // A second #S and an #A each open a new record, while #S and #L after #A join it; the bad #Q
    // stops reading at three records.
    EXPECT_EQ(3, fget_extra_list(m.f, &list));
    EXPECT_STREQ("one", list->s_text.get());
    EXPECT_STREQ("two", list->next->s_text.get());
    EXPECT_STREQ("three", list->next->next->a_text.get());
    EXPECT_STREQ("three-l", list->next->next->l_text.get());
  }
  EXPECT_NE(std::string::npos, read_file(log).find("Error in fget_extra_list(), invalid tag 'Q' found."));
  {
    mem_file m("#KEY one two\nfirst text ~Rred~\n#key2\nsecond~\n#end\nx~\n");
    // Each '#' line becomes a record's s_text without the '#', and the tilde text after it becomes
    // the record's l_text; "#end" stops before "x~".
    fget_keyword_list(m.f, &list);
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("KEY one two", list->s_text.get());
    EXPECT_STREQ("first text ~Rred", list->l_text.get());
    ASSERT_NE(nullptr, list->next);
    EXPECT_STREQ("second", list->next->l_text.get());
    EXPECT_EQ(nullptr, list->next->next);
  }
  extra_desc_free_list(&list);
  zorv_client_debug_logfile_close();

  mem_file m("prefix and more\nnext\n");
  // Each call reads one line: the first matches "prefix", and the second, "next", does not.
  EXPECT_EQ(1, fget_line_starts_with(m.f, "prefix"));
  EXPECT_EQ(0, fget_line_starts_with(m.f, "prefix"));
  // Null text never matches, while an empty prefix matches any text.
  EXPECT_EQ(0, text_starts_with(nullptr, ""));
  EXPECT_EQ(1, text_starts_with("abc", ""));
}
