#ifndef NETWORK_SOCKET_PACKET_UNFRAMER_H
#define NETWORK_SOCKET_PACKET_UNFRAMER_H

#include "debug_log.h"
#include "frame_codec.h"
#include "socket_data_queue.h"

// Every way a frame from the peer can be refused. Each refused frame is
// passed over in the same call that met it, counted in its kind and logged
// through its kind's limiter.
enum zorv_unframer_refusal
{
  UNFRAMER_BAD_SIZE,        // a header announcing 0 bytes or more than the frame buffer
  UNFRAMER_CRYPTO,          // a crypto type other than 0
  UNFRAMER_COMPRESSION,     // a type byte with unknown bits
  UNFRAMER_EMPTY,           // a plain frame without a packet
  UNFRAMER_INFLATE_FAILED,  // content that is no whole zlib stream, or inflates too large
  UNFRAMER_INFLATE_LEFTOVER,  // bytes after the zlib stream
  UNFRAMER_INNER_SIZE,      // a sub-frame longer than what is left of its bundle
  UNFRAMER_NO_INNER_FRAME,  // a bundle (or its rest) holding no whole sub-frame
  UNFRAMER_REFUSAL_KINDS
};

// Takes frames out of its incoming queue and hands out their packets one at
// a time. A bad frame is dropped and reading goes on with the next header.
class zorv_socket_packet_unframer
{
 public:
  zorv_socket_packet_unframer();

  // 1 when get_frame will hand out a packet now: refused frames before it
  // have been passed over.
  int frame_ready();
  // Bytes copied into destination; 0 when nothing was handed out.
  int get_frame(void *destination, int size);

  int read_frame_header();
  void try_pull_frame();
  // Inflates the content after the type byte in place; its new size or 0.
  int zlib_decompress(int content_length);

  // A short name of each kind ("bad size", ...); nullptr past the last.
  static const char *refusal_name(int kind);

  // Bytes received from the peer, queued for framing; the count stored.
  int receive(const void *bytes, int count) { return incoming.write_data(bytes, count); }
  int received_bytes() { return incoming.bytes_available(); }
  int nothing_received() { return incoming.queue_is_empty(); }
  // Bytes that may still be received, or -1 for no limit.
  int receive_space() { return incoming.get_remaining_space(); }
  void release_chunks() { incoming.release_chunks(); }
  // Frames of that kind refused so far.
  long long refused_count(int kind) const
  {
    return kind >= 0 && kind < UNFRAMER_REFUSAL_KINDS ? refused[kind] : 0;
  }
  // 1 while a frame or bundle is being handed out.
  int frame_in_progress() const { return plain_frame_ready || bundle_in_progress; }

 private:
  zorv_socket_data_queue incoming;
  unsigned char frame[FRAME_BUFFER_SIZE];
  int plain_frame_ready;
  int bundle_in_progress;
  int read_pointer;
  int remaining_size;
  int crypto_type;
  // Sub-frames handed out of the bundle in progress.
  int bundle_handed;
  // Bytes of a refused frame still to be thrown away as they arrive.
  int discard_size;
  // Frames refused so far, by kind. The peer decides how often these
  // happen: each kind is logged at most once a second.
  long long refused[UNFRAMER_REFUSAL_KINDS];
  zorv_repeat_limiter refusal_limit[UNFRAMER_REFUSAL_KINDS];

  void reset_state();
  // Counts and logs one refused frame of the kind (printf-style detail).
  void refuse(int kind, const char *format, ...) ZORV_PRINTF(3, 4);
  // In a bundle: passes over empty sub-frames; 1 when a whole sub-frame is
  // next, else the rest of the bundle is refused and 0.
  int bundle_has_next();
  int copy_out(const unsigned char *from, int length, void *destination, int size, const char *kind);
};

#endif
