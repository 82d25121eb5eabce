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
  zorv_socket_buffer *next;
  int16_t stored_length;
  int16_t written_position;
  unsigned char data[SOCKET_BUFFER_DATA];

  // Appends as many queued bytes as fit; the count taken (0 for an empty queue).
  int fill_from_queue(zorv_socket_data_queue *queue);
  // 0 when every pending byte is written, 1 when some are still pending,
  // -1 when the connection failed.
  int try_write(SSL *tls, zorv_network_socket *sock);
};

// Buffers come from a pool and go back to it; a taken buffer is empty.
zorv_socket_buffer *socket_buffer_take();
void socket_buffer_release(zorv_socket_buffer *buffer);
// Releases every buffer of the chain and clears the head; nullptr is ignored.
void socket_buffer_release_chain(zorv_socket_buffer **head);

#endif
