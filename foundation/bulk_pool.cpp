/*
 * Hands out blocks of fixed-size records for the free-list pools. zorv_bulk_record_size fixes each
 * record's size. zorv_bulk_allocate allocates one block, links its records into a free list and
 * adds it to process-wide totals, which zorv_bulk_allocator_statistics reads.
 */
#include "bulk_pool.h"

#include <stdlib.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <new>

#include "debug_log.h"
#include "text_buffer.h"

static_assert(alignof(std::max_align_t) >= sizeof(void *), "a free-list link must fit in the alignment unit");

// Shared by every pool, so updates are atomic for pools used on different threads.
static std::atomic<long long> bulk_total_bytes(0);
static std::atomic<long long> bulk_blocks(0);

int zorv_bulk_record_size(int object_size)
{
  const long long unit = (long long)alignof(std::max_align_t);
  // Example with 8-byte pointers and an alignment unit of 16: object_size 4 becomes 8 and then 16,
  // and object_size 20 becomes 32.
  long long size = object_size < (int)sizeof(void *) ? (long long)sizeof(void *) : (long long)object_size;
  size = (size + unit - 1) / unit * unit;
  // Keeps the result a multiple of the unit that still fits in int.
  if (size > INT_MAX - unit)
    size = INT_MAX / unit * unit;
  return (int)size;
}

void zorv_bulk_allocator_statistics(long long *total_bytes, long long *blocks)
{
  if (total_bytes)
    *total_bytes = bulk_total_bytes.load();
  if (blocks)
    *blocks = bulk_blocks.load();
}

static void report_block(const char *head, int n, int size, const char *type_name, const char *tail, int bits)
{
  zorv_text_buffer msg;
  msg.append_format("%s%6d objects of size %6d (%9d bytes), type '%s'%s", head, n, size, n * size,
                    type_name ? type_name : "(null)", tail);
  debug_message(msg.text(), bits, LOG_CAT_BULK);
}

static void *link_records(char *block, int n, int size)
{
  // Each record's first word points to the next record, so n must be at least 1.
  for (int i = 0; i < n - 1; i++)
    *(void **)(block + (size_t)i * size) = block + (size_t)(i + 1) * size;
  *(void **)(block + (size_t)(n - 1) * size) = nullptr;
  return block;
}

static void count_block(long long bytes)
{
  bulk_total_bytes += bytes;
  bulk_blocks += 1;
}

static const char failed_head[] = "Error in zorv_bulk_allocate(), malloc failed for ";

// Raw storage for records, from the allocator every new uses; a failure is
// answered (nullptr) rather than thrown, so that the caller can try less.
// Blocks are never given back: they live as long as the process.
static char *raw_block(size_t bytes) { return static_cast<char *>(::operator new(bytes, std::nothrow)); }

void *zorv_bulk_allocate(int object_size, const char *type_name, int block_bytes)
{
  int size = zorv_bulk_record_size(object_size);
  // Example: block_bytes 65536 and size 32 give 2048 records. A zero, negative or
  // smaller-than-record block_bytes gives one record.
  int n = block_bytes > 0 ? block_bytes / size : 0;
  if (n < 1)
    n = 1;
  report_block("Allocating ", n, size, type_name, "", LOG_INFO);
  char *block = raw_block((size_t)n * size);
  if (block)
  {
    // Only blocks that were actually allocated are counted.
    count_block((long long)n * size);
    return link_records(block, n, size);
  }
  report_block(failed_head, n, size, type_name, ".  Trying single object.", LOG_SERIOUS);
  block = raw_block((size_t)size);
  if (!block)
  {
    report_block(failed_head, 1, size, type_name, ".  Failing and exiting.", LOG_SERIOUS);
    exit(1);
  }
  count_block(size);
  return link_records(block, 1, size);
}
