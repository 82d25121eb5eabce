#ifndef NETWORK_SOCKET_PACKET_BUFFER_H
#define NETWORK_SOCKET_PACKET_BUFFER_H

#include <stddef.h>

#include <memory>

#define PACKET_INLINE_SIZE 1024
#define PACKET_MAX_CAPACITY 65536
#define PACKET_HEADER_SIZE 2

// Packet types of the protocol.
#define PACKET_TYPE_AUTH_CLIENT_NONCE 2
#define PACKET_TYPE_AUTH_SERVER_PROOF 3
#define PACKET_TYPE_AUTH_CLIENT_PROOF 4
#define PACKET_TYPE_TRANSACTION_REQUEST 16
#define PACKET_TYPE_TRANSACTION_SUCCESS 17
#define PACKET_TYPE_TRANSACTION_FAILURE 18
#define PACKET_TYPE_GAME_TEXT 4352
#define PACKET_TYPE_WEB_LOGIN_TOKEN 4353

// One packet: a 16-bit little-endian type, then the payload. Small packets
// live in the inline area; larger ones grow into a heap area (at most 65536
// bytes, type included). Objects come from a pool through their class's
// operator new and delete, which std::make_unique and std::unique_ptr use.
class zorv_socket_packet_buffer
{
 public:
  explicit zorv_socket_packet_buffer(int type);
  // The whole packet as it came off the wire (type bytes first).
  zorv_socket_packet_buffer(const void *bytes, int count);
  zorv_socket_packet_buffer(const zorv_socket_packet_buffer &other);
  zorv_socket_packet_buffer &operator=(const zorv_socket_packet_buffer &) = delete;
  ~zorv_socket_packet_buffer();

  static void *operator new(size_t size);
  static void operator delete(void *record);

  void set_type(int type);
  int get_type() const;
  // The whole packet as it goes on the wire (type bytes first) and its length.
  const unsigned char *wire_bytes() const { return data; }
  int wire_length() const { return length; }
  // Reading starts again at the first payload byte.
  void rewind_payload() { read_position = PACKET_HEADER_SIZE; }
  // Bytes the packet has room for now, type included.
  int capacity() const { return capacity_bytes; }
  // 1 while the packet lives in its inline area.
  int is_inline() const { return data == inline_data; }
  // The offset of the next byte to read (type bytes counted).
  int read_offset() const { return read_position; }
  // Payload bytes not yet read.
  int unread_bytes() const { return length - read_position; }
  // 1 when every payload byte has been read.
  int fully_read() const { return read_position >= length; }

  // The next payload byte (0..255), or 0 when nothing is left.
  int get_byte();
  int get_data(void *destination, int count);
  // Copies up to a newline (consumed, not stored) into destination as a
  // NUL-terminated text; characters stored plus 1, or 0 when nothing is left.
  int get_line(char *destination, int size);

  int write_char(unsigned char byte);
  int write_string(const char *text);
  int write_data(const void *bytes, int count);
  // Byte at payload offset (index offset + 2), checked against the capacity.
  int write_at_location(unsigned char byte, int offset);
  int grow();

 private:
  unsigned char inline_data[PACKET_INLINE_SIZE];
  unsigned char *data;  // inline_data, or the heap area once grown
  int capacity_bytes;
  int read_position;
  int length;
  std::unique_ptr<unsigned char[]> heap;
};

#endif
