/*
 * Checks the chunked data queue. Chunks of 4072 bytes fill in order and go back to a free list
 * once read. get_line and copy_text_without_remove stop at the text buffer's 5999 characters and
 * log it. A chunk limit caps how much may be written.
 */
#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"
#include "socket_data_queue.h"

namespace
{
// Reads in blocks of 1000 until read_block returns 0, which is how an emptied queue answers.
std::string read_all(zorv_socket_data_queue *q)
{
  std::string out;
  char chunk[1000];
  while (int n = q->read_block(chunk, sizeof(chunk)))
    out.append(chunk, n);
  return out;
}

std::string pattern(int n)
{
  std::string s(n, '\0');
  for (int i = 0; i < n; i++)
    s[i] = (char)('a' + i % 23);
  return s;
}
}  // namespace

class DataQueue : public LogCapture
{
};

TEST_F(DataQueue, ChunksFillRecycleAndStayEmpty)
{
  zorv_socket_data_queue q;
  EXPECT_EQ(1, q.queue_is_empty());
  // A queue made without a chunk limit reports -1 here, unlike the limited queue in ChunkLimit.
  EXPECT_EQ(-1, q.get_remaining_space());
  std::string full = pattern(4072);
  EXPECT_EQ(4072, q.write_data(full.data(), 4072));
  EXPECT_EQ(1, q.chunk_count());
  // 4072 bytes fill the first chunk exactly, so no chunk is left open and the next character
  // starts a second one.
  EXPECT_EQ(0, q.write_chunk_open());
  EXPECT_EQ(1, q.write_char('!'));
  EXPECT_EQ(2, q.chunk_count());
  EXPECT_EQ(4073, q.bytes_available());

  const private_socket_queue_buffer *first = q.head_chunk();
  char buf[4072];
  EXPECT_EQ(4072, q.read_block(buf, 4072));
  EXPECT_EQ(full, std::string(buf, 4072));
  EXPECT_EQ(1, q.chunk_count());
  // The consumed chunk went back to the free list: it is the next one taken.
  private_socket_queue_buffer *again = take_queue_chunk();
  EXPECT_EQ(first, again);
  EXPECT_EQ(0, again->stored_length);
  return_queue_chunk(again);

  EXPECT_EQ(1, q.read_block(buf, 10));
  EXPECT_EQ('!', buf[0]);
  // The partly filled last chunk stays as an empty head.
  EXPECT_NE(nullptr, q.head_chunk());
  EXPECT_EQ(1, q.queue_is_empty());
  EXPECT_EQ(0, q.bytes_available());
  EXPECT_EQ(0, q.read_block(buf, 10));

  std::string big = pattern(20000);
  EXPECT_EQ(20000, q.write_data(big.data(), 20000));
  EXPECT_EQ(big, read_all(&q));
  EXPECT_EQ(5, q.write_string("hello"));
  // Clearing drops even the empty head chunk that reading leaves behind, so the count falls to 0.
  q.queue_clear();
  EXPECT_EQ(1, q.queue_is_empty());
  EXPECT_EQ(0, q.chunk_count());
}

TEST_F(DataQueue, GetLineTakesPartialLinesAndStopsWhenFull)
{
  zorv_socket_data_queue q;
  zorv_text_buffer line;
  EXPECT_EQ(0, q.get_line(&line));
  q.write_string("abc\ndef");
  // A final line without a newline is still handed out, and the count excludes the newline.
  EXPECT_EQ(3, q.get_line(&line));
  EXPECT_STREQ("abc", line.text());
  EXPECT_EQ(3, q.get_line(&line));
  EXPECT_STREQ("def", line.text());
  EXPECT_EQ(1, q.queue_is_empty());

  // A line across chunks, then one too long for the text buffer.
  std::string longer = pattern(5000) + "\n" + pattern(7000) + "\nz";
  q.write_string(longer.c_str());
  EXPECT_EQ(5000, q.get_line(&line));
  EXPECT_EQ(pattern(5000), std::string(line.text()));
  // The 7000-character line comes out in two pieces: 5999 characters, as much as the text buffer
  // holds, then the remaining 1001.
  EXPECT_EQ(5999, q.get_line(&line));
  EXPECT_TRUE(logged("get_line(), dest buffer full."));
  EXPECT_EQ(1001, q.get_line(&line));
  EXPECT_EQ(pattern(7000).substr(5999), std::string(line.text()));
  EXPECT_EQ(1, q.get_line(&line));
  EXPECT_STREQ("z", line.text());
}

TEST_F(DataQueue, CopyTextWithoutRemove)
{
  zorv_socket_data_queue q;
  zorv_text_buffer text;
  text.set("untouched");
  EXPECT_EQ(1, q.copy_text_without_remove(&text));
  EXPECT_STREQ("untouched", text.text());
  std::string s = pattern(4500);
  q.write_string(s.c_str());
  EXPECT_EQ(1, q.copy_text_without_remove(&text));
  EXPECT_EQ(s, std::string(text.text()));
  EXPECT_EQ(4500, q.bytes_available());
  q.write_char(0);
  // A zero byte in the queue makes the copy give up and return 0.
  EXPECT_EQ(0, q.copy_text_without_remove(&text));
  EXPECT_TRUE(logged("bailing on data zero."));
  q.queue_clear();
  s = pattern(6000);
  q.write_string(s.c_str());
  // 6000 characters overflow the text buffer, so 5999 are copied and 0 is returned.
  EXPECT_EQ(0, q.copy_text_without_remove(&text));
  EXPECT_EQ(5999, text.length());
  EXPECT_TRUE(logged("copy_text_without_remove(), dest buffer full."));
}

TEST_F(DataQueue, ChunkLimit)
{
  zorv_socket_data_queue q(2);
  EXPECT_EQ(2 * 4072, q.get_remaining_space());
  std::string s = pattern(3 * 4072);
  // Two chunks take 8144 of the 12216 bytes offered, after which the limit is reached and a
  // further character is refused.
  EXPECT_EQ(2 * 4072, q.write_data(s.data(), (int)s.size()));
  EXPECT_EQ(1, q.limit_reached());
  EXPECT_EQ(0, q.get_remaining_space());
  EXPECT_EQ(0, q.write_char('x'));
  char buf[4072];
  EXPECT_EQ(4072, q.read_block(buf, 4072));
  EXPECT_EQ(0, q.limit_reached());
  // Bytes already read from a chunk still count against the limit.
  EXPECT_EQ(4072, q.get_remaining_space());
  // With limit_reached back to 0, one more character is taken.
  EXPECT_EQ(1, q.write_char('x'));
}
