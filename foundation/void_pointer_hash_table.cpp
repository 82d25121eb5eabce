/*
 * Hashes strings and byte ranges, and keeps a chained hash table of pointers that are hashed and
 * compared through three functions given at construction. add and remove hash the stored pointer
 * with hash_thing, while find hashes a separate key with hash_key. The two functions must
 * therefore agree for a thing and its key to reach the same bucket. The table starts at 256
 * buckets and doubles once records exceeds half the bucket count. Each node keeps its full hash,
 * so a resize needs no callback. zorv_void_pointer_hash_table_contents copies the stored pointers
 * into an array in bucket order.
 */
#include "void_pointer_hash_table.h"

#include <string.h>

#include <utility>

#include "debug_log.h"
#include "text_buffer.h"

#define HASH_SEED 0x5D3B915Du
// This must be a power of two, because buckets are chosen by masking with capacity - 1.
#define HASH_INITIAL_CAPACITY 256
// A longer chain found during add is logged, since it points to a poorly spreading hash.
#define HASH_CROWDED_BUCKET 50

// Folds one byte into the running hash with add, shift and xor steps.
static inline uint32_t mix(uint32_t a, unsigned char c)
{
  a += c;
  a += a << 10;
  a ^= a >> 6;
  return a;
}

// Final shifts and adds spread the input bits across the value before it is masked to a bucket.
static inline uint32_t finish(uint32_t a)
{
  a += a << 3;
  a ^= a >> 11;
  a += a << 15;
  return a;
}

// Hashes the text's bytes and then its length as four bytes, lowest first. A null text hashes like
// an empty one.
uint32_t zorv_string_hash(const char *text)
{
  uint32_t a = HASH_SEED;
  uint32_t length = 0;
  if (text)
    for (; text[length]; length++)
      a = mix(a, (unsigned char)text[length]);
  for (int i = 0; i < 4; i++)
    a = mix(a, (unsigned char)(length >> (8 * i)));
  return finish(a);
}

// The count is folded into the starting value instead of being mixed in at the end. A negative
// count or null bytes hash as zero bytes.
uint32_t zorv_data_hash(const void *bytes, int count)
{
  if (count < 0 || !bytes)
    count = 0;
  uint32_t a = HASH_SEED + (uint32_t)count;
  const unsigned char *p = (const unsigned char *)bytes;
  for (int i = 0; i < count; i++)
    a = mix(a, p[i]);
  return finish(a);
}

static void hash_report(const char *text, int bits)
{
  debug_message(text, bits, LOG_CAT_UTIL);
}

zorv_void_pointer_hash_table::zorv_void_pointer_hash_table(zorv_hash_thing_function hash_thing_in,
                                                           zorv_hash_key_function hash_key_in,
                                                           zorv_hash_compare_function compare_in)
    : hash_thing(hash_thing_in), hash_key(hash_key_in), compare(compare_in),
      buckets(std::make_unique<std::unique_ptr<zorv_void_pointer_hash_node>[]>(HASH_INITIAL_CAPACITY)),
      bucket_count(HASH_INITIAL_CAPACITY), mask(HASH_INITIAL_CAPACITY - 1), records(0)
{
}

zorv_void_pointer_hash_table::~zorv_void_pointer_hash_table()
{
  delete_nodes();
  buckets.reset();
  bucket_count = 0;
  mask = 0;
  hash_thing = nullptr;
  hash_key = nullptr;
  compare = nullptr;
}

// Frees every node but keeps the bucket array at its current size, so a cleared table does not
// shrink.
void zorv_void_pointer_hash_table::delete_nodes()
{
  for (int b = 0; buckets && b < bucket_count; b++)
  {
    // One node at a time: a long chain is not destroyed by recursion.
    while (buckets[b])
      buckets[b] = std::move(buckets[b]->next);
  }
  records = 0;
}

void zorv_void_pointer_hash_table::clear() { delete_nodes(); }

void zorv_void_pointer_hash_table::expand_hash_table()
{
  if (!buckets)
    return;
  // Doubling is done in long long so a large count cannot overflow an int. Past 2^30 buckets the
  // table keeps its size and only logs.
  long long new_capacity = (long long)bucket_count * 2;
  if (new_capacity > (1 << 30))
  {
    zorv_text_buffer msg;
    msg.append_format("Error in zorv_void_pointer_hash_table::expand_hash_table(), unable to allocate table of "
                      "size %lld.  Using old table.",
                      new_capacity);
    hash_report(msg.text(), LOG_ERROR);
    return;
  }
  auto bigger = std::make_unique<std::unique_ptr<zorv_void_pointer_hash_node>[]>((size_t)new_capacity);
  int new_mask = (int)new_capacity - 1;
  // Each node moves using its stored hash. Because the mask gains one bit, a node from bucket b
  // lands in b or b plus the old count: hash 0x1334 sits in bucket 0x34 of 256 and in bucket 0x134
  // of 512.
  for (int b = 0; b < bucket_count; b++)
  {
    std::unique_ptr<zorv_void_pointer_hash_node> node = std::move(buckets[b]);
    while (node)
    {
      std::unique_ptr<zorv_void_pointer_hash_node> next = std::move(node->next);
      std::unique_ptr<zorv_void_pointer_hash_node> &head = bigger[node->hash & (uint32_t)new_mask];
      node->next = std::move(head);
      head = std::move(node);
      node = std::move(next);
    }
  }
  buckets = std::move(bigger);
  bucket_count = (int)new_capacity;
  mask = new_mask;
}

