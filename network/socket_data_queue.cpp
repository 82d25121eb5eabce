/*
 * A byte queue built from fixed-size chunks in a singly linked list. Writes fill write_chunk and
 * start a new chunk when it is full; reads consume from head and return each full, read-through
 * chunk to a free list that every queue shares under a mutex. Only the last chunk may be partly
 * filled, so a read-through partial chunk stays as the empty head and later writes continue in it.
 * chunk_limit caps the chunks a queue holds, and limit_hit records a refused append.
 */
#include "socket_data_queue.h"

#include <string.h>

#include <mutex>
#include <new>
#include <type_traits>

#include "debug_log.h"

// Chunks are raw storage from operator new and the shared free list, and no constructor or
// destructor ever runs on them.
static_assert(std::is_trivial<private_socket_queue_buffer>::value,
              "a chunk is raw storage: nothing to construct or destroy");

namespace
{
// The free list is shared by the GUI thread and the soundpack updater.
std::mutex chunk_lock;
private_socket_queue_buffer *free_chunks = nullptr;

void warn(const char *text) { debug_message(text, LOG_MISUSE, LOG_CAT_PACKET); }

const char *const read_block_top = "Warning in zorv_socket_data_queue::read_block(), top buffer empty in list of other buffers.";
const char *const read_block_null = "Error in zorv_socket_data_queue::read_block(), null top buffer should be empty instead.";
const char *const read_block_more = "Warning in zorv_socket_data_queue::read_block(), more buffers in list than expected.";
}  // namespace

// Pops a free chunk under the lock and allocates outside it; nothrow new gives nullptr on failure,
// which the caller reports. Each chunk is handed out empty and unlinked.
private_socket_queue_buffer *take_queue_chunk()
{
  private_socket_queue_buffer *chunk = nullptr;
  {
    std::lock_guard<std::mutex> guard(chunk_lock);
    if (free_chunks)
    {
      chunk = free_chunks;
      free_chunks = chunk->next;
    }
  }
  if (!chunk)
    // Raw storage, as for every pool: the chunk is recycled, never freed.
    chunk = static_cast<private_socket_queue_buffer *>(
        ::operator new(sizeof(private_socket_queue_buffer), std::nothrow));
  if (chunk)
  {
    chunk->stored_length = 0;
    chunk->read_position = 0;
    chunk->next = nullptr;
    chunk->data[0] = 0;
  }
  return chunk;
}

void return_queue_chunk(private_socket_queue_buffer *chunk)
{
  std::lock_guard<std::mutex> guard(chunk_lock);
  chunk->next = free_chunks;
  free_chunks = chunk;
}

zorv_socket_data_queue::zorv_socket_data_queue(int limit)
    : head(nullptr), write_chunk(nullptr), chunk_limit(limit), chunks_held(0), limit_hit(0)
{
}

zorv_socket_data_queue::~zorv_socket_data_queue() { queue_clear(); }

// A limit of 0 or less means no limit. With limit 4 and 4 chunks held, the append is refused and
// limit_hit is set; a successful append clears it. The new chunk is linked at the tail, found by
// walking the list.
int zorv_socket_data_queue::try_create_new_buffer()
{
  if (chunk_limit > 0 && chunks_held >= chunk_limit)
  {
    limit_hit = 1;
    return 0;
  }
  private_socket_queue_buffer *chunk = take_queue_chunk();
  if (!chunk)
  {
    debug_message("Error in zorv_socket_data_queue::try_create_new_buffer(), memory allocation fail in "
                  "take_queue_chunk().",
                  LOG_SERIOUS, LOG_CAT_PACKET);
    return 0;
  }
  limit_hit = 0;
  if (!head)
    head = chunk;
  else
  {
    private_socket_queue_buffer *last = head;
    while (last->next)
      last = last->next;
    last->next = chunk;
  }
  write_chunk = chunk;
  chunks_held++;
  return 1;
}

