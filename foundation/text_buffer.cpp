#include "text_buffer.h"

#include <stdarg.h>
#include <stdio.h>

static const int last_index = ZORV_TEXT_BUFFER_SIZE - 1;

void zorv_text_buffer::append(const char *src)
{
  if (!src)
    src = "(null)";
  while (length <= last_index)
  {
    char c = *src++;
    text[length] = c;
    if (!c)
      return;
    length++;
  }
  text[last_index] = 0;
}

void zorv_text_buffer::append_char(char c)
{
  if (length > last_index)
    return;
  text[length++] = c;
  if (length > last_index)
    text[last_index] = 0;
  else
    text[length] = 0;
}

void zorv_text_buffer::append_char_bounded(char c)
{
  if (length > last_index - 1)
    return;
  text[length++] = c;
  text[length] = 0;
}

void zorv_text_buffer::append_until(const char *src, int stop_at_blank)
{
  if (length > last_index)
    length = last_index;
  if (src)
  {
    for (; length < last_index; src++)
    {
      char c = *src;
      if (!c || c == '\n' || (stop_at_blank && (c == ' ' || c == '\t')))
        break;
      text[length++] = c;
    }
  }
  text[length] = 0;
}

void zorv_text_buffer::append_word(const char *src) { append_until(src, 1); }

void zorv_text_buffer::append_line(const char *src) { append_until(src, 0); }

void zorv_text_buffer::append_escaped(const char *src)
{
  static const char hex[] = "0123456789abcdef";
  for (const unsigned char *p = (const unsigned char *)(src ? src : "(null)"); *p; p++)
  {
    int plain = *p >= 32 && *p < 127 && *p != '\\';
    if (length + (plain ? 1 : 4) > last_index)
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
  vsnprintf(scratch, sizeof(scratch), format, args);
  va_end(args);
  append(scratch);
}

void zorv_text_buffer::assign(const zorv_text_buffer &other)
{
  int n = other.length;
  if (n > last_index)
    n = last_index;
  if (n < 0)
    n = 0;
  for (int i = 0; i < n; i++)
    text[i] = other.text[i];
  length = n;
  text[n] = 0;
}

void zorv_text_buffer::truncate(int n)
{
  if (n < 0)
    n = 0;
  if (n >= length)
    return;
  length = n;
  text[n] = 0;
}
