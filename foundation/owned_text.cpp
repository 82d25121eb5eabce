/*
 * Copies the text and its terminator into a new array, and only then replaces the held one.
 */
#include "owned_text.h"

#include <string.h>

void zorv_owned_text::set(const char *text)
{
  if (!text)
  {
    data.reset();
    return;
  }
  size_t length = strlen(text);
  std::unique_ptr<char[]> copy = std::make_unique<char[]>(length + 1);
  memcpy(copy.get(), text, length + 1);
  data = std::move(copy);
}
