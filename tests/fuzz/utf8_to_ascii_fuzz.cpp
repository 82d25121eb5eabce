// Typed lines, the clipboard and file names arrive as arbitrary bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "text_buffer.h"
#include "utf8_to_ascii.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string text((const char *)data, size);
  zorv_text_buffer out;
  utf8_to_ascii(text.c_str(), &out);
  // Every output byte, up to the buffer's limit, must be printable ASCII, a tab, a newline or a
  // carriage return.
  for (int i = 0; i < out.length() && i < ZORV_TEXT_BUFFER_SIZE - 1; i++)
  {
    unsigned char c = (unsigned char)out.text()[i];
    if (!(c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 126)))
      abort();
  }
  char buf[7];
  // Sizes 0 to 7 stay within buf. The result must be 0 to 6 and, for a nonzero size, equal
  // strlen(buf).
  int n = utf8_to_ascii_buffer(text.c_str(), buf, (int)(size % 8));
  if (n < 0 || n > 6 || (size % 8 && (int)strlen(buf) != n))
    abort();
  return 0;
}