int zorv_socket_data_queue::write_char(unsigned char byte) { return write_data(&byte, 1); }

// Returns the bytes stored, which is fewer than count when the limit or allocation stops it; what
// fit is kept. With room r in the current chunk and a larger count, r bytes go there, that chunk
// closes and the rest go to new chunks.
int zorv_socket_data_queue::write_data(const void *bytes, int count)
{
  const unsigned char *in = (const unsigned char *)bytes;
  int stored = 0;
  if (!in)
    return 0;
  while (stored < count)
  {
    if (!write_chunk)
      try_create_new_buffer();
    if (!write_chunk)
      break;
    int room = SOCKET_QUEUE_CHUNK_DATA - write_chunk->stored_length;
    int n = count - stored < room ? count - stored : room;
    memcpy(write_chunk->data + write_chunk->stored_length, in + stored, (size_t)n);
    write_chunk->stored_length += n;
    stored += n;
    // A full chunk is never written again: the next byte starts a new one.
    if (write_chunk->stored_length >= SOCKET_QUEUE_CHUNK_DATA)
      write_chunk = nullptr;
  }
  return stored;
}

// The terminating zero is not stored.
int zorv_socket_data_queue::write_string(const char *text)
{
  if (!text)
    return 0;
  return write_data(text, (int)strlen(text));
}

// 1 when the head chunk has unread bytes; otherwise 0, warning when an
// empty head has a successor.
int zorv_socket_data_queue::head_is_readable(const char *top_warning)
{
  if (!head || head->read_position >= head->stored_length)
  {
    if (head && head->next && top_warning)
      warn(top_warning);
    return 0;
  }
  return 1;
}

// Called when the head chunk has been read to its end. A full chunk goes
// back to the free list and reading may go on with the next one (1); a
// partly filled chunk is the last one and stays as the empty head (0).
int zorv_socket_data_queue::drop_consumed_head(const char *null_error, const char *more_warning)
{
  private_socket_queue_buffer *done = head;
  if (!done)
  {
    warn(null_error);
    return 0;
  }
  if (done->stored_length < SOCKET_QUEUE_CHUNK_DATA)
  {
    if (done->next)
      warn(more_warning);
    return 0;
  }
  head = done->next;
  if (write_chunk == done)
    write_chunk = nullptr;
  return_queue_chunk(done);
  // With one chunk fewer there is room again, so a refusal recorded earlier no longer holds.
  chunks_held--;
  limit_hit = 0;
  return head_is_readable(nullptr);
}

// Copies up to maximum bytes across chunks. Example: maximum 100, a full head with 30 unread and
// 200 more after it: 30 bytes are taken, the head is dropped and 70 come from the next chunk.
// Copying stops early at the end of the last, partly filled chunk.
int zorv_socket_data_queue::read_block(void *destination, int maximum)
{
  if (!head_is_readable(read_block_top))
    return 0;
  unsigned char *out = (unsigned char *)destination;
  int taken = 0;
  while (taken < maximum)
  {
    private_socket_queue_buffer *h = head;
    int left = h->stored_length - h->read_position;
    int n = maximum - taken < left ? maximum - taken : left;
    memcpy(out + taken, h->data + h->read_position, (size_t)n);
    h->read_position += n;
    taken += n;
    if (h->read_position < h->stored_length)
      break;
    if (!drop_consumed_head(read_block_null, read_block_more))
      break;
  }
  return taken;
}

