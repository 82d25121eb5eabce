/*
 * Bounded string copies that report their failures through debug_message, and a memory wipe.
 */
#include "string_helpers.h"

#include <string.h>

#include "debug_log.h"
#include "text_buffer.h"

// Shared body: returns 1 on a complete copy, 0 on overflow (or -1 for an
// argument error already reported).
static int copy_bounded(char *dest, const char *src, int size)
{
  if (!dest)
  {
    debug_message("Error in safe_strcpy(), NULL dest.", 4, 1);
    return -1;
  }
  if (size < 1)
  {
    debug_message("Error in safe_strcpy(), dest too short.", 4, 1);
    return -1;
  }
  if (!src)
  {
    dest[0] = 0;
    debug_message("Error in safe_strcpy(), NULL src.", 4, 1);
    return -1;
  }
  // The NUL is copied with the text. Example: size 4 and "abc" copy a, b, c and NUL and return 1.
  // Size 4 and "abcdef" fill four bytes, then the last becomes NUL, leaving "abc" and returning 0.
  for (int i = 0; i < size; i++)
  {
    dest[i] = src[i];
    if (!src[i])
      return 1;
  }
  dest[size - 1] = 0;
  return 0;
}

int safe_strcpy(char *dest, const char *src, int size)
{
  int result = copy_bounded(dest, src, size);
  // An argument error (-1) gives 0 after its own report; only an overflow goes on to the longer
  // report.
  if (result)
    return result > 0;
  zorv_text_buffer msg;
  msg.set("Error in safe_strcpy(), src overflow. String was: ->");
  msg.append(src);
  msg.append("<-");
  debug_message(msg.text(), 4, 1);
  return 0;
}

int safe_strcpy_quiet(char *dest, const char *src, int size)
{
  int result = copy_bounded(dest, src, size);
  if (result)
    return result > 0;
  zorv_text_buffer msg;
  msg.append_format("Error in safe_strcpy(), src overflow. %d characters into %d.",
                    (int)strlen(src), size);
  debug_message(msg.text(), 4, 1);
  return 0;
}

void secure_wipe(void *data, size_t size)
{
  volatile unsigned char *p = (volatile unsigned char *)data;
  while (size--)
    *p++ = 0;
}
