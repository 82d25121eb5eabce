/*
 * Switches the tick timer between a slow pace with the given sockets watched and a fast pace with
 * none watched. sleep() registers each descriptor with the event loop and starts the slow timer.
 * While asleep, a readable or error event calls the owner's tick_now(). wake() or woken_by_event()
 * drops the watches and restores the fast pace. After stop(), sleep() returns at once and wake()
 * has nothing to do.
 */
#include "tick_sleep.h"

#include "debug_log.h"
#include "idle_wakeup.h"
#include "tick_waker.h"

tick_sleep::tick_sleep(tick_waker &waker, wxTimer &tick_timer, int awake, int asleep)
    : owner(waker), timer(tick_timer), awake_ms(awake), asleep_ms(asleep), sleeping(0), stopped(0), source_count(0)
{
}

tick_sleep::~tick_sleep() { drop_sources(); }

void tick_sleep::sleep(const int *fds, int count)
{
  if (sleeping || stopped)
    return;
  // Descriptors beyond TICK_SLEEP_MAX_SOURCES are left unwatched.
  for (int i = 0; i < count && source_count < TICK_SLEEP_MAX_SOURCES; i++)
  {
    wxEventLoopSource *source =
        wxEventLoopBase::AddSourceForFD(fds[i], this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION);
    if (!source)
    {
      // A socket that cannot be watched would go unread for a slow tick.
      if (zorv_get_log_level() > 1)
        zorv_client_debug_log("tick_sleep::sleep() - cannot watch descriptor %d, staying awake.\n", fds[i]);
      // The watches already added are dropped, so the tick keeps its current pace.
      drop_sources();
      return;
    }
    sources[source_count++] = source;
  }
  sleeping = 1;
  timer.Start(asleep_ms);
}

void tick_sleep::wake()
{
  if (!sleeping)
    return;
  sleeping = 0;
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
  drop_sources();
}

void tick_sleep::drop_sources()
{
  for (int i = 0; i < source_count; i++)
    delete sources[i];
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
