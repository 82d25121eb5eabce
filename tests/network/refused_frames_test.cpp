// Every kind of frame the unframer refuses, taken from its own table and
// repeated by the ten thousand as a hostile server would send it, then a
// request the receiver answers. Each refused frame is passed over in the
// same call that meets it, so the answer comes in as few pumps as after
// the same count of well-formed frames, and the log holds a line or two
// per kind, not one per frame.
#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"
#include "packet_manager_events.h"
#include "pass_budget.h"
#include "refused_frames.h"
#include "socket_buffer.h"
#include "socket_packet_manager.h"
#include "socket_packet_unframer.h"
#include "time_text.h"

namespace
{
const int COPIES = 10000;
// Kinds whose smallest frame is large come fewer times, to this many bytes.
const size_t STREAM_BYTES_MAX = 4 << 20;

// A receiver that answers every request, fed the stream at once; the
// pumps (each in a pass of the program's budget) until it has answered.
struct receiver : public zorv_packet_manager_events
{
  zorv_socket_packet_manager manager{this};
  int packets = 0;

  void packet_received(zorv_socket_packet_buffer *) override { packets++; }
  int transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &t) override
  {
    t->write("pong");
    return 1;
  }
  void client_auth_failed(const char *) override {}
  void client_auth_succeeded(const char *) override {}
  void username_received(const char *) override {}
  void server_auth_failed(const char *) override {}
  void server_auth_succeeded(const char *) override {}
  const char *connection_name() override { return "refused frames"; }
  int pumps_until_answered(const std::string &stream, int limit)
  {
    manager.receive(stream.data(), (int)stream.size());
    for (int pumps = 1; pumps <= limit; pumps++)
    {
      pass_budget_start();
      manager.pump_incoming();
      pass_budget_end();
      if (manager.output_pending())
        return pumps;
    }
    return limit + 1;
  }
};

std::string request_frame()
{
  std::string request("\x10\x00\x01\x00\x07\x00ping", 10);
  return frame_of_body('\0' + request);
}

std::string copies(const std::string &frame, int *count)
{
  *count = COPIES;
  if (frame.size() * COPIES > STREAM_BYTES_MAX)
    *count = (int)(STREAM_BYTES_MAX / frame.size());
  std::string out;
  out.reserve(frame.size() * *count);
  for (int i = 0; i < *count; i++)
    out += frame;
  return out;
}
}  // namespace

class RefusedFrames : public LogCapture
{
};

TEST_F(RefusedFrames, EveryKindIsPassedOverInTheSamePumpWithABoundedLog)
{
  ASSERT_EQ(nullptr, zorv_socket_packet_unframer::refusal_name(UNFRAMER_REFUSAL_KINDS));
  std::string good_packet("\x00\x11well", 6);
  std::string good = frame_of_body('\0' + good_packet);
  for (int kind = 0; kind < UNFRAMER_REFUSAL_KINDS; kind++)
  {
    const char *name = zorv_socket_packet_unframer::refusal_name(kind);
    ASSERT_NE(nullptr, name) << kind;
    SCOPED_TRACE(name);
    std::string bad = refused_frame(kind);
    ASSERT_NE("", bad) << "no frame of this kind is known to the test";
    size_t log_before = log().size();
    int count;
    std::string stream = copies(bad, &count);

    // The reference: the same count of well-formed frames, then a request.
    receiver reference;
    int reference_pumps = reference.pumps_until_answered(copies(good, &count) + request_frame(), 3 * COPIES);
    EXPECT_EQ(count, reference.packets);

    receiver flooded;
    long long first_second = zorv_monotonic_ms() / 1000;
    int pumps = flooded.pumps_until_answered(stream + request_frame(), reference_pumps + 2);
    long long seconds_crossed = zorv_monotonic_ms() / 1000 - first_second;
    printf("%-18s %5d frames of %5zu bytes: answered after %d pumps (%d after as many good frames)\n", name,
           count, bad.size(), pumps, reference_pumps);
    EXPECT_LE(pumps, reference_pumps) << "refused frames were passed over one pump at a time";
    EXPECT_EQ(count, flooded.manager.frames_refused(kind));
    EXPECT_EQ(0, flooded.packets);
    // One line a second of each kind, however many frames: a slow machine
    // may take the flood across a second or two more.
    std::string all = log().substr(log_before);
    int lines = 0;
    for (size_t at = all.find("Error in zorv_socket_packet_unframer"); at != std::string::npos;
         at = all.find("Error in zorv_socket_packet_unframer", at + 1))
      lines++;
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 2 + seconds_crossed) << all.substr(0, 2000);
  }
}

// Straight from the unframer: a ready frame always hands out a packet, the
// refused ones before it passed over in that one call.
TEST_F(RefusedFrames, AReadyFrameAlwaysHandsOutAPacket)
{
  std::string good_packet("\x00\x11yes", 5);
  std::string stream;
  for (int kind = 0; kind < UNFRAMER_REFUSAL_KINDS; kind++)
    stream += refused_frame(kind) + refused_frame(kind);
  // A bundle whose last sub-frame is followed by a stray byte, and one of
  // empty sub-frames only.
  stream += frame_of_body('\x10' + std::string("\x05\x00\x00\x11yes", 7) + '\x01');
  stream += frame_of_body(std::string("\x10\x00\x00\x00\x00", 5));
  stream += frame_of_body('\0' + good_packet);
  zorv_socket_packet_unframer unframer;
  unframer.receive(stream.data(), (int)stream.size());
  char dest[FRAME_BUFFER_SIZE];
  ASSERT_EQ(1, unframer.frame_ready());
  EXPECT_EQ(good_packet, std::string(dest, unframer.get_frame(dest, sizeof dest)));
  ASSERT_EQ(1, unframer.frame_ready());
  EXPECT_EQ(good_packet, std::string(dest, unframer.get_frame(dest, sizeof dest)));
  EXPECT_EQ(0, unframer.frame_ready());
  EXPECT_EQ(0, unframer.get_frame(dest, sizeof dest));
  for (int kind = 0; kind < UNFRAMER_REFUSAL_KINDS; kind++)
    EXPECT_EQ(kind == UNFRAMER_NO_INNER_FRAME ? 4 : 2, unframer.refused_count(kind))
        << zorv_socket_packet_unframer::refusal_name(kind);
}
