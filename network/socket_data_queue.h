#ifndef NETWORK_SOCKET_DATA_QUEUE_H
#define NETWORK_SOCKET_DATA_QUEUE_H

#include "text_buffer.h"

#define SOCKET_QUEUE_CHUNK_DATA 4072

// One chunk of a data queue. Chunks are recycled through one process-wide
// free list (shared by every thread, under a mutex) and never freed.
struct private_socket_queue_buffer
{
  int stored_length;
  int read_position;
  private_socket_queue_buffer *next;
  unsigned char data[SOCKET_QUEUE_CHUNK_DATA];
};

// A cleared chunk from the free list or the heap; nullptr when memory ran out.
private_socket_queue_buffer *take_queue_chunk();
// Puts a chunk back on the free list.
void return_queue_chunk(private_socket_queue_buffer *chunk);

// A FIFO of bytes built from chunks. A chunk limit above 0 bounds the
// number of chunks; 0 or below means no limit.
class zorv_socket_data_queue
{
 public:
  explicit zorv_socket_data_queue(int limit = -1);
  ~zorv_socket_data_queue();
  zorv_socket_data_queue(const zorv_socket_data_queue &) = delete;
  zorv_socket_data_queue &operator=(const zorv_socket_data_queue &) = delete;

  int try_create_new_buffer();
  int write_char(unsigned char byte);
  // Bytes stored; stops at the first byte that cannot be stored.
  int write_data(const void *bytes, int count);
  int write_string(const char *text);

  int read_block(void *destination, int maximum);
  // One line without its newline (a partial line at the end is taken too);
  // the result is the number of bytes stored in the text buffer.
  int get_line(zorv_text_buffer *out);
  int copy_text_without_remove(zorv_text_buffer *out);

  int bytes_available();
  // 1 when at least count bytes wait; looks only as far as it needs, so a
  // long queue read in small pieces costs no walk over all of it per piece.
  int has_bytes(int count);
  // Bytes that may still be appended, or -1 for no limit.
  int get_remaining_space();
  int queue_is_empty();

  void release_chunks();
  void queue_clear();

  // Chunks held now, and whether the last chunk wanted was refused by the
  // limit (cleared by the next chunk taken or the next read).
  int chunk_count() const { return chunks_held; }
  int limit_reached() const { return limit_hit; }
  void set_chunk_limit(int limit) { chunk_limit = limit; }
  // The chunk read next, and whether a chunk with room is open for writing.
  const private_socket_queue_buffer *head_chunk() const { return head; }
  int write_chunk_open() const { return write_chunk != nullptr; }

 private:
  private_socket_queue_buffer *head;
  private_socket_queue_buffer *write_chunk;
  int chunk_limit;
  int chunks_held;
  int limit_hit;

  int head_is_readable(const char *top_warning);
  int drop_consumed_head(const char *null_error, const char *more_warning);
};

#endif
