// Packets from the network reach the login handshake and the transaction
// machinery: any sequence of packets must leave both ends sound. The input
// is a list of packets (a 16-bit length, then type and payload) given to a
// client in its handshake, a server in its handshake and an end that is
// already logged in.
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>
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
      m->queue_packet(std::make_unique<zorv_socket_packet_buffer>(data + at, (int)n));
    at += n;
  }
  // What the manager queued as output comes back to it as input.
  while (zorv_socket_buffer *b = m->manager_next_outgoing_buffer())
  {
    m->receive(b->bytes(), b->stored_bytes());
    socket_buffer_release(b);
  }
  for (int i = 0; i < 3 && m->pump_incoming() > 0; i++)
    m->second_tick();
}

// Answers every login with the same password and takes every request.
struct fuzz_events : public zorv_packet_manager_events
{
  zorv_socket_packet_manager *manager = nullptr;
  void packet_received(zorv_socket_packet_buffer *) override {}
  int transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &) override { return 1; }
  void client_auth_failed(const char *) override {}
  void client_auth_succeeded(const char *) override {}
  void username_received(const char *user) override { manager->send_nonce_response_password(user, "password"); }
  void server_auth_failed(const char *) override {}
  void server_auth_succeeded(const char *) override {}
  const char *connection_name() override { return nullptr; }
};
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
    static fuzz_events events;
    zorv_socket_packet_manager *m = new (place) zorv_socket_packet_manager(&events);
    events.manager = m;
    if (role == 0)
      m->start_client_auth("_vClient", "password", size & 1);
    else if (role == 1)
      m->start_server_auth();
    feed(m, data, size);
    m->~zorv_socket_packet_manager();
  }
  return 0;
}
