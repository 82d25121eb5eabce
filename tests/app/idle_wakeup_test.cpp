// When the toolkit's idle pass may be skipped after a tick: only after a
// quiet one, never when something else happened, and never ten times in a
// row.
#include <gtest/gtest.h>

#include "idle_wakeup.h"

namespace
{
// A full idle walk just ran.
void start_fresh()
{
  idle_note_event();
  idle_pass_done(idle_full_walk_due());
}

// One tick and the wake-up its timer asks for afterwards: 1 when skipped.
int tick(int busy = 0, int wakeups_inside = 0)
{
  idle_tick_begins();
  for (int i = 0; i < wakeups_inside; i++)
    EXPECT_EQ(0, idle_skip_wakeup());
  idle_tick_ends(busy);
  return idle_skip_wakeup();
}
}  // namespace

TEST(IdleWakeup, QuietTicksSkipTheIdlePassButNotTenInARow)
{
  start_fresh();
  for (int i = 0; i < IDLE_WALK_EVERY - 1; i++)
    EXPECT_EQ(1, tick()) << i;
  EXPECT_EQ(0, tick());
  EXPECT_EQ(1, idle_full_walk_due());
  idle_pass_done(1);
  EXPECT_EQ(1, tick());
}

TEST(IdleWakeup, AnythingElseKeepsTheIdlePass)
{
  start_fresh();
  EXPECT_EQ(0, tick(1));                          // a busy tick (shutdown, focus)
  EXPECT_EQ(0, tick(0, 1));                       // an event queued during the tick
  idle_note_event();                              // a window event between ticks
  EXPECT_EQ(0, tick());
  EXPECT_EQ(1, idle_full_walk_due());
  idle_pass_done(1);
  // A wake-up that is not the tick's own always goes through.
  EXPECT_EQ(0, idle_skip_wakeup());
  EXPECT_EQ(1, tick());
  EXPECT_EQ(0, idle_skip_wakeup());
}

// The tick sleeps after enough quiet ticks in a row; a busy tick or a wake
// starts the count again, and a sleeping tick that stays quiet stays asleep.
TEST(IdleWakeup, TickSleepsAfterQuietTicksInARow)
{
  idle_tick_woken();
  for (int i = 0; i < IDLE_TICKS_BEFORE_SLEEP - 1; i++)
    EXPECT_EQ(0, idle_tick_pacing(1)) << i;
  EXPECT_EQ(0, idle_tick_pacing(0));  // something came in: count again
  for (int i = 0; i < IDLE_TICKS_BEFORE_SLEEP - 1; i++)
    EXPECT_EQ(0, idle_tick_pacing(1)) << i;
  EXPECT_EQ(1, idle_tick_pacing(1));
  EXPECT_EQ(1, idle_tick_pacing(1));  // the slow ticks that follow
  idle_note_event();                  // a paint: no wake, still asleep
  EXPECT_EQ(1, idle_tick_pacing(1));
  idle_tick_woken();                  // a key: awake for a while again
  EXPECT_EQ(0, idle_tick_pacing(1));
  EXPECT_LT(IDLE_SLEEP_TICK_MS, 1000) << "the once-a-second work must still run every second";
}
