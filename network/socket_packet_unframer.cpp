/*
 * Turns the byte stream from the peer into packets. The stream is a run of frames: a
 * FRAME_HEADER_SIZE header gives a little-endian size in its first two bytes and a crypto type in
 * its third. The frame body starts with a type byte; the body may be zlib-compressed, and it may
 * be a bundle of sub-frames, each with a two-byte little-endian length prefix. frame_ready is a
 * resumable loop. It skips the bytes of refused frames, reads a header, pulls the body once all of
 * it is queued, and steps through bundles. get_frame copies out one packet and advances the read
 * position.
 */
#include "socket_packet_unframer.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include "debug_log.h"

namespace
{
void error(const char *text) { debug_message(text, LOG_ERROR, LOG_CAT_PACKET); }

// A destination smaller than the largest packet is worth a warning.
const int warn_destination_below = 65000;

// Indexed by refusal kind, so the order must follow zorv_unframer_refusal.
const char *const refusal_names[UNFRAMER_REFUSAL_KINDS] = {
    "bad size", "crypto", "compression", "empty", "inflate failed", "inflate leftover", "inner size", "no inner frame",
};
}  // namespace

zorv_socket_packet_unframer::zorv_socket_packet_unframer() : incoming(-1), discard_size(0)
{
  // The counts start at zero; each refusal adds one whether or not it is logged.
  memset(refused, 0, sizeof(refused));
  reset_state();
}

const char *zorv_socket_packet_unframer::refusal_name(int kind)
{
  return kind >= 0 && kind < UNFRAMER_REFUSAL_KINDS ? refusal_names[kind] : nullptr;
}

void zorv_socket_packet_unframer::reset_state()
{
  plain_frame_ready = 0;
  bundle_in_progress = 0;
  read_pointer = 0;
  remaining_size = 0;
  crypto_type = 0;
  bundle_handed = 0;
}

void zorv_socket_packet_unframer::refuse(int kind, const char *format, ...)
{
  refused[kind]++;
  int held_back;
  // held_back is the number of messages of this kind that the limiter suppressed; it is appended
  // to the next message that does get logged.
  if (!zorv_repeat_limiter_allow(&refusal_limit[kind], &held_back))
    return;
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (held_back > 0)
  {
    size_t used = strlen(text);
    snprintf(text + used, sizeof(text) - used, " (%d more like this were not logged)", held_back);
  }
  error(text);
}

int zorv_socket_packet_unframer::read_frame_header()
{
  unsigned char header[FRAME_HEADER_SIZE];
  if (incoming.read_block(header, FRAME_HEADER_SIZE) != FRAME_HEADER_SIZE)
    return 0;
  // For example, header bytes 0x10 and 0x02 announce 0x0210 = 528 bytes.
  int size = header[0] | (header[1] << 8);
  crypto_type = header[2];
  if (size < 1 || size > FRAME_BUFFER_SIZE)
  {
    // Our own framer never sends these; skip the frame to stay in step
    // with the stream rather than copy past the frame buffer.
    refuse(UNFRAMER_BAD_SIZE,
           "Error in zorv_socket_packet_unframer::read_frame_header(), bad frame size %d, frame skipped.", size);
    // A bad size leaves remaining_size at 0, and frame_ready then throws the announced bytes away
    // before it reads the next header. A size of 0 skips nothing.
    discard_size = size;
    return 0;
  }
  remaining_size = size;
  return 1;
}

int zorv_socket_packet_unframer::bundle_has_next()
{
  while (remaining_size >= 2)
  {
    // The sub-frame's length must fit in what follows its own prefix: with 10 bytes left, a length
    // of 9 exceeds 8, and the rest of the bundle is refused.
    int length = frame[read_pointer] | (frame[read_pointer + 1] << 8);
    if (length > remaining_size - 2)
    {
      refuse(UNFRAMER_INNER_SIZE,
             "Error in zorv_socket_packet_unframer::get_frame(), internal frame size is %d, remaining data size %d.",
             length, remaining_size - 2);
      reset_state();
      return 0;
    }
    if (length > 0)
      return 1;
    // An empty sub-frame carries no packet.
    read_pointer += 2;
    remaining_size -= 2;
  }
  // Ending with a single stray byte, or with only empty sub-frames, counts as a refusal. A bundle
  // that ends after handing out packets does not.
  if (remaining_size > 0 || bundle_handed == 0)
    refuse(UNFRAMER_NO_INNER_FRAME,
           "Error in zorv_socket_packet_unframer::get_frame(), null internal frame, fp %d, mfp %d, ds %d.",
           plain_frame_ready, bundle_in_progress, remaining_size);
  reset_state();
  return 0;
}

