#ifndef NETWORK_MAIN_LOOP_H
#define NETWORK_MAIN_LOOP_H

#include <stdint.h>

#include <memory>

#include "main_loop_hooks.h"
#include "timed_events.h"

// The step the framework is in, for crash, lag and stall reports.
extern const char *volatile main_loop_section;
// 1 after a successful boot until zorv_server_main_stop.
extern volatile int zorv_server_main_running;

// Boots the framework with the program's hooks (kept from then on): file
// mask, clock, TLS, signal handlers, start-up hooks. 1 when it runs, 0 when
// the TLS start-up failed.
int zorv_server_main_boot(zorv_main_loop_hooks *hooks, void *argument, int flags);
// The hooks of the last boot; before any boot (or once forgotten), hooks
// that do nothing.
zorv_main_loop_hooks *zorv_server_main_hooks();
// Hooks about to be destroyed: when they are the framework's, it goes back
// to hooks that do nothing, so that a late signal calls nothing dead.
void zorv_server_main_forget_hooks(const zorv_main_loop_hooks *hooks);
// One pass: read sockets, per-pass and per-second work, due timed events,
// write sockets, reap children. Only after a successful boot.
void zorv_server_main_loop_pass();
// 1 while a pass runs (received data is handed on from inside one).
int zorv_server_main_in_pass();
// 1 when a pass would find nothing to do until one of the descriptors
// stored in fds (at most max, their number in *count) becomes readable:
// the socket world is quiet (socket_world_quiet) and no timed event waits.
int zorv_server_main_quiet(int *fds, int max, int *count);
// Boots and repeats passes until zorv_server_main_stop; 1 when the boot
// failed, else the shutdown hook's result.
int zorv_server_main_run(zorv_main_loop_hooks *hooks, void *argument, int flags);
void zorv_server_main_stop();
int zorv_server_main_shutdown();
// The framework's timed-event queue takes ownership of the event.
void zorv_server_main_add_timed_event(std::unique_ptr<zorv_event_base> event, int delay_milliseconds);
// The main-loop clock: read at boot and at the start of every pass; every
// network deadline is measured against its seconds.
void zorv_server_main_update_clock();
int zorv_server_main_seconds();
int64_t zorv_server_main_useconds();
// Tests pin the clock: while pinned, update_clock reads these values.
void zorv_server_main_pin_clock(int seconds, int64_t useconds);
void zorv_server_main_unpin_clock();
int zorv_server_main_clock_is_pinned();

// Local time of the clock's seconds.
int zorv_server_main_year();
int zorv_server_main_month();
int zorv_server_main_day();
int zorv_server_main_hour();
// Fourteen digits YYYYMMDDhhmmss (buffer of at least 15 bytes).
void zorv_server_main_timestamp(char *buffer);
#define MAIN_LOOP_TIME_TEXT_SIZE 40
// The clock's ctime() text without its line end, at most 39 characters.
void zorv_server_main_copy_time_text(char *buffer);
const char *zorv_server_main_boot_time_text();
const char *zorv_server_main_last_time_text();

// SIGHUP, SIGINT and SIGTERM normally end the process inside their handler.
// A program that must save its files first turns deferral on (after the
// boot): the handler then only records the first such signal, the program
// sees it in zorv_server_main_termination_signal from its main loop, saves
// and calls zorv_server_main_exit_for_signal. A second termination signal
// while the first one waits ends the process at once, so a save that hangs
// never keeps the process alive; and so does the first one on its own when
// the program has not ended TERMINATION_GRACE_SECONDS after it (its loop
// is stuck), through an alarm.
#define TERMINATION_GRACE_SECONDS 5
void zorv_server_main_defer_termination_signals(int on);
// The recorded termination signal, or 0.
int zorv_server_main_termination_signal();
// When the grace of the recorded termination signal runs out: the
// monotonic clock's millisecond (as zorv_monotonic_ms counts) at which the
// process ends on its own; 0 while no termination signal waits. A program
// that saves before it exits stops in time and says what it left.
int64_t zorv_server_main_termination_deadline_ms();
// The termination report ("Signal N caught.  Exiting.", the strings,
// "Shutting down."), the signal-shutdown hook and exit status 6.
// Async-signal-safe.
[[noreturn]] void zorv_server_main_exit_for_signal(int signal_number);

// Installed by the boot (exposed for tests of the handlers).
void main_loop_install_signal_handlers();
extern volatile int watchdog_alarm_count;

#endif
