#ifndef NETWORK_SOCKET_PACKET_TRANSACTION_H
#define NETWORK_SOCKET_PACKET_TRANSACTION_H

#include <stdint.h>

#include <memory>

#include "socket_packet_buffer.h"

// Completion status handed to zorv_socket_packet_transaction::process_callback.
#define TRANSACTION_STATUS_SUCCESS 0
#define TRANSACTION_STATUS_FAILURE 1
#define TRANSACTION_STATUS_TIMEOUT 2
#define TRANSACTION_STATUS_DESTROYED 3

// A request/reply exchange. A transaction we send holds its request in the
// outgoing packet until queued, then waits for the reply (incoming packet).
// A transaction we receive holds the request (incoming) and builds the
// reply (outgoing). Applications derive from it for the replies they wait on.
class zorv_socket_packet_transaction
{
 public:
  std::unique_ptr<zorv_socket_packet_buffer> incoming;
  std::unique_ptr<zorv_socket_packet_buffer> outgoing;
  // The next transaction of the manager's pending list, which owns it.
  std::unique_ptr<zorv_socket_packet_transaction> next;
  uint16_t sequence;
  uint16_t transaction_type;
  int age;
  int deferred_reply;

  // A request of the given type; the sequence number is filled in when queued.
  explicit zorv_socket_packet_transaction(int type);
  // A received request (taken over); the reply starts with its first four
  // payload bytes.
  explicit zorv_socket_packet_transaction(std::unique_ptr<zorv_socket_packet_buffer> request);
  virtual ~zorv_socket_packet_transaction();
  zorv_socket_packet_transaction(const zorv_socket_packet_transaction &) = delete;
  zorv_socket_packet_transaction &operator=(const zorv_socket_packet_transaction &) = delete;

  virtual void process_callback(int status);

  int is_empty();
  int get_byte();
  int get_line(char *destination, int size);
  int get_data(void *destination, int count);
  int write(const void *data, int count);
  int write(const char *text);
  int write(unsigned char byte);
};

// The next two payload bytes as a little-endian number: the sequence and
// the type at the head of every transaction packet.
uint16_t transaction_read_u16(zorv_socket_packet_buffer *packet);

#endif
