/*
 * Checks the word helpers used on command lines: finding the next or last word, comparing words
 * without case, prefix and list matching, parsing integers, finding and stripping options, star
 * patterns, name keywords, bounded copying and toggling keyword lists. Words are split at spaces
 * and tabs, and newlines split them too except where a helper stops at a line end. Each helper
 * answers NULL input in its own way, as the rows show.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>

#include <string>

#include "owned_text.h"
#include "string_helpers.h"
#include "text_buffer.h"
#include "word_parse.h"

// Turns a NULL result into "<NULL>" so a pointer result compares as a string.
static std::string str(const char *p) { return p ? p : "<NULL>"; }

TEST(WordParse, NextAndLastArg)
{
  // next_arg skips the first word and the whitespace around it and points at what follows, or
  // gives NULL when nothing follows. last_arg points at the start of the last word, which is the
  // same pointer for a one-word text.
  EXPECT_EQ("north ", str(next_arg("  look  north ")));
  EXPECT_EQ("<NULL>", str(next_arg("look")));
  EXPECT_EQ("<NULL>", str(next_arg("   ")));
  EXPECT_EQ("<NULL>", str(next_arg("")));
  EXPECT_EQ("b\nc", str(next_arg("a\tb\nc")));
  EXPECT_EQ("<NULL>", str(next_arg((const char *)nullptr)));
  const char *one = "look";
  EXPECT_EQ(one, last_arg(one));
  EXPECT_EQ("c", str(last_arg("a b\tc")));
  EXPECT_EQ("c ", str(last_arg("a b c ")));

  // next_arg_eol stops at a newline, so a line break before the second word gives NULL.
  EXPECT_EQ("c", str(next_arg_eol("a\tb c")));
  EXPECT_EQ("<NULL>", str(next_arg_eol("a\nb")));
  EXPECT_EQ("<NULL>", str(next_arg_eol("a \nb")));
  EXPECT_EQ("b", str(next_arg_eol("  a  b")));
}

TEST(WordParse, CompareAndPrefixTable)
{
  // Only the first word of each side is compared, without case. Tab and newline end a word, but
  // carriage return does not.
  EXPECT_EQ(1, word_equal_nocase("North", "NORTH east"));
  EXPECT_EQ(0, word_equal_nocase("nor", "north"));
  EXPECT_EQ(1, word_equal_nocase("a\tx", "A\ny"));
  EXPECT_EQ(0, word_equal_nocase("a\r", "a"));  // carriage return is a word character
  EXPECT_EQ(0, same_word(nullptr, "x"));
  EXPECT_EQ(1, word_equal_nocase("", " "));
  std::string long_a(500, 'a');
  EXPECT_EQ(0, word_equal_nocase(long_a.c_str(), long_a.c_str()));  // 400 characters at most

  struct
  {
    const char *a, *b;
    int minimum, length;
  } cases[] = {
      {"n", "north", 2, 0}, {"no", "north", 2, 2}, {"n", "n", 2, 1},   {"N", "north", 0, 1},
      {"nx", "north", 0, 0}, {"", "north", 0, 0},  {"north", "no", 0, 0}, {"deb", "debuglevel", 5, 0},
      {"debug", "debuglevel", 5, 5},
  };
  // The result is the length of a when a is a prefix of b in any case and at least minimum long.
  // An a equal to all of b passes even below the minimum, as "n" in "n" shows. An empty a, a
  // longer a or a stray letter gives 0.
  for (auto &c : cases)
    EXPECT_EQ(c.length, word_prefix_length_min(c.a, c.b, c.minimum)) << c.a << " / " << c.b;
}

TEST(WordParse, ParseInteger)
{
  int v = -7;
  // A lone sign reads as 0 and succeeds, and trailing text is ignored. A leading space or a
  // missing digit fails and leaves the value unchanged. A number too large is clamped and still
  // counts as success.
  EXPECT_EQ(1, parse_integer("+", &v));
  EXPECT_EQ(0, v);
  v = 5;
  EXPECT_EQ(0, parse_integer("-x", &v));
  EXPECT_EQ(5, v);
  EXPECT_EQ(1, parse_integer("12abc", &v));
  EXPECT_EQ(12, v);
  EXPECT_EQ(1, parse_integer("-3", &v));
  EXPECT_EQ(-3, v);
  EXPECT_EQ(0, parse_integer(" 3", &v));
  EXPECT_EQ(1, parse_integer("99999999999999999999", &v));
  EXPECT_EQ(2147483647, v);
  EXPECT_EQ(1, parse_integer("7", nullptr));

  // Telling numbers that fit from clamped ones.
  struct
  {
    const char *text;
    int result;
    int value;
  } cases[] = {
      {"2147483647", 1, INT_MAX},         {"2147483648", -1, INT_MAX},
      {"-2147483648", 1, INT_MIN},        {"-2147483649", -1, INT_MIN},
      {"9999999999", -1, INT_MAX},        {"99999999999999999999", -1, INT_MAX},
      {"-99999999999999999999", -1, INT_MIN}, {"65535", 1, 65535},
      {"x", 0, 42},
  };
  // parse_integer_fits tells the cases apart: 1 for a value that fits, -1 for one clamped to
  // INT_MAX or INT_MIN, and 0 for no number, which leaves out at 42.
  for (auto &c : cases)
  {
    int out = 42;
    EXPECT_EQ(c.result, parse_integer_fits(c.text, &out)) << c.text;
    EXPECT_EQ(c.value, out) << c.text;
  }
}

TEST(WordParse, ListFunctionsArgumentOrders)
{
  // The argument order differs between helpers. prefix_in_word_list, all_prefixes_in_word_list,
  // list_has_word and all_words_in_list take the list first, while prefix_in_word_list_min and
  // word_in_list take the word first.
  EXPECT_EQ(1, prefix_in_word_list("north south", "so"));
  EXPECT_EQ(0, prefix_in_word_list("north south", "east"));
  EXPECT_EQ(0, prefix_in_word_list(nullptr, "so"));
  EXPECT_EQ(1, prefix_in_word_list_min("debugf", "debuglevel debugfilename", 5));
  EXPECT_EQ(0, prefix_in_word_list_min("de", "debuglevel", 5));
  EXPECT_EQ(1, all_prefixes_in_word_list("red blue", "r b"));
  EXPECT_EQ(0, all_prefixes_in_word_list("red blue", "r g"));
  // Given NULL words, all_prefixes_in_word_list reports a match, while all_words_in_list reports
  // none.
  EXPECT_EQ(1, all_prefixes_in_word_list("red", nullptr));
  EXPECT_EQ(0, all_prefixes_in_word_list(nullptr, "r"));
  EXPECT_EQ(1, word_in_list("BLUE", "red blue"));
  EXPECT_EQ(0, word_in_list("blu", "red blue"));
  EXPECT_EQ(1, list_has_word("red blue", "Red"));
  EXPECT_EQ(1, all_words_in_list("red blue green", "green red"));
  EXPECT_EQ(0, all_words_in_list("red blue", "green"));
  EXPECT_EQ(0, all_words_in_list("red", nullptr));
}

TEST(WordParse, DashedOptions)
{
  struct
  {
    const char *word, *name;
    int result;
  } cases[] = {
      {"-v", "verbose", 1},   {"-verbose", "verbose", 1}, {"--verbose", "verbose", 0},
      {"--verb", "--verbose", 1}, {"-verbose", "--verbose", 0}, {"-", "verbose", 0},
      {"-Verbose", "verbose", 0}, {"-vx", "verbose", 0},     {"verbose", "verbose", 0},
      {"-v rest", "verbose", 1},
  };
  // A word with one dash matches when the letters after the dash start the name, with case kept. A
  // name with two dashes is matched only by a word that also has two, and only the first word of
  // the text is read.
  for (auto &c : cases)
    EXPECT_EQ(c.result, dashed_option_equal(c.word, c.name)) << c.word << " / " << c.name;
}

TEST(WordParse, FindOptionTable)
{
  struct
  {
    const char *list, *pattern;
    int flags, found;
    const char *out;
  } cases[] = {
      {"get -force sword", "-force", OPTION_ANYWHERE | OPTION_ABBREVIATE, 1, "get sword"},
      {"get -f sword", "-force", OPTION_ANYWHERE | OPTION_ABBREVIATE, 1, "get sword"},
      {"get --force sword", "-force", OPTION_ANYWHERE | OPTION_ABBREVIATE, 1, "get sword"},
      {"get - sword", "-force", OPTION_ANYWHERE | OPTION_ABBREVIATE, 0, "get - sword"},
      {"get a-force sword", "-force", OPTION_ANYWHERE | OPTION_ABBREVIATE, 0, "get a-force sword"},
      {"-force get", "-force", OPTION_AT_START, 1, "get"},
      {"get -force", "-force", OPTION_AT_START, 0, ""},
      {"get  sword\t-force", "-force", OPTION_AT_END, 1, "get  sword"},
      {"force", "force", OPTION_AT_END, 1, ""},
      {"a b c", "b", OPTION_ANYWHERE, 1, "a c"},
      {"a b c", "x", OPTION_ANYWHERE, 0, "a b c"},
      {"a b c", "bee", OPTION_ANYWHERE | OPTION_ABBREVIATE, 1, "a c"},
      {"a bee c", "b", OPTION_ANYWHERE | OPTION_ABBREVIATE, 0, "a bee c"},
  };
  // The output is the list without the matched word, with the inner spacing kept. Under
  // OPTION_ABBREVIATE the word may be the start of the pattern, so "b" fits "bee" but "bee" does
  // not fit "b". A double dash matches too. When OPTION_AT_START finds nothing, the output stays
  // empty rather than becoming a copy.
  for (auto &c : cases)
  {
    zorv_text_buffer out;
    EXPECT_EQ(c.found, find_option(c.list, &out, c.pattern, c.flags)) << c.list;
    EXPECT_STREQ(c.out, out.text()) << c.list;
  }
  zorv_text_buffer out;
  out.set("keep ");
  find_option("x y", &out, "x", OPTION_AT_START);
  EXPECT_STREQ("keep y", out.text());  // appends, does not clear
  // With a NULL list, extract_option returns 0 and leaves the buffer empty.
  EXPECT_EQ(0, extract_option(nullptr, &out, "x", OPTION_ANYWHERE));
  EXPECT_STREQ("", out.text());
}

TEST(WordParse, StripOptions)
{
  zorv_text_buffer out;
  int found = 0;
  // When an option is found, the stripped text comes from the buffer. When none is found, the
  // input pointer itself comes back. A trailing bare "force" counts, as does "-f" in the middle.
  EXPECT_STREQ("drop sword", strip_force_option("drop sword force", &out, &found));
  EXPECT_EQ(1, found);
  EXPECT_STREQ("drop sword", strip_force_option("drop -f sword", &out, &found));
  EXPECT_EQ(1, found);
  const char *plain = "drop sword";
  EXPECT_EQ(plain, strip_force_option(plain, &out, &found));
  EXPECT_EQ(0, found);
  // A text made only of the option and an empty text both give NULL, and found tells the two
  // apart.
  EXPECT_EQ(nullptr, strip_option("-force", &out, "-force", &found));
  EXPECT_EQ(1, found);
  EXPECT_EQ(nullptr, strip_option("", &out, "-force", &found));
  EXPECT_EQ(0, found);
}

TEST(WordParse, RemoveWordsRemovesEveryOccurrence)
{
  zorv_text_buffer b;
  // Each word of the second list is taken out wherever it occurs, and a NULL text writes "(null)".
  remove_words("a x b x c x", &b, "x c");
  EXPECT_STREQ("a b", b.text());
  b.clear();
  remove_words("alpha beta", &b, "gamma");
  EXPECT_STREQ("alpha beta", b.text());
  b.clear();
  remove_words(nullptr, &b, "x");
  EXPECT_STREQ("(null)", b.text());
}

TEST(WordParse, StarMatchTable)
{
  struct
  {
    const char *text, *pattern;
    int result;
  } cases[] = {
      {"abcbd", "a*bd", 1}, {"abc", "a*d", 0},     {"x", "*", 1},        {"abc", "abc", 1},
      {"abc", "ab", 0},     {"abc", "ABC", 0},     {"axbxc", "a*x*c", 1}, {"ac", "a*b*c", 0},
      {"", "*", 1},         {"abab", "*ab", 1},    {"ab", "a**b", 1},    {"abc", "*b*", 1},
  };
  // '*' matches any run of characters, the empty run included. The rest must match exactly, in
  // case too, across the whole text.
  for (auto &c : cases)
    EXPECT_EQ(c.result, star_match(c.text, c.pattern)) << c.text << " ~ " << c.pattern;
}

TEST(WordParse, NameMatchesKeywords)
{
  // Each keyword must start some word of the name. The "~R" pair before a word is passed over and
  // '-' splits words, so "red" and "hot" match but "Rred" does not. A NULL name counts as a match.
  EXPECT_EQ(1, name_matches_keywords("a ~Rred-hot sword", "red sw"));
  EXPECT_EQ(1, name_matches_keywords("a ~Rred-hot sword", "hot"));
  EXPECT_EQ(0, name_matches_keywords("a ~Rred sword", "Rred"));
  EXPECT_EQ(0, name_matches_keywords("a sword", "shield"));
  EXPECT_EQ(1, name_matches_keywords(nullptr, "x"));
}

TEST(WordParse, SafeStrcpy)
{
  char dest[4];
  // A cut copy keeps size - 1 characters and returns 0, and 1 means the whole source fit. A NULL
  // source leaves dest empty, and a NULL dest or size 0 returns 0.
  EXPECT_EQ(0, safe_strcpy(dest, "abcdef", 4));
  EXPECT_STREQ("abc", dest);
  EXPECT_EQ(1, safe_strcpy(dest, "abc", 4));
  EXPECT_STREQ("abc", dest);
  EXPECT_EQ(0, safe_strcpy(dest, nullptr, 4));
  EXPECT_STREQ("", dest);
  EXPECT_EQ(0, safe_strcpy(nullptr, "a", 4));
  EXPECT_EQ(0, safe_strcpy(dest, "a", 0));
  EXPECT_EQ(0, safe_strcpy_quiet(dest, "secret", 4));
  EXPECT_STREQ("sec", dest);
}

TEST(WordParse, AddRemoveKeywordLine)
{
  zorv_owned_text list("shield sword");
  // Toggles the first word given, without case: a word already present is removed and an absent
  // one is added at the front. Removing the last word leaves a NULL list. "null" in any case
  // deletes the list, a blank line changes nothing, and NULL arguments give NULL.
  EXPECT_STREQ("Keyword removed.", add_remove_keyword_line("sword", &list));
  EXPECT_STREQ("shield", list.get());
  EXPECT_STREQ("Keyword added.", add_remove_keyword_line("sword", &list));
  EXPECT_STREQ("sword shield", list.get());
  EXPECT_STREQ("Keyword removed.", add_remove_keyword_line("SWORD", &list));
  EXPECT_STREQ("Keyword removed.", add_remove_keyword_line("shield", &list));
  EXPECT_EQ(nullptr, list.get());
  EXPECT_STREQ("List is already empty.", add_remove_keyword_line("null", &list));
  EXPECT_STREQ("Keyword added.", add_remove_keyword_line("axe extra", &list));
  EXPECT_STREQ("axe", list.get());
  EXPECT_STREQ("No keyword given.", add_remove_keyword_line("  ", &list));
  EXPECT_STREQ("axe", list.get());
  EXPECT_STREQ("List deleted.", add_remove_keyword_line("NULL", &list));
  EXPECT_EQ(nullptr, list.get());
  EXPECT_EQ(nullptr, add_remove_keyword_line(nullptr, &list));
  EXPECT_EQ(nullptr, add_remove_keyword_line("axe", nullptr));
}
