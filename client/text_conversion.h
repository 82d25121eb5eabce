#ifndef CLIENT_TEXT_CONVERSION_H
#define CLIENT_TEXT_CONVERSION_H

#include <wx/string.h>

struct zorv_text_buffer;

// Appends a toolkit string to the buffer as printable 7-bit text.
void wx_string_to_ascii(const wxString &text, zorv_text_buffer *out);
// The same into a plain buffer of the given size; 1 when it all fit.
int wx_string_to_ascii_buffer(const wxString &text, char *out, int size);

#endif
