/*
 * Exercises the socket wrapper and its negative error codes: their names, which ones are
 * transient, and how errno values map onto them. It also runs a real loopback connection through
 * reads, writes, blocking-mode changes, double closes and a refused connect. loopback_pair builds
 * the listener, the client and the accepted server side in its constructor and closes all three in
 * its destructor, so each test gets fresh descriptors. Success shows up as 1 for most calls, while
 * reads and writes return byte counts or a negative code.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "network_socket.h"

namespace
{
// A connected pair over loopback: a listener on an ephemeral port, a client
// and the accepted server side.
struct loopback_pair
{
  zorv_network_socket listener, client, server;
  loopback_pair()
  {
    network_socket_init(&listener);
    network_socket_init(&client);
    network_socket_init(&server);
    // A zeroed address has port 0, so the kernel picks a free port at bind. getsockname then
    // writes the chosen port back into addr, and the client connects to it.
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(1, network_socket_create(&listener, AF_INET, SOCK_STREAM, 0));
    EXPECT_EQ(1, network_socket_set_reuseaddr(&listener));
    EXPECT_EQ(1, network_socket_bind(&listener, (sockaddr *)&addr, sizeof(addr)));
    EXPECT_EQ(1, network_socket_listen(&listener));
    socklen_t len = sizeof(addr);
    getsockname(listener.fd, (sockaddr *)&addr, &len);
    EXPECT_EQ(1, network_socket_create(&client, AF_INET, SOCK_STREAM, 0));
    // Over loopback the blocking connect is expected to return 0, unlike the other setup calls
    // here, which return 1.
    EXPECT_EQ(0, network_socket_connect(&client, (sockaddr *)&addr, sizeof(addr)));
    // len is reset to the size of the receiving address, because getsockname left the sockaddr_in
    // size in it and accept both reads and overwrites it.
    len = sizeof(server.address);
    EXPECT_EQ(1, network_socket_accept(&listener, &server, (sockaddr *)&server.address, &len));
  }
  ~loopback_pair()
  {
    network_socket_close(&listener);
    network_socket_close(&client);
    network_socket_close(&server);
  }
};
}  // namespace

TEST(NetworkErrors, NamesAndTransientCodes)
{
  // In this table -1, 0, -5 and -45 all read as "unknown error", and only -2, -30, -31 and -32
  // count as transient.
  struct
  {
    int code;
    const char *name;
    int transient;
  } cases[] = {{-1, "unknown error", 0},        {-45, "unknown error", 0},   {0, "unknown error", 0},
               {-2, "no error", 1},             {-5, "unknown error", 0},    {-16, "address in use", 0},
               {-21, "connection aborted/reset", 0}, {-30, "would block", 1}, {-31, "in progress", 1},
               {-32, "interrupted", 1},         {-41, "timeout", 0},         {-44, "is not connected", 0}};
  for (auto &c : cases)
  {
    EXPECT_STREQ(c.name, network_error_name(c.code)) << c.code;
    EXPECT_EQ(c.transient, network_error_is_transient(c.code)) << c.code;
  }
}

TEST(NetworkErrors, ErrnoMap)
{
  struct
  {
    // errno 0 maps to -2, and several errno values fold onto one code, such as the four that give
    // -11. Values without their own code fall to -1. Each case is checked twice, once by value and
    // once through errno itself.
    int error, code;
  } cases[] = {{0, -2},          {EAGAIN, -30},      {EINTR, -32},        {EBADF, -11},       {EINVAL, -11},
               {ENOTSOCK, -11},  {EBADFD, -11},      {ENOMEM, -14},       {ENOBUFS, -14},     {EFAULT, -12},
               {EMFILE, -13},    {ENFILE, -13},      {EPIPE, -20},        {ESHUTDOWN, -20},   {ERESTART, -30},
               {EMSGSIZE, -15},  {EADDRINUSE, -16},  {ECONNRESET, -21},   {ECONNABORTED, -21}, {ENETDOWN, -24},
               {ENETUNREACH, -25}, {ENETRESET, -26}, {EHOSTDOWN, -22},    {EHOSTUNREACH, -23}, {EINPROGRESS, -31},
               {EALREADY, -42},  {EISCONN, -43},     {ENOTCONN, -44},     {ETIMEDOUT, -41},   {ECONNREFUSED, -40},
               {ENOENT, -1},     {116, -1},          {ENOTRECOVERABLE, -1}};
  for (auto &c : cases)
  {
    EXPECT_EQ(c.code, network_error_from_errno_value(c.error)) << c.error;
    errno = c.error;
    EXPECT_EQ(c.code, network_error_from_errno()) << c.error;
  }
}

TEST(NetworkSocket, LoopbackReadWriteAndErrors)
{
  loopback_pair pair;
  ASSERT_GE(pair.server.fd, 0);
  EXPECT_TRUE(fcntl(pair.client.fd, F_GETFD) & FD_CLOEXEC);
  EXPECT_TRUE(fcntl(pair.server.fd, F_GETFD) & FD_CLOEXEC);
  EXPECT_EQ(1, network_socket_set_nodelay(&pair.client));

  EXPECT_EQ(1, network_socket_set_nonblocking(&pair.server));
  EXPECT_TRUE(fcntl(pair.server.fd, F_GETFL) & O_NONBLOCK);
  char buf[16];
  // Nothing has been written yet and the socket is now nonblocking, so the read returns -30 at
  // once instead of waiting.
  EXPECT_EQ(-30, network_socket_read(&pair.server, buf, sizeof(buf)));
  EXPECT_EQ(5, network_socket_write(&pair.client, "hello", 5));
  fd_set reads;
  FD_ZERO(&reads);
  FD_SET(pair.server.fd, &reads);
  timeval wait = {5, 0};
  // select waits up to 5 s for the data, so the read below gets all five bytes.
  EXPECT_EQ(1, network_select(pair.server.fd + 1, &reads, nullptr, nullptr, &wait));
  EXPECT_EQ(5, network_socket_read(&pair.server, buf, sizeof(buf)));
  EXPECT_EQ(1, network_socket_set_blocking(&pair.server));
  EXPECT_FALSE(fcntl(pair.server.fd, F_GETFL) & O_NONBLOCK);

  // Writing to a peer that has gone is an error code, never SIGPIPE.
  network_socket_close(&pair.server);
  int result = 0;
  // After the peer closes, the first writes can still succeed. The loop retries up to 50 times, 1
  // ms apart, until a negative code comes back, and either -20 or -21 is accepted.
  for (int i = 0; i < 50 && result >= 0; i++)
  {
    result = network_socket_write(&pair.client, "x", 1);
    usleep(1000);
  }
  EXPECT_TRUE(result == -20 || result == -21) << result;

  // The close left the server's fd at -1, so a read on it gives -11.
  EXPECT_EQ(-11, network_socket_read(&pair.server, buf, sizeof(buf)));
}

TEST(NetworkSocket, CloseTwiceAndConnectRefused)
{
  zorv_network_socket s;
  network_socket_init(&s);
  EXPECT_EQ(-1, s.fd);
  ASSERT_EQ(1, network_socket_create(&s, AF_INET, SOCK_STREAM, 0));
  int fd = s.fd;
  network_socket_close(&s);
  EXPECT_EQ(-1, s.fd);
  // A descriptor opened now may reuse the number: the second close must not touch it.
  int other = dup(0);
  network_socket_close(&s);
  // dup takes the lowest free number, so it often gets the number just closed. Only then does the
  // check say anything.
  if (other == fd)
  {
    EXPECT_NE(-1, fcntl(other, F_GETFD));
  }
  close(other);
  // This is a shutdown on an already closed socket, and it is only expected to return.
  network_socket_shutdown(&s);

  // A port nobody listens on: take one and let it go.
  loopback_pair pair;
  sockaddr_in addr = {};
  socklen_t len = sizeof(addr);
  getsockname(pair.listener.fd, (sockaddr *)&addr, &len);
  // Closing the listener frees its port, so a connect to that address is refused with -40.
  network_socket_close(&pair.listener);
  ASSERT_EQ(1, network_socket_create(&s, AF_INET, SOCK_STREAM, 0));
  EXPECT_EQ(-40, network_socket_connect(&s, (sockaddr *)&addr, sizeof(addr)));
  network_socket_close(&s);
}
