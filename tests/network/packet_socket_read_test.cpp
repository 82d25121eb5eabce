// How much one pass reads from a connection: everything that waits, up to
// the pass's limit, without taking the end of the stream in the same pass;
// at the end, what was kept goes to the unframer first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server_socket_remote_connection.h"
#include "socket_test_fixture.h"

namespace
{
// A plain connection over one end of a socket pair, read directly.
struct pair_reader
{
  zorv_server_socket_remote_connection *c;
  int peer;

  pair_reader()
  {
    ensure_booted();
    int pair[2];
    EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair));
    fcntl(pair[0], F_SETFL, fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    c = new zorv_server_socket_remote_connection("reader");
    c->remove_ssl_capable();
    c->adopt_descriptor(pair[0]);
    c->treat_as_connected();
    peer = pair[1];
  }
  ~pair_reader()
  {
    if (peer >= 0)
      close(peer);
    zorv_server_socket::destroy_socket(std::unique_ptr<zorv_server_socket>(c));
  }
  void send(int pieces, int size)
  {
    std::string piece(size, 'x');
    for (int i = 0; i < pieces; i++)
      ASSERT_EQ(size, write(peer, piece.data(), piece.size()));
  }
  int queued() { return c->received_bytes(); }
};
}  // namespace

TEST(PacketSocketRead, OnePassTakesEverythingWaitingUpToItsLimit)
{
  pair_reader r;
  r.send(20, 2000);  // many small writes, as TLS records arrive
  r.c->read_incoming();
  EXPECT_EQ(40000, r.queued());

  r.send(25, 4000);
  r.c->read_incoming();
  EXPECT_EQ(40000 + 65536, r.queued());
  r.c->read_incoming();
  EXPECT_EQ(140000, r.queued());
  r.c->read_incoming();  // nothing waits: nothing happens
  EXPECT_EQ(140000, r.queued());
  EXPECT_EQ(0, r.c->transport_is_broken());
}

TEST(PacketSocketRead, DataBeforeTheEndOfStreamIsKeptAndTheEndIsTheNextPasss)
{
  pair_reader r;
  r.send(3, 1000);
  close(r.peer);
  r.peer = -1;
  r.c->read_incoming();
  EXPECT_EQ(3000, r.queued());
  EXPECT_EQ(0, r.c->transport_is_broken());
  r.c->read_incoming();
  EXPECT_EQ(1, r.c->transport_is_broken());
  // The end hands what was kept to the unframer before it is reported
  // (here it takes the first frame header and waits for the rest).
  EXPECT_EQ(3000 - FRAME_HEADER_SIZE, r.queued());
}
