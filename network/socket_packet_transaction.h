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
  // A request of the given type; the sequence number is filled in when queued.
  explicit zorv_socket_packet_transaction(int type);
  // A received request (taken over); the reply starts with its first four
  // payload bytes.
  explicit zorv_socket_packet_transaction(std::unique_ptr<zorv_socket_packet_buffer> request);
  virtual ~zorv_socket_packet_transaction();
  zorv_socket_packet_transaction(const zorv_socket_packet_transaction &) = delete;
  zorv_socket_packet_transaction &operator=(const zorv_socket_packet_transaction &) = delete;

  virtual void process_callback(int status);

  // 1 when a packet was received: the request, or the reply once it came.
  int has_incoming() const { return incoming != nullptr; }
  int get_data(void *destination, int count);
  int write(const void *data, int count);
  int write(const char *text);

  uint16_t sequence() const { return sequence_number; }
  uint16_t transaction_type() const { return type_code; }
  // Drops the request and the reply being built, for a request held and
  // never answered.
  void drop_packets();

  // The sending side, for the manager that queues it: numbers the request,
  // starts its age and hands the request packet out to be sent.
  std::unique_ptr<zorv_socket_packet_buffer> take_request(uint16_t number);
  // The receiving side: the reply built so far, handed out to be sent.
  std::unique_ptr<zorv_socket_packet_buffer> take_reply() { return std::move(outgoing); }
  // One second more without a reply; 1 when that is past the time-out.
  int aged_past(int timeout) { return ++age > timeout; }
  // The reply came: it becomes the incoming packet the callback reads.
  void reply_arrived(std::unique_ptr<zorv_socket_packet_buffer> reply, int status);

  // The manager's pending list, newest first: the list owns each link.
  zorv_socket_packet_transaction *next_pending() const { return next.get(); }
  std::unique_ptr<zorv_socket_packet_transaction> take_next() { return std::move(next); }
  void set_next(std::unique_ptr<zorv_socket_packet_transaction> rest) { next = std::move(rest); }

 private:
  std::unique_ptr<zorv_socket_packet_buffer> incoming;
  std::unique_ptr<zorv_socket_packet_buffer> outgoing;
  std::unique_ptr<zorv_socket_packet_transaction> next;
  uint16_t sequence_number;
  uint16_t type_code;
  int age;
};

// The next two payload bytes as a little-endian number: the sequence and
// the type at the head of every transaction packet.
uint16_t transaction_read_u16(zorv_socket_packet_buffer *packet);

#endif
