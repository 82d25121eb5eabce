// The real program against a game server that sends a screen reset (ESC c)
// after every few bytes, 300,000 times. The memory the program takes for
// them, and the time until the text after them shows, stay within a few
// times what the same bytes take as plain text (a reset's place holding
// two line ends), measured just before in the same run: a reset costs the
// text around it, not a screen of blank lines each.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"
#include "relative_bound.h"

namespace
{
const int RESETS = 300000;
// Unbounded, each reset kept some eighty blank lines: over a hundred times
// the reference's memory.
const double MEMORY_FACTOR = 4;
// Time is not where the resets hurt (memory is), but the text after them
// must not wait on them much longer than on the same bytes of text.
const double TIME_FACTOR = 8;

struct cost
{
  double seconds = 1e9;
  long grown_kb = 0;
};

// The seconds from the server taking the typed line (which starts the
// text) to the login tag after the text showing in the title, and the
// growth of the program's resident memory meanwhile.
cost text_cost(program_session &s, const std::string &go, const std::string &player)
{
  cost c;
  if (!s.wait_idle(session_seconds(60)))
    return c;
  long before = process_resident_kb(s.program_pid());
  if (s.typed_line_seconds(go, session_seconds(10)) > 1e8)
    return c;
  double start = monotonic_seconds();
  std::string title = "Brenmoor - Player " + player;
  if (!wait_until([&] { return s.title() == title; }, session_seconds(120), title.c_str()))
    return c;
  c.seconds = monotonic_seconds() - start;
  if (!s.wait_idle(session_seconds(60)))
    return cost();
  c.grown_kb = process_resident_kb(s.program_pid()) - before;
  return c;
}
}  // namespace

TEST(ScreenResetFlood, ResetsBetweenTextCostAboutWhatTheTextCosts)
{
  struct
  {
    const char *name;
    const char *between;  // escaped as the script takes it
    int per;              // copies a packet
  } rows[] = {
      {"a letter", "x", 10000},
      {"a line", "some line of text\\n", 2000},
  };
  for (auto &r : rows)
  {
    SCOPED_TRACE(r.name);
    program_session s;
    std::string n = std::to_string(RESETS);
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                               "wait vclstatus\n"
                               "wait go-text\n"
                               "sendseries " + n + " " + std::to_string(r.per) + " " + r.between + "\\n\\n\n" +
                               "send ;slogin;Text;elogin;\n"
                               "wait go-resets\n"
                               "sendseries " + n + " " + std::to_string(r.per) + " " + r.between + "\\ec\n" +
                               "send ;slogin;Resets;elogin;after the resets\\n\n"
                               "wait never-sent\n"))
        << s.context();
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
    cost text = text_cost(s, "go-text", "Text");
    ASSERT_LT(text.seconds, 1e8) << s.context();
    cost resets = text_cost(s, "go-resets", "Resets");
    ASSERT_LT(resets.seconds, 1e8) << s.context();
    printf("%s: %d resets grew the program by %ld kB and showed the text after them in %.3f s; the same bytes as "
           "text grew it by %ld kB in %.3f s\n",
           r.name, RESETS, resets.grown_kb, resets.seconds, text.grown_kb, text.seconds);
    // A reference under a megabyte is within the noise of the toolkit's own
    // memory: the bound is never below that of a megabyte.
    double reference_kb = text.grown_kb > 1024 ? (double)text.grown_kb : 1024.0;
    EXPECT_TRUE(within_reference("the memory the resets took (kB)", (double)resets.grown_kb,
                                 "the memory the same bytes of text took (kB)", reference_kb, MEMORY_FACTOR))
        << s.context();
    EXPECT_TRUE(within_reference("the text after the resets", resets.seconds, "the same bytes of text",
                                 text.seconds, cost_factor(TIME_FACTOR)))
        << s.context();
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  }
}
