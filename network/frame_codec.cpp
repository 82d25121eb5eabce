/*
 * Turns packets into wire frames and back. The framer gathers packets into a bundle of 2-byte
 * length-prefixed entries. When the bundle must go out (no room for the next packet, the queue too
 * short to fill a socket buffer, a caller reading, or a flag change), it packs the bundle, or a
 * lone packet on its own, into a body with a type byte, deflates it when that pays, and queues a
 * 3-byte header and the body. The unframer reads headers and bodies from its queue and inflates
 * compressed bodies in place. It hands out either a whole plain content or one bundled packet per
 * get_frame call.
 */
#include "frame_codec.h"

#include <string.h>
#include <zlib.h>

#include "debug_log.h"
#include "socket_buffer.h"

namespace
{
void error(const char *text) { debug_message(text, LOG_ERROR, LOG_CAT_PACKET); }

// Packets shorter than this gain nothing from compression.
const int compress_threshold = 11;
const int warn_destination_below = 65000;
}  // namespace

// The outgoing queue is made with -1, and pack_outgoing_frame treats a remaining space of -1 as no
// limit; compression and bundling are both on until set_framer_flags changes them.
zorv_socket_packet_framer::zorv_socket_packet_framer()
    : outgoing(-1), flags(FRAMER_FLAG_COMPRESS | FRAMER_FLAG_BUNDLE), bundle_length(0), bundle_count(0),
      store_failed(0)
{
}

// Returns 1 when the packet was queued or bundled and 0 when it was refused. Without bundling,
// each packet becomes its own frame at once.
int zorv_socket_packet_framer::store_frame(const void *data, int length)
{
  if (length < 1 || length > FRAME_MAX_PACKET || !data)
  {
    debug_message_format(
        LOG_ERROR, LOG_CAT_PACKET,
        "Error in zorv_socket_packet_framer::store_frame_unchecked(), cannot build frame with input data size of %d.",
        length);
    return 0;
  }
  if (!(flags & FRAMER_FLAG_BUNDLE))
    return pack_outgoing_frame((const unsigned char *)data, length, 0x00);
  // A packet that does not fit behind what is gathered first sends the gathered bundle. For
  // example, with 64000 bytes gathered, a 2000-byte packet flushes them and then starts a new
  // bundle of 2002 bytes.
  if (length > FRAME_MAX_PACKET - bundle_length)
    flush_bundle();
  return store_frame_internal(data, length);
}

int zorv_socket_packet_framer::store_frame_internal(const void *data, int length)
{
  if (length + bundle_length > FRAME_MAX_PACKET)
  {
    debug_message_format(LOG_ERROR, LOG_CAT_PACKET,
                         "Error in zorv_socket_packet_framer::store_frame_internal(), bad data lengths %d and %d.",
                         length, bundle_length);
    return 0;
  }
  // Each entry is a 16-bit little-endian length followed by the data; 300 is stored as 0x2C, 0x01.
  bundle[bundle_length] = (unsigned char)(length & 0xff);
  bundle[bundle_length + 1] = (unsigned char)(length >> 8);
  memcpy(bundle + bundle_length + 2, data, (size_t)length);
  bundle_length += length + 2;
  bundle_count++;
  return 1;
}

void zorv_socket_packet_framer::flush_bundle()
{
  // A single gathered packet is sent as a plain frame, without its length prefix and the bundle
  // type, so the receiver hands it out whole.
  if (bundle_count == 1)
    pack_outgoing_frame(bundle + 2, bundle_length - 2, 0x00);
  else if (bundle_count > 1)
    pack_outgoing_frame(bundle, bundle_length, FRAME_TYPE_BUNDLE);
  bundle_length = 0;
  bundle_count = 0;
}

int zorv_socket_packet_framer::has_pending_output() { return bundle_count > 0 || !outgoing.queue_is_empty(); }

int zorv_socket_packet_framer::fill_socket_buffer(zorv_socket_buffer *buffer)
{
  // The bundle is flushed only when the queued frames cannot fill the buffer's free room, so
  // packets keep gathering for as long as the queue alone can feed the socket.
  if (outgoing.bytes_available() < SOCKET_BUFFER_DATA - buffer->stored_length)
    flush_bundle();
  return buffer->fill_from_queue(&outgoing);
}

int zorv_socket_packet_framer::read_packed(void *destination, int count)
{
  // A reader asking for more bytes than are queued gets the pending bundle packed first.
  if (outgoing.bytes_available() < count)
    flush_bundle();
  return outgoing.read_block(destination, count);
}

void zorv_socket_packet_framer::set_framer_flags(int new_flags)
{
  // Pending packets are framed under the old flags before the new ones apply.
  flush_bundle();
  flags = new_flags;
}

// Deflates content into out + 1; the compressed size, or -1 on a zlib failure.
static int deflate_content(const unsigned char *content, int length, unsigned char *out, int room)
{
  // Deflates in one Z_FINISH call. Output that does not fit in room ends without Z_STREAM_END, and
  // that counts as a failure like any other.
  z_stream z;
  memset(&z, 0, sizeof(z));
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
  {
    error("Error in zorv_socket_packet_framer::try_compress_frame(), zlib init failed?");
    return -1;
  }
  z.next_in = (Bytef *)content;
  z.avail_in = (uInt)length;
  z.next_out = out;
  z.avail_out = (uInt)room;
  int result = deflate(&z, Z_FINISH);
  int size = (int)z.total_out;
  int left = (int)z.avail_in;
  deflateEnd(&z);
  if (result != Z_STREAM_END)
  {
    error("Error in zorv_socket_packet_framer::try_compress_frame(), zlib deflate failed.");
    return -1;
  }
  if (left)
  {
    error("Error in zorv_socket_packet_framer::try_compress_frame(), zlib deflate left behind available bytes.");
    return -1;
  }
  return size;
}

