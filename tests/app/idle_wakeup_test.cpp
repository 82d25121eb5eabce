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
