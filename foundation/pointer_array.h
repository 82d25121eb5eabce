#ifndef FOUNDATION_POINTER_ARRAY_H
#define FOUNDATION_POINTER_ARRAY_H

#include <memory>

#define ZORV_POINTER_ARRAY_INLINE 64

// A growable array of pointers that needs no heap memory for its first 64
// entries. It can be neither copied nor moved: items may point into the
// object itself.
class zorv_pointer_array
{
 public:
  zorv_pointer_array();
  zorv_pointer_array(const zorv_pointer_array &) = delete;
  zorv_pointer_array &operator=(const zorv_pointer_array &) = delete;
  zorv_pointer_array(zorv_pointer_array &&) = delete;
  zorv_pointer_array &operator=(zorv_pointer_array &&) = delete;

  // Stores the pointer at the end, doubling the storage when it is full.
  // Returns items; nullptr (after a report) when the array could not grow, in
  // which case nothing changed.
  void **add(void *pointer);
  // Removes the entry at index, moving the later ones down. 1 when removed,
  // 0 for an index outside 0..count-1.
  int remove_at(int index);
  // Keeps the first n entries (nothing for n at or above the count).
  void truncate(int n);

  int count() const { return used; }
  int capacity() const { return room; }
  // The entry at index 0..count-1.
  void *at(int index) const { return items[index]; }
  // 1 while the entries are in the object itself.
  int is_inline() const { return items == inline_items; }

 private:
  void *inline_items[ZORV_POINTER_ARRAY_INLINE];
  void **items;  // inline_items or heap
  int room;
  int used;
  // The storage past the inline entries, once the array outgrew them.
  std::unique_ptr<void *[]> heap;

  int grow();
};

#endif