int zorv_socket_packet_framer::try_compress_frame(const unsigned char *content, int length, int type,
                                                  unsigned char *out)
{
  // Content of 11 bytes or fewer is sent as it is. Longer content keeps its compressed form only
  // when that is no longer than the original, and otherwise falls back to plain.
  if ((flags & FRAMER_FLAG_COMPRESS) && length > compress_threshold)
  {
    int packed = deflate_content(content, length, out + 1, FRAME_MAX_BODY);
    // A deflate failure makes the whole frame fail: pack_outgoing_frame gets 0 and queues nothing.
    if (packed < 0)
      return 0;
    if (packed <= length)
    {
      out[0] = (unsigned char)(type | FRAME_TYPE_COMPRESSED);
      return packed + 1;
    }
  }
  out[0] = (unsigned char)type;
  memcpy(out + 1, content, (size_t)(length < FRAME_MAX_BODY ? length : FRAME_MAX_BODY));
  return length + 1;
}

int zorv_socket_packet_framer::pack_outgoing_frame(const unsigned char *content, int length, int type)
{
  // FRAME_BUFFER_SIZE holds the type byte plus FRAME_MAX_BODY bytes of content, matching the room
  // deflate_content is given at body + 1.
  unsigned char body[FRAME_BUFFER_SIZE];
  int size = try_compress_frame(content, length, type, body);
  if (size <= 0)
    return 0;
  if (size > FRAME_MAX_BODY)
  {
    debug_message_format(LOG_ERROR, LOG_CAT_PACKET,
                         "Error in zorv_socket_packet_framer::pack_outgoing_frame(), final frame size %d is too large.",
                         size);
    return 0;
  }
  int space = outgoing.get_remaining_space();
  // Checks the room for the header and body together first, so a frame is never left half-written
  // in the queue.
  if (space != -1 && space < size + FRAME_HEADER_SIZE)
  {
    error("Warning in zorv_socket_packet_framer::pack_outgoing_frame(), out of space in outgoing data queue.");
    return 0;
  }
  // The header is the body size, little-endian, then a crypto type that is always 0.
  unsigned char header[FRAME_HEADER_SIZE] = {(unsigned char)(size & 0xff), (unsigned char)(size >> 8), 0};
  if (outgoing.write_data(header, FRAME_HEADER_SIZE) != FRAME_HEADER_SIZE || outgoing.write_data(body, size) != size)
    return 0;
  return 1;
}

zorv_socket_packet_unframer::zorv_socket_packet_unframer() : incoming(-1), discard_size(0) { reset_state(); }

// Leaves discard_size alone, so bytes of a skipped frame are still dropped after a reset.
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
  // A size of 0 sets discard_size to 0 and leaves remaining_size at 0, so frame_ready simply reads
  // the next header.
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
  // Returns 1 once a plain frame or a bundle waits in the frame buffer. Otherwise it drops skipped
  // bytes, reads a header when one is complete, and pulls the body once all of its bytes are
  // queued, stopping with 0 at the first thing not yet arrived.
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
  // Reading the body sets remaining_size to 0, so a frame dropped below is still fully consumed
  // and the stream stays in step.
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
  // zlib_decompress reports its own failures and gives 0, so only uncompressed empty frames are
  // logged here.
  if (content <= 0)
  {
    // Never hand the packet layer an empty packet.
    if (!(type & FRAME_TYPE_COMPRESSED))
      debug_message_limited(&empty_limit, LOG_ERROR, LOG_CAT_PACKET, "%s",
                            "Error in zorv_socket_packet_unframer::try_pull_frame(), empty frame dropped.");
    return;
  }
  // From here, remaining_size counts content bytes left in the frame buffer, and read_pointer
  // skips the type byte.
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
  // Copied back over the compressed bytes, so the content always starts at frame + 1 whether or
  // not it was compressed.
  memcpy(frame + 1, inflated, (size_t)size);
  return size;
}

// Copies at most size bytes and returns the count; the rest of a frame larger than the destination
// is lost, and a negative size copies nothing. The warning is given for any destination under
// 65000 bytes, even when this frame fits.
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

// Returns the bytes copied, or 0 both when nothing is ready and when a frame was corrupt.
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
    // An entry longer than what is left marks the bundle as corrupt, and the reset drops every
    // entry still in it.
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
    // After the last entry, the next call reads a new frame.
    if (remaining_size == 0)
      bundle_in_progress = 0;
    if (length > 0)
      return copy_out(packet, length, destination, size, "multi ");
  }
  // Reached when the bundle held nothing more to hand out. For example, the content 03 00 a b c 00
  // 00 gives abc on the first call; on the second call, the empty entry ends the bundle and lands
  // here.
  debug_message_format(LOG_ERROR, LOG_CAT_PACKET,
                       "Error in zorv_socket_packet_unframer::get_frame(), null internal frame, fp %d, mfp %d, ds %d.",
                       plain_frame_ready, bundle_in_progress, remaining_size);
  reset_state();
  return 0;
}
