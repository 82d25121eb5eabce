// Game text lines the player clicks on go through the URL detector.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "text_buffer.h"
#include "url_detect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string line((const char *)data, size);
  line = line.c_str();  // the detector sees a NUL-terminated line
  int length = (int)line.size();
  zorv_text_buffer out;
  for (int offset = -1; offset <= length; offset++)
  {
    int start = -7, end = -7;
    out.clear();
    if (url_at_offset(&out, line.c_str(), offset, &start, &end))
    {
      if (start < 0 || end >= length || start > offset || offset > end || out.length() != end - start + 1)
        abort();
      if (strncmp(out.text(), line.c_str() + start, (size_t)out.length()) != 0)
        abort();
    }
    else if (out.length() != 0)
      abort();
  }
  return 0;
}
