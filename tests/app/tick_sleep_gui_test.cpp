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