int zorv_socket_packet_unframer::frame_ready()
{
  for (;;)
  {
    if (plain_frame_ready)
      return 1;
    if (bundle_in_progress)
    {
      if (bundle_has_next())
        return 1;
      // A refused bundle has been reset, so the next pass reads the next header.
      continue;
    }
    // Bytes are thrown away in chunks of up to 1024 as they arrive. A short queue returns 0, and
    // the rest of the count is kept for the next call.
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
      if (!incoming.has_bytes(FRAME_HEADER_SIZE))
        return 0;
      // The result is not needed: a bad header leaves remaining_size at 0 or sets discard_size,
      // and the loop handles either case.
      read_frame_header();
      continue;
    }
    if (!incoming.has_bytes(remaining_size))
      return 0;
    // try_pull_frame clears remaining_size and either sets a ready state or refuses the frame, so
    // the loop always makes progress.
    try_pull_frame();
  }
}

void zorv_socket_packet_unframer::try_pull_frame()
{
  int size = incoming.read_block(frame, remaining_size);
  remaining_size = 0;
  if (crypto_type != 0)
  {
    refuse(UNFRAMER_CRYPTO, "Error in zorv_socket_packet_unframer::try_pull_frame(), crypto type %d not supported.",
           crypto_type);
    return;
  }
  // The first byte of the body is its type. A compressed body is inflated in place. A plain body
  // with any other type bits set is refused.
  int type = frame[0];
  int content = size - 1;
  if (type & FRAME_TYPE_COMPRESSED)
    content = zlib_decompress(content);
  else if (type & 0xee)
  {
    refuse(UNFRAMER_COMPRESSION,
           "Error in zorv_socket_packet_unframer::try_pull_frame(), compression type %d not supported.", type);
    return;
  }
  if (content <= 0)
  {
    // Never hand the packet layer an empty packet; a failed inflate was
    // counted as such.
    if (!(type & FRAME_TYPE_COMPRESSED))
      refuse(UNFRAMER_EMPTY, "%s", "Error in zorv_socket_packet_unframer::try_pull_frame(), empty frame dropped.");
    return;
  }
  // read_pointer 1 skips the type byte; remaining_size becomes the content length after inflation.
  read_pointer = 1;
  remaining_size = content;
  bundle_handed = 0;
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
  // The output goes to a separate buffer because inflating over the input would overwrite bytes
  // not yet read; it is copied back after success.
  z.next_in = frame + 1;
  z.avail_in = (uInt)content_length;
  z.next_out = inflated;
  z.avail_out = sizeof(inflated);
  // One Z_FINISH call must reach Z_STREAM_END. Output larger than the buffer ends without it and
  // is refused.
  int result = inflate(&z, Z_FINISH);
  int size = (int)z.total_out;
  int left = (int)z.avail_in;
  inflateEnd(&z);
  if (result != Z_STREAM_END)
  {
    refuse(UNFRAMER_INFLATE_FAILED, "%s", "Error in zorv_socket_packet_unframer::zlib_decompress(), zlib inflate failed.");
    return 0;
  }
  if (left)
  {
    refuse(UNFRAMER_INFLATE_LEFTOVER, "%s",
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
  // The copy is cut to the destination size: a 300-byte packet with size 256 copies 256 bytes and
  // loses the rest. A negative size copies nothing.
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

// frame_ready has passed over every refused frame before the packet it
// found, so a ready frame always hands one out.
int zorv_socket_packet_unframer::get_frame(void *destination, int size)
{
  if (!frame_ready())
    return 0;
  if (plain_frame_ready)
  {
    int n = copy_out(frame + read_pointer, remaining_size, destination, size, "");
    // The state is reset so the next call starts with a fresh header.
    reset_state();
    return n;
  }
  int length = frame[read_pointer] | (frame[read_pointer + 1] << 8);
  const unsigned char *packet = frame + read_pointer + 2;
  // The read position moves past the prefix and the packet. With 12 bytes left and two 4-byte
  // sub-frames, the first handout leaves 6 and the second leaves 0, which ends the bundle.
  read_pointer += 2 + length;
  remaining_size -= 2 + length;
  bundle_handed++;
  if (remaining_size == 0)
    bundle_in_progress = 0;
  return copy_out(packet, length, destination, size, "multi ");
}
