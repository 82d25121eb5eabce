#ifndef FOUNDATION_UTF8_TO_ASCII_H
#define FOUNDATION_UTF8_TO_ASCII_H

#include <stdint.h>

#include "text_buffer.h"

// Reduces UTF-8 text to printable 7-bit ASCII by a fixed table: printable
// ASCII stays, tab, line feed and carriage return stay, Latin letters lose
// their diacritics (umlauts become two letters), typographic punctuation
// becomes its plain form and everything else becomes '.'.

// Decodes one sequence at text into *code_point and returns the position
// after it; nullptr at the terminating NUL. Broken sequences decode leniently
// and never read past the NUL.
const char *utf8_decode_char(const char *text, uint32_t *code_point);

// The character standing for a code point below 128 that is not printable,
// or 0 when it is dropped.
char ascii_control_class(uint32_t code_point);

// The replacement text for a code point of 128 or more, or nullptr.
const char *unicode_to_ascii(uint32_t code_point);

// Appends the converted text to out (within the buffer's limits).
void utf8_to_ascii(const char *text, zorv_text_buffer *out);

// Writes the converted text into buffer (size bytes, NUL-terminated) and
// returns the number of characters written.
int utf8_to_ascii_buffer(const char *text, char *buffer, int size);

#endif
