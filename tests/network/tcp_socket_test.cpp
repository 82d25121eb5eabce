// The TCP client socket on loopback and the IPv4 address helpers.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "address_resolver.h"
#include "socket_test_fixture.h"
#include "tcp_socket.h"

namespace
{
// Port 0 is left in the address; the connect calls take the port as a separate argument.
struct sockaddr_in loopback_address()
{
  struct sockaddr_in a;
  memset(&a, 0, sizeof(a));
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

TEST(TcpClientSocket, NeverConnectedAndMisuse)
{
  zorv_tcp_socket s;
  char buffer[8];
  // Without a connect there is no descriptor: reads, timed writes and connect checks all return
  // -1, and a connect to port 0 is refused as a bad argument.
  EXPECT_EQ(-1, s.nonblocking_read(buffer, sizeof(buffer)));
  EXPECT_EQ(NETWORK_ERROR_NOT_CONNECTED, s.error_code());
  EXPECT_EQ(-1, s.descriptor());
  EXPECT_EQ(-1, s.tcp_write_with_timeout("x", 1, 10));
  EXPECT_EQ(-1, s.tcp_check_connect());
  EXPECT_EQ(TCP_STATE_UNCONNECTED, s.tcp_poll_connect());
  struct sockaddr_in a = loopback_address();
  EXPECT_EQ(NETWORK_ERROR_BAD_ARGUMENT, s.start_nonblocking_connect(&a, 0));
}

TEST(TcpClientSocket, ConnectTalkAndPeerClose)
{
  loopback_listener listener;
  zorv_tcp_socket s;
  struct sockaddr_in a = loopback_address();
  int started = s.start_nonblocking_connect(&a, listener.port);
  ASSERT_GE(started, 0);
  // TLS cannot be switched once a connect has started.
  EXPECT_EQ(0, s.enable_ssl());
  EXPECT_EQ(0, s.tls_wanted());
  double end = monotonic_seconds() + 5;
  // The connect is polled for up to five seconds on the monotonic clock, one millisecond at a
  // time.
  while (s.tcp_poll_connect() != TCP_STATE_CONNECTED && monotonic_seconds() < end)
    usleep(1000);
  ASSERT_EQ(TCP_STATE_CONNECTED, s.connection_state());
  int peer = listener.accept_one();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(5, s.tcp_write_with_timeout("hello", 5, 1000));
  EXPECT_EQ("hello", read_available(peer, 2000, "hello"));
  char buffer[64];
  // Nothing to read: the wait times out and the connection stays.
  EXPECT_EQ(0, s.tcp_read_with_timeout(buffer, sizeof(buffer), 50));
  EXPECT_EQ(TCP_STATE_CONNECTED, s.connection_state());
  ASSERT_EQ(3, write(peer, "abc", 3));
  EXPECT_EQ(3, s.tcp_read_with_timeout(buffer, sizeof(buffer), 2000));
  close(peer);
  // The peer's close gives -1 with error code 0, and the socket drops to unconnected and gives up
  // its descriptor.
  EXPECT_EQ(-1, s.tcp_read_with_timeout(buffer, sizeof(buffer), 2000));
  EXPECT_EQ(0, s.error_code());
  EXPECT_EQ(TCP_STATE_UNCONNECTED, s.connection_state());
  EXPECT_EQ(-1, s.descriptor());
  EXPECT_EQ(1, s.enable_ssl());
  EXPECT_EQ(1, s.disable_ssl());
}

TEST(TcpClientSocket, RefusedConnectIsAFailure)
{
  loopback_listener gone;
  int port = gone.port;
  close(gone.fd);
  gone.fd = -1;
  zorv_tcp_socket s;
  struct sockaddr_in a = loopback_address();
  EXPECT_EQ(-1, s.tcp_connect_with_timeout(&a, port, 2000));
  EXPECT_EQ(NETWORK_ERROR_REFUSED, s.error_code());
  EXPECT_EQ(TCP_STATE_UNCONNECTED, s.connection_state());
  EXPECT_EQ(-1, s.descriptor());
}

TEST(TcpClientSocket, ConnectTimesOutWhenNobodyAnswers)
{
  // A listener whose backlog is full drops further connection attempts.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in a = loopback_address();
  ASSERT_EQ(0, bind(fd, (struct sockaddr *)&a, sizeof(a)));
  // A backlog of 0 with nobody accepting lets the queue fill, after which further connection
  // attempts are dropped.
  ASSERT_EQ(0, listen(fd, 0));
  socklen_t length = sizeof(a);
  getsockname(fd, (struct sockaddr *)&a, &length);
  int port = ntohs(a.sin_port);
  std::vector<zorv_tcp_socket *> fillers;
  int timed_out = 0;
  // Up to eight sockets try in turn, and the loop stops at the first timeout; the sockets that
  // connected stay open so the queue stays full, and they are closed and freed only at the end.
  for (int i = 0; i < 8 && !timed_out; i++)
  {
    zorv_tcp_socket *s = new zorv_tcp_socket;
    fillers.push_back(s);
    double start = monotonic_seconds();
    if (s->tcp_connect_with_timeout(&a, port, 300) == -1)
    {
      EXPECT_EQ(NETWORK_ERROR_TIMEOUT, s->error_code());
      EXPECT_EQ(TCP_STATE_UNCONNECTED, s->connection_state());
      // A 300 ms timeout must take at least 0.25 s.
      EXPECT_GE(monotonic_seconds() - start, 0.25);
      timed_out = 1;
    }
  }
  EXPECT_TRUE(timed_out);
  for (zorv_tcp_socket *s : fillers)
  {
    s->tcp_close();
    delete s;
  }
  close(fd);
}

TEST(AddressResolver, DottedQuads)
{
  struct
  {
    const char *text;
    int ok;
  } cases[] = {{"1.2.3.4", 1},  {"001.002.003.004", 1}, {"255.255.255.255", 1}, {"1.2.3", 0},
               {"1.2.3.4.", 0}, {"1..2.3", 0},          {"256.1.1.1", 0},       {"1.2.3.256", 0},
               {" 1.2.3.4", 0}, {"1.2.3.4x", 0},        {"+1.2.3.4", 0},        {"-1.2.3.4", 0},
               {"", 0},         {"1.2.3.-4", 0},        {"0001.2.3.4", 1},      {"00001.2.3.4", 1},
               {"0000001.0000002.3.4", 0}};
  for (auto &c : cases)
    EXPECT_EQ(c.ok, is_dotted_quad(c.text)) << c.text;
  EXPECT_EQ(0, is_dotted_quad(nullptr));
}

TEST(AddressResolver, ResolvesQuadsAndLocalNames)
{
  struct sockaddr_in a;
  // The 0x5a fill shows that the resolver sets the family and address itself while the port set
  // here survives.
  memset(&a, 0x5a, sizeof(a));
  a.sin_port = htons(1234);
  ASSERT_EQ(1, resolve_ipv4_host("010.001.002.003", &a));
  char text[INET_ADDRSTRLEN];
  // Leading zeros are read as decimal, so "010" becomes 10, not 8.
  EXPECT_STREQ("10.1.2.3", inet_ntop(AF_INET, &a.sin_addr, text, sizeof(text)));
  EXPECT_EQ(AF_INET, a.sin_family);
  EXPECT_EQ(htons(1234), a.sin_port);
  ASSERT_EQ(1, resolve_ipv4_host("localhost", &a));
  EXPECT_EQ(127, ntohl(a.sin_addr.s_addr) >> 24);
  EXPECT_EQ(0, resolve_ipv4_host(nullptr, &a));
}
}  // namespace
