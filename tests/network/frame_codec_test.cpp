/*
 * Tests the packet framer and unframer as a pair: packets stored in the framer are drained as a
 * byte stream, that stream is fed to the unframer, and the tests check both the exact bytes and
 * the packets handed back. As the expected strings show, a frame is a two-byte little-endian size,
 * a crypto byte kept at 0, then a body whose first byte picks its form: 0 for one raw packet, 0x01
 * for one zlib packet, 0x10 or 0x11 for a raw or compressed bundle of packets, each with a
 * two-byte length. Packets stored before one drain leave together as a bundle. Bad frames must be
 * logged and dropped while reading goes on, and a Python script checks both directions against an
 * outside codec.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "log_capture.h"
#include "socket_buffer.h"
#include "socket_packet_framer.h"
#include "socket_packet_unframer.h"
#include "test_helpers.h"

namespace
{
typedef std::vector<std::string> packets;

// Everything the framer has queued, as the write path would take it.
std::string drain(zorv_socket_packet_framer *framer)
{
  std::string out;
  char chunk[7000];
  // read_packed returns 0 once nothing is queued, which ends the loop; a 65000-byte packet is
  // larger than the 7000-byte chunk, so large frames come out over several reads and are joined
  // here.
  while (int n = framer->read_packed(chunk, sizeof(chunk)))
    out.append(chunk, n);
  return out;
}

// Frames one pass: each group is stored in one pass and leaves together.
std::string frame_passes(const std::vector<packets> &passes)
{
  zorv_socket_packet_framer framer;
  std::string out;
  for (const packets &pass : passes)
  {
    for (const std::string &p : pass)
      EXPECT_EQ(1, framer.store_frame(p.data(), (int)p.size()));
    // Draining after each group is what closes a pass: everything stored since the last drain is
    // sent together as one bundle.
    out += drain(&framer);
  }
  return out;
}

// strict: every ready frame must hand out a packet (a dropped bad bundle
// legitimately hands out nothing).
packets take_packets(zorv_socket_packet_unframer *unframer, bool strict = true)
{
  packets out;
  static char dest[FRAME_BUFFER_SIZE];
  while (unframer->frame_ready())
  {
    int n = unframer->get_frame(dest, sizeof(dest));
    if (strict)
    {
      // Strict mode makes a frame that reports ready but then yields zero bytes a test failure;
      // the bad-frame tests turn it off because a dropped bundle is allowed to hand out nothing.
      EXPECT_GT(n, 0) << "a ready frame handed out nothing";
    }
    // A zero result is never kept as an empty packet, so a dropped bundle leaves no trace in the
    // returned list.
    if (n > 0)
      out.push_back(std::string(dest, n));
  }
  return out;
}

packets unframe(const std::string &stream, bool strict = true)
{
  zorv_socket_packet_unframer unframer;
  unframer.receive(stream.data(), (int)stream.size());
  return take_packets(&unframer, strict);
}

std::string header(int size, int crypto = 0)
{
  // Low byte first, then high byte, then the crypto byte: header(16) gives 0x10 0x00 0x00, and
  // header(65535) gives 0xff 0xff 0x00.
  return std::string{(char)(size & 0xff), (char)(size >> 8), (char)crypto};
}

// The size counts the type byte as well, so a 5-byte packet becomes 06 00 00 00 followed by the 5
// bytes, which is 9 bytes in all.
std::string plain_frame(const std::string &packet) { return header((int)packet.size() + 1) + '\0' + packet; }

std::string zlib_pack(const std::string &content)
{
  // compressBound gives a buffer that is always large enough; compress2 then writes the real
  // length back into size, and the string is cut down to it.
  uLongf size = compressBound(content.size());
  std::string out(size, '\0');
  compress2((Bytef *)&out[0], &size, (const Bytef *)content.data(), content.size(), Z_DEFAULT_COMPRESSION);
  out.resize(size);
  return out;
}

std::string zlib_frame(const std::string &content, int type = 0x01)
{
  std::string packed = zlib_pack(content);
  // Like plain_frame, the size covers the type byte plus the compressed bytes; type defaults to
  // 0x01, the single-packet zlib form.
  return header((int)packed.size() + 1) + (char)type + packed;
}

std::string game_text(std::mt19937 &rng, int bytes)
{
  static const char *lines[] = {"\x1b[1;32mA goblin arrives from the north.\x1b[0m\r\n",
                                "You hit the goblin hard.  The goblin is bleeding.\r\n",
                                "<vitals hp=120/140 mana=80/90 move=200/200>\r\n",
                                "Obvious exits: north east south down\r\n",
                                "[gossip] Weaver: anyone selling rope?\r\n"};
  // Each generated packet starts with the same two bytes as the hand-written packets in these
  // tests; the loop then appends random lines from the table and the result is cut to exactly the
  // requested size.
  std::string out = std::string("\x00\x11", 2);
  while ((int)out.size() < bytes)
    out += lines[rng() % 5];
  out.resize(bytes);
  return out;
}

std::string random_bytes(std::mt19937 &rng, int bytes)
{
  std::string out(bytes, '\0');
  for (char &c : out)
    c = (char)(rng() & 0xff);
  return out;
}
}  // namespace

class FrameCodec : public LogCapture
{
};

TEST_F(FrameCodec, LonePacketTravelsAsPlainFrame)
{
  std::string five("\x00\x11look", 6);
  // Cuts the packet to 5 bytes, so the header is 06 00 00 followed by type byte 0.
  five.resize(5);
  EXPECT_EQ(std::string("\x06\x00\x00\x00", 4) + five, frame_passes({{five}}));
}

TEST_F(FrameCodec, TwoPacketsInOnePassTravelAsOneBundle)
{
  std::string a("\x00\x11look", 6), b("\x02\x00" "abc", 5);
  std::string stream = frame_passes({{a, b}});
  // 15 bytes of bundle do not shrink under zlib, so they go raw.
  std::string expected = header(16) + '\x10' + std::string("\x06\x00", 2) + a + std::string("\x05\x00", 2) + b;
  EXPECT_EQ(expected, stream);
  EXPECT_EQ((packets{a, b}), unframe(stream));

  // Compressible packets make a compressed bundle.
  std::string text = "\x00\x11" + std::string(300, 'z');
  stream = frame_passes({{text, text, a}});
  ASSERT_GT(stream.size(), 4u);
  // Byte 3 is the body's first byte, right after the three header bytes, so this checks that the
  // form is the compressed bundle.
  EXPECT_EQ('\x11', stream[3]);
  EXPECT_EQ((packets{text, text, a}), unframe(stream));
}

TEST_F(FrameCodec, CompressesOnlyWhenLongerThanElevenAndNotGrowing)
{
  std::mt19937 rng(3);
  struct
  {
    std::string packet;
  } cases[] = {{std::string(11, 'A')}, {std::string(12, 'A')}, {random_bytes(rng, 12)}, {std::string(13, 'B')},
               {random_bytes(rng, 400)}, {game_text(rng, 400)}};
  for (auto &c : cases)
  {
    std::string stream = frame_passes({{c.packet}});
    std::string packed = zlib_pack(c.packet);
    // This mirrors the framer's rule: 11 bytes always go raw, and 12 or more are compressed only
    // if zlib's output is no longer than the input, so random data stays raw.
    bool compress = c.packet.size() > 11 && packed.size() <= c.packet.size();
    std::string expected = compress ? zlib_frame(c.packet) : plain_frame(c.packet);
    EXPECT_EQ(expected, stream) << "packet of " << c.packet.size() << " bytes";
    EXPECT_EQ((packets{c.packet}), unframe(stream));
  }
}

TEST_F(FrameCodec, PacketSizeLimitsAndFlushBeforeLargePacket)
{
  zorv_socket_packet_framer framer;
  std::string big(65001, 'q');
  // 65001 bytes, one over the 65000 limit, is refused with a log entry, and so is a zero-length
  // packet; neither leaves anything pending.
  EXPECT_EQ(0, framer.store_frame(big.data(), 65001));
  EXPECT_TRUE(logged("cannot build frame with input data size of 65001."));
  EXPECT_EQ(0, framer.store_frame(big.data(), 0));
  EXPECT_EQ(0, framer.has_pending_output());

  std::mt19937 rng(5);
  std::string small = random_bytes(rng, 100), largest = random_bytes(rng, 65000);
  ASSERT_EQ(1, framer.store_frame(small.data(), 100));
  ASSERT_EQ(1, framer.store_frame(largest.data(), 65000));
  // The pending 100 bytes left on their own, before the large packet.
  std::string stream = drain(&framer);
  // The pending 100-byte packet must come out first as a 104-byte plain frame (3 header bytes +
  // type + 100); the 65000-byte packet follows as its own plain frame instead of joining a bundle.
  EXPECT_EQ(plain_frame(small), stream.substr(0, 104));
  EXPECT_EQ(plain_frame(largest), stream.substr(104));
  EXPECT_EQ((packets{small, largest}), unframe(stream));

  // A bundle filled to the limit still makes one frame.
  std::string rest = random_bytes(rng, 65000 - 102);
  stream = frame_passes({{small, rest}});
  EXPECT_EQ(3 + 1 + 65002u, stream.size());
  EXPECT_EQ((packets{small, rest}), unframe(stream));
}

TEST_F(FrameCodec, WritePathFlushesPendingBundle)
{
  zorv_socket_packet_framer framer;
  std::string a("\x00\x11hi", 4);
  framer.store_frame(a.data(), 4);
  EXPECT_EQ(1, framer.has_pending_output());
  zorv_socket_buffer *buffer = socket_buffer_take();
  // A stored packet waits in the framer until the write path takes it: fill_socket_buffer flushes
  // it as an 8-byte plain frame (3 + 1 + 4), after which nothing is pending.
  EXPECT_EQ(8, framer.fill_socket_buffer(buffer));
  EXPECT_EQ(plain_frame(a), std::string((const char *)buffer->bytes(), buffer->stored_bytes()));
  EXPECT_EQ(0, framer.has_pending_output());
  socket_buffer_release(buffer);

  // Flags 0: every packet goes out at once as a raw frame.
  framer.store_frame(a.data(), 4);
  // The packet stored just before this call is still pending, so it leaves first. After the flags
  // are cleared, each later packet is sent raw at once, even the 40-byte one that would compress.
  framer.set_framer_flags(0);
  std::string text(40, 'k');
  framer.store_frame(text.data(), 40);
  framer.store_frame(a.data(), 4);
  EXPECT_EQ(plain_frame(a) + plain_frame(text) + plain_frame(a), drain(&framer));
}

TEST_F(FrameCodec, BadFramesAreDroppedAndReadingGoesOn)
{
  std::string good("\x00\x11ok", 4);
  std::string bomb = zlib_frame(std::string(1 << 20, '\0'));
  std::string too_big = zlib_frame(std::string(65530, 'x'));
  std::string trailing = zlib_frame(std::string(100, 'x'));
  trailing += "junk";
  // The size's low byte is raised by 4 so that the four junk bytes fall inside the frame, after
  // the end of the zlib stream.
  trailing[0] = (char)(trailing[0] + 4);
  // The inner length claims 9 bytes, but only 3 follow it in the bundle.
  std::string cut_bundle = header(6) + '\x10' + std::string("\x09\x00\x00\x11q", 5);
  std::string junk_stream = header(20) + '\x01' + std::string(19, 'J');
  struct
  {
    const char *name;
    std::string frame;
    const char *message;
  } cases[] = {
      {"crypto byte 1", header(5, 1) + '\0' + good, "crypto type 1 not supported."},
      {"unknown type", header(5) + '\x02' + good, "compression type 2 not supported."},
      {"empty body", header(0), "bad frame size 0"},
      {"body over the buffer", header(65535) + std::string(65535, '\x01'), "bad frame size 65535"},
      {"body just over the buffer", header(65531) + std::string(65531, '\x01'), "bad frame size 65531"},
      {"no packet in frame", header(1) + '\0', "empty frame dropped"},
      {"not zlib", junk_stream, "zlib inflate failed."},
      {"decompression bomb", bomb, "zlib inflate failed."},
      {"one byte too many inflated", too_big, "zlib inflate failed."},
      {"bytes after the zlib stream", trailing, "left behind available bytes."},
      {"sub-frame past the end", cut_bundle, "internal frame size is 9, remaining data size 3."},
  };
  for (auto &c : cases)
  {
    SetUp();
    // Each bad frame sits between two good ones, so the test also checks that the reader stays
    // aligned and hands out the second good packet. Strict mode is off because a dropped frame may
    // report ready and then hand out nothing.
    EXPECT_EQ((packets{good, good}), unframe(plain_frame(good) + c.frame + plain_frame(good), false)) << c.name;
    EXPECT_TRUE(logged(c.message)) << c.name << "\n" << log();
  }
  // The largest content that fits after the type byte is accepted.
  std::string fits(65529, 'y');
  // Together with the 65530-byte case above, this sets the inflate limit: 65529 content bytes plus
  // the type byte fit, and one byte more fails.
  EXPECT_EQ((packets{fits}), unframe(zlib_frame(fits)));
}

TEST_F(FrameCodec, SmallDestinationGetsOnlyItsSize)
{
  zorv_socket_packet_unframer unframer;
  std::string p(50, 'p');
  std::string stream = plain_frame(p) + frame_passes({{p, p}});
  unframer.receive(stream.data(), (int)stream.size());
  char dest[64];
  // The plain frame's 50-byte packet is cut to the 10 bytes that fit, and the rest of it is
  // dropped. The next call already moves on to the bundle's first packet, cut to 20 bytes, and
  // only the last packet comes out whole.
  EXPECT_EQ(10, unframer.get_frame(dest, 10));
  EXPECT_TRUE(logged("destination size 10 is too small for frame of size 50."));
  EXPECT_TRUE(logged("destination size 10 is smaller than 65000, possible data loss"));
  EXPECT_EQ(20, unframer.get_frame(dest, 20));
  EXPECT_TRUE(logged("multi destination size 20 is too small for frame of size 50."));
  EXPECT_EQ(50, unframer.get_frame(dest, 64));
  EXPECT_EQ(std::string(dest, 50), p);
  // Once all three packets are out, get_frame returns 0.
  EXPECT_EQ(0, unframer.get_frame(dest, 64));
}

// An inner length is checked against the bytes left in its own bundle: a
// length one or two bytes too long would hand out bytes from past its end.
TEST_F(FrameCodec, InnerLengthAtTheBundleEnd)
{
  std::string good("\x00\x11ok", 4);
  struct
  {
    const char *name;
    int claimed;         // three bytes follow the length
    const char *handed;  // the inner packet handed out, or none
  } rows[] = {
      {"one under", 2, "ab"},  // the byte left cannot hold a length
      {"exact", 3, "abc"},
      {"one over", 4, nullptr},
      {"two over", 5, nullptr},
  };
  for (auto &r : rows)
  {
    SetUp();
    // The inner length is followed by exactly "abc". With a claim of 2, "ab" is handed out and the
    // leftover "c" is too short to hold another length, so it is dropped without a log entry.
    std::string inner = std::string{(char)r.claimed, '\0'} + "abc";
    std::string bundle = header((int)inner.size() + 1) + '\x10' + inner;
    packets got = unframe(plain_frame(good) + bundle + plain_frame(good), false);
    packets want = r.handed ? packets{good, r.handed, good} : packets{good, good};
    EXPECT_EQ(want, got) << r.name;
    // Only claims past the three bytes left are logged, and the message names both numbers.
    if (r.claimed > 3)
    {
      char message[100];
      snprintf(message, sizeof message, "internal frame size is %d, remaining data size 3.", r.claimed);
      EXPECT_TRUE(logged(message)) << r.name << "\n" << log();
    }
  }
}

TEST_F(FrameCodec, StreamFedInPiecesGivesTheSamePackets)
{
  zorv_set_log_level(0);
  std::mt19937 rng(11);
  std::vector<packets> passes = {{game_text(rng, 30)},
                                 {game_text(rng, 900), random_bytes(rng, 40), std::string("\x00\x11y", 3)},
                                 {random_bytes(rng, 13), random_bytes(rng, 5)},
                                 {game_text(rng, 5000)}};
  packets all;
  for (auto &pass : passes)
    all.insert(all.end(), pass.begin(), pass.end());
  // A crypto-1 frame and a size-0 frame are added before the final packet. Because take_packets
  // runs strict here, these must be dropped without ever counting as a ready frame that hands out
  // nothing.
  std::string stream = frame_passes(passes) + header(5, 1) + std::string(5, 'c') + header(0) + plain_frame("end");
  all.push_back("end");

  // The loop tries every split point from 0 to the full length, including both ends, so a header,
  // an inner length or a zlib stream is cut at every possible byte.
  for (size_t split = 0; split <= stream.size(); split++)
  {
    zorv_socket_packet_unframer unframer;
    unframer.receive(stream.data(), (int)split);
    packets got = take_packets(&unframer);
    unframer.receive(stream.data() + split, (int)(stream.size() - split));
    packets rest = take_packets(&unframer);
    got.insert(got.end(), rest.begin(), rest.end());
    ASSERT_EQ(all, got) << "split at " << split;
  }
  zorv_socket_packet_unframer unframer;
  packets got;
  // Feeding one byte at a time is the extreme case: a frame is completed only by its last byte.
  for (char c : stream)
  {
    unframer.receive(&c, 1);
    packets some = take_packets(&unframer);
    got.insert(got.end(), some.begin(), some.end());
  }
  EXPECT_EQ(all, got);
}

class FrameInterop : public ::testing::Test
{
 protected:
  temp_dir dir;
  child_result python(const char *mode, const std::string &file)
  {
    std::string script = std::string(BRENMOOR_SOURCE_DIR) + "/tests/network/frame_interop.py";
    return run_child("/usr/bin/python3", {script, mode, file}, {}, 60);
  }
  static std::string hex_lines(const packets &list)
  {
    std::string out;
    static const char digits[] = "0123456789abcdef";
    for (const std::string &p : list)
    {
      for (unsigned char c : p)
        out += std::string{digits[c >> 4], digits[c & 15]};
      out += '\n';
    }
    return out;
  }
};

TEST_F(FrameInterop, PythonReadsOurFrames)
{
  std::mt19937 rng(21);
  // The passes cover a plain frame, bundles raw and compressed, 65000-byte packets that are random
  // or compressible, a bundle filled exactly to the limit (100 + 64898), and a 12-byte packet that
  // stays raw.
  std::vector<packets> passes = {{std::string("\x00\x11look", 6).substr(0, 5)},
                                 {game_text(rng, 12), std::string(12, 'A')},
                                 {game_text(rng, 3000), game_text(rng, 80), random_bytes(rng, 700)},
                                 {random_bytes(rng, 65000)},
                                 {game_text(rng, 65000)},
                                 {random_bytes(rng, 100), random_bytes(rng, 64898)},
                                 {random_bytes(rng, 12)}};
  packets all;
  for (auto &pass : passes)
    all.insert(all.end(), pass.begin(), pass.end());
  write_file(dir.file("ours.bin"), frame_passes(passes));
  child_result r = python("decode", dir.file("ours.bin"));
  EXPECT_EQ(0, r.exit_status) << r.output.substr(0, 300);
  EXPECT_TRUE(r.output == hex_lines(all)) << r.output.substr(0, 300);
}

TEST_F(FrameInterop, WeReadPythonFrames)
{
  child_result r = python("encode", dir.file("theirs.bin"));
  ASSERT_EQ(0, r.exit_status) << r.output.substr(0, 300);
  packets got = unframe(read_file(dir.file("theirs.bin")));
  // The script's encode mode is expected to write 11 packets, and its printed hex lines must match
  // what the unframer recovered.
  EXPECT_EQ(11u, got.size());
  EXPECT_TRUE(r.output == hex_lines(got)) << "packets differ";
}
