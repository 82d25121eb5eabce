#ifndef DISPLAY_TEXT_SCROLLBACK_STORAGE_H
#define DISPLAY_TEXT_SCROLLBACK_STORAGE_H

#include <stdlib.h>
#include <string.h>

#include <utility>
#include <vector>

// Storage for text that only ever grows until it is all dropped at once:
// the scrollback and the render list keep every run they were given, so
// appending must stay cheap however long the history gets. Records live in
// fixed pages (never moved, so growing copies nothing), text in large
// blocks that hold many runs back to back.

void zorv_storage_out_of_memory(const char *what);
// Large blocks come straight from the system. A growing history gets its
// blocks with every page mapped in one call (touching fresh memory page by
// page costs more than the text); the first block of a store is mapped as
// it is touched, so an empty or short scrollback (every popup and channel
// pane, every new display) costs only the pages it uses.
void *zorv_storage_block_alloc(size_t bytes, int populate, const char *what);
void zorv_storage_block_free(void *block, size_t bytes);

// An array of records in pages of 65536; indexes stay valid until reset.
template <typename T>
class zorv_paged_array
{
 public:
  enum
  {
    page_shift = 16,
    page_records = 1 << page_shift
  };

  zorv_paged_array() : page_count(0), count(0) {}
  ~zorv_paged_array() { release(); }
  zorv_paged_array(const zorv_paged_array &) = delete;
  zorv_paged_array &operator=(const zorv_paged_array &) = delete;

  int size() const { return count; }
  T &operator[](int i) { return pages[i >> page_shift][i & (page_records - 1)]; }
  const T &operator[](int i) const { return pages[i >> page_shift][i & (page_records - 1)]; }

  // A new record at the end, its contents undefined.
  T &append()
  {
    int page = count >> page_shift;
    if (page >= page_count)
      add_page();
    return pages[page][count++ & (page_records - 1)];
  }
  // Forgets the records and keeps the pages for reuse.
  void reset() { count = 0; }
  // Forgets the records from n on (n at most the count).
  void truncate(int n)
  {
    if (n >= 0 && n < count)
      count = n;
  }
  void swap(zorv_paged_array &other)
  {
    pages.swap(other.pages);
    std::swap(page_count, other.page_count);
    std::swap(count, other.count);
  }
  // Gives back the pages beyond those the records use, keeping one spare
  // (a page when there are no records).
  void release_spare_pages()
  {
    int keep = (count + page_records - 1) / page_records + 1;
    for (int i = keep; i < page_count; i++)
      zorv_storage_block_free(pages[i], sizeof(T) * page_records);
    if (page_count > keep)
      page_count = keep;
  }
  void release()
  {
    for (int i = 0; i < page_count; i++)
      zorv_storage_block_free(pages[i], sizeof(T) * page_records);
    std::vector<T *>().swap(pages);
    page_count = count = 0;
  }
  long long memory_bytes() const
  {
    return (long long)page_count * page_records * (long long)sizeof(T) + (long long)pages.size() * sizeof(T *);
  }

 private:
  void add_page()
  {
    // The table of pages doubles, from 16 slots.
    if (page_count == (int)pages.size())
      pages.resize(pages.empty() ? 16 : pages.size() * 2);
    pages[page_count] = (T *)zorv_storage_block_alloc(sizeof(T) * page_records, page_count > 0, "page");
    page_count++;
  }

  std::vector<T *> pages;  // page_count in use, the rest spare slots
  int page_count;
  int count;
};

// Text kept in blocks of 1 MiB. A writer reserves room for its longest
// possible text, writes it in place, then commits what it used.
class zorv_text_store
{
 public:
  enum
  {
    block_bytes = 1 << 20
  };

  zorv_text_store() : block_count(0), used(block_bytes) {}
  ~zorv_text_store() { release(); }
  zorv_text_store(const zorv_text_store &) = delete;
  zorv_text_store &operator=(const zorv_text_store &) = delete;

  // Room for bytes (at most block_bytes) that stays put once committed.
  char *reserve(int bytes)
  {
    if (block_count == 0 || used + bytes > block_bytes)
      next_block();
    return blocks[block_count - 1] + used;
  }
  void commit(int bytes) { used += bytes; }
  // Where the next text goes when it fits in the current block.
  const char *end() const { return block_count ? blocks[block_count - 1] + used : nullptr; }
  int room() const { return block_bytes - used; }
  // Takes back the last bytes committed (the caller writes over them).
  char *uncommit(int bytes)
  {
    used -= bytes;
    return blocks[block_count - 1] + used;
  }
  // Forgets every text from end on (end within the stored text); the
  // blocks after its own go back. 0 when end is not in the store.
  int truncate_to(const char *end)
  {
    for (int i = block_count - 1; i >= 0; i--)
      if (end >= blocks[i] && end <= blocks[i] + (i == block_count - 1 ? used : block_bytes))
      {
        for (int k = i + 1; k < block_count; k++)
          zorv_storage_block_free(blocks[k], block_bytes);
        block_count = i + 1;
        used = (int)(end - blocks[i]);
        return 1;
      }
    return 0;
  }
  void swap(zorv_text_store &other)
  {
    blocks.swap(other.blocks);
    std::swap(block_count, other.block_count);
    std::swap(used, other.used);
  }
  // Drops every text; the first block stays for reuse.
  void reset()
  {
    for (int i = 1; i < block_count; i++)
      zorv_storage_block_free(blocks[i], block_bytes);
    block_count = block_count > 0 ? 1 : 0;
    used = block_count ? 0 : block_bytes;
  }
  void release()
  {
    for (int i = 0; i < block_count; i++)
      zorv_storage_block_free(blocks[i], block_bytes);
    std::vector<char *>().swap(blocks);
    block_count = 0;
    used = block_bytes;
  }
  long long memory_bytes() const
  {
    return (long long)block_count * block_bytes + (long long)blocks.size() * sizeof(char *);
  }

 private:
  void next_block()
  {
    // The table of blocks doubles, from 16 slots.
    if (block_count == (int)blocks.size())
      blocks.resize(blocks.empty() ? 16 : blocks.size() * 2);
    blocks[block_count] = (char *)zorv_storage_block_alloc(block_bytes, block_count > 0, "text block");
    block_count++;
    used = 0;
  }

  std::vector<char *> blocks;  // block_count in use, the rest spare slots
  int block_count;
  int used;
};

#endif
