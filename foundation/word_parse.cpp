// Words of a line of text: the player's commands and the game's lists.
// Index, in file order:
//   Words             is_word_separator, first_word, next_arg, next_arg_eol,
//                     last_arg, word_equal_nocase, same_word
//   Numbers           parse_integer(_fits), hex_digit_value
//   Prefixes, lists   word_prefix_length(_min), prefix_in_word_list(_min),
//                     all_prefixes_in_word_list, word_in_list, list_has_word,
//                     all_words_in_list
//   Options           dashed_option_equal, option_word_matches, find_option,
//                     extract_option, strip_option, strip_force_option
//   Matching          remove_words, star_match, name_matches_keywords,
//                     add_remove_keyword_line
#include "word_parse.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "debug_log.h"
#include "owned_text.h"
#include "text_buffer.h"

// Cap on characters compared per word: word_equal_nocase answers 0 for a word that runs this long,
// and word_prefix_length stops counting here.
static const int max_word_compare = 400;

int is_word_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

static int is_word_end(char c) { return !c || is_word_separator(c); }

// Only ASCII 'A'..'Z' fold, so other bytes compare exactly.
static char fold(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

static const char *skip_separators(const char *p)
{
  while (*p && is_word_separator(*p))
    p++;
  return p;
}

static const char *skip_word(const char *p)
{
  while (!is_word_end(*p))
    p++;
  return p;
}

const char *first_word(const char *text)
{
  if (!text)
    return nullptr;
  text = skip_separators(text);
  return *text ? text : nullptr;
}

const char *next_arg(const char *text)
{
  if (!text)
  {
    debug_message("Error in next_arg(), NULL pointer passed in.", 256, 1);
    return nullptr;
  }
  // Skips any leading blanks, then the first word, then the blanks after it; for "  look  at box"
  // this gives "at box".
  const char *p = skip_separators(skip_word(skip_separators(text)));
  return *p ? p : nullptr;
}

const char *next_arg_eol(const char *text)
{
  if (!text)
  {
    debug_message("Error in next_arg_eol(), NULL pointer passed in.", 256, 1);
    return nullptr;
  }
  // Only spaces are skipped here, so a tab stays inside a word, and a newline right after the
  // skipped spaces counts as no further word.
  const char *p = text;
  while (*p == ' ')
    p++;
  while (*p && *p != ' ' && *p != '\n')
    p++;
  while (*p == ' ')
    p++;
  return (*p && *p != '\n') ? p : nullptr;
}

const char *last_arg(const char *text)
{
  if (!text)
  {
    debug_message("Error in last_arg(), NULL pointer passed in.", 256, 1);
    return nullptr;
  }
  // Starts at the argument itself, so a one-word text, even with leading blanks, comes back
  // unchanged.
  const char *last = text;
  for (const char *p = next_arg(text); p; p = next_arg(p))
    last = p;
  return last;
}

int word_equal_nocase(const char *a, const char *b)
{
  if (!a || !b)
    return 0;
  // Each side's word ends at a separator or the terminator, so "look there" equals "LOOK"; both
  // words must end at the same index.
  for (int i = 0; i < max_word_compare; i++)
  {
    int end_a = is_word_end(a[i]);
    int end_b = is_word_end(b[i]);
    if (end_a || end_b)
      return end_a && end_b;
    if (fold(a[i]) != fold(b[i]))
      return 0;
  }
  return 0;
}

int same_word(const char *a, const char *b) { return word_equal_nocase(a, b); }

int parse_integer(const char *text, int *out) { return parse_integer_fits(text, out) != 0; }

int parse_integer_fits(const char *text, int *out)
{
  if (!text)
    return 0;
  char c = text[0];
  // A '-' must be followed by a digit to count, but '+' is accepted alone; other leading
  // characters, blanks included, mean no number.
  int starts_number = (c >= '0' && c <= '9') || c == '+' ||
                      (c == '-' && text[1] >= '0' && text[1] <= '9');
  if (!starts_number)
    return 0;
  errno = 0;
  long long value = strtoll(text, nullptr, 10);
  // Out-of-range input is clamped, not rejected: "3000000000" stores INT_MAX and returns -1, which
  // parse_integer still turns into 1.
  int fits = errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
  if (value > INT_MAX)
    value = INT_MAX;
  if (value < INT_MIN)
    value = INT_MIN;
  if (out)
    *out = (int)value;
  return fits ? 1 : -1;
}

int hex_digit_value(int c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

int word_prefix_length(const char *a, const char *b)
{
  if (!a || !b)
    return 0;
  // Returns the length of a's first word when it begins b's word, case folded, else 0: "ex"
  // against "examine" gives 2, "examine" against "ex" gives 0, and an empty a gives 0.
  int i = 0;
  while (i < max_word_compare && !is_word_end(a[i]))
  {
    if (is_word_end(b[i]) || fold(a[i]) != fold(b[i]))
      return 0;
    i++;
  }
  return i;
}

int word_prefix_length_min(const char *a, const char *b, int minimum)
{
  int n = word_prefix_length(a, b);
  // A match shorter than minimum survives only when it is all of b's word: "f" against "force"
  // with minimum 2 gives 0, "x" against "x" gives 1.
  if (n && minimum > 0 && n < minimum && !is_word_end(b[n]))
    return 0;
  return n;
}

// Calls test(word of list) for each word of the list; 1 at the first hit.
template <typename Test>
static int any_word_of(const char *list, Test test)
{
  for (const char *w = first_word(list); w; w = next_arg(w))
    if (test(w))
      return 1;
  return 0;
}

int prefix_in_word_list(const char *list, const char *word)
{
  if (!list || !word)
    return 0;
  // Succeeds when word abbreviates any list word; note this function takes (list, word) while the
  // _min form takes (word, list).
  return any_word_of(list, [&](const char *w) { return word_prefix_length(word, w) != 0; });
}

int prefix_in_word_list_min(const char *word, const char *list, int minimum)
{
  if (!list || !word)
    return 0;
  return any_word_of(list, [&](const char *w) { return word_prefix_length_min(word, w, minimum) != 0; });
}

int all_prefixes_in_word_list(const char *list, const char *words)
{
  // No words at all is a vacuous match; otherwise each of them must abbreviate some word of the
  // list.
  if (!words)
    return 1;
  if (!list)
    return 0;
  return !any_word_of(words, [&](const char *w) { return !prefix_in_word_list(list, w); });
}

int word_in_list(const char *word, const char *list)
{
  if (!list || !word)
    return 0;
  return any_word_of(list, [&](const char *w) { return word_equal_nocase(word, w); });
}

int list_has_word(const char *list, const char *word)
{
  if (!list || !word)
    return 0;
  return any_word_of(list, [&](const char *w) { return word_equal_nocase(w, word); });
}

int all_words_in_list(const char *list, const char *words)
{
  // Unlike all_prefixes_in_word_list, a null words argument fails here, though a words text
  // holding no word still matches.
  if (!words || !list)
    return 0;
  return !any_word_of(words, [&](const char *w) { return !list_has_word(list, w); });
}

int dashed_option_equal(const char *word, const char *name)
{
  if (!word || !name || word[0] != '-')
    return 0;
  int name_dashes = 0;
  while (name[name_dashes] == '-')
    name_dashes++;
  int word_dashes = 0;
  while (word[word_dashes] == '-')
    word_dashes++;
  // A name without dashes needs exactly one in the word, otherwise the counts must agree: "-fo"
  // matches "force" and "--fo" matches "--force", but "--fo" does not match "force".
  if (word_dashes != (name_dashes ? name_dashes : 1))
    return 0;
  const char *w = word + word_dashes;
  const char *n = name + name_dashes;
  int i = 0;
  // Case sensitive, and only a space or the terminator ends the word; it must be a non-empty
  // prefix of the name's text.
  while (w[i] && w[i] != ' ' && n[i] && w[i] == n[i])
    i++;
  return i >= 1 && (!w[i] || w[i] == ' ');
}

int option_word_matches(const char *word, const char *pattern, int flags)
{
  if (!word || !pattern)
    return 0;
  if (pattern[0] == '-')
  {
    // An option only ever matches a word that is written as one.
    if (word[0] != '-')
      return 0;
    // Lets a double-dashed word match: "--force" against "-force" compares "-force" with "-force".
    if (word_equal_nocase(word + 1, pattern))
      return 1;
    // Needs at least two characters unless the pattern is that short: "-f" abbreviates "-force", a
    // lone "-" does not.
    if (flags & OPTION_ABBREVIATE)
      return word_prefix_length_min(word, pattern, 2) != 0;
    return word_equal_nocase(word, pattern);
  }
  if (flags & OPTION_ABBREVIATE)
    return word_prefix_length(word, pattern) != 0;
  return word_equal_nocase(word, pattern);
}

// Appends the list and cuts it before the blanks that precede its last word.
static void append_without_last_word(const char *list, zorv_text_buffer *out)
{
  // Where the list starts inside out, held within the buffer so base still points into its text.
  int start = out->length() > ZORV_TEXT_BUFFER_SIZE - 1 ? ZORV_TEXT_BUFFER_SIZE - 1 : out->length();
  out->append(list);
  const char *base = out->text() + start;
  const char *last = last_arg(base);
  int cut = start;
  if (last != base)
  {
    cut = (int)(last - out->text());
    while (cut > start && (out->text()[cut - 1] == ' ' || out->text()[cut - 1] == '\t'))
      cut--;
  }
  out->truncate(cut);
}

int find_option(const char *list, zorv_text_buffer *out, const char *pattern, int flags)
{
  if (!list || !out || !pattern)
    return 0;
  const char *first = skip_separators(list);
  // The first word is tried before the last, so a one-word list that matches takes this branch and
  // leaves out empty.
  if ((flags & (OPTION_AT_START | OPTION_ANYWHERE)) && option_word_matches(first, pattern, flags))
  {
    const char *rest = next_arg(first);
    if (rest)
      out->append(rest);
    return 1;
  }
  if ((flags & (OPTION_AT_END | OPTION_ANYWHERE)) && option_word_matches(last_arg(first), pattern, flags))
  {
    // For "get sword -force" this leaves "get sword" in out.
    append_without_last_word(list, out);
    return 1;
  }
  if (!(flags & OPTION_ANYWHERE))
    return 0;
  // Middle words are copied back with single spaces, so out holds the rebuilt list even when
  // nothing matches; for "get -force sword" the result is "get sword".
  out->append_word(first);
  for (const char *w = next_arg(first); w; w = next_arg(w))
  {
    if (option_word_matches(w, pattern, flags))
    {
      const char *rest = next_arg(w);
      if (rest)
      {
        out->append_char(' ');
        out->append(rest);
      }
      return 1;
    }
    out->append_char(' ');
    out->append_word(w);
  }
  return 0;
}

int extract_option(const char *list, zorv_text_buffer *out, const char *pattern, int flags)
{
  if (!out)
    return 0;
  // Cleared first so that out holds only this call's result.
  out->clear();
  if (!list || !pattern)
    return 0;
  return find_option(list, out, pattern, flags);
}

const char *strip_option(const char *list, zorv_text_buffer *out, const char *pattern, int *found)
{
  if (found)
    *found = 0;
  if (!list || !*list || !out)
    return nullptr;
  out->clear();
  if (!pattern || !find_option(list, out, pattern, OPTION_ANYWHERE | OPTION_ABBREVIATE))
    return list;
  if (found)
    *found = 1;
  // Returns the original list when the option is absent, and nullptr when the option was its only
  // word.
  return out->length() ? out->text() : nullptr;
}

const char *strip_force_option(const char *list, zorv_text_buffer *out, int *found)
{
  if (!out)
    return nullptr;
  out->clear();
  // A bare "force" is honoured only as the last word and exactly; "-force" is then searched
  // anywhere and may be abbreviated, so "-f" matches.
  if (find_option(list, out, "force", OPTION_AT_END))
  {
    if (found)
      *found = 1;
    return out->text();
  }
  return strip_option(list, out, "-force", found);
}

void remove_words(const char *text, zorv_text_buffer *buffer, const char *words)
{
  if (!buffer)
    return;
  // The buffer is not cleared, so text lands after whatever it already holds.
  buffer->append(text);
  zorv_text_buffer scratch;
  for (const char *w = first_word(words); w; w = next_arg(w))
  {
    // Each success removes one word, so a buffer runs out of them in time.
    for (int round = 0; round < ZORV_TEXT_BUFFER_SIZE; round++)
    {
      scratch.clear();
      // Whole, case-folded words are removed one at a time; each removal rebuilds the buffer,
      // collapsing blanks around it.
      if (!find_option(buffer->text(), &scratch, w, OPTION_ANYWHERE))
        break;
      buffer->assign(scratch);
    }
  }
}

int star_match(const char *text, const char *pattern)
{
  if (!text || !pattern)
    return 0;
  const char *star = strchr(pattern, '*');
  if (!star)
    return strcmp(text, pattern) == 0;
  size_t lead = (size_t)(star - pattern);
  // Case sensitive. Text before the first star must open the text, each middle segment takes its
  // first later occurrence, and the last must close it: "a*c" matches "abc".
  if (strncmp(text, pattern, lead) != 0)
    return 0;
  text += lead;
  const char *segment = star + 1;
  for (;;)
  {
    const char *next_star = strchr(segment, '*');
    if (!next_star)
    {
      // The last segment must reach the end of the text.
      size_t seg_len = strlen(segment);
      size_t text_len = strlen(text);
      return seg_len <= text_len && strcmp(text + text_len - seg_len, segment) == 0;
    }
    size_t seg_len = (size_t)(next_star - segment);
    // An empty segment, from "**", matches without moving.
    if (seg_len)
    {
      const char *hit = nullptr;
      for (const char *p = text; *p; p++)
        if (strncmp(p, segment, seg_len) == 0)
        {
          hit = p;
          break;
        }
      if (!hit)
        return 0;
      text = hit + seg_len;
    }
    segment = next_star + 1;
  }
}

static int is_alnum_ascii(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int name_matches_keywords(const char *name, const char *keywords)
{
  // A null name matches anything, a null keyword list nothing.
  if (!name)
    return 1;
  if (!keywords)
    return 0;
  // The name's words without punctuation and colour codes ("~R").
  zorv_text_buffer words;
  for (const char *p = name; *p; p++)
  {
    // A '~' followed by an uppercase letter becomes one space, like punctuation, so "~Ra
    // red-handled axe" gives the words a, red, handled and axe, and "hand axe" matches it.
    if (*p == '~' && p[1] >= 'A' && p[1] <= 'Z')
    {
      p++;
      words.append_char_bounded(' ');
    }
    else
      words.append_char_bounded(is_alnum_ascii(*p) ? *p : ' ');
  }
  return all_prefixes_in_word_list(words.text(), keywords);
}

const char *add_remove_keyword_line(const char *keyword, zorv_owned_text *list)
{
  if (!keyword || !list)
  {
    debug_message("Error in add_remove_keyword_line(), null dest?", 4, 1);
    return nullptr;
  }
  // Only the first word of the argument is used.
  const char *key = first_word(keyword);
  if (!key)
    return "No keyword given.";
  // Any case of NULL deletes the list; it is cleared even when it already held no word, since it
  // may still hold only blanks.
  if (same_word(key, "NULL"))
  {
    if (!first_word(*list))
    {
      list->clear();
      return "List is already empty.";
    }
    list->clear();
    return "List deleted.";
  }
  zorv_text_buffer rebuilt;
  if (list_has_word(*list, key))
  {
    // Every copy of the keyword goes, case folded: "sword Blade blade" with "blade" becomes
    // "sword", and an emptied list becomes absent.
    for (const char *w = first_word(*list); w; w = next_arg(w))
    {
      if (word_equal_nocase(w, key))
        continue;
      if (rebuilt.length())
        rebuilt.append_char(' ');
      rebuilt.append_word(w);
    }
    list->set(rebuilt.length() ? rebuilt.text() : nullptr);
    return "Keyword removed.";
  }
  // A new keyword goes to the front: "axe" added to "sword blade" gives "axe sword blade".
  rebuilt.append_word(key);
  if (first_word(*list))
  {
    rebuilt.append_char(' ');
    rebuilt.append(*list);
  }
  list->set(rebuilt.text());
  return "Keyword added.";
}
