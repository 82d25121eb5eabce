#ifndef NETWORK_SOCKET_PACKET_FRAMER_H
#define NETWORK_SOCKET_PACKET_FRAMER_H

#include "frame_codec.h"
#include "socket_data_queue.h"

struct zorv_socket_buffer;

// Turns outgoing packets into frames in its queue. Packets stored between
// two write steps leave as one bundle frame.
class zorv_socket_packet_framer
{
 public:
  zorv_socket_packet_framer();

  // 1 stored, 0 refused (length outside 1..65000, or no room).
  int store_frame(const void *data, int length);
  void flush_bundle();
  int has_pending_output();
  // Moves queued frame bytes into the buffer; the count moved.
  int fill_socket_buffer(zorv_socket_buffer *buffer);
  int read_packed(void *destination, int count);
  void set_framer_flags(int new_flags);
  int framer_flags() const { return flags; }
  // Packets stored in the bundle not yet framed.
  int bundled_count() const { return bundle_count; }
  // Frame bytes queued to be sent.
  int output_bytes() { return outgoing.bytes_available(); }
  // Bytes behind the frames queued, as they stand (a peer that breaks the
  // framing); the pending bundle is not framed first.
  int write_raw(const void *bytes, int count) { return outgoing.write_data(bytes, count); }
  // Bounds the queued output to that many chunks (0 or below: no bound).
  void set_output_limit(int chunks) { outgoing.set_chunk_limit(chunks); }
  void release_chunks() { outgoing.release_chunks(); }
  // A packet the owner could not store: its connection ends at the next
  // write step, which reads and clears the mark.
  void mark_store_failed() { store_refused = 1; }
  int store_failed() const { return store_refused; }
  void clear_store_failure() { store_refused = 0; }

  int store_frame_internal(const void *data, int length);
  // Builds the body (type byte, then content) in out; its size, 0 on failure.
  int try_compress_frame(const unsigned char *content, int length, int type, unsigned char *out);
  int pack_outgoing_frame(const unsigned char *content, int length, int type);

 private:
  zorv_socket_data_queue outgoing;
  int flags;
  unsigned char bundle[FRAME_BUNDLE_BUFFER_SIZE];
  int bundle_length;
  int bundle_count;
  int store_refused;
};

#endif
