/*
 * Keeps pointers in the inline block until it fills, then moves them to heap storage that doubles
 * each time it runs out; removal shifts entries down and never shrinks the storage.
 */
#include "pointer_array.h"

#include <string.h>

#include <climits>
#include <utility>

#include "debug_log.h"
#include "text_buffer.h"

zorv_pointer_array::zorv_pointer_array() : items(inline_items), room(ZORV_POINTER_ARRAY_INLINE), used(0) {}

int zorv_pointer_array::grow()
{
  // Doubling a room above INT_MAX / 2 would overflow int, so growth stops there and add fails.
  if (room > INT_MAX / 2)
  {
    zorv_text_buffer msg;
    msg.append_format("Error in zorv_pointer_array::add(), unable to grow the array beyond %d entries.", room);
    debug_message(msg.text(), LOG_ERROR, LOG_CAT_UTIL);
    return 0;
  }
  std::unique_ptr<void *[]> bigger = std::make_unique<void *[]>((size_t)room * 2);
  // Entries are copied before heap is replaced, because items may be the old heap block that the
  // assignment frees; the 65th add, for example, moves 64 entries into 128 slots.
  memcpy(bigger.get(), items, sizeof(void *) * (size_t)used);
  heap = std::move(bigger);
  items = heap.get();
  room *= 2;
  return 1;
}

void **zorv_pointer_array::add(void *pointer)
{
  if (used >= room && !grow())
    return nullptr;
  items[used++] = pointer;
  return items;
}

void zorv_pointer_array::truncate(int n)
{
  if (n >= 0 && n < used)
    used = n;
}

int zorv_pointer_array::remove_at(int index)
{
  if (index < 0 || index >= used)
    return 0;
  if (index < used - 1)
    memmove(items + index, items + index + 1, sizeof(void *) * (size_t)(used - 1 - index));
  used--;
  return 1;
}
