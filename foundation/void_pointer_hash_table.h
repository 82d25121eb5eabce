#ifndef FOUNDATION_VOID_POINTER_HASH_TABLE_H
#define FOUNDATION_VOID_POINTER_HASH_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include <memory>

// Hash functions handed to the table (one-at-a-time mixing, unsigned 32-bit).
uint32_t zorv_string_hash(const char *text);
uint32_t zorv_data_hash(const void *bytes, int count);

typedef uint32_t (*zorv_hash_thing_function)(const void *thing);
typedef uint32_t (*zorv_hash_key_function)(const void *key);
typedef int (*zorv_hash_compare_function)(const void *thing, const void *key);

struct zorv_void_pointer_hash_node
{
  void *thing;
  std::unique_ptr<zorv_void_pointer_hash_node> next;
  uint32_t hash;
};

// Indexes caller-owned records through three caller-supplied functions. The
// table owns its nodes and buckets, never the records. It keeps at most
// about two records per bucket by doubling, re-hashing from the hashes it
// stored when each record was added.
class zorv_void_pointer_hash_table
{
 public:
  zorv_void_pointer_hash_table(zorv_hash_thing_function hash_thing_in, zorv_hash_key_function hash_key_in,
                               zorv_hash_compare_function compare_in);
  ~zorv_void_pointer_hash_table();
  zorv_void_pointer_hash_table(const zorv_void_pointer_hash_table &) = delete;
  zorv_void_pointer_hash_table &operator=(const zorv_void_pointer_hash_table &) = delete;

  // 1 when added; 0 for a record already in the table (reported) or when no
  // node could be allocated.
  int add(void *thing);
  // The first record whose compare with key is non-zero, or nullptr.
  void *find(const void *key) const;
  // 1 when the record was in the table and is now removed, else 0.
  int remove(const void *thing);
  // Deletes every node; the buckets stay.
  void clear();
  // Doubles the buckets; on failure the old table stays in use.
  void expand_hash_table();
  // Records in the table, and buckets.
  int count() const { return records; }
  int capacity() const { return bucket_count; }

 private:
  friend class zorv_void_pointer_hash_table_contents;

  zorv_hash_thing_function hash_thing;
  zorv_hash_key_function hash_key;
  zorv_hash_compare_function compare;
  std::unique_ptr<std::unique_ptr<zorv_void_pointer_hash_node>[]> buckets;
  int bucket_count;  // a power of 2
  int mask;          // bucket_count - 1
  int records;

  void delete_nodes();
};

// A snapshot of a table's records, bucket by bucket.
class zorv_void_pointer_hash_table_contents
{
 public:
  zorv_void_pointer_hash_table_contents() : thing_count(0) {}
  zorv_void_pointer_hash_table_contents(const zorv_void_pointer_hash_table_contents &) = delete;
  zorv_void_pointer_hash_table_contents &operator=(const zorv_void_pointer_hash_table_contents &) = delete;

  // Fills the snapshot (replacing an earlier one). Never writes more than
  // the table's count of entries; a mismatch is reported.
  void add(const zorv_void_pointer_hash_table &table);
  void release();
  // The records taken, count() of them; nullptr when there are none.
  void *const *things() const { return snapshot.get(); }
  int count() const { return thing_count; }

 private:
  std::unique_ptr<void *[]> snapshot;
  int thing_count;
};

#endif
