/*
 * Both functions turn a wxString into UTF-8 and hand it to the utf8_to_ascii helpers; a failed
 * conversion is passed on as an empty string.
 */
#include "text_conversion.h"

#include "text_buffer.h"
#include "utf8_to_ascii.h"

void wx_string_to_ascii(const wxString &text, zorv_text_buffer *out)
{
  if (!out)
    return;
  wxScopedCharBuffer utf8 = text.utf8_str();
  utf8_to_ascii(utf8.data() ? utf8.data() : "", out);
}

int wx_string_to_ascii_buffer(const wxString &text, char *out, int size)
{
  wxScopedCharBuffer utf8 = text.utf8_str();
  return utf8_to_ascii_buffer(utf8.data() ? utf8.data() : "", out, size);
}
