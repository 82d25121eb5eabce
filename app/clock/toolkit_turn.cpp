/*
 * Asks GLib for one idle callback after a tick, just below GTK's redraw priority, and holds back a
 * timer tick that fires before that callback runs. turn_taken clears the pending source, records
 * the turn's cost for the next spacing and runs the held tick through owed_tick unless stopped.
 */
#include "toolkit_turn.h"

#include <gtk/gtk.h>

#include "time_text.h"

// Just below GTK's painting (GDK_PRIORITY_REDRAW): the resize, the flush of
// held events and the paint all come first.
#define TOOLKIT_TURN_PRIORITY (GDK_PRIORITY_REDRAW + 1)

toolkit_turn::toolkit_turn(owed_tick &tick)
    : tick(tick), source(0), last_turn_ms(0), last_cost_ms(0), owed(0), stopped(0)
{
}

toolkit_turn::~toolkit_turn() { stop(); }

void toolkit_turn::tick_done(int64_t now_ms)
{
  if (stopped || source || now_ms - last_turn_ms < spacing_ms())
    return;
  last_turn_ms = now_ms;
  source = g_idle_add_full(TOOLKIT_TURN_PRIORITY, (GSourceFunc)turn_taken, this, nullptr);
}

int toolkit_turn::tick_may_run()
{
  if (stopped)
    return 0;
  if (!source)
    return 1;
  owed = 1;
  return 0;
}

void toolkit_turn::stop()
{
  stopped = 1;
  owed = 0;
  if (source)
    g_source_remove(source);
  source = 0;
}

int64_t toolkit_turn::spacing_ms() const
{
  // Example: a 60 ms turn spaces the next at 240 ms; a 10 ms one gives the floor of 100; a 400 ms
  // one is capped at 1000.
  int64_t by_cost = TOOLKIT_TURN_SHARE * last_cost_ms;
  if (by_cost > TOOLKIT_TURN_LONGEST_MS)
    return TOOLKIT_TURN_LONGEST_MS;
  return by_cost > TOOLKIT_TURN_EVERY_MS ? by_cost : TOOLKIT_TURN_EVERY_MS;
}

int toolkit_turn::turn_taken(void *self)
{
  toolkit_turn *turn = (toolkit_turn *)self;
  turn->source = 0;
  turn->last_cost_ms = zorv_monotonic_ms() - turn->last_turn_ms;
  if (turn->owed && !turn->stopped)
  {
    turn->owed = 0;
    turn->tick.run_owed_tick();
  }
  return G_SOURCE_REMOVE;
}
