/*
 * Tests the packet buffer's wire layout, bounds checks, growth limit, copies and readers. Two
 * header bytes carry the type, writes append payload after them, and reads consume it from a read
 * offset. The fixture captures the debug log, so refused operations can be checked by their
 * messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"
#include "socket_packet_buffer.h"

namespace
{
// Copies the whole wire form, header included, so packets compare as strings.
std::string bytes_of(const zorv_socket_packet_buffer &p) { return std::string((const char *)p.wire_bytes(), p.wire_length()); }
}  // namespace

class PacketBuffer : public LogCapture
{
};

TEST_F(PacketBuffer, TypeAndPayloadLayout)
{
  zorv_socket_packet_buffer *p = new zorv_socket_packet_buffer(4352);
  EXPECT_EQ(1, p->write_string("look"));
  // 4352 is 0x1100, stored low byte first as 0x00 0x11 and followed by the four payload bytes.
  EXPECT_EQ(std::string("\x00\x11look", 6), bytes_of(*p));
  EXPECT_EQ(4352, p->get_type());
  p->set_type(0xfffe);
  EXPECT_EQ(0xfffe, p->get_type());
  EXPECT_EQ(0, p->write_string(nullptr));
  EXPECT_EQ(0, p->write_data(nullptr, 3));

  // Offsets count from the payload start, so offset 0 replaces wire byte 2 and leaves the length
  // at 6. Offset 1021 is accepted, while 1022, negative and huge offsets are refused and logged.
  EXPECT_EQ(1, p->write_at_location(0x41, 0));
  EXPECT_EQ(6, p->wire_length());
  EXPECT_EQ('A', p->wire_bytes()[2]);
  EXPECT_EQ(1, p->write_at_location(0x42, 1021));
  EXPECT_EQ(0, p->write_at_location(0x42, 1022));
  EXPECT_EQ(0, p->write_at_location(0x42, -3));
  EXPECT_EQ(0, p->write_at_location(0x42, 0x7fffffff));
  EXPECT_TRUE(logged("write_at_location(), location out of range."));

  // The pool hands a deleted packet out again.
  delete p;
  zorv_socket_packet_buffer *q = new zorv_socket_packet_buffer(2);
  EXPECT_EQ(p, q);
  delete q;
}

TEST_F(PacketBuffer, GrowthStopsAt65536)
{
  zorv_socket_packet_buffer p(4352);
  std::string payload(1022, 'x');
  // 1022 payload bytes plus the 2-byte header fill 1024 exactly. One more byte grows the capacity
  // to 4096.
  EXPECT_EQ(1, p.write_data(payload.data(), 1022));
  EXPECT_EQ(1024, p.capacity());
  EXPECT_EQ(1, p.write_char('y'));
  EXPECT_EQ(4096, p.capacity());

  zorv_socket_packet_buffer big(4352);
  std::string huge(65535, 'h');
  // 65535 bytes do not fit beside the header under the 65536 cap, so the write returns 0. The
  // buffer still ends full at 65536 wire bytes and takes nothing more.
  EXPECT_EQ(0, big.write_data(huge.data(), 65535));
  EXPECT_EQ(65536, big.capacity());
  EXPECT_EQ(65536, big.wire_length());
  EXPECT_EQ(0, big.write_char('z'));

  zorv_socket_packet_buffer copy(big);
  EXPECT_EQ(bytes_of(big), bytes_of(copy));
  // The copy has its own storage holding equal bytes. A copy of a small packet stays inline.
  EXPECT_NE(big.wire_bytes(), copy.wire_bytes());
  zorv_socket_packet_buffer small_copy(p);
  EXPECT_EQ(bytes_of(p), bytes_of(small_copy));
  zorv_socket_packet_buffer tiny(7);
  zorv_socket_packet_buffer tiny_copy(tiny);
  EXPECT_TRUE(tiny_copy.is_inline());
}

TEST_F(PacketBuffer, RawConstructorAndReaders)
{
  zorv_socket_packet_buffer short_one("\x05", 1);
  // A single raw byte is too short for a header. The packet is padded to two bytes with that byte
  // as its type, 5, and the shortness is logged.
  EXPECT_EQ(2, short_one.wire_length());
  EXPECT_EQ(5, short_one.get_type());
  EXPECT_TRUE(logged("raw constructor, data len of 1 is too short."));
  // A null source with a negative length gives an empty packet whose type and byte reads are 0.
  zorv_socket_packet_buffer none(nullptr, -4);
  EXPECT_EQ(0, none.get_type());
  EXPECT_EQ(0, none.get_byte());

  zorv_socket_packet_buffer p(std::string("\x00\x11" "abcdef\nxy", 11).data(), 11);
  EXPECT_EQ(4352, p.get_type());
  char line[4];
  // A 4-byte buffer splits "abcdef" across two calls, each returning 4. The tail "xy" returns 3,
  // and at the end of the data the call returns 0 with the read offset at the full 11 bytes.
  EXPECT_EQ(4, p.get_line(line, 4));
  EXPECT_STREQ("abc", line);
  EXPECT_EQ(4, p.get_line(line, 4));
  EXPECT_STREQ("def", line);
  EXPECT_EQ(3, p.get_line(line, 4));
  EXPECT_STREQ("xy", line);
  EXPECT_EQ(0, p.get_line(line, 4));
  EXPECT_EQ(0, p.get_byte());
  EXPECT_EQ(11, p.read_offset());

  zorv_socket_packet_buffer r(std::string("\x00\x11\xff\x01\x02\x03", 6).data(), 6);
  // 0xff reads as 255, so get_byte is unsigned. Zero-length requests return 0, and get_data hands
  // out the three remaining bytes and then 0.
  EXPECT_EQ(255, r.get_byte());
  char out[8];
  EXPECT_EQ(0, r.get_data(out, 0));
  EXPECT_EQ(0, r.get_line(out, 0));
  EXPECT_EQ(3, r.get_data(out, 8));
  EXPECT_EQ(0, r.get_data(out, 8));
}

