#include "void_pointer_hash_table.h"

#include <stdlib.h>
#include <string.h>

#include "debug_log.h"
#include "text_buffer.h"

#define HASH_SEED 0x5D3B915Du
#define HASH_INITIAL_CAPACITY 256
#define HASH_CROWDED_BUCKET 50

static inline uint32_t mix(uint32_t a, unsigned char c)
{
  a += c;
  a += a << 10;
  a ^= a >> 6;
  return a;
}

static inline uint32_t finish(uint32_t a)
{
  a += a << 3;
  a ^= a >> 11;
  a += a << 15;
  return a;
}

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
    : hash_thing(hash_thing_in), hash_key(hash_key_in), compare(compare_in), buckets(nullptr), capacity(0),
      mask(0), count(0)
{
  buckets = (zorv_void_pointer_hash_node **)calloc(HASH_INITIAL_CAPACITY, sizeof(*buckets));
  if (!buckets)
  {
    hash_report("Error in zorv_void_pointer_hash_table(), initial table alloc failed.", LOG_SERIOUS);
    return;
  }
  capacity = HASH_INITIAL_CAPACITY;
  mask = capacity - 1;
}

zorv_void_pointer_hash_table::~zorv_void_pointer_hash_table()
{
  delete_nodes();
  free(buckets);
  buckets = nullptr;
  capacity = 0;
  mask = 0;
  hash_thing = nullptr;
  hash_key = nullptr;
  compare = nullptr;
}

void zorv_void_pointer_hash_table::delete_nodes()
{
  for (int b = 0; buckets && b < capacity; b++)
  {
    zorv_void_pointer_hash_node *node = buckets[b];
    while (node)
    {
      zorv_void_pointer_hash_node *next = node->next;
      free(node);
      node = next;
    }
    buckets[b] = nullptr;
  }
  count = 0;
}

void zorv_void_pointer_hash_table::clear() { delete_nodes(); }

void zorv_void_pointer_hash_table::expand_hash_table()
{
  if (!buckets)
    return;
  zorv_void_pointer_hash_node **bigger = nullptr;
  long long new_capacity = (long long)capacity * 2;
  if (new_capacity <= (1 << 30))
    bigger = (zorv_void_pointer_hash_node **)calloc((size_t)new_capacity, sizeof(*bigger));
  if (!bigger)
  {
    zorv_text_buffer msg;
    msg.append_format("Error in zorv_void_pointer_hash_table::expand_hash_table(), unable to allocate table of "
                      "size %lld.  Using old table.",
                      new_capacity);
    hash_report(msg.text, LOG_ERROR);
    return;
  }
  int new_mask = (int)new_capacity - 1;
  for (int b = 0; b < capacity; b++)
  {
    zorv_void_pointer_hash_node *node = buckets[b];
    while (node)
    {
      zorv_void_pointer_hash_node *next = node->next;
      zorv_void_pointer_hash_node **head = &bigger[node->hash & (uint32_t)new_mask];
      node->next = *head;
      *head = node;
      node = next;
    }
  }
  free(buckets);
  buckets = bigger;
  capacity = (int)new_capacity;
  mask = new_mask;
}

int zorv_void_pointer_hash_table::add(void *thing)
{
  if (!buckets || !hash_thing)
    return 0;
  if (count > capacity / 2)
    expand_hash_table();
  uint32_t h = hash_thing(thing);
  int bucket = (int)(h & (uint32_t)mask);
  int nodes = 0;
  for (zorv_void_pointer_hash_node *node = buckets[bucket]; node; node = node->next, nodes++)
    if (node->thing == thing)
    {
      hash_report("Error in zorv_void_pointer_hash_table::add(), attempt to add duplicate thing.", LOG_MISUSE);
      return 0;
    }
  if (nodes > HASH_CROWDED_BUCKET)
  {
    zorv_text_buffer msg;
    msg.append_format("Error in zorv_void_pointer_hash_table::add(), found %d things in bucket %d.", nodes, bucket);
    hash_report(msg.text, LOG_HASH_BUCKET);
  }
  zorv_void_pointer_hash_node *node = (zorv_void_pointer_hash_node *)malloc(sizeof(*node));
  if (!node)
  {
    hash_report("Error in zorv_void_pointer_hash_table::add(), unable to allocate a node.", LOG_SERIOUS);
    return 0;
  }
  node->thing = thing;
  node->hash = h;
  node->next = buckets[bucket];
  buckets[bucket] = node;
  count++;
  return 1;
}

void *zorv_void_pointer_hash_table::find(const void *key) const
{
  if (!buckets || !hash_key || !compare)
    return nullptr;
  for (zorv_void_pointer_hash_node *node = buckets[hash_key(key) & (uint32_t)mask]; node; node = node->next)
    if (compare(node->thing, key))
      return node->thing;
  return nullptr;
}

int zorv_void_pointer_hash_table::remove(const void *thing)
{
  if (!buckets || !hash_thing)
    return 0;
  zorv_void_pointer_hash_node **link = &buckets[hash_thing(thing) & (uint32_t)mask];
  for (; *link; link = &(*link)->next)
    if ((*link)->thing == thing)
    {
      zorv_void_pointer_hash_node *gone = *link;
      *link = gone->next;
      free(gone);
      count--;
      return 1;
    }
  return 0;
}

void zorv_void_pointer_hash_table_contents::release()
{
  free(things);
  things = nullptr;
  count = 0;
}

static void report_contents_mismatch(int found, int cached)
{
  zorv_text_buffer msg;
  msg.append_format("Error in zorv_void_pointer_hash_table_contents::add(), found %d things but cached table "
                    "count was %d.",
                    found, cached);
  hash_report(msg.text, LOG_MISUSE);
}

void zorv_void_pointer_hash_table_contents::add(const zorv_void_pointer_hash_table &table)
{
  release();
  int length = table.count > 0 ? table.count : 0;
  if (length > 0)
  {
    things = (void **)malloc(sizeof(void *) * (size_t)length);
    if (!things)
    {
      hash_report("Error in zorv_void_pointer_hash_table_contents::add(), unable to allocate the snapshot.",
                  LOG_SERIOUS);
      return;
    }
  }
  if (!table.buckets)
  {
    if (length)
      report_contents_mismatch(0, table.count);
    release();
    return;
  }
  int found = 0;
  for (int b = 0; b < table.capacity; b++)
    for (zorv_void_pointer_hash_node *node = table.buckets[b]; node; node = node->next, found++)
      if (found < length)
        things[found] = node->thing;
  count = found < length ? found : length;
  if (found != table.count)
    report_contents_mismatch(found, table.count);
}
