#include "pointer_array.h"

#include <string.h>

#include <climits>
#include <utility>

#include "debug_log.h"
#include "text_buffer.h"

zorv_pointer_array::zorv_pointer_array() : items(inline_items), capacity(ZORV_POINTER_ARRAY_INLINE), count(0) {}

int zorv_pointer_array::grow()
{
  if (capacity > INT_MAX / 2)
  {
    zorv_text_buffer msg;
    msg.append_format("Error in zorv_pointer_array::add(), unable to grow the array beyond %d entries.", capacity);
    debug_message(msg.text, LOG_ERROR, LOG_CAT_UTIL);
    return 0;
  }
  std::unique_ptr<void *[]> bigger = std::make_unique<void *[]>((size_t)capacity * 2);
  memcpy(bigger.get(), items, sizeof(void *) * (size_t)count);
  heap = std::move(bigger);
  items = heap.get();
  capacity *= 2;
  return 1;
}

void **zorv_pointer_array::add(void *pointer)
{
  if (count >= capacity && !grow())
    return nullptr;
  items[count++] = pointer;
  return items;
}

int zorv_pointer_array::remove_at(int index)
{
  if (index < 0 || index >= count)
    return 0;
  if (index < count - 1)
    memmove(items + index, items + index + 1, sizeof(void *) * (size_t)(count - 1 - index));
  count--;
  return 1;
}
