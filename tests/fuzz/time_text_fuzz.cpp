// Time periods and dates typed by players.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "text_buffer.h"
#include "time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string text((const char *)data, size);
  // The text is cut at its first NUL.
  text = text.c_str();
  zorv_text_buffer message, out;
  // Starting at -1 means a successful parse must itself store a non-negative period.
  int seconds = -1;
  if (zorv_parse_time_period(text.c_str(), &seconds, &message))
  {
    if (seconds < 0)
      abort();
    // The third argument runs from 0 to 6.
    zorv_format_time_period(&out, seconds, (int)(size % 7));
  }
  out.clear();
  zorv_date_to_numeric(text.c_str(), &out);
  return 0;
}
