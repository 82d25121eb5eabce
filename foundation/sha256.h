#ifndef FOUNDATION_SHA256_H
#define FOUNDATION_SHA256_H

#include <stddef.h>
#include <stdint.h>

#include "text_buffer.h"

#define ZORV_SHA256_DIGEST_BYTES 32
#define ZORV_SHA256_HEX_SIZE 65

// SHA-256 (FIPS 180-4) with the usual init, update and final steps. final
// wipes the context, since it may have held a password.
class zorv_sha256
{
 public:
  zorv_sha256() { init(); }
  ~zorv_sha256();
  void init();
  void update(const void *bytes, size_t count);
  void final(unsigned char digest[ZORV_SHA256_DIGEST_BYTES]);

 private:
  uint64_t bit_count;
  uint32_t state[8];
  unsigned char block[64];
  size_t buffered;

  void transform(const unsigned char *chunk);
};

// The 64 lowercase hex digits of SHA-256 of text (its bytes up to the NUL)
// and a NUL into out (65 bytes).
void zorv_sha256_hex(char out[ZORV_SHA256_HEX_SIZE], const char *text);

// Appends the first count digits (at most 64) of zorv_sha256_hex of text,
// each only while the buffer's length is at most 5998.
void zorv_sha256_hex_append(zorv_text_buffer *out, const char *text, int count);

#endif
