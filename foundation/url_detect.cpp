#include "url_detect.h"

#include <string.h>

#include "text_buffer.h"

int is_url_char(char c)
{
  if (c < '#' || c > '~')
    return 0;
  return c != '\'' && c != '*' && c != '<' && c != '>' && c != '`';
}

int has_url_scheme(const char *text)
{
  if (!text)
    return 0;
  return !strncmp(text, "http://", 7) || !strncmp(text, "https://", 8) || !strncmp(text, "ftp://", 6);
}

static int is_lower(char c) { return c >= 'a' && c <= 'z'; }
static int is_digit(char c) { return c >= '0' && c <= '9'; }
static int is_digit_1_9(char c) { return c >= '1' && c <= '9'; }

// Walks left from the offset to the scheme or the start of the run.
static int find_start(const char *line, int offset)
{
  int start = offset;
  while (!has_url_scheme(line + start) && start > 0 && is_url_char(line[start - 1]))
    start--;
  return start;
}

static void trim(const char *line, int *start, int *end)
{
  while (*start < *end && strchr("()[]{},.?", line[*start]))
    (*start)++;
  if (*start == *end)
    return;
  while (*start < *end && strchr(",.?", line[*end]))
    (*end)--;
}

// Where bracket counting begins: after the first '/' that does not open
// "://", or at the start when there is none.
static int bracket_count_start(const char *line, int start, int end)
{
  for (int i = start; i <= end; i++)
  {
    if (line[i] != '/')
      continue;
    int opens_scheme = i > start && line[i - 1] == ':' && line[i + 1] == '/';
    if (!opens_scheme)
      return i + 1;
  }
  return start;
}

// Cuts the URL before the first closing bracket without its opening one.
static void balance_brackets(const char *line, int start, int *end)
{
  static const char opening[] = "([{";
  static const char closing[] = ")]}";
  int depth[3] = {0, 0, 0};
  for (int i = bracket_count_start(line, start, *end); i <= *end; i++)
  {
    const char *o = strchr(opening, line[i]);
    const char *c = strchr(closing, line[i]);
    if (o && line[i])
      depth[o - opening]++;
    else if (c && line[i])
    {
      if (depth[c - closing] == 0)
      {
        *end = i - 1;
        return;
      }
      depth[c - closing]--;
    }
  }
}

// ":" followed by a digit 1..9, more digits, then the end or '/'.
static int port_then_end(const char *p)
{
  if (p[0] != ':' || !is_digit_1_9(p[1]))
    return 0;
  p += 2;
  while (is_digit(*p))
    p++;
  return !*p || *p == '/';
}

// A bare host name: no leading '-', every ':' opens a port, no "..", and
// some '.' followed by a 2 to 4 letter lowercase suffix ends the host.
static int looks_like_host(const char *text)
{
  if (text[0] == '-')
    return 0;
  for (const char *p = text; *p; p++)
  {
    if (*p == ':' && !is_digit_1_9(p[1]))
      return 0;
    if (p[0] == '.' && p[1] == '.')
      return 0;
  }
  for (const char *p = text; *p; p++)
  {
    if (*p != '.')
      continue;
    int letters = 0;
    while (is_lower(p[1 + letters]))
      letters++;
    const char *after = p + 1 + letters;
    if (letters >= 2 && letters <= 4 && (!*after || *after == '/' || port_then_end(after)))
      return 1;
  }
  return 0;
}

static int restore(zorv_text_buffer *buffer, int length)
{
  buffer->truncate(length);
  return 0;
}

int url_at_offset(zorv_text_buffer *buffer, const char *line, int offset, int *out_start, int *out_end)
{
  if (!buffer || !line || offset < 0 || buffer->is_full())
    return 0;
  int line_length = (int)strlen(line);
  if (offset >= line_length || !is_url_char(line[offset]))
    return 0;
  int start = find_start(line, offset);
  int end = offset;
  while (is_url_char(line[end + 1]))
    end++;
  trim(line, &start, &end);
  balance_brackets(line, start, &end);
  if (offset < start || offset > end)
    return 0;
  int scheme = has_url_scheme(line + start);
  if (!scheme && memchr(line + start, '@', (size_t)(end - start)))
    return 0;
  int before = buffer->length();
  int dots = 0;
  for (int i = start; i <= end; i++)
  {
    buffer->append_char_bounded(line[i]);
    dots += line[i] == '.';
  }
  if (!dots)
    return restore(buffer, before);
  const char *url = buffer->text() + before;
  if (!has_url_scheme(url) && strncmp(url, "www.", 4) != 0 && !looks_like_host(url))
    return restore(buffer, before);
  if (out_start)
    *out_start = start;
  if (out_end)
    *out_end = end;
  return 1;
}
