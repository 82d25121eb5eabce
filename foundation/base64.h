#ifndef FOUNDATION_BASE64_H
#define FOUNDATION_BASE64_H

struct zorv_text_buffer;

// Appends the standard base64 text (with '=' padding) of count bytes; 1 when
// everything fit in the buffer.
int zorv_base64_encode(zorv_text_buffer *buffer, const unsigned char *bytes, int count);
int zorv_base64_encode_string(zorv_text_buffer *buffer, const char *text);

// Decoding stops at the first '=' or the end of the text; characters outside
// the alphabet count as 'A'. The number of bytes stored, or 0 when the text
// is empty or does not fit in size bytes.
int zorv_base64_decode(unsigned char *out, int size, const char *text);
// Appends the decoded bytes; 1 when everything fit.
int zorv_base64_decode_append(zorv_text_buffer *buffer, const char *text);

#endif
