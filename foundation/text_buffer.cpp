/*
 * Builds text in the fixed array of a zorv_text_buffer, keeping chars[used] as the NUL after every
 * call. Appends that can overflow stop at index 5999. append and append_char then set the full
 * mark, while the other appends stop short of it.
 */
#include "text_buffer.h"

#include <stdarg.h>
#include <stdio.h>

static const int last_index = ZORV_TEXT_BUFFER_SIZE - 1;

void zorv_text_buffer::append(const char *src)
{
  if (!src)
    src = "(null)";
  // The NUL is copied too, which ends the append. When no NUL comes before used passes 5999, the
  // NUL written at 5999 replaces the last copied character: with used 5998 and "abc", 'a' goes to
  // 5998 and 'b' to 5999, then 0 overwrites 'b' and used stays 6000.
  while (used <= last_index)
  {
    char c = *src++;
    chars[used] = c;
    if (!c)
      return;
    used++;
  }
  chars[last_index] = 0;
}

void zorv_text_buffer::append_char(char c)
{
  if (used > last_index)
    return;
  chars[used++] = c;
  if (used > last_index)
    chars[last_index] = 0;
  else
    chars[used] = 0;
}

void zorv_text_buffer::append_char_bounded(char c)
{
  if (used > last_index - 1)
    return;
  chars[used++] = c;
  chars[used] = 0;
}

void zorv_text_buffer::append_until(const char *src, int stop_at_blank)
{
  // A full mark is pulled back to 5999 here, so a word or line appended to a full buffer clears
  // the full mark.
  if (used > last_index)
    used = last_index;
  if (src)
  {
    for (; used < last_index; src++)
    {
      char c = *src;
      if (!c || c == '\n' || (stop_at_blank && (c == ' ' || c == '\t')))
        break;
      chars[used++] = c;
    }
  }
  chars[used] = 0;
}

void zorv_text_buffer::append_word(const char *src) { append_until(src, 1); }

void zorv_text_buffer::append_line(const char *src) { append_until(src, 0); }

void zorv_text_buffer::append_escaped(const char *src)
{
  static const char hex[] = "0123456789abcdef";
  for (const unsigned char *p = (const unsigned char *)(src ? src : "(null)"); *p; p++)
  {
    int plain = *p >= 32 && *p < 127 && *p != '\\';
    // Room for the whole escape is checked for each byte, so a four-character \xNN is never cut
    // off and append_char never reaches the full mark.
    if (used + (plain ? 1 : 4) > last_index)
      return;
    if (plain)
    {
      append_char((char)*p);
      continue;
    }
    append_char('\\');
    append_char('x');
    append_char(hex[*p >> 4]);
    append_char(hex[*p & 15]);
  }
}

void zorv_text_buffer::append_format(const char *format, ...)
{
  char scratch[1024];
  va_list args;
  va_start(args, format);
  // Output longer than 1023 characters is cut before append sees it.
  vsnprintf(scratch, sizeof(scratch), format, args);
  va_end(args);
  append(scratch);
}

void zorv_text_buffer::assign(const zorv_text_buffer &other)
{
  int n = other.used;
  if (n > last_index)
    n = last_index;
  if (n < 0)
    n = 0;
  for (int i = 0; i < n; i++)
    chars[i] = other.chars[i];
  used = n;
  chars[n] = 0;
}

void zorv_text_buffer::truncate(int n)
{
  if (n < 0)
    n = 0;
  if (n >= used)
    return;
  used = n;
  chars[n] = 0;
}
