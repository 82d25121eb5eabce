#ifndef NETWORK_SOCKET_PACKET_UNFRAMER_H
#define NETWORK_SOCKET_PACKET_UNFRAMER_H

#include "debug_log.h"
#include "frame_codec.h"
#include "socket_data_queue.h"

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
