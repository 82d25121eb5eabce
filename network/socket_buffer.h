#ifndef NETWORK_SOCKET_BUFFER_H
#define NETWORK_SOCKET_BUFFER_H

#include <stdint.h>

#include <openssl/ssl.h>

#include "network_socket.h"
#include "socket_data_queue.h"

#define SOCKET_BUFFER_DATA 15996

// The unit the write step hands to the system: bytes taken from an outgoing
// queue and how many of them are already written.
struct zorv_socket_buffer
{
 public:
  // Empty, in no chain.
  void reset();
  int stored_bytes() const { return stored_length; }
  int written_bytes() const { return written_position; }
  const unsigned char *bytes() const { return data; }
  // The buffer after this one in a chain (released together).
  zorv_socket_buffer *following() const { return next; }
  void set_following(zorv_socket_buffer *rest) { next = rest; }
  // Full and nothing of it written, as if taken from a full queue.
  void mark_full_unwritten()
  {
    stored_length = SOCKET_BUFFER_DATA;
    written_position = 0;
  }

  // Appends as many queued bytes as fit; the count taken (0 for an empty queue).
  int fill_from_queue(zorv_socket_data_queue *queue);
  // 0 when every pending byte is written, 1 when some are still pending,
  // -1 when the connection failed.
  int try_write(SSL *tls, zorv_network_socket *sock);

 private:
  zorv_socket_buffer *next;
  int16_t stored_length;
  int16_t written_position;
  unsigned char data[SOCKET_BUFFER_DATA];
};

// Buffers come from a pool and go back to it; a taken buffer is empty.
zorv_socket_buffer *socket_buffer_take();
void socket_buffer_release(zorv_socket_buffer *buffer);
// Releases every buffer of the chain and clears the head; nullptr is ignored.
void socket_buffer_release_chain(zorv_socket_buffer **head);

#endif
