/*
 * Encodes bytes or C strings as base64 into a bounded text buffer, and decodes base64 into a byte
 * array or the same kind of buffer. Both decoders share decode_each, which turns the text into
 * bytes through a sink callback. The array decoder's sink detects a full array, while the buffer
 * decoder relies on the buffer's bounded append.
 */
#include "base64.h"

#include <string.h>

#include "text_buffer.h"

static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static const int last_storable = ZORV_TEXT_BUFFER_SIZE - 2;  // 5998

int zorv_base64_encode(zorv_text_buffer *buffer, const unsigned char *bytes, int count)
{
  if (!buffer || !bytes)
    return 0;
  // Once the buffer holds 5999 characters nothing more can be stored.
  for (int i = 0; i < count && buffer->length() <= last_storable; i += 3)
  {
    // Bytes are packed big-endian into 24 bits, and a short final group leaves the missing bytes
    // zero and pads with '='. Example: the single byte 0x4D gives group 0x4D0000, the 6-bit values
    // 19 and 16, and the text "TQ==".
    int left = count - i;
    unsigned group = (unsigned)bytes[i] << 16;
    if (left > 1)
      group |= (unsigned)bytes[i + 1] << 8;
    if (left > 2)
      group |= bytes[i + 2];
    buffer->append_char_bounded(alphabet[(group >> 18) & 63]);
    buffer->append_char_bounded(alphabet[(group >> 12) & 63]);
    buffer->append_char_bounded(left > 1 ? alphabet[(group >> 6) & 63] : '=');
    buffer->append_char_bounded(left > 2 ? alphabet[group & 63] : '=');
  }
  return buffer->length() < ZORV_TEXT_BUFFER_SIZE - 1;
}

int zorv_base64_encode_string(zorv_text_buffer *buffer, const char *text)
{
  if (!text)
    return 0;
  size_t length = strlen(text);
  // Longer strings cannot be passed as the int count.
  if (length > 0x7fffffff)
    return 0;
  return zorv_base64_encode(buffer, (const unsigned char *)text, (int)length);
}

static unsigned decode_value(char c)
{
  if (c >= 'A' && c <= 'Z')
    return (unsigned)(c - 'A');
  if (c >= 'a' && c <= 'z')
    return (unsigned)(c - 'a' + 26);
  if (c >= '0' && c <= '9')
    return (unsigned)(c - '0' + 52);
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return 0;
}

// Feeds the decoded bytes of text to sink one by one; stops when sink
// returns 0 and gives 0 then.
template <typename Sink>
static int decode_each(const char *text, Sink sink)
{
  unsigned bits = 0;
  int pending = 0;
  for (const char *p = text; *p && *p != '='; p++)
  {
    // Only the last 24 bits are kept, and pending counts the bits not yet emitted. With "TQ", bits
    // becomes 19<<6|16 = 1232 and pending becomes 12, so the byte 1232>>4 = 0x4D is emitted and 4
    // bits stay pending. Bits left over at the end are dropped.
    bits = (bits << 6 | decode_value(*p)) & 0xffffff;
    pending += 6;
    if (pending >= 8)
    {
      pending -= 8;
      if (!sink((unsigned char)(bits >> pending), p + 1))
        return 0;
    }
  }
  return 1;
}

int zorv_base64_decode(unsigned char *out, int size, const char *text)
{
  if (!out || !text || !text[0] || text[0] == '=' || size <= 0)
    return 0;
  int count = 0;
  // -1 means the array never filled while text remained, so count is the answer.
  int result = -1;
  decode_each(text, [&](unsigned char byte, const char *rest) {
    out[count++] = byte;
    if (count < size || !*rest)
      return 1;
    // Full with text left: only padding may follow.
    result = *rest == '=' ? count : 0;
    return 0;
  });
  return result < 0 ? count : result;
}

int zorv_base64_decode_append(zorv_text_buffer *buffer, const char *text)
{
  if (!buffer || !text)
    return 0;
  decode_each(text, [&](unsigned char byte, const char *) {
    buffer->append_char_bounded((char)byte);
    return 1;
  });
  return buffer->length() <= last_storable;
}
