/*
 * Builds and carries request/reply exchanges over packet buffers. Every transaction packet payload
 * starts with a four-byte head: the sequence number and then the type code, each little-endian. A
 * sent request gets a zero sequence at construction, and take_request patches it in place. A
 * received request has its head read, and the same head is written at the start of the success
 * reply. When a reply comes, reply_arrived stores it and calls the virtual process_callback.
 */
#include "socket_packet_transaction.h"

#include <utility>

#include "debug_log.h"

namespace
{
void transaction_error(const char *text) { debug_message(text, LOG_MISUSE, LOG_CAT_SOCKETS); }
}  // namespace

// The low byte comes first, so the bytes 0x34 then 0x12 give 0x1234.
uint16_t transaction_read_u16(zorv_socket_packet_buffer *packet)
{
  int low = packet->get_byte();
  int high = packet->get_byte();
  return (uint16_t)(low | (high << 8));
}

zorv_socket_packet_transaction::zorv_socket_packet_transaction(int type)
    : outgoing(std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_TRANSACTION_REQUEST)), sequence_number(0),
      type_code((uint16_t)type), age(0)
{
  // The two zero bytes hold the place of the sequence number, which take_request overwrites at
  // offsets 0 and 1.
  unsigned char head[4] = {0, 0, (unsigned char)(type & 0xff), (unsigned char)((type >> 8) & 0xff)};
  outgoing->write_data(head, 4);
}

zorv_socket_packet_transaction::zorv_socket_packet_transaction(std::unique_ptr<zorv_socket_packet_buffer> request)
    : incoming(std::move(request)),
      outgoing(std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_TRANSACTION_SUCCESS)), sequence_number(0),
      type_code(0), age(0)
{
  // The payload is rewound so the head is read from its first byte, whatever was read before.
  incoming->rewind_payload();
  sequence_number = transaction_read_u16(incoming.get());
  type_code = transaction_read_u16(incoming.get());
  // The reply echoes the request's sequence and type, so the sender can match it to its request.
  unsigned char head[4] = {(unsigned char)(sequence_number & 0xff), (unsigned char)(sequence_number >> 8),
                           (unsigned char)(type_code & 0xff), (unsigned char)(type_code >> 8)};
  outgoing->write_data(head, 4);
}

zorv_socket_packet_transaction::~zorv_socket_packet_transaction() = default;

void zorv_socket_packet_transaction::drop_packets()
{
  incoming.reset();
  outgoing.reset();
}

std::unique_ptr<zorv_socket_packet_buffer> zorv_socket_packet_transaction::take_request(uint16_t number)
{
  sequence_number = number;
  // Once the request has been taken, outgoing is null: only the number and the age are updated,
  // and null is returned.
  if (outgoing)
  {
    outgoing->write_at_location((unsigned char)(number & 0xff), 0);
    outgoing->write_at_location((unsigned char)(number >> 8), 1);
  }
  age = 0;
  return std::move(outgoing);
}

void zorv_socket_packet_transaction::reply_arrived(std::unique_ptr<zorv_socket_packet_buffer> reply, int status)
{
  incoming = std::move(reply);
  process_callback(status);
}

void zorv_socket_packet_transaction::process_callback(int)
{
  // The base version only logs; classes that wait for replies override it to read the incoming
  // packet.
  transaction_error("Error in zorv_socket_packet_transaction::process_callback(), this should never be invoked.");
}

int zorv_socket_packet_transaction::get_data(void *destination, int count)
{
  if (!incoming)
  {
    transaction_error("Error in zorv_socket_packet_transaction::get_data(dest, len), null incoming packet?");
    return 0;
  }
  return incoming->get_data(destination, count);
}

int zorv_socket_packet_transaction::write(const void *data, int count)
{
  if (!outgoing)
  {
    transaction_error("Error in zorv_socket_packet_transaction::write(p, size), null outgoing packet?");
    return 0;
  }
  return outgoing->write_data(data, count);
}

int zorv_socket_packet_transaction::write(const char *text)
{
  if (!outgoing)
  {
    transaction_error("Error in zorv_socket_packet_transaction::write(p), null outgoing packet?");
    return 0;
  }
  return outgoing->write_string(text);
}
