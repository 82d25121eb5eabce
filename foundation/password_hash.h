#ifndef FOUNDATION_PASSWORD_HASH_H
#define FOUNDATION_PASSWORD_HASH_H

#include "text_buffer.h"

// Full password hash: "00:" + two hex digits N + ":" + salt + ":" + the
// first N lowercase hex digits of SHA-256 of (the two digits + ":" + salt +
// ":" + password). The h1 header is everything before the last ':'. N must
// be at least 32 (0x20, what this program writes). Passwords longer than
// ZORV_PASSWORD_MAX_LENGTH are refused, and so is a salt so long that the
// hashed text would not hold the whole password (the text buffer's limit).
// Reports never show a digest or a password, only a hash's header.

#define ZORV_PASSWORD_MAX_LENGTH 255
#define ZORV_PASSWORD_MIN_DIGITS 32

// Appends "00:20:" + salt + ":" + 32 digits. nullptr salt or password counts as
// "(null)". 0 (nothing appended) for a salt holding ':' or an over-long
// password.
int zorv_make_password_hash(zorv_text_buffer *out, const char *salt, const char *password);

// Append everything before / after the last ':' of a full hash. 0 for
// malformed input (the final hash gives 0 also when it is empty).
int zorv_password_extract_h1_header(zorv_text_buffer *out, const char *full_hash);
int zorv_password_extract_final_hash(zorv_text_buffer *out, const char *full_hash);

// Appends the final hash that an h1 header and a password give; 1, or 0
// after a report.
int zorv_password_regenerate_final_hash_from_h1(zorv_text_buffer *out, const char *h1, const char *password);

// 1 when the password matches the full hash (compared in constant time).
int zorv_check_password_hash(const char *full_hash, const char *password);

// 1 when the password is long enough and not a common one.
int zorv_password_is_acceptable(const char *password);

#endif
