#ifndef NETWORK_FRAME_CODEC_H
#define NETWORK_FRAME_CODEC_H

#include "debug_log.h"
#include "socket_data_queue.h"

struct zorv_socket_buffer;

// Wire frame: body size (16 bits, little-endian), crypto type (always 0),
// then the body: a type byte and the content. Type bit 0x01: the content is
// a zlib stream; bit 0x10: the (inflated) content is a bundle of
// length-prefixed packets.
#define FRAME_HEADER_SIZE 3
#define FRAME_MAX_PACKET 65000
#define FRAME_MAX_BODY 65529
#define FRAME_BUFFER_SIZE 65530
#define FRAME_BUNDLE_BUFFER_SIZE 65532
#define FRAME_TYPE_COMPRESSED 0x01
#define FRAME_TYPE_BUNDLE 0x10
#define FRAMER_FLAG_COMPRESS 0x01
#define FRAMER_FLAG_BUNDLE 0x10

// Turns outgoing packets into frames in its queue. Packets stored between
// two write steps leave as one bundle frame.
class zorv_socket_packet_framer
{
 public:
  zorv_socket_data_queue outgoing;
  int flags;
  unsigned char bundle[FRAME_BUNDLE_BUFFER_SIZE];
  int bundle_length;
  int bundle_count;
  int store_failed;

  zorv_socket_packet_framer();

  // 1 stored, 0 refused (length outside 1..65000, or no room).
  int store_frame(const void *data, int length);
  void flush_bundle();
  int has_pending_output();
  // Moves queued frame bytes into the buffer; the count moved.
  int fill_socket_buffer(zorv_socket_buffer *buffer);
  int read_packed(void *destination, int count);
  void set_framer_flags(int new_flags);

  int store_frame_internal(const void *data, int length);
  // Builds the body (type byte, then content) in out; its size, 0 on failure.
  int try_compress_frame(const unsigned char *content, int length, int type, unsigned char *out);
  int pack_outgoing_frame(const unsigned char *content, int length, int type);
};

// Takes frames out of its incoming queue and hands out their packets one at
// a time. A bad frame is dropped and reading goes on with the next header.
class zorv_socket_packet_unframer
{
 public:
  zorv_socket_data_queue incoming;
  unsigned char frame[FRAME_BUFFER_SIZE];
  int plain_frame_ready;
  int bundle_in_progress;
  int read_pointer;
  int remaining_size;
  int crypto_type;
  // Bytes of a refused frame still to be thrown away as they arrive.
  int discard_size;
  // The peer decides how often these happen: each kind is logged at most
  // once a second.
  zorv_repeat_limiter bad_size_limit, crypto_limit, compression_limit, empty_limit, inflate_limit, inner_size_limit;

  zorv_socket_packet_unframer();

  int frame_ready();
  // Bytes copied into destination; 0 when nothing was handed out.
  int get_frame(void *destination, int size);

  int read_frame_header();
  void try_pull_frame();
  // Inflates the content after the type byte in place; its new size or 0.
  int zlib_decompress(int content_length);

 private:
  void reset_state();
  int copy_out(const unsigned char *from, int length, void *destination, int size, const char *kind);
};

#endif
