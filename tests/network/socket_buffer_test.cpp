/*
 * Checks the pooled socket buffers. A released buffer is the next one taken, and a fill copies
 * only what fits from a data queue. Chains are released together. Over a nonblocking socket pair,
 * try_write returns 0 when there was nothing to send or all of it went, 1 when the socket would
 * block, and -1 once the reader is gone.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <string>

#include "log_capture.h"
#include "socket_buffer.h"

class SocketBuffer : public LogCapture
{
};

TEST_F(SocketBuffer, PoolRecyclesAndFillTakesWhatFits)
{
  zorv_socket_buffer *a = socket_buffer_take();
  EXPECT_EQ(0, a->stored_bytes());
  socket_buffer_release(a);
  zorv_socket_buffer *b = socket_buffer_take();
  EXPECT_EQ(a, b);

  zorv_socket_data_queue q;
  EXPECT_EQ(0, b->fill_from_queue(&q));
  std::string data(20000, 'd');
  q.write_data(data.data(), 20000);
  // The buffer takes 15996 of the 20000 bytes, and the next fill gets 0 because it is full, so
  // 4004 stay queued.
  EXPECT_EQ(15996, b->fill_from_queue(&q));
  EXPECT_EQ(0, b->fill_from_queue(&q));
  EXPECT_EQ(4004, q.bytes_available());

  zorv_socket_buffer *c = socket_buffer_take();
  c->set_following(b);
  // Releasing c also releases b through the following link and clears the caller's pointer, and a
  // null chain is accepted.
  socket_buffer_release_chain(&c);
  EXPECT_EQ(nullptr, c);
  socket_buffer_release_chain(nullptr);
}

TEST_F(SocketBuffer, TryWriteOverLoopback)
{
  int fds[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds));
  zorv_network_socket writer;
  writer.fd = fds[0];
  ASSERT_EQ(1, network_socket_set_nonblocking(&writer));

  zorv_socket_buffer *buffer = socket_buffer_take();
  EXPECT_EQ(0, buffer->try_write(nullptr, &writer));
  EXPECT_TRUE(logged("data size was zero?  xlen was 0."));

  // Fill the socket until the system refuses more.
  std::string data(SOCKET_BUFFER_DATA, 'w');
  int result = 0;
  // Each round marks the whole buffer unwritten again so it keeps pushing data, and 1000 rounds
  // bound the loop.
  for (int round = 0; round < 1000 && result != 1; round++)
  {
    buffer->mark_full_unwritten();
    result = buffer->try_write(nullptr, &writer);
  }
  ASSERT_EQ(1, result);
  int position = buffer->written_bytes();
  // Nothing more fits: "would block" leaves the position where it was.
  EXPECT_EQ(1, buffer->try_write(nullptr, &writer));
  EXPECT_EQ(position, buffer->written_bytes());

  // Once the reader has drained the socket the rest goes out.
  char sink[65536];
  while (read(fds[1], sink, sizeof(sink)) == (ssize_t)sizeof(sink))
  {
  }
  for (int i = 0; i < 100 && result == 1; i++)
  {
    result = buffer->try_write(nullptr, &writer);
    while (read(fds[1], sink, sizeof(sink)) == (ssize_t)sizeof(sink))
    {
    }
  }
  EXPECT_EQ(0, result);

  close(fds[1]);
  buffer->mark_full_unwritten();
  // With the reading end closed, writing a refilled buffer returns -1.
  EXPECT_EQ(-1, buffer->try_write(nullptr, &writer));
  close(fds[0]);
  socket_buffer_release(buffer);
}
