#ifndef FOUNDATION_STRING_HELPERS_H
#define FOUNDATION_STRING_HELPERS_H

#include <stddef.h>

// Copies at most size characters; 1 when the whole text fit, otherwise the
// destination holds the first size - 1 characters and the overflow (with the
// source text) is reported.
int safe_strcpy(char *dest, const char *src, int size);
// The same copy for secrets (passwords, keys, hashes): a report names only
// lengths, never the text.
int safe_strcpy_quiet(char *dest, const char *src, int size);

// Overwrites memory in a way the compiler may not drop (buffers that held a
// password or a key).
void secure_wipe(void *data, size_t size);

#endif
