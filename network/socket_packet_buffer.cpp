/*
 * Holds one protocol packet in a byte array whose first two bytes are the little-endian type.
 * Reads advance read_position from the payload start, and writes append at length. Writes grow the
 * array from the 1024-byte inline area into a heap area, so data always points at whichever area
 * is current. Objects are drawn from and returned to a pool rather than the general heap, and the
 * pool is used without a lock.
 */
#include "socket_packet_buffer.h"

#include <stdio.h>
#include <string.h>

#include <utility>

#include "bulk_pool.h"
#include "debug_log.h"

namespace
{
// Used only by the thread that runs the main-loop passes.
zorv_bulk_pool &packet_pool()
{
  // Each pool record is the size of a whole packet object, inline area included, so operator new
  // does not need its size argument.
  static zorv_bulk_pool pool("zorv socket packet buffer", 0, (int)sizeof(zorv_socket_packet_buffer));
  return pool;
}
}  // namespace

void *zorv_socket_packet_buffer::operator new(size_t size)
{
  (void)size;
  return packet_pool().take();
}

void zorv_socket_packet_buffer::operator delete(void *record) { packet_pool().give_back(record); }

zorv_socket_packet_buffer::zorv_socket_packet_buffer(int type)
    : data(inline_data), capacity_bytes(PACKET_INLINE_SIZE), read_position(PACKET_HEADER_SIZE), length(PACKET_HEADER_SIZE)
{
  set_type(type);
}

zorv_socket_packet_buffer::zorv_socket_packet_buffer(const void *bytes, int count)
    : data(inline_data), capacity_bytes(PACKET_INLINE_SIZE), read_position(PACKET_HEADER_SIZE), length(0)
{
  // Zeroed first so that a raw input of 0 or 1 bytes still reads as a defined type once length is
  // raised to the header size below.
  memset(inline_data, 0, 4);
  write_data(bytes, count);
  if (length < PACKET_HEADER_SIZE)
  {
    char text[256];
    snprintf(text, sizeof(text), "Error in zorv_socket_packet_buffer raw constructor, data len of %d is too short.",
             count);
    debug_message(text, LOG_PROTOCOL, LOG_CAT_PACKET);
    // The missing type bytes were zeroed above and read as 0.
    length = PACKET_HEADER_SIZE;
  }
}

// A grown packet's copy gets its own heap area of the same capacity. An inline packet's copy uses
// its own inline area, because data must point into this object, not the other.
zorv_socket_packet_buffer::zorv_socket_packet_buffer(const zorv_socket_packet_buffer &other)
    : data(inline_data), capacity_bytes(other.capacity_bytes), read_position(other.read_position), length(other.length)
{
  if (other.data != other.inline_data)
  {
    heap = std::make_unique<unsigned char[]>((size_t)capacity_bytes);
    data = heap.get();
  }
  memcpy(data, other.data, (size_t)length);
}

zorv_socket_packet_buffer::~zorv_socket_packet_buffer() = default;

void zorv_socket_packet_buffer::set_type(int type)
{
  data[0] = (unsigned char)(type & 0xff);
  data[1] = (unsigned char)((type >> 8) & 0xff);
}

int zorv_socket_packet_buffer::get_type() const { return data[0] | (data[1] << 8); }

int zorv_socket_packet_buffer::get_byte()
{
  if (read_position >= length)
    return 0;
  return data[read_position++];
}

int zorv_socket_packet_buffer::get_data(void *destination, int count)
{
  int left = length - read_position;
  if (count <= 0 || left <= 0)
    return 0;
  int n = count < left ? count : left;
  memcpy(destination, data + read_position, (size_t)n);
  read_position += n;
  return n;
}

int zorv_socket_packet_buffer::get_line(char *destination, int size)
{
  if (size <= 0 || read_position >= length)
    return 0;
  int stored = 0;
  // Leaves room for the terminator. With size 4 and payload "abc\nd", the bytes a, b and c fill
  // three slots and the loop ends. The newline after them is consumed below, 4 is returned, and
  // "d" is left for the next read.
  while (read_position < length && stored < size - 1)
  {
    unsigned char c = data[read_position++];
    if (c == '\n')
    {
      destination[stored] = 0;
      return stored + 1;
    }
    destination[stored++] = (char)c;
  }
  // Cut because the destination is full: a newline right after is part of
  // this line; anything else stays for the next read.
  if (read_position < length && data[read_position] == '\n')
    read_position++;
  destination[stored] = 0;
  return stored + 1;
}

int zorv_socket_packet_buffer::grow()
{
  // Fails once capacity reaches 65536. Growth goes 1024, 4096, 16384, then 65536, because 16384
  // times four exceeds 65532 and is pinned to the maximum.
  if (capacity_bytes > PACKET_MAX_CAPACITY - 1)
    return 0;
  int bigger = capacity_bytes * 4;
  if (bigger > PACKET_MAX_CAPACITY - 4)
    bigger = PACKET_MAX_CAPACITY;
  std::unique_ptr<unsigned char[]> area = std::make_unique<unsigned char[]>((size_t)bigger);
  memcpy(area.get(), data, (size_t)length);
  heap = std::move(area);
  data = heap.get();
  capacity_bytes = bigger;
  return 1;
}

int zorv_socket_packet_buffer::write_char(unsigned char byte) { return write_data(&byte, 1); }

int zorv_socket_packet_buffer::write_string(const char *text)
{
  if (!text)
    return 0;
  return write_data(text, (int)strlen(text));
}

int zorv_socket_packet_buffer::write_data(const void *bytes, int count)
{
  if (!bytes || count < 0)
    return 0;
  const unsigned char *in = (const unsigned char *)bytes;
  while (count > 0)
  {
    // When more than 65536 bytes in all are needed, this returns 0, but the bytes that fitted
    // before then stay appended.
    if (length >= capacity_bytes && !grow())
      return 0;
    int n = capacity_bytes - length < count ? capacity_bytes - length : count;
    memcpy(data + length, in, (size_t)n);
    length += n;
    in += n;
    count -= n;
  }
  return 1;
}

int zorv_socket_packet_buffer::write_at_location(unsigned char byte, int offset)
{
  // Computed in long long so that offset plus 2 cannot overflow int. The bound is the capacity,
  // not length, so this can set a byte past the written data without changing length.
  long long index = (long long)offset + PACKET_HEADER_SIZE;
  if (index < 0 || index >= capacity_bytes)
  {
    debug_message("Error in zorv_socket_packet_buffer::write_at_location(), location out of range.", LOG_PROTOCOL,
                  LOG_CAT_PACKET);
    return 0;
  }
  data[index] = byte;
  return 1;
}

