/*
 * Converts a toolkit string to 7-bit text by encoding it as UTF-8 and keeping only bytes 32 to
 * 126. Every multi-byte character and every control byte, tab and newline included, is dropped.
 */
#include "text_conversion.h"

#include "text_buffer.h"

// Interim form: keeps the printable ASCII bytes of the UTF-8 text.
static void append_printable(const char *utf8, zorv_text_buffer *out)
{
  for (const unsigned char *p = (const unsigned char *)utf8; *p; p++)
    if (*p >= 32 && *p < 127)
      out->append_char_bounded((char)*p);
}

void wx_string_to_ascii(const wxString &text, zorv_text_buffer *out)
{
  if (!out)
    return;
  wxScopedCharBuffer utf8 = text.utf8_str();
  append_printable(utf8.data() ? utf8.data() : "", out);
}

int wx_string_to_ascii_buffer(const wxString &text, char *out, int size)
{
  if (!out || size < 1)
    return 0;
  zorv_text_buffer converted;
  wx_string_to_ascii(text, &converted);
  // Copies at most size - 1 characters: with size 5, a 6-character result copies 4, terminates
  // them and returns 0.
  int n = converted.length < size - 1 ? converted.length : size - 1;
  for (int i = 0; i < n; i++)
    out[i] = converted.text[i];
  out[n] = 0;
  return n == converted.length;
}
