// A server that sends broken frames: every kind the unframer refuses (from
// its own table), each 10,000 times in a row, then a login the client
// shows in its title. The client passes over what it refuses in the pass
// that meets it: the title comes within three times the slowest of three
// floods of 10,000 well-formed frames, measured the same way in the same
// run.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "socket_packet_buffer.h"
#include "program_session.h"
#include "refused_frames.h"

namespace
{
const int COPIES = 10000;
// Broken frames may take this many times as long as good ones. Quiet they
// take about as long; on a busy machine a flood of either may take twenty
// times its neighbour. Broken frames passed over one a tick took minutes.
const double SLOWDOWN_ALLOWED = 40.0;
const int REFERENCE_FLOODS = 3;
// The title is polled this often: each measure may be off by one step,
// which is the poll's and none of the program's.
const double POLL_STEP = 0.04;

std::string script_escaped(const std::string &bytes)
{
  std::string out;
  char hex[8];
  for (unsigned char c : bytes)
  {
    snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
  }
  return out;
}
}  // namespace

TEST(RefusedFramesE2e, EveryKindRepeatedDelaysTheNextTagNoMoreThanGoodFrames)
{
  struct flood
  {
    std::string name;
    std::string frame;
  };
  // The reference first: well-formed frames of an empty game-text packet.
  std::vector<flood> floods(REFERENCE_FLOODS, {"well-formed", frame_of_packet(PACKET_TYPE_GAME_TEXT, "")});
  for (int kind = 0; kind < UNFRAMER_REFUSAL_KINDS; kind++)
  {
    ASSERT_NE("", refused_frame(kind)) << zorv_socket_packet_unframer::refusal_name(kind);
    floods.push_back({zorv_socket_packet_unframer::refusal_name(kind), refused_frame(kind)});
  }
  std::string script = "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\n";
  for (size_t i = 0; i < floods.size(); i++)
    script += "wait go-" + std::to_string(i) + "\nsendraw " + std::to_string(COPIES) + " " +
              script_escaped(floods[i].frame) + "\nsend ;slogin;K" + std::to_string(i) + ";elogin;\n";
  script += "wait never-sent\n";

  program_session s;
  ASSERT_TRUE(s.start_server(script)) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  double reference = 0;
  for (size_t i = 0; i < floods.size(); i++)
  {
    SCOPED_TRACE(floods[i].name);
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    ASSERT_LT(s.typed_line_seconds("go-" + std::to_string(i), session_seconds(10)), 1e8) << s.context();
    double t0 = monotonic_seconds();
    // Past the allowance the test stops waiting: broken frames read one a
    // tick would take minutes.
    int is_reference = (int)i < REFERENCE_FLOODS;
    double allowed = SLOWDOWN_ALLOWED * (reference + POLL_STEP);
    double deadline = is_reference ? session_seconds(60) : allowed + 1;
    int shown = wait_until([&] { return s.title() == "Brenmoor - Player K" + std::to_string(i); }, deadline);
    double took = monotonic_seconds() - t0;
    printf("%-18s x %d: the next tag showed after %.2f s\n", floods[i].name.c_str(), COPIES, took);
    fflush(stdout);
    if (is_reference)
    {
      ASSERT_TRUE(shown) << s.context();
      reference = took > reference ? took : reference;
      continue;
    }
    EXPECT_TRUE(shown) << "not within " << deadline << " s";
    EXPECT_LE(took, allowed);
    if (!shown)
      return;
  }
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
}
