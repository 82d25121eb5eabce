/*
 * Exercises four helpers: a bulk allocator that carves one block into a null-terminated chain of
 * aligned records, a pool that hands those records out and takes them back, a pointer array that
 * starts inline and moves to the heap, and a hash table of caller-owned pointers with
 * caller-supplied hash and compare functions. Allocation is checked through the allocator's
 * running statistics. Log output is checked through the debug log, which LogCapture points at a
 * temporary file for one test. Tests release each block themselves through its first record.
 */
#include <gtest/gtest.h>

#include <stdint.h>

#include <cstddef>
#include <new>
#include <set>
#include <string>

#include "bulk_pool.h"
#include "debug_log.h"
#include "pointer_array.h"
#include "void_pointer_hash_table.h"
#include "test_helpers.h"

namespace
{
// Sends the debug log to a fresh file at log level 3 so reports can be read.
class LogCapture
{
 public:
  temp_dir dir;
  std::string path;
  LogCapture()
  {
    // Closes any log already open so that output goes to the new file name.
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    path = dir.file("log.txt");
    zorv_client_set_debug_logfile_name(path.c_str());
    zorv_set_log_level(3);
  }
  ~LogCapture()
  {
    // Lowers the level and closes the file so later tests stop writing into this test's temporary
    // directory.
    zorv_set_log_level(1);
    zorv_client_debug_logfile_close();
  }
  std::string text() { return read_file(path); }
};

// Walks the chain, where each record's first word points to the next record and the last one holds
// null.
int chain_length(void *head)
{
  int n = 0;
  for (void *p = head; p; p = *(void **)p)
    n++;
  return n;
}

// Records are sized in multiples of this; the fixed expected sizes below (1056, 16016, 32, 112)
// fit a 16-byte alignment.
const size_t kAlign = alignof(std::max_align_t);
}  // namespace

TEST(BulkPool, AllocateCutsBlockIntoAlignedLinkedRecords)
{
  // Record size is object_size rounded up to kAlign, and zero or negative sizes take one kAlign.
  // Records per block are block_bytes / size, but at least one. For example, 16012 rounds to 16016
  // and 65536 / 16016 gives 4, while 100 bytes in a 50-byte block still gives one record of 112.
  struct
  {
    int object_size, block_bytes, expected_size, expected_records;
  } cases[] = {
      {1, 100, (int)kAlign, 100 / (int)kAlign},
      {1, 0, (int)kAlign, 1},
      {0, 64, (int)kAlign, 64 / (int)kAlign},
      {-5, 64, (int)kAlign, 64 / (int)kAlign},
      {1044, 0, 1056, 1},
      {16012, 65536, 16016, 4},
      {24, 262144, 32, 8192},
      {100, 50, 112, 1},
  };
  for (auto &c : cases)
  {
    SCOPED_TRACE(c.object_size);
    EXPECT_EQ(c.expected_size, zorv_bulk_record_size(c.object_size));
    long long bytes0, blocks0, bytes1, blocks1;
    // The statistics are cumulative, so the differences isolate this one call: one block, and
    // records times size bytes.
    zorv_bulk_allocator_statistics(&bytes0, &blocks0);
    char *head = (char *)zorv_bulk_allocate(c.object_size, "test record", c.block_bytes);
    zorv_bulk_allocator_statistics(&bytes1, &blocks1);
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(0u, (uintptr_t)head % kAlign);
    EXPECT_EQ(c.expected_records, chain_length(head));
    EXPECT_EQ(1, blocks1 - blocks0);
    EXPECT_EQ((long long)c.expected_records * c.expected_size, bytes1 - bytes0);
    // Address order, one record size apart.
    char *p = head;
    for (int i = 0; i < c.expected_records - 1; i++, p = (char *)*(void **)p)
      EXPECT_EQ(p + c.expected_size, *(void **)p);
    // Records are never given back to the system: free the block here so
    // the leak checker stays quiet.
    ::operator delete(head);
  }
  // Null pointers for both outputs are accepted.
  zorv_bulk_allocator_statistics(nullptr, nullptr);
}

TEST(BulkPool, ReportsEachRefill)
{
  LogCapture log;
  // 40 rounds up to 48, and 65536 / 48 = 1365 records, using 1365 * 48 = 65520 bytes, as the log
  // line reports.
  void *head = zorv_bulk_allocate(40, "struct extra_desc", 65536);
  ::operator delete(head);
  EXPECT_NE(std::string::npos,
            log.text().find("Allocating   1365 objects of size     48 (    65520 bytes), type 'struct extra_desc'"))
      << log.text();
}