int zorv_void_pointer_hash_table::add(void *thing)
{
  if (!buckets || !hash_thing)
    return 0;
  // Growth happens before inserting: the add that finds 129 records in 256 buckets first doubles
  // the table to 512.
  if (records > bucket_count / 2)
    expand_hash_table();
  uint32_t h = hash_thing(thing);
  int bucket = (int)(h & (uint32_t)mask);
  int nodes = 0;
  // Duplicates are checked by pointer only, within this bucket, while the chain length is counted
  // for the crowding report.
  for (zorv_void_pointer_hash_node *node = buckets[bucket].get(); node; node = node->next.get(), nodes++)
    if (node->thing == thing)
    {
      hash_report("Error in zorv_void_pointer_hash_table::add(), attempt to add duplicate thing.", LOG_MISUSE);
      return 0;
    }
  if (nodes > HASH_CROWDED_BUCKET)
  {
    zorv_text_buffer msg;
    msg.append_format("Error in zorv_void_pointer_hash_table::add(), found %d things in bucket %d.", nodes, bucket);
    hash_report(msg.text(), LOG_HASH_BUCKET);
  }
  auto node = std::make_unique<zorv_void_pointer_hash_node>();
  node->thing = thing;
  node->hash = h;
  // New nodes go at the head of their chain.
  node->next = std::move(buckets[bucket]);
  buckets[bucket] = std::move(node);
  records++;
  return 1;
}

void *zorv_void_pointer_hash_table::find(const void *key) const
{
  if (!buckets || !hash_key || !compare)
    return nullptr;
  // Returns the first thing in the key's bucket that compare accepts. compare receives the stored
  // thing first and the key second.
  for (const zorv_void_pointer_hash_node *node = buckets[hash_key(key) & (uint32_t)mask].get(); node;
       node = node->next.get())
    if (compare(node->thing, key))
      return node->thing;
  return nullptr;
}

int zorv_void_pointer_hash_table::remove(const void *thing)
{
  if (!buckets || !hash_thing)
    return 0;
  // Finds the bucket by rehashing the thing and unlinks the node holding that exact pointer. It
  // returns 0 when the pointer is not there.
  std::unique_ptr<zorv_void_pointer_hash_node> *link = &buckets[hash_thing(thing) & (uint32_t)mask];
  for (; *link; link = &(*link)->next)
    if ((*link)->thing == thing)
    {
      *link = std::move((*link)->next);
      records--;
      return 1;
    }
  return 0;
}

void zorv_void_pointer_hash_table_contents::release()
{
  // Frees only the array of copied pointers, not the things they point to.
  snapshot.reset();
  thing_count = 0;
}

static void report_contents_mismatch(int found, int cached)
{
  zorv_text_buffer msg;
  msg.append_format("Error in zorv_void_pointer_hash_table_contents::add(), found %d things but cached table "
                    "count was %d.",
                    found, cached);
  hash_report(msg.text(), LOG_MISUSE);
}

void zorv_void_pointer_hash_table_contents::add(const zorv_void_pointer_hash_table &table)
{
  // Replaces any earlier snapshot with an array sized from records.
  release();
  int length = table.records > 0 ? table.records : 0;
  if (length > 0)
    snapshot = std::make_unique<void *[]>((size_t)length);
  // A table without buckets has nothing to copy, so the array just made is freed again.
  if (!table.buckets)
  {
    if (length)
      report_contents_mismatch(0, table.records);
    release();
    return;
  }
  int found = 0;
  for (int b = 0; b < table.bucket_count; b++)
    for (const zorv_void_pointer_hash_node *node = table.buckets[b].get(); node; node = node->next.get(), found++)
      if (found < length)
        snapshot[found] = node->thing;
  // If the chains hold more nodes than records, only the first records pointers are kept, and the
  // mismatch is logged below.
  thing_count = found < length ? found : length;
  if (found != table.records)
    report_contents_mismatch(found, table.records);
}
