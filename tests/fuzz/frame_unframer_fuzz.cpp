// Frames arrive from the network: the unframer must survive any bytes.
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "debug_log.h"
#include "socket_packet_framer.h"
#include "socket_packet_unframer.h"

namespace
{
std::string with_header(const std::string &body)
{
  std::string out;
  out += (char)(body.size() & 0xff);
  out += (char)((body.size() >> 8) & 0xff);
  out += '\0';
  return out + body;
}

// Feeds the stream in pieces of the given size and takes packets with a
// destination of the given size after each piece.
void unframe(const std::string &stream, size_t piece, int destination_size)
{
  static char destination[FRAME_BUFFER_SIZE];
  zorv_socket_packet_unframer *unframer = new zorv_socket_packet_unframer;
  for (size_t at = 0; at < stream.size(); at += piece)
  {
    size_t n = stream.size() - at < piece ? stream.size() - at : piece;
    unframer->receive(stream.data() + at, (int)n);
    int ready = 0;
    for (int guard = 0; (ready = unframer->frame_ready()) && guard < 100000; guard++)
    {
      // Refused frames are passed over before a frame is called ready, so
      // a ready frame always hands something out.
      int got = unframer->get_frame(destination, destination_size);
      if (got <= 0 || got > destination_size)
        abort();
    }
    // Whatever is left waits for more bytes: nothing refused stays ahead.
    if (!ready && unframer->frame_in_progress())
      abort();
  }
  delete unframer;
}

// Packets cut from the input go through the framer and must come back as they were.
void round_trip(const uint8_t *data, size_t size)
{
  std::vector<std::string> sent;
  zorv_socket_packet_framer *framer = new zorv_socket_packet_framer;
  zorv_socket_packet_unframer *unframer = new zorv_socket_packet_unframer;
  size_t at = 0;
  while (at < size)
  {
    size_t n = 1 + data[at] % 64;
    if (data[at] & 0x80)
      n *= 97;
    at++;
    std::string packet;
    for (size_t i = 0; i < n; i++)
      packet += (char)(at < size ? data[(at + i) % size] : i);
    at += n / 8;
    framer->store_frame(packet.data(), (int)packet.size());
    sent.push_back(packet);
    if (sent.size() % 3 == 0)
    {
      char chunk[5000];
      while (int got = framer->read_packed(chunk, sizeof(chunk)))
        unframer->receive(chunk, got);
    }
  }
  char chunk[5000];
  while (int got = framer->read_packed(chunk, sizeof(chunk)))
    unframer->receive(chunk, got);
  static char destination[FRAME_BUFFER_SIZE];
  size_t index = 0;
  while (unframer->frame_ready())
  {
    int got = unframer->get_frame(destination, sizeof(destination));
    if (index >= sent.size() || sent[index] != std::string(destination, got))
      abort();
    index++;
  }
  if (index != sent.size())
    abort();
  delete framer;
  delete unframer;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static int once = 0;
  if (!once)
  {
    // The codec objects and zlib's state are large: without this every run
    // grows and trims the heap, and the run time goes to the kernel.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    zorv_set_log_level(0);
    once = 1;
  }
  if (size < 2)
    return 0;
  int mode = data[0] % 4;
  size_t piece = 1 + data[1] % 32;
  if (data[1] & 0x80)
    piece = 1 << 20;
  std::string rest((const char *)data + 2, size - 2);
  switch (mode)
  {
    case 0:
      unframe(rest, piece, FRAME_BUFFER_SIZE);
      unframe(rest, 1 << 20, 1 + data[1]);
      break;
    case 1:
      // A well-formed header around the bytes: the body parser sees them.
      unframe(with_header(rest.substr(0, FRAME_MAX_BODY)) + rest, piece, FRAME_BUFFER_SIZE);
      break;
    case 2:
    {
      // A valid zlib stream of the bytes: inflated bundles and packets.
      uLongf packed_size = compressBound(rest.size());
      std::string packed(packed_size, '\0');
      compress2((Bytef *)&packed[0], &packed_size, (const Bytef *)rest.data(), rest.size(), Z_DEFAULT_COMPRESSION);
      packed.resize(packed_size);
      std::string body = std::string(1, (data[1] & 1) ? '\x11' : '\x01') + packed;
      if (body.size() <= FRAME_MAX_BODY)
        unframe(with_header(body), piece, FRAME_BUFFER_SIZE);
      break;
    }
    default:
      round_trip(data + 2, size - 2);
  }
  return 0;
}