// Reads up to and including the next newline, which is consumed but not stored or counted, so a
// blank line returns 0 like an empty queue. Without a newline it takes every unread byte; a full
// destination stops before the next byte, which stays queued.
int zorv_socket_data_queue::get_line(zorv_text_buffer *out)
{
  if (!head_is_readable("Warning in zorv_socket_data_queue::get_line(), top buffer empty in list of other buffers."))
    return 0;
  out->clear();
  int taken = 0;
  for (;;)
  {
    if (out->length() >= ZORV_TEXT_BUFFER_SIZE - 1)
    {
      warn("Warning in zorv_socket_data_queue::get_line(), dest buffer full.");
      break;
    }
    private_socket_queue_buffer *h = head;
    unsigned char c = h->data[h->read_position++];
    if (c != '\n')
    {
      out->append_char((char)c);
      taken++;
    }
    int more = h->read_position < h->stored_length ||
               drop_consumed_head("Error in zorv_socket_data_queue::get_line(), null top buffer should be empty instead.",
                                  "Warning in zorv_socket_data_queue::get_line(), more buffers in list than expected.");
    if (c == '\n' || !more)
      break;
  }
  return taken;
}

// Copies every unread byte without moving any read position. Returns 1 when there is no chunk,
// leaving out untouched, or when all bytes were copied. Returns 0 when the head is empty, or when
// a zero byte or a full destination stops the copy, with out holding what came before.
int zorv_socket_data_queue::copy_text_without_remove(zorv_text_buffer *out)
{
  if (!head)
    return 1;
  if (!head_is_readable("Warning in zorv_socket_data_queue::copy_text_without_remove(), top buffer empty in list of "
                        "other buffers."))
    return 0;
  out->clear();
  for (private_socket_queue_buffer *c = head; c; c = c->next)
  {
    for (int i = c->read_position; i < c->stored_length; i++)
    {
      if (!c->data[i])
      {
        warn("Warning in zorv_socket_data_queue::copy_text_without_remove(), bailing on data zero.");
        return 0;
      }
      if (out->length() >= ZORV_TEXT_BUFFER_SIZE - 1)
      {
        warn("Warning in zorv_socket_data_queue::copy_text_without_remove(), dest buffer full.");
        return 0;
      }
      out->append_char((char)c->data[i]);
    }
  }
  return 1;
}

int zorv_socket_data_queue::bytes_available()
{
  if (!head_is_readable(read_block_top))
    return 0;
  int total = 0;
  for (private_socket_queue_buffer *c = head; c; c = c->next)
    total += c->stored_length - c->read_position;
  return total;
}

// A count of 0 or less is always met, even by an empty queue; the walk stops as soon as count is
// reached.
int zorv_socket_data_queue::has_bytes(int count)
{
  if (count <= 0)
    return 1;
  if (!head_is_readable(read_block_top))
    return 0;
  int total = 0;
  for (private_socket_queue_buffer *c = head; c; c = c->next)
  {
    total += c->stored_length - c->read_position;
    if (total >= count)
      return 1;
  }
  return 0;
}

// Counts in bytes: limit times chunk size, minus every stored byte of the held chunks, read ones
// included, since they still occupy a chunk. The result is capped at the largest int.
int zorv_socket_data_queue::get_remaining_space()
{
  // 0 means no limit, the same as for appending.
  if (chunk_limit <= 0)
    return -1;
  long long stored = 0;
  for (private_socket_queue_buffer *c = head; c; c = c->next)
    stored += c->stored_length;
  long long space = (long long)chunk_limit * SOCKET_QUEUE_CHUNK_DATA - stored;
  if (space < 0)
  {
    warn("Warning in zorv_socket_data_queue::get_remaining_space(), negative available space?");
    return 0;
  }
  return space > 0x7fffffff ? 0x7fffffff : (int)space;
}

int zorv_socket_data_queue::queue_is_empty()
{
  // A head with a successor counts as non-empty, which relies on full chunks being dropped as soon
  // as they are read through.
  return !head || (!head->next && head->read_position >= head->stored_length);
}

// The counters are left as they are; queue_clear resets them.
void zorv_socket_data_queue::release_chunks()
{
  while (head)
  {
    private_socket_queue_buffer *c = head;
    head = c->next;
    return_queue_chunk(c);
  }
}

void zorv_socket_data_queue::queue_clear()
{
  release_chunks();
  write_chunk = nullptr;
  chunks_held = 0;
  limit_hit = 0;
}
