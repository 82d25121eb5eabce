// Packets from the network reach the login handshake and the transaction
// machinery: any sequence of packets must leave both ends sound. The input
// is a list of packets (a 16-bit length, then type and payload) given to a
// client in its handshake, a server in its handshake and an end that is
// already logged in.
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>

#include <new>

#include "debug_log.h"
#include "socket_buffer.h"
#include "socket_packet_manager.h"

namespace
{
void feed(zorv_socket_packet_manager *m, const uint8_t *data, size_t size)
{
  size_t at = 0;
  while (at + 2 <= size)
  {
    size_t n = data[at] | (data[at + 1] << 8);
    at += 2;
    if (n > size - at)
      n = size - at;
    if (n > 0)
      m->queue_packet(new zorv_socket_packet_buffer(data + at, (int)n));
    at += n;
  }
  // What the manager queued as output comes back to it as input.
  while (zorv_socket_buffer *b = m->manager_next_outgoing_buffer())
  {
    m->unframer.incoming.write_data(b->data, b->stored_length);
    socket_buffer_release(b);
  }
  for (int i = 0; i < 3 && m->pump_incoming() > 0; i++)
    m->second_tick();
}

void answer_user(void *owner, const char *user)
{
  static_cast<zorv_socket_packet_manager *>(owner)->send_nonce_response_password(user, "password");
}

int accept_all(void *, zorv_socket_packet_transaction *) { return 1; }
void ignore_packet(void *, zorv_socket_packet_buffer *) {}
void ignore_text(void *, const char *) {}

void wire(zorv_socket_packet_manager *m)
{
  m->owner = m;
  m->packet_callback = ignore_packet;
  m->transaction_callback = accept_all;
  m->client_auth_failure_callback = ignore_text;
  m->client_auth_success_callback = ignore_text;
  m->server_auth_failure_callback = ignore_text;
  m->server_auth_success_callback = ignore_text;
  m->incoming_username_callback = answer_user;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  debug_message_disable();
  // zlib's work areas come and go with every frame; keep the heap from
  // shrinking and growing again each time.
  static int heap_tuned = mallopt(M_TRIM_THRESHOLD, 64 << 20);
  (void)heap_tuned;
  for (int role = 0; role < 3; role++)
  {
    // One place reused: a manager is large, and fresh heap blocks of that
    // size would make each run slow.
    alignas(zorv_socket_packet_manager) static unsigned char place[sizeof(zorv_socket_packet_manager)];
    zorv_socket_packet_manager *m = new (place) zorv_socket_packet_manager;
    wire(m);
    if (role == 0)
      m->start_client_auth("_vClient", "password", size & 1);
    else if (role == 1)
      m->start_server_auth();
    feed(m, data, size);
    m->~zorv_socket_packet_manager();
  }
  return 0;
}
