#ifndef DISPLAY_TOOLKIT_TEXT_CONVERSION_H
#define DISPLAY_TOOLKIT_TEXT_CONVERSION_H

#include <wx/string.h>

struct zorv_text_buffer;

// Appends a toolkit string to the buffer as printable 7-bit text; a string
// that cannot be converted to UTF-8 appends nothing.
void wx_string_to_ascii(const wxString &text, zorv_text_buffer *out);
// The same into a plain buffer of size bytes (always NUL-terminated when
// size is at least 1); the number of characters written.
int wx_string_to_ascii_buffer(const wxString &text, char *out, int size);

#endif
