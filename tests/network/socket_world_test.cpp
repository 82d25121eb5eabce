// The socket world and the plain connection life cycle against real
// loopback peers.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <memory>

#include "socket_test_fixture.h"

namespace
{
class SocketWorld : public ::testing::Test
{
 protected:
  // Both SetUp and TearDown unpin the clock, so a test that pins it with
  // zorv_server_main_pin_clock still leaves the next test on the running clock.
  void SetUp() override
  {
    ensure_booted();
    zorv_server_main_unpin_clock();
  }
  void TearDown() override { zorv_server_main_unpin_clock(); }

  // A connection in the world, connected to the listener; the peer's end.
  test_connection *connect_plain(loopback_listener &listener, int *peer)
  {
    // Ownership passes to the world through the unique_ptr, so the returned raw pointer is usable
    // only until the world destroys the socket; tests detect that through
    // test_connection::destroyed and do not touch the pointer afterwards.
    test_connection *c = new test_connection(0, 0);
    zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(c));
    // A loopback connect is expected to return 1 here; port 0 makes start_connection return -1, as
    // ConnectFailures shows.
    EXPECT_EQ(1, c->start_connection("127.0.0.1", listener.port));
    *peer = listener.accept_one();
    EXPECT_GE(*peer, 0);
    // The state only turns connected after a loop pass notices the finished connect, and succeeded
    // must count exactly one success.
    EXPECT_TRUE(run_passes_until([&] { return c->connection_state() == SOCKET_STATE_CONNECTED; }));
    EXPECT_EQ(1, c->succeeded);
    return c;
  }

  // Comparing the static counter with a snapshot taken just before the close keeps the check
  // independent of sockets that earlier tests destroyed.
  bool gone(int destroyed_before) { return test_connection::destroyed > destroyed_before; }
};
}  // namespace

TEST_F(SocketWorld, PlainExchangeAndOrderlyClose)
{
  loopback_listener listener;
  int peer;
  test_connection *c = connect_plain(listener, &peer);
  EXPECT_STREQ("(connected)", c->connection_state_name());
  int flags = fcntl(c->descriptor(), F_GETFD);
  EXPECT_TRUE(flags & FD_CLOEXEC) << "socket descriptors are close-on-exec";

  c->send("hello\n");
  EXPECT_EQ("hello\n", pump_and_read(peer, "\n"));
  ASSERT_EQ(6, (int)write(peer, "world\n", 6));
  EXPECT_TRUE(run_passes_until([&] { return c->incoming == "world\n"; }));

  // Queued data still drains after the orderly close starts; then the
  // socket is destroyed and the peer sees the end of the stream.
  int before = test_connection::destroyed;
  c->send("last words\n");
  c->close_delayed("done");
  // close_delayed reports the close to the owner once, right away, and the state already reads not
  // connected while "last words" is still queued.
  EXPECT_EQ(1, c->closes);
  EXPECT_STREQ("(not connected)", c->connection_state_name());
  std::string rest;
  EXPECT_TRUE(run_passes_until([&] {
    // Reading inside the predicate keeps the peer's receive buffer draining while the passes flush
    // the queue; after destruction one longer read collects any remainder.
    rest += read_available(peer, 1);
    return gone(before);
  }));
  rest += read_available(peer, 3000);
  EXPECT_EQ("last words\n", rest) << "then the end of the stream";
  close(peer);
}

