#include "idle_wakeup.h"

namespace
{
int events_since_idle = 1;  // anything but the tick since the last full walk
int quiet_passes = 0;       // ticks since the last full walk
int tick_running = 0;
int wakeups_in_tick = 0;    // events queued during the tick ask for idle work
int tick_wakeup_due = 0;    // the tick just ended: its timer's request comes next
int tick_was_quiet = 0;
int quiet_ticks = 0;        // quiet ticks in a row, no event between them
}  // namespace

void idle_note_event()
{
  events_since_idle = 1;
  tick_wakeup_due = 0;
}

void idle_tick_woken() { quiet_ticks = 0; }

int idle_tick_pacing(int quiet)
{
  if (!quiet)
  {
    quiet_ticks = 0;
    return 0;
  }
  if (quiet_ticks < IDLE_TICKS_BEFORE_SLEEP)
    quiet_ticks++;
  return quiet_ticks >= IDLE_TICKS_BEFORE_SLEEP;
}

void idle_tick_begins()
{
  tick_running = 1;
  wakeups_in_tick = 0;
  tick_wakeup_due = 0;
}

void idle_tick_ends(int busy)
{
  tick_running = 0;
  tick_wakeup_due = 1;
  tick_was_quiet = !busy && !wakeups_in_tick && !events_since_idle && quiet_passes < IDLE_WALK_EVERY - 1;
}

int idle_skip_wakeup()
{
  if (tick_running)
  {
    wakeups_in_tick++;
    return 0;
  }
  if (!tick_wakeup_due)
    return 0;
  tick_wakeup_due = 0;
  if (!tick_was_quiet)
    return 0;
  quiet_passes++;
  return 1;
}

int idle_full_walk_due() { return events_since_idle || quiet_passes >= IDLE_WALK_EVERY - 1; }

void idle_pass_done(int full_walk)
{
  if (full_walk)
  {
    events_since_idle = 0;
    quiet_passes = 0;
  }
  else
    quiet_passes++;
}
