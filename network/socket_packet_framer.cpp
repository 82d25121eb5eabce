/*
 * Turns outgoing packets into length-prefixed frames in a chunked byte queue, which the owner
 * drains into socket buffers. With bundling on, store_frame appends each packet to the bundle
 * array behind a two-byte little-endian length. flush_bundle then frames what has gathered: a lone
 * packet as a plain frame, two or more as one bundle frame. pack_outgoing_frame builds each body
 * as a type byte followed by the content, compressed with zlib when that pays off. It then queues
 * a header carrying the body size, followed by the body. The drain calls flush the bundle only
 * when the queued bytes alone fall short.
 */
#include "socket_packet_framer.h"

#include <string.h>
#include <zlib.h>

#include "debug_log.h"
#include "socket_buffer.h"

namespace
{
void error(const char *text) { debug_message(text, LOG_ERROR, LOG_CAT_PACKET); }

// Packets shorter than this gain nothing from compression.
const int compress_threshold = 11;
}  // namespace

// Compression and bundling start enabled, and the outgoing queue starts without a chunk limit.
zorv_socket_packet_framer::zorv_socket_packet_framer()
    : outgoing(-1), flags(FRAMER_FLAG_COMPRESS | FRAMER_FLAG_BUNDLE), bundle_length(0), bundle_count(0),
      store_refused(0)
{
}

int zorv_socket_packet_framer::store_frame(const void *data, int length)
{
  if (length < 1 || length > FRAME_MAX_PACKET || !data)
  {
    debug_message_format(
        LOG_ERROR, LOG_CAT_PACKET,
        "Error in zorv_socket_packet_framer::store_frame(), cannot build frame with input data size of %d.",
        length);
    return 0;
  }
  // Without bundling, each packet becomes its own frame at once, with type 0.
  if (!(flags & FRAMER_FLAG_BUNDLE))
    return pack_outgoing_frame((const unsigned char *)data, length, 0x00);
  // A packet that would overflow the bundle first frames what is stored, so it starts a fresh
  // bundle.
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
  bundle[bundle_length] = (unsigned char)(length & 0xff);
  bundle[bundle_length + 1] = (unsigned char)(length >> 8);
  memcpy(bundle + bundle_length + 2, data, (size_t)length);
  bundle_length += length + 2;
  bundle_count++;
  return 1;
}

void zorv_socket_packet_framer::flush_bundle()
{
  // A single stored packet skips its own two-byte length prefix and is framed as a plain packet,
  // so a bundle frame always carries at least two packets.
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
  // Flushes only when the queued frame bytes fall short of the buffer's free room, so while enough
  // is already queued, newer packets keep gathering in the bundle. For example, 100 bytes queued
  // against 4000 free forces a flush.
  if (outgoing.bytes_available() < SOCKET_BUFFER_DATA - buffer->stored_bytes())
    flush_bundle();
  return buffer->fill_from_queue(&outgoing);
}

int zorv_socket_packet_framer::read_packed(void *destination, int count)
{
  if (outgoing.bytes_available() < count)
    flush_bundle();
  return outgoing.read_block(destination, count);
}

void zorv_socket_packet_framer::set_framer_flags(int new_flags)
{
  flush_bundle();
  flags = new_flags;
}

// Deflates content into out + 1; the compressed size, or -1 on a zlib failure.
static int deflate_content(const unsigned char *content, int length, unsigned char *out, int room)
{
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
  // A single Z_FINISH call whose output does not fit in room stops short of Z_STREAM_END, so an
  // over-large result is reported as a failure.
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
  if ((flags & FRAMER_FLAG_COMPRESS) && length > compress_threshold)
  {
    // A zlib failure refuses the whole frame; the content is not sent uncompressed instead.
    int packed = deflate_content(content, length, out + 1, FRAME_MAX_BODY);
    if (packed < 0)
      return 0;
    // The compressed form is kept when it is no longer than the input, and the compressed bit is
    // set in the type byte. Otherwise the content is copied unchanged.
    if (packed <= length)
    {
      out[0] = (unsigned char)(type | FRAME_TYPE_COMPRESSED);
      return packed + 1;
    }
  }
  out[0] = (unsigned char)type;
  // The copy is capped at FRAME_MAX_BODY but the returned size is not, so pack_outgoing_frame's
  // size check catches an overlong body.
  memcpy(out + 1, content, (size_t)(length < FRAME_MAX_BODY ? length : FRAME_MAX_BODY));
  return length + 1;
}

int zorv_socket_packet_framer::pack_outgoing_frame(const unsigned char *content, int length, int type)
{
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
  // Checked before writing, so that a chunk limit refuses the whole frame rather than letting only
  // its header in.
  int space = outgoing.get_remaining_space();
  if (space != -1 && space < size + FRAME_HEADER_SIZE)
  {
    error("Warning in zorv_socket_packet_framer::pack_outgoing_frame(), out of space in outgoing data queue.");
    return 0;
  }
  // Header bytes after the two size bytes are zero. The size counts the type byte, so a 40-byte
  // packet sent uncompressed gives 41.
  unsigned char header[FRAME_HEADER_SIZE] = {(unsigned char)(size & 0xff), (unsigned char)(size >> 8), 0};
  if (outgoing.write_data(header, FRAME_HEADER_SIZE) != FRAME_HEADER_SIZE || outgoing.write_data(body, size) != size)
    return 0;
  return 1;
}
