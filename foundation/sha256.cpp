/*
 * Computes SHA-256 over data fed in any number of pieces. update keeps up to 63 bytes of a partial
 * block and passes each full 64-byte block to transform, which folds it into state. final pads the
 * last block, appends the bit length and writes the digest big-endian. It then wipes and
 * reinitialises the context, so the object can hash again at once. The helpers hash one C string
 * into hex text.
 */
#include "sha256.h"

#include <string.h>

#include "string_helpers.h"

namespace
{
const uint32_t round_constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Reads four bytes as one big-endian word, the form the message schedule uses.
inline uint32_t load_be32(const unsigned char *p)
{
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}
}  // namespace

zorv_sha256::~zorv_sha256() { secure_wipe(this, sizeof(*this)); }

void zorv_sha256::init()
{
  static const uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  memcpy(state, initial, sizeof(state));
  bit_count = 0;
  buffered = 0;
}

void zorv_sha256::transform(const unsigned char *chunk)
{
  uint32_t w[64];
  for (int i = 0; i < 16; i++)
    w[i] = load_be32(chunk + 4 * i);
  // Extends the sixteen message words to sixty-four.
  for (int i = 16; i < 64; i++)
  {
    uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; i++)
  {
    uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + round_constants[i] + w[i];
    uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
  // The schedule holds words of the message, so it is wiped like the block.
  secure_wipe(w, sizeof(w));
}

void zorv_sha256::update(const void *bytes, size_t count)
{
  const unsigned char *p = (const unsigned char *)bytes;
  // A null pointer adds nothing, not even to the bit count.
  if (!p)
    return;
  bit_count += (uint64_t)count * 8;
  if (buffered)
  {
    // Tops up a partial block first. Example: with 60 bytes buffered and count 10, 4 bytes are
    // taken, the block is compressed and 6 bytes are left to buffer.
    size_t take = 64 - buffered < count ? 64 - buffered : count;
    memcpy(block + buffered, p, take);
    buffered += take;
    p += take;
    count -= take;
    if (buffered < 64)
      return;
    transform(block);
    buffered = 0;
  }
  // Whole blocks are compressed straight from the input without copying.
  for (; count >= 64; p += 64, count -= 64)
    transform(p);
  memcpy(block, p, count);
  buffered = count;
}

void zorv_sha256::final(unsigned char digest[ZORV_SHA256_DIGEST_BYTES])
{
  uint64_t bits = bit_count;
  block[buffered++] = 0x80;
  // Handles the case where no room is left for the 8-byte length after the 0x80 byte. Example: 55
  // buffered bytes reach 56 and fit, while 56 reach 57 and need an extra zero-padded block.
  if (buffered > 56)
  {
    memset(block + buffered, 0, 64 - buffered);
    transform(block);
    buffered = 0;
  }
  memset(block + buffered, 0, 56 - buffered);
  // The length in bits goes into the last eight bytes, most significant first.
  for (int i = 0; i < 8; i++)
    block[56 + i] = (unsigned char)(bits >> (56 - 8 * i));
  transform(block);
  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 4; j++)
      digest[4 * i + j] = (unsigned char)(state[i] >> (24 - 8 * j));
  // Wipes everything, then init makes the object ready for a new message.
  secure_wipe(this, sizeof(*this));
  init();
}

void zorv_sha256_hex(char out[ZORV_SHA256_HEX_SIZE], const char *text)
{
  static const char hex[] = "0123456789abcdef";
  unsigned char digest[ZORV_SHA256_DIGEST_BYTES];
  zorv_sha256 ctx;
  // A null text hashes as empty input.
  if (text)
    ctx.update(text, strlen(text));
  ctx.final(digest);
  for (int i = 0; i < ZORV_SHA256_DIGEST_BYTES; i++)
  {
    out[2 * i] = hex[digest[i] >> 4];
    out[2 * i + 1] = hex[digest[i] & 15];
  }
  out[64] = 0;
  secure_wipe(digest, sizeof(digest));
}

void zorv_sha256_hex_append(zorv_text_buffer *out, const char *text, int count)
{
  if (!out || count <= 0)
    return;
  char hex[ZORV_SHA256_HEX_SIZE];
  zorv_sha256_hex(hex, text);
  if (count > 64)
    count = 64;
  for (int i = 0; i < count; i++)
    out->append_char_bounded(hex[i]);
  secure_wipe(hex, sizeof(hex));
}
