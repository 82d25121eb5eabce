// The real program against a game server that cuts its text into tiny
// packets: 250,000 packets of 8 bytes, which travel in some fifty
// compressed bundles of a few KiB. The text after them shows within a few
// times what the same text in large packets takes, measured just before in
// the same run: each packet must cost about what its bytes cost, not a
// pass through the whole display.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"
#include "relative_bound.h"

namespace
{
const int PACKETS = 250000;
const int PER_LARGE_PACKET = 5000;
// The tiny packets may take this many times the large ones. Each packet
// costing a display refresh was some fifty times.
const double FACTOR = 4;

// The seconds from the server taking the typed line (which starts the
// text) to the login tag after the text showing in the title.
double text_seconds(program_session &s, const std::string &go, const std::string &player)
{
  if (s.typed_line_seconds(go, session_seconds(10)) > 1e8)
    return 1e9;
  double start = monotonic_seconds();
  std::string title = "Brenmoor - Player " + player;
  if (!wait_until([&] { return s.title() == title; }, session_seconds(120), title.c_str()))
    return 1e9;
  return monotonic_seconds() - start;
}
}  // namespace

TEST(SmallPackets, TextInTinyPacketsShowsAboutAsSoonAsInLargeOnes)
{
  struct
  {
    const char *name;
    const char *text;  // 8 bytes
  } rows[] = {
      {"no newline", "abcdefgh"},
      {"a line each", "abcdefg\\n"},
  };
  for (auto &r : rows)
  {
    SCOPED_TRACE(r.name);
    program_session s;
    std::string n = std::to_string(PACKETS);
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                               "wait vclstatus\n"
                               "wait go-large\n"
                               "sendseries " + n + " " + std::to_string(PER_LARGE_PACKET) + " " + r.text + "\n" +
                               "send \\n;slogin;Large;elogin;\n"
                               "wait go-small\n"
                               "sendmany " + n + " " + r.text + "\n" +
                               "send \\n;slogin;Small;elogin;\n"
                               "wait never-sent\n"))
        << s.context();
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    double large = text_seconds(s, "go-large", "Large");
    ASSERT_LT(large, 1e8) << s.context();
    ASSERT_TRUE(s.wait_idle(session_seconds(60))) << s.context();
    double small = text_seconds(s, "go-small", "Small");
    ASSERT_LT(small, 1e8) << s.context();
    printf("%s: the text after %d packets of 8 bytes showed after %.3f s, in packets of %d copies %.3f s\n", r.name,
           PACKETS, small, PER_LARGE_PACKET, large);
    EXPECT_TRUE(within_reference("the text after the tiny packets", small, "the same text in large packets", large,
                                 cost_factor(FACTOR)))
        << s.context();
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  }
}