TEST(BulkPool, GivenBackIsNextTakenAndRefillsWhenEmpty)
{
  struct record
  {
    double value;
    char name[20];
  };
  // The extra 8 bytes are too few for a fifth record, so each block holds exactly four.
  zorv_bulk_pool pool("test pool", 4 * (int)sizeof(record) + 8, sizeof(record));
  // Each block's first record is its start address, so these pointers are what must be freed at
  // the end.
  std::set<void *> blocks;
  record *first = (record *)pool.take();
  blocks.insert(first);
  std::set<void *> seen = {first};
  for (int i = 0; i < 3; i++)
    seen.insert(pool.take());
  EXPECT_EQ(4u, seen.size());
  EXPECT_TRUE(pool.is_empty());
  record *fifth = (record *)pool.take();  // a new block
  blocks.insert(fifth);
  EXPECT_EQ(0u, seen.count(fifth));
  EXPECT_EQ(0u, (uintptr_t)fifth % alignof(record));
  fifth->value = 2.5;
  // give_back pushes onto the front: the last record given back is the next one taken, as the
  // later fifth-then-first order shows.
  pool.give_back(fifth);
  EXPECT_EQ(fifth, pool.take());
  pool.give_back(first);
  pool.give_back(fifth);
  EXPECT_EQ(fifth, pool.take());
  EXPECT_EQ(first, pool.take());
  for (void *b : blocks)
    ::operator delete(b);
}

// The first 64 pointers live inside the object; the 65th moves them to the heap with capacity 128,
// which doubles to 256 by 200 items.
TEST(PointerArray, InlineThenHeapAndRemove)
{
  zorv_pointer_array a;
  int values[200];
  for (int i = 0; i < 64; i++)
  {
    ASSERT_NE(nullptr, a.add(&values[i]));
    EXPECT_TRUE(a.is_inline());
  }
  EXPECT_EQ(64, a.capacity());
  ASSERT_NE(nullptr, a.add(&values[64]));
  EXPECT_FALSE(a.is_inline());
  EXPECT_EQ(128, a.capacity());
  EXPECT_EQ(65, a.count());
  for (int i = 65; i < 200; i++)
    a.add(&values[i]);
  EXPECT_EQ(256, a.capacity());
  for (int i = 0; i < 200; i++)
    ASSERT_EQ(&values[i], a.at(i));

  // Indexes outside 0..count-1 are refused with 0 and change nothing.
  EXPECT_EQ(0, a.remove_at(200));
  EXPECT_EQ(0, a.remove_at(-1));
  EXPECT_EQ(200, a.count());
  EXPECT_EQ(1, a.remove_at(199));
  EXPECT_EQ(199, a.count());
  EXPECT_EQ(&values[198], a.at(198));
  // Removal shifts later items down. After removing index 199 and then 0, index 50 holds
  // values[51]; removing it leaves values[50] at 49 and values[52] at 50.
  EXPECT_EQ(1, a.remove_at(0));
  EXPECT_EQ(1, a.remove_at(50));
  EXPECT_EQ(197, a.count());
  EXPECT_EQ(&values[1], a.at(0));
  EXPECT_EQ(&values[50], a.at(49));
  EXPECT_EQ(&values[52], a.at(50));
  EXPECT_EQ(&values[198], a.at(196));
  // Truncating to more than the count leaves the array as it is.
  a.truncate(300);
  EXPECT_EQ(197, a.count());
  a.truncate(10);
  EXPECT_EQ(10, a.count());
  EXPECT_EQ(&values[10], a.at(9));
}

namespace
{
struct named
{
  std::string name;
  int id;
};
// The record hash and the key hash must agree for a record and its name, since add hashes records
// while find hashes keys.
uint32_t hash_named(const void *thing) { return zorv_string_hash(((const named *)thing)->name.c_str()); }
uint32_t hash_name_key(const void *key) { return zorv_string_hash((const char *)key); }
// Returns nonzero on a match, comparing the key string with the record's name.
int compare_named(const void *thing, const void *key) { return ((const named *)thing)->name == (const char *)key; }
// Sends every record and key to one bucket to force a long chain.
uint32_t hash_zero(const void *) { return 0; }
}  // namespace

