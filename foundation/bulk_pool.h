#ifndef FOUNDATION_BULK_POOL_H
#define FOUNDATION_BULK_POOL_H

#include <stddef.h>

// Free-list pools for records that are made and dropped all the time. A
// refill allocates one block and cuts it into records; memory is never given
// back to the system. A free record's first word is the link to the next free
// record. Every record is at least a pointer in size and its size is rounded
// up to alignof(std::max_align_t), so every record in a block is aligned for
// any type.

// Cuts a new block into records of object_size bytes (rounded up as above)
// and returns the first of them, linked in address order, the last one's
// link nullptr. block_bytes / size records are made, at least one. When the
// block cannot be allocated a single record is tried; when that fails too
// the process exits with status 1.
void *zorv_bulk_allocate(int object_size, const char *type_name, int block_bytes);

// The record size zorv_bulk_allocate uses for object_size.
int zorv_bulk_record_size(int object_size);

// Process-wide totals of the bulk allocator: bytes and blocks. Either output
// may be nullptr.
void zorv_bulk_allocator_statistics(long long *total_bytes, long long *blocks);

// One pool per record type, usually a global:
//   zorv_bulk_pool pool("zorv_socket_buffer", 65536, sizeof(zorv_socket_buffer));
// A pool is used by one thread (or under its owner's lock).
class zorv_bulk_pool
{
 public:
  zorv_bulk_pool(const char *type_name_in, int block_bytes_in, int object_size_in)
      : free_head(nullptr), type_name(type_name_in), block_bytes(block_bytes_in), object_size(object_size_in)
  {
  }
  zorv_bulk_pool(const zorv_bulk_pool &) = delete;
  zorv_bulk_pool &operator=(const zorv_bulk_pool &) = delete;

  void refill() { free_head = zorv_bulk_allocate(object_size, type_name, block_bytes); }

  // Takes a record off the free list (refilling when it is empty). Its
  // contents are undefined: the owner sets the fields it needs.
  void *take()
  {
    if (!free_head)
      refill();
    void *record = free_head;
    free_head = *(void **)record;
    return record;
  }

  // Gives a record back; it is the next one taken.
  void give_back(void *record)
  {
    if (!record)
      return;
    *(void **)record = free_head;
    free_head = record;
  }

  // 1 when the next take starts a new block.
  int is_empty() const { return free_head == nullptr; }

 private:
  void *free_head;  // the free records, each linked through its first word
  const char *type_name;
  int block_bytes;
  int object_size;
};

#endif