TEST_F(SocketWorld, LargeTransferArrivesWholeThroughPartialWrites)
{
  loopback_listener listener;
  int peer;
  test_connection *c = connect_plain(listener, &peer);
  int size = 64 * 1024;
  // With the send buffer cut to 64 KiB, the 400000-byte send cannot be written in one go, so the
  // socket must keep the unwritten tail queued across passes.
  setsockopt(c->descriptor(), SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
  std::string data;
  for (int i = 0; i < 400000; i++)
    data.push_back((char)('a' + (i * 7) % 26));
  c->send(data);
  std::string got;
  // The result is not asserted here; the equality check below reports how many bytes arrived.
  run_passes_until(
      [&] {
        got += read_available(peer, 1);
        return got.size() >= data.size();
      },
      20);
  EXPECT_TRUE(got == data) << "received " << got.size() << " of " << data.size() << " bytes";
  int before = test_connection::destroyed;
  c->close_delayed("done");
  EXPECT_TRUE(run_passes_until([&] { return gone(before); }));
  close(peer);
}

TEST_F(SocketWorld, PeerCloseFailsTransportAndNothingMoreIsWritten)
{
  loopback_listener listener;
  int peer;
  test_connection *c = connect_plain(listener, &peer);
  // Closing the peer makes the socket's next read see end of stream, which is reported as the
  // transport failure "read fail".
  close(peer);
  int before = test_connection::destroyed;
  EXPECT_TRUE(run_passes_until([&] { return c->transport_failures > 0; }));
  EXPECT_EQ("read fail", c->transport_reason);
  // After the failure, a send followed by a write pass must leave buffers_asked where it was, so
  // nothing is pulled for writing.
  int asked = c->buffers_asked;
  c->send("must not go out");
  write_sockets();
  EXPECT_EQ(asked, c->buffers_asked);
  EXPECT_TRUE(run_passes_until([&] { return gone(before); }));
}

TEST_F(SocketWorld, ConnectFailures)
{
  // c0 lives on the stack and never joins the world; port 0 is refused with -1 before any socket
  // state changes.
  test_connection c0(0, 0);
  EXPECT_EQ(-1, c0.start_connection("127.0.0.1", 0));
  EXPECT_EQ(SOCKET_STATE_NOT_CONNECTED, c0.connection_state());

  // A closed port: refused either at once or by the connect check.
  int port;
  {
    // Letting the listener go out of scope frees its port, so nothing listens there when the
    // connect is made.
    loopback_listener gone_listener;
    port = gone_listener.port;
  }
  test_connection *c = new test_connection(0, 0);
  zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(c));
  int started = c->start_connection("127.0.0.1", port);
  EXPECT_GE(started, 0);
  EXPECT_TRUE(run_passes_until([&] { return c->connect_failures > 0; }));
  // Which failure reason is expected depends on what start_connection returned.
  if (started == 1)
    EXPECT_EQ("connection refused", c->failed_reason);
  else
    EXPECT_EQ("connection start timed out", c->failed_reason);
  EXPECT_EQ(0, c->succeeded);
}

TEST_F(SocketWorld, PendingConnectTimesOutAfterTenClockSeconds)
{
  // A listener that never accepts and whose queue is full drops new SYNs,
  // so the next connect stays pending.
  loopback_listener listener(0);
  std::vector<int> fillers;
  // Four non-blocking connects fill the listener's queue; their results are ignored.
  for (int i = 0; i < 4; i++)
  {
    int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    struct sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((unsigned short)listener.port);
    connect(f, (struct sockaddr *)&a, sizeof(a));
    fillers.push_back(f);
  }
  usleep(100000);
  zorv_server_main_update_clock();
  int now = zorv_server_main_seconds();
  // The second argument is the same instant in microseconds: seconds times 1000000.
  zorv_server_main_pin_clock(now, (int64_t)now * 1000000);
  test_connection *c = new test_connection(0, 0);
  zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(c));
  ASSERT_EQ(1, c->start_connection("127.0.0.1", listener.port));
  zorv_server_main_loop_pass();
  if (c->connection_state() != SOCKET_STATE_ATTEMPTING)
  {
    for (int f : fillers)
      close(f);
    GTEST_SKIP() << "the connect did not stay pending on this kernel";
  }
  // The timeout counts from the pinned start: at now + 9 no failure has been reported, and at now
  // + 10 exactly one has.
  zorv_server_main_pin_clock(now + 9, (int64_t)(now + 9) * 1000000);
  zorv_server_main_loop_pass();
  EXPECT_EQ(0, c->connect_failures);
  zorv_server_main_pin_clock(now + 10, (int64_t)(now + 10) * 1000000);
  zorv_server_main_loop_pass();
  EXPECT_EQ(1, c->connect_failures);
  EXPECT_EQ("connection start timed out", c->failed_reason);
  for (int f : fillers)
    close(f);
}

