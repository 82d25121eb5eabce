// Base64 text from outside: decoding never writes past its output, and
// encoding what was decoded gives it back.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "base64.h"
#include "text_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string text((const char *)data, size);
  // Assigning the C string back keeps only the bytes before the first NUL, since the decoder reads
  // a NUL-ended string.
  text = text.c_str();
  // Each size is tried as the decoder's whole output room, from a single byte up to 4096.
  int sizes[] = {1, 2, 3, 16, 4096};
  for (int room : sizes)
  {
    unsigned char *out = (unsigned char *)malloc((size_t)room);
    int n = zorv_base64_decode(out, room, text.c_str());
    // A negative count or one above the room means the decoder failed to keep within its output.
    if (n < 0 || n > room)
      abort();
    if (n > 0)
    {
      zorv_text_buffer encoded;
      zorv_base64_encode(&encoded, out, n);
      // The largest room is 4096, so any decoded count fits here.
      unsigned char again[4096];
      if (zorv_base64_decode(again, (int)sizeof(again), encoded.text()) != n || memcmp(again, out, (size_t)n) != 0)
        abort();
    }
    free(out);
  }
  zorv_text_buffer appended;
  zorv_base64_decode_append(&appended, text.c_str());
  if (appended.length() > 5999)
    abort();
  zorv_text_buffer encoded;
  // Encoding the raw bytes, NULs included, covers lengths the string-based decoding never sees.
  zorv_base64_encode(&encoded, data, (int)size);
  return 0;
}
