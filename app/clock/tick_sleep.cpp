/*
 * Switches the tick timer between the fast awake interval, a slow sleep and a doze of several
 * ticks, watching the main loop's sockets only while asleep. sleep and doze add event-loop sources
 * through watch, wake and stop drop them, and a watched socket's event reaches socket_woke, which
 * asks the owner for a tick at once.
 */
#include "tick_sleep.h"

#include "debug_log.h"
#include "idle_wakeup.h"
#include "tick_waker.h"

tick_sleep::tick_sleep(tick_waker &waker, wxTimer &tick_timer, int awake, int asleep)
    : owner(waker), timer(tick_timer), awake_ms(awake), asleep_ms(asleep), sleeping(0), stopped(0), source_count(0),
      sleep_ms(0), doze_steps(0), doze_since(0)
{
}

tick_sleep::~tick_sleep() { drop_sources(); }

void tick_sleep::sleep(const int *fds, int count)
{
  // Already at the slow pace, the timer is not restarted on each tick; a doze in progress falls
  // through and becomes a plain sleep.
  if (stopped || (sleeping && sleep_ms == asleep_ms))
    return;
  if (!watch(fds, count))
    return;
  sleeping = 1;
  sleep_ms = asleep_ms;
  timer.Start(asleep_ms);
}

void tick_sleep::doze(const int *fds, int count, int steps, int64_t now_ms)
{
  // Fewer than 2 steps is no doze, and a socket that cannot be watched must not sit out a slow
  // tick: both go back to the fast pace.
  if (stopped || steps < 2 || !watch(fds, count))
  {
    wake();
    return;
  }
  sleeping = 1;
  doze_steps = steps;
  doze_since = now_ms;
  sleep_ms = steps * awake_ms;
  timer.Start(sleep_ms);
}

int tick_sleep::due_steps(int64_t now_ms)
{
  int steps = 1;
  if (doze_steps > 0)
  {
    // Rounded: a timer that fires a moment early still brings every step.
    int64_t passed = (now_ms - doze_since + awake_ms / 2) / awake_ms;
    // Example, awake_ms 20 and a 5-step doze from 1000: a timer firing at 1095 gives (95+10)/20 =
    // 5 steps; one at 1005 gives 0, raised to 1.
    steps = passed < 1 ? 1 : passed > doze_steps ? doze_steps : (int)passed;
  }
  doze_steps = 0;
  return steps;
}

int tick_sleep::watch(const int *fds, int count)
{
  // Sources kept from the earlier sleep are reused, so a doze after a sleep adds none twice.
  if (sleeping)
    return 1;
  for (int i = 0; i < count && source_count < TICK_SLEEP_MAX_SOURCES; i++)
  {
    wxEventLoopSource *source =
        wxEventLoopBase::AddSourceForFD(fds[i], this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION);
    if (!source)
    {
      // A socket that cannot be watched would go unread for a slow tick.
      if (zorv_get_log_level() > 1)
        zorv_client_debug_log("tick_sleep::sleep() - cannot watch descriptor %d, staying awake.\n", fds[i]);
      drop_sources();
      return 0;
    }
    sources[source_count++].reset(source);
  }
  return 1;
}

void tick_sleep::wake()
{
  if (!sleeping)
    return;
  sleeping = 0;
  sleep_ms = 0;
  drop_sources();
  timer.Start(awake_ms);
}

void tick_sleep::woken_by_event()
{
  idle_tick_woken();
  wake();
}

void tick_sleep::stop()
{
  stopped = 1;
  sleeping = 0;
  sleep_ms = 0;
  drop_sources();
}

void tick_sleep::drop_sources()
{
  for (int i = 0; i < source_count; i++)
    sources[i].reset();
  source_count = 0;
}

// Bytes arrived while the tick slept: it takes them in now, not a slow
// tick later.
void tick_sleep::socket_woke()
{
  if (!sleeping)
    return;
  owner.tick_now();
}

void tick_sleep::OnReadWaiting() { socket_woke(); }

void tick_sleep::OnExceptionWaiting() { socket_woke(); }
