#ifndef DISPLAY_TEXT_SCROLLBACK_STORAGE_H
#define DISPLAY_TEXT_SCROLLBACK_STORAGE_H

#include <stdlib.h>
#include <string.h>

#include <utility>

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

  zorv_paged_array() : pages(nullptr), page_count(0), page_slots(0), count(0) {}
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
    std::swap(pages, other.pages);
    std::swap(page_count, other.page_count);
    std::swap(page_slots, other.page_slots);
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
    free(pages);
    pages = nullptr;
    page_count = page_slots = count = 0;
  }
  long long memory_bytes() const
  {
    return (long long)page_count * page_records * (long long)sizeof(T) + (long long)page_slots * sizeof(T *);
  }

 private:
  void add_page()
  {
    if (page_count == page_slots)
    {
      int slots = page_slots ? page_slots * 2 : 16;
      T **grown = (T **)realloc(pages, sizeof(T *) * slots);
      if (!grown)
        zorv_storage_out_of_memory("page table");
      pages = grown;
      page_slots = slots;
    }
    pages[page_count] = (T *)zorv_storage_block_alloc(sizeof(T) * page_records, page_count > 0, "page");
    page_count++;
  }

  T **pages;
  int page_count;
  int page_slots;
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

  zorv_text_store() : blocks(nullptr), block_count(0), block_slots(0), used(block_bytes) {}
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
    std::swap(blocks, other.blocks);
    std::swap(block_count, other.block_count);
    std::swap(block_slots, other.block_slots);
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
    free(blocks);
    blocks = nullptr;
    block_count = block_slots = 0;
    used = block_bytes;
  }
  long long memory_bytes() const
  {
    return (long long)block_count * block_bytes + (long long)block_slots * sizeof(char *);
  }

 private:
  void next_block()
  {
    if (block_count == block_slots)
    {
      int slots = block_slots ? block_slots * 2 : 16;
      char **grown = (char **)realloc(blocks, sizeof(char *) * slots);
      if (!grown)
        zorv_storage_out_of_memory("text block table");
      blocks = grown;
      block_slots = slots;
    }
    blocks[block_count] = (char *)zorv_storage_block_alloc(block_bytes, block_count > 0, "text block");
    block_count++;
    used = 0;
  }

  char **blocks;
  int block_count;
  int block_slots;
  int used;
};

#endif
