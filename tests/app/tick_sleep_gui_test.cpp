// The tick's pace built without a window: asleep it runs the timer at the
// slow pace and watches the sockets it was given; a byte on one has the
// owner run a tick at once. (The toolkit's event loop watches the sockets.)
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <wx/event.h>
#include <wx/timer.h>

#include "tick_sleep.h"
#include "tick_waker.h"
#include "wx_event_pump.h"

namespace
{
#define AWAKE_MS 20
#define ASLEEP_MS 500

class counting_owner : public tick_waker
{
 public:
  tick_sleep *pace = nullptr;
  int ticks = 0;
  // What the clock does: back to the fast pace, then the tick.
  void tick_now() override
  {
    pace->wake();
    ticks++;
  }
};

class TickSleep : public ::testing::Test
{
 protected:
  wxEvtHandler handler;
  wxTimer timer{&handler};
  counting_owner owner;
  tick_sleep pace{owner, timer, AWAKE_MS, ASLEEP_MS};
  int pair[2] = {-1, -1};

  void SetUp() override
  {
    owner.pace = &pace;
    timer.Start(AWAKE_MS);
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  }
  void TearDown() override
  {
    pace.stop();
    timer.Stop();
    close(pair[0]);
    close(pair[1]);
  }
};
}  // namespace

TEST_F(TickSleep, AByteOnAWatchedSocketRunsATickAtOnce)
{
  pace.sleep(&pair[0], 1);
  ASSERT_TRUE(pace.asleep());
  EXPECT_EQ(ASLEEP_MS, timer.GetInterval());
  pace.sleep(&pair[0], 1);  // asleep already: nothing more is watched
  ASSERT_EQ(1, write(pair[1], "x", 1));
  ASSERT_TRUE(pump_until([&] { return owner.ticks > 0; }));
  EXPECT_EQ(1, owner.ticks);
  EXPECT_FALSE(pace.asleep());
  EXPECT_EQ(AWAKE_MS, timer.GetInterval());
  // Awake, the socket is no longer watched: the byte still unread wakes nothing.
  wxTheApp->Yield(true);
  EXPECT_EQ(1, owner.ticks);
}

TEST_F(TickSleep, AnEventWakesWithoutATickAndAStoppedPaceNeverSleeps)
{
  pace.sleep(&pair[0], 1);
  pace.woken_by_event();
  EXPECT_FALSE(pace.asleep());
  EXPECT_EQ(AWAKE_MS, timer.GetInterval());
  EXPECT_EQ(0, owner.ticks);

  pace.stop();
  pace.sleep(&pair[0], 1);
  EXPECT_FALSE(pace.asleep());
  ASSERT_EQ(1, write(pair[1], "x", 1));
  wxTheApp->Yield(true);
  EXPECT_EQ(0, owner.ticks);
}

// A doze is a sleep of a given number of ticks; the tick that ends it runs
// the animation steps of the ticks that passed, never more than the doze's
// and at least its own.
TEST_F(TickSleep, ADozeBringsTheStepsThatPassedOnWaking)
{
  EXPECT_EQ(1, pace.due_steps(0));
  pace.doze(&pair[0], 1, 6, 1000);
  ASSERT_TRUE(pace.dozing());
  EXPECT_EQ(6 * AWAKE_MS, timer.GetInterval());
  struct
  {
    int64_t woke_at;
    int steps;
  } cases[] = {{1000, 1}, {1005, 1}, {1019, 1}, {1039, 2}, {1060, 3}, {1119, 6}, {1120, 6}, {5000, 6}};
  for (const auto &c : cases)
  {
    pace.doze(&pair[0], 1, 6, 1000);
    EXPECT_EQ(c.steps, pace.due_steps(c.woke_at)) << c.woke_at;
    EXPECT_EQ(1, pace.due_steps(c.woke_at + 500)) << "a doze's steps are taken once";
  }

  // A sleep after a doze is the slow pace's; a doze too short is none.
  pace.sleep(&pair[0], 1);
  EXPECT_FALSE(pace.dozing());
  EXPECT_EQ(ASLEEP_MS, timer.GetInterval());
  pace.doze(&pair[0], 1, 1, 2000);
  EXPECT_FALSE(pace.asleep());
  EXPECT_EQ(AWAKE_MS, timer.GetInterval());

  // Dozing, a byte on the socket runs the tick at once.
  pace.doze(&pair[0], 1, 20, 3000);
  ASSERT_EQ(1, write(pair[1], "x", 1));
  ASSERT_TRUE(pump_until([&] { return owner.ticks > 0; }));
  EXPECT_FALSE(pace.asleep());
}
