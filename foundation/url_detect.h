#ifndef FOUNDATION_URL_DETECT_H
#define FOUNDATION_URL_DETECT_H

struct zorv_text_buffer;

// Characters that may stand in a detected URL.
int is_url_char(char c);
// 1 when the text begins "http://", "https://" or "ftp://".
int has_url_scheme(const char *text);
// Finds the web address around line[offset] and appends it to buffer; its
// first and last positions in the line go to start and end (each may be
// nullptr). 0, with the buffer as it was, when there is none.
int url_at_offset(zorv_text_buffer *buffer, const char *line, int offset, int *start, int *end);

#endif
