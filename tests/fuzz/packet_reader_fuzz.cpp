// Packets are built from frame contents that came off the network: every
// reader must stay inside the packet.
#include <stdint.h>
#include <stdlib.h>

#include "debug_log.h"
#include "socket_packet_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  zorv_set_log_level(0);
  // Capping the size keeps the int cast below exact.
  if (size > 70000)
    size = 70000;
  zorv_socket_packet_buffer *packet = new zorv_socket_packet_buffer(data, (int)size);
  zorv_socket_packet_buffer *copy = new zorv_socket_packet_buffer(*packet);
  // The copy must report the same wire length, and every packet, even one made from no bytes, must
  // report at least 2.
  if (copy->wire_length() != packet->wire_length() || packet->wire_length() < 2)
    abort();
  char line[300];
  size_t step = 0;
  // The loop stops at the packet's end or after size steps, whichever comes first.
  while (copy->read_offset() < copy->wire_length() && step < size)
  {
    // Each step's byte picks one of four readers, and the next byte, wrapping round, gives the
    // amount.
    int choice = data[step % size] % 4;
    int amount = data[(step + 1) % size];
    step++;
    switch (choice)
    {
      case 0: copy->get_byte(); break;
      case 1: copy->get_data(line, amount % (int)sizeof(line)); break;
      case 2:
      {
        // The size given runs from 1 to 256, always within line's 300 bytes.
        int size_given = 1 + amount;
        int got = copy->get_line(line, size_given);
        if (got > size_given)
          abort();
        break;
      }
      // Offsets run from -1000 to 75500 (255 * 300 - 1000), before the start and past the end.
      default: copy->write_at_location((unsigned char)amount, amount * 300 - 1000); break;
    }
    // No reader may move the read offset beyond the wire length.
    if (copy->read_offset() > copy->wire_length())
      abort();
  }
  copy->get_type();
  delete copy;
  delete packet;
  return 0;
}