TEST_F(SocketWorld, DestructChainWaitsForReferences)
{
  int before = test_connection::destroyed;
  write_sockets();  // an empty world still runs the chain
  test_connection *c = new test_connection(0, 0);
  // Two references keep the socket on the destruct chain through write passes; it is freed only at
  // the pass after the second decrement.
  c->add_reference();
  c->add_reference();
  zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(c));
  zorv_server_socket::destruct(c);
  EXPECT_TRUE(on_destruct_chain(c));
  write_sockets();
  EXPECT_EQ(before, test_connection::destroyed);
  zorv_server_socket::decrement_reference_count(c);
  write_sockets();
  EXPECT_EQ(before, test_connection::destroyed);
  zorv_server_socket::decrement_reference_count(c);
  write_sockets();
  EXPECT_EQ(before + 1, test_connection::destroyed);

  // A socket that is not in the world is left alone.
  log_mark mark;
  test_connection outside(0, 0);
  // destruct on a socket outside the world only logs the error; the descriptor is then set to -1
  // before the stack object is destroyed.
  zorv_server_socket::destruct(&outside);
  EXPECT_NE(std::string::npos, mark.since().find("Error in zorv_server_socket::destruct(), temp==NULL?"));
  outside.adopt_descriptor(-1);
}

TEST_F(SocketWorld, CloseDeadlineDecidesWhenASocketIsDestroyed)
{
  loopback_listener listener;
  int peer;
  test_connection *c = connect_plain(listener, &peer);
  zorv_server_main_update_clock();
  int now = zorv_server_main_seconds();
  zorv_server_main_pin_clock(now, (int64_t)now * 1000000);
  int before = test_connection::destroyed;
  // A close deadline five seconds ahead puts the socket in its closing state, in which it is no
  // longer read.
  c->set_close_deadline(now + 5);
  ASSERT_EQ(3, (int)write(peer, "abc", 3));
  usleep(50000);
  zorv_server_socket::read_sockets();
  EXPECT_EQ("", c->incoming) << "a closing socket is not read";
  EXPECT_EQ(before, test_connection::destroyed);
  // Once the pinned clock reaches the deadline, read_sockets destroys the socket even though
  // "still queued" was never sent.
  zorv_server_main_pin_clock(now + 5, (int64_t)(now + 5) * 1000000);
  zorv_server_main_update_clock();
  c->send("still queued");
  zorv_server_socket::read_sockets();
  EXPECT_EQ(before + 1, test_connection::destroyed);
  close(peer);
}

TEST_F(SocketWorld, DelayedCloseKeepsTheEarlierDeadline)
{
  zorv_server_main_pin_clock(1000, 1000LL * 1000000);
  zorv_server_main_update_clock();
  test_connection c(0, 0);
  // The first delayed close at second 1000 sets the deadline ten seconds later, to 1010; the
  // second one at 1004 would give 1014, but the earlier 1010 stays.
  c.do_delayed_close("first");
  EXPECT_EQ(1010, c.close_deadline_seconds());
  zorv_server_main_pin_clock(1004, 1004LL * 1000000);
  zorv_server_main_update_clock();
  c.do_delayed_close("second");
  EXPECT_EQ(1010, c.close_deadline_seconds());
}

TEST_F(SocketWorld, DescriptorBeyondSelectSetsIsRefused)
{
  struct rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  // The hard limit must leave room above FD_SETSIZE; the soft limit is raised to FD_SETSIZE + 64
  // only when it is too low.
  if (limit.rlim_max <= FD_SETSIZE + 10)
    GTEST_SKIP() << "descriptor limit too low";
  if (limit.rlim_cur <= FD_SETSIZE + 10)
  {
    limit.rlim_cur = FD_SETSIZE + 64;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair));
  // F_DUPFD_CLOEXEC returns the lowest free descriptor at or above FD_SETSIZE + 5, so the socket
  // is adopted with a number that no select set can hold.
  int high = fcntl(pair[0], F_DUPFD_CLOEXEC, FD_SETSIZE + 5);
  ASSERT_GE(high, FD_SETSIZE);
  close(pair[0]);
  log_mark mark;
  test_connection *c = new test_connection(0, 0);
  c->adopt_descriptor(high);
  zorv_server_socket::add_to_world(std::unique_ptr<zorv_server_socket>(c));
  c->accept_fd_completed();
  EXPECT_EQ(1, c->transport_failures);
  EXPECT_EQ("descriptor out of range for select", c->transport_reason);
  // Polling the world with it in must neither touch the sets nor crash.
  c->set_close_deadline(0);
  zorv_server_main_loop_pass();
  EXPECT_NE(std::string::npos, mark.since().find("descriptor out of range for select, refused."));
  // Counted from here: the pass may also have ended what an earlier test
  // left closing.
  int before = test_connection::destroyed;
  // With no references held, destruct destroys the socket at once, without waiting for a write
  // pass.
  zorv_server_socket::destruct(c);
  EXPECT_EQ(before + 1, test_connection::destroyed);
  close(pair[1]);
}
