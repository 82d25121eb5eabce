#ifndef APP_IDLE_WAKEUP_H
#define APP_IDLE_WAKEUP_H

// After every timer callback the toolkit asks for an idle pass, which walks
// every window and costs a second turn of the event loop: fifty times a
// second while nothing happens, most of what the waiting program spends.
// The tick reports here what it did, and the application skips the idle
// pass after a tick that needed none (still walking every tenth time).

// Ticks between two idle walks while nothing happens.
#define IDLE_WALK_EVERY 10

// An event other than a timer's reached the application.
void idle_note_event();
void idle_tick_begins();
// busy: the tick started something that wants the idle pass soon.
void idle_tick_ends(int busy);
// The application is asked to wake up for idle work: 1 when this is the
// request that follows a quiet tick, which may be skipped.
int idle_skip_wakeup();
// The idle pass to run now: 1 for the full walk of every window, 0 when
// the application-level work is enough.
int idle_full_walk_due();
void idle_pass_done(int full_walk);

// While nothing happens the tick sleeps: after IDLE_TICKS_BEFORE_SLEEP
// quiet ticks in a row it runs only every IDLE_SLEEP_TICK_MS (the
// once-a-second work of the main loop still runs each second), and wakes
// to its 20 ms pace at once when anything happens: an event reaches the
// application (a key, the mouse, a paint, a menu), or a socket of the
// main loop has something to read.
#define IDLE_TICKS_BEFORE_SLEEP 5
#define IDLE_SLEEP_TICK_MS 500
// After each tick: quiet is 1 when it did nothing and nothing waits for the
// next one. 1 when the tick should sleep now.
int idle_tick_pacing(int quiet);
// Something woke the tick: the quiet ticks count from zero again.
void idle_tick_woken();

#endif
