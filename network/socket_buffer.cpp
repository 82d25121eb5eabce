/*
 * Outgoing buffers come from one pool and go back to it. Each holds bytes copied from a data queue
 * and a count of those already written. try_write sends only the unwritten rest and records a
 * partial write, so the next call resumes at that byte; next links buffers into chains that are
 * released together.
 */
#include "socket_buffer.h"

#include <stdio.h>

#include "bulk_pool.h"
#include "debug_log.h"

namespace
{
// Used only by the thread that runs the main-loop passes.
zorv_bulk_pool &buffer_pool()
{
  static zorv_bulk_pool pool("zorv_socket_buffer", 65536, (int)sizeof(zorv_socket_buffer));
  return pool;
}

const int write_attempts = 5;
}  // namespace

zorv_socket_buffer *socket_buffer_take()
{
  // reset makes each taken buffer empty and unchained, whatever its block held before.
  zorv_socket_buffer *buffer = (zorv_socket_buffer *)buffer_pool().take();
  buffer->reset();
  return buffer;
}

void zorv_socket_buffer::reset()
{
  next = nullptr;
  stored_length = 0;
  written_position = 0;
}

void socket_buffer_release(zorv_socket_buffer *buffer) { buffer_pool().give_back(buffer); }

// The head moves on before each release, so it never points at a buffer already back in the pool.
void socket_buffer_release_chain(zorv_socket_buffer **head)
{
  if (!head)
    return;
  while (*head)
  {
    zorv_socket_buffer *buffer = *head;
    *head = buffer->following();
    socket_buffer_release(buffer);
  }
}

int zorv_socket_buffer::fill_from_queue(zorv_socket_data_queue *queue)
{
  if (queue->queue_is_empty())
    return 0;
  // Fills only the room after stored_length: with 1000 bytes stored, up to 14996 more are taken.
  int taken = queue->read_block(data + stored_length, SOCKET_BUFFER_DATA - stored_length);
  stored_length = (int16_t)(stored_length + taken);
  return taken;
}

// Example: 3000 stored and 1000 written leave 2000 pending; a write taking 1500 sets
// written_position to 2500 and returns 1. Over TLS a negative result counts as nothing written.
// Plain writes are retried only after an interrupt, up to five times.
int zorv_socket_buffer::try_write(SSL *tls, zorv_network_socket *sock)
{
  int pending = stored_length - written_position;
  if (pending <= 0)
  {
    char text[1024];
    snprintf(text, sizeof(text), "Error in zorv_socket_buffer::try_write(), data size was zero?  xlen was %d.",
             (int)stored_length);
    debug_message(text, LOG_ERROR, LOG_CAT_SOCKETS);
    return 0;
  }
  if (tls)
  {
    // A broken TLS connection is noticed by the read side.
    int written = SSL_write(tls, data + written_position, pending);
    if (written < 0)
      written = 0;
    if (written >= pending)
    {
      written_position = stored_length;
      return 0;
    }
    written_position = (int16_t)(written_position + written);
    return 1;
  }
  for (int attempt = 0; attempt < write_attempts; attempt++)
  {
    int written = network_socket_write(sock, data + written_position, pending);
    if (written >= pending)
    {
      written_position = stored_length;
      return 0;
    }
    if (written >= 0)
    {
      written_position = (int16_t)(written_position + written);
      return 1;
    }
    if (written == NETWORK_ERROR_WOULD_BLOCK)
      return 1;
    if (written == NETWORK_ERROR_INTERRUPTED)
      continue;
    if (written == NETWORK_ERROR_BROKEN_PIPE || written == NETWORK_ERROR_CONNECTION_RESET ||
        written == NETWORK_ERROR_TIMEOUT)
      return -1;
    char text[1024];
    snprintf(text, sizeof(text),
             "Error in zorv_socket_buffer::try_write(), write failed with zorv_network_socket error code %d.", written);
    debug_message(text, LOG_NOTE, LOG_CAT_SOCKETS);
    return -1;
  }
  return -1;
}
