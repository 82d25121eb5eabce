#include "socket_packet_unframer.h"

#include <string.h>
#include <zlib.h>

#include "debug_log.h"

namespace
{
void error(const char *text) { debug_message(text, LOG_ERROR, LOG_CAT_PACKET); }

// A destination smaller than the largest packet is worth a warning.
const int warn_destination_below = 65000;
}  // namespace

zorv_socket_packet_unframer::zorv_socket_packet_unframer() : incoming(-1), discard_size(0) { reset_state(); }

void zorv_socket_packet_unframer::reset_state()
{
  plain_frame_ready = 0;
  bundle_in_progress = 0;
  read_pointer = 0;
  remaining_size = 0;
  crypto_type = 0;
}

int zorv_socket_packet_unframer::read_frame_header()
{
  unsigned char header[FRAME_HEADER_SIZE];
  if (incoming.read_block(header, FRAME_HEADER_SIZE) != FRAME_HEADER_SIZE)
    return 0;
  int size = header[0] | (header[1] << 8);
  crypto_type = header[2];
  if (size < 1 || size > FRAME_BUFFER_SIZE)
  {
    // Our own framer never sends these; skip the frame to stay in step
    // with the stream rather than copy past the frame buffer.
    debug_message_limited(&bad_size_limit, LOG_ERROR, LOG_CAT_PACKET,
                          "Error in zorv_socket_packet_unframer::read_frame_header(), bad frame size %d, frame skipped.",
                          size);
    discard_size = size;
    return 0;
  }
  remaining_size = size;
  return 1;
}

int zorv_socket_packet_unframer::frame_ready()
{
  for (;;)
  {
    if (plain_frame_ready || bundle_in_progress)
      return 1;
    while (discard_size > 0)
    {
      unsigned char scrap[1024];
      int n = incoming.read_block(scrap, discard_size < (int)sizeof(scrap) ? discard_size : (int)sizeof(scrap));
      if (n <= 0)
        return 0;
      discard_size -= n;
    }
    if (remaining_size == 0)
    {
      if (incoming.bytes_available() < FRAME_HEADER_SIZE)
        return 0;
      read_frame_header();
      continue;
    }
    if (incoming.bytes_available() < remaining_size)
      return 0;
    try_pull_frame();
  }
}

void zorv_socket_packet_unframer::try_pull_frame()
{
  int size = incoming.read_block(frame, remaining_size);
  remaining_size = 0;
  if (crypto_type != 0)
  {
    debug_message_limited(&crypto_limit, LOG_ERROR, LOG_CAT_PACKET,
                          "Error in zorv_socket_packet_unframer::try_pull_frame(), crypto type %d not supported.",
                          crypto_type);
    return;
  }
  int type = frame[0];
  int content = size - 1;
  if (type & FRAME_TYPE_COMPRESSED)
    content = zlib_decompress(content);
  else if (type & 0xee)
  {
    debug_message_limited(&compression_limit, LOG_ERROR, LOG_CAT_PACKET,
                          "Error in zorv_socket_packet_unframer::try_pull_frame(), compression type %d not supported.",
                          type);
    return;
  }
  if (content <= 0)
  {
    // Never hand the packet layer an empty packet.
    if (!(type & FRAME_TYPE_COMPRESSED))
      debug_message_limited(&empty_limit, LOG_ERROR, LOG_CAT_PACKET, "%s",
                            "Error in zorv_socket_packet_unframer::try_pull_frame(), empty frame dropped.");
    return;
  }
  read_pointer = 1;
  remaining_size = content;
  if (type & FRAME_TYPE_BUNDLE)
    bundle_in_progress = 1;
  else
    plain_frame_ready = 1;
}

int zorv_socket_packet_unframer::zlib_decompress(int content_length)
{
  // Inflated bytes may fill only the room after the type byte.
  unsigned char inflated[FRAME_BUFFER_SIZE - 1];
  z_stream z;
  memset(&z, 0, sizeof(z));
  if (inflateInit(&z) != Z_OK)
  {
    error("Error in zorv_socket_packet_unframer::zlib_decompress(), zlib init failed?");
    return 0;
  }
  z.next_in = frame + 1;
  z.avail_in = (uInt)content_length;
  z.next_out = inflated;
  z.avail_out = sizeof(inflated);
  int result = inflate(&z, Z_FINISH);
  int size = (int)z.total_out;
  int left = (int)z.avail_in;
  inflateEnd(&z);
  if (result != Z_STREAM_END)
  {
    debug_message_limited(&inflate_limit, LOG_ERROR, LOG_CAT_PACKET, "%s",
                          "Error in zorv_socket_packet_unframer::zlib_decompress(), zlib inflate failed.");
    return 0;
  }
  if (left)
  {
    debug_message_limited(
        &inflate_limit, LOG_ERROR, LOG_CAT_PACKET, "%s",
        "Error in zorv_socket_packet_unframer::zlib_decompress(), zlib inflate left behind available bytes.");
    return 0;
  }
  memcpy(frame + 1, inflated, (size_t)size);
  return size;
}

int zorv_socket_packet_unframer::copy_out(const unsigned char *from, int length, void *destination, int size,
                                          const char *kind)
{
  if (size < warn_destination_below)
    debug_message_format(
        LOG_MISUSE, LOG_CAT_PACKET,
        "Warning in zorv_socket_packet_unframer::get_frame(), %sdestination size %d is smaller than %d, possible "
        "data loss in the future.",
        kind, size, warn_destination_below);
  int n = length;
  if (size < length)
  {
    debug_message_format(
        LOG_ERROR, LOG_CAT_PACKET,
        "Error in zorv_socket_packet_unframer::get_frame(), %sdestination size %d is too small for frame of size %d.",
        kind, size, length);
    n = size < 0 ? 0 : size;
  }
  if (n > 0)
    memcpy(destination, from, (size_t)n);
  return n;
}

int zorv_socket_packet_unframer::get_frame(void *destination, int size)
{
  if (!frame_ready())
    return 0;
  if (plain_frame_ready)
  {
    int n = copy_out(frame + read_pointer, remaining_size, destination, size, "");
    reset_state();
    return n;
  }
  // A bundle: hand out the next sub-frame; empty ones carry no packet.
  while (remaining_size >= 2)
  {
    int length = frame[read_pointer] | (frame[read_pointer + 1] << 8);
    read_pointer += 2;
    remaining_size -= 2;
    if (length > remaining_size)
    {
      debug_message_limited(
          &inner_size_limit, LOG_ERROR, LOG_CAT_PACKET,
          "Error in zorv_socket_packet_unframer::get_frame(), internal frame size is %d, remaining data size %d.",
          length, remaining_size);
      reset_state();
      return 0;
    }
    const unsigned char *packet = frame + read_pointer;
    read_pointer += length;
    remaining_size -= length;
    if (remaining_size == 0)
      bundle_in_progress = 0;
    if (length > 0)
      return copy_out(packet, length, destination, size, "multi ");
  }
  debug_message_format(LOG_ERROR, LOG_CAT_PACKET,
                       "Error in zorv_socket_packet_unframer::get_frame(), null internal frame, fp %d, mfp %d, ds %d.",
                       plain_frame_ready, bundle_in_progress, remaining_size);
  reset_state();
  return 0;
}