TEST(PointerHash, HashFunctionValues)
{
  // Fixed expected values, so any change to the hash functions shows up here.
  EXPECT_EQ(0x4AF578A2u, zorv_string_hash("abc"));
  EXPECT_EQ(0x98E230CCu, zorv_data_hash("abc", 3));
  EXPECT_EQ(0x1AAD0981u, zorv_string_hash(""));
  EXPECT_NE(zorv_string_hash("abd"), zorv_string_hash("abc"));
}

TEST(PointerHash, AddFindRemoveAndGrow)
{
  zorv_void_pointer_hash_table table(hash_named, hash_name_key, compare_named);
  EXPECT_EQ(256, table.capacity());
  static named items[1000];
  for (int i = 0; i < 1000; i++)
  {
    items[i].name = "item" + std::to_string(i);
    items[i].id = i;
  }
  // The table doubles before an add when count is already above half of capacity. At 129 of 256
  // the 130th add gives 512, and 1000 records end at 2048.
  for (int i = 0; i < 129; i++)
    ASSERT_EQ(1, table.add(&items[i]));
  EXPECT_EQ(256, table.capacity());
  ASSERT_EQ(1, table.add(&items[129]));  // count 129 is above 128: doubles first
  EXPECT_EQ(512, table.capacity());
  for (int i = 130; i < 1000; i++)
    ASSERT_EQ(1, table.add(&items[i]));
  EXPECT_EQ(1000, table.count());
  EXPECT_EQ(2048, table.capacity());
  for (int i = 0; i < 1000; i++)
    ASSERT_EQ(&items[i], table.find(items[i].name.c_str()));
  EXPECT_EQ(nullptr, table.find("item1000"));

  for (int i = 0; i < 1000; i += 2)
    ASSERT_EQ(1, table.remove(&items[i]));
  // Removing a record that is no longer present returns 0.
  EXPECT_EQ(0, table.remove(&items[0]));
  EXPECT_EQ(500, table.count());
  for (int i = 0; i < 1000; i++)
    ASSERT_EQ(i % 2 ? &items[i] : nullptr, table.find(items[i].name.c_str()));

  // contents copies the table's pointers into one array; the order is not checked, hence the set.
  zorv_void_pointer_hash_table_contents contents;
  contents.add(table);
  ASSERT_EQ(500, contents.count());
  std::set<void *> got(contents.things(), contents.things() + contents.count());
  EXPECT_EQ(500u, got.size());
  for (int i = 1; i < 1000; i += 2)
    EXPECT_EQ(1u, got.count(&items[i]));

  // clear empties the table but keeps its capacity, and a snapshot of an empty table has a null
  // array.
  table.clear();
  EXPECT_EQ(0, table.count());
  EXPECT_EQ(2048, table.capacity());
  EXPECT_EQ(nullptr, table.find("item1"));
  contents.add(table);
  EXPECT_EQ(0, contents.count());
  EXPECT_EQ(nullptr, contents.things());
}

TEST(PointerHash, DuplicatesCrowdedBucketsAndEqualKeys)
{
  LogCapture log;
  zorv_void_pointer_hash_table table(hash_zero, hash_zero, compare_named);
  named a{"same", 1}, b{"same", 2};
  // Adding the same pointer twice is refused and logged, while distinct records with equal keys
  // are both kept.
  EXPECT_EQ(1, table.add(&a));
  EXPECT_EQ(0, table.add(&a));
  EXPECT_EQ(1, table.count());
  EXPECT_EQ(1, table.add(&b));  // equal key, different record: both kept
  EXPECT_EQ(2, table.count());
  EXPECT_NE(std::string::npos, log.text().find("attempt to add duplicate thing."));

  named many[60];
  for (int i = 0; i < 60; i++)
  {
    many[i].name = "m" + std::to_string(i);
    ASSERT_EQ(1, table.add(&many[i]));
  }
  // With every record in bucket 0, the log reports the crowded bucket at 51 things, and adds still
  // succeed.
  EXPECT_NE(std::string::npos, log.text().find("found 51 things in bucket 0."));
  EXPECT_EQ(62, table.count());
  EXPECT_EQ(&many[59], table.find("m59"));
  // Removing a record from the middle of the chain leaves later records findable.
  EXPECT_EQ(1, table.remove(&many[30]));
  EXPECT_EQ(nullptr, table.find("m30"));
  EXPECT_EQ(&many[31], table.find("m31"));

  zorv_void_pointer_hash_table_contents contents;
  contents.add(table);
  // 62 records were added and one was removed.
  EXPECT_EQ(61, contents.count());
}
