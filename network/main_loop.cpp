/*
 * Runs the framework's main loop. Boot installs the program's hooks, records the boot time, starts
 * TLS and the signal handlers and marks the loop running. Each pass refreshes the clock, reads
 * sockets, runs per-pass and per-second work and due timed events, writes sockets and reaps child
 * processes, naming each step in main_loop_section for reports. The hooks default to a silent set,
 * so calls before a boot or after the program's hooks are forgotten reach nothing of the
 * program's.
 */
#include "main_loop.h"

#include <stdio.h>
#include <sys/stat.h>

#include "debug_log.h"
#include "forked_process.h"
#include "loop_timing.h"
#include "pass_budget.h"
#include "process_launch.h"
#include "remote_server_entry.h"
#include "server_socket_writeable.h"
#include "timed_events.h"
#include "tls_context.h"

const char *volatile main_loop_section = nullptr;
volatile int zorv_server_main_running = 0;

namespace
{
int boot_seconds = 0;
char boot_time_text[MAIN_LOOP_TIME_TEXT_SIZE] = "";
char last_time_text[MAIN_LOOP_TIME_TEXT_SIZE] = "";
// The second the text above shows: a pass in the same second keeps it
// (the program passes fifty times a second, the text changes once).
int last_time_text_seconds = 0;
int last_time_text_set = 0;
int last_second = 0;
int pass_running = 0;
zorv_event_queue timed_events;

// The hooks of a framework that was never booted, or whose program's hooks
// are gone: a pass or a signal then calls nothing of the program's.
class no_hooks : public zorv_main_loop_hooks
{
 public:
  int server_main_pre_startup(void *, int) override { return 1; }
  int server_main_startup() override { return 1; }
  void server_main_loop_start() override {}
  void server_main_command_parsing() override {}
  void server_main_once_per_second() override {}
  void server_main_stall_select() override {}
  // With these hooks zorv_server_main_run ends with status 0 once its loop stops.
  int server_main_shutdown() override { return 0; }
  void server_main_print_strings() override {}
  void server_main_signal_shutdown(int) override {}
  void server_main_watchdog_tick() override {}
  void server_main_stall_report(double) override {}
};

no_hooks silent_hooks;
// Read by the signal handlers; set by the boot before it installs them.
zorv_main_loop_hooks *hooks = &silent_hooks;

void once_per_second_block()
{
  int now = zorv_server_main_seconds();
  // The block runs at most once per clock second.
  if (last_second == now)
    return;
  int before = last_second;
  sweep_sockets_second();
  zorv_remote_server_poll();
  hooks->server_main_once_per_second();
  // The counts of warnings held back in the second that is over.
  zorv_repeat_limiters_flush(0);
  // Trace: last_second 100, now 103. The work runs once, last_second becomes 101, which differs
  // from 103, so a skip of 3 seconds is logged and last_second jumps to 103; the skipped seconds'
  // work is not repeated.
  last_second++;
  if (last_second != now)
  {
    char message[1024];
    snprintf(message, sizeof(message), "Server main loop lag detect - time skip of %d seconds.", now - before);
    debug_message(message, LOG_INFO, LOG_CAT_MAIN_LOOP);
    last_second = now;
  }
}
}  // namespace

zorv_main_loop_hooks *zorv_server_main_hooks() { return hooks; }

void zorv_server_main_forget_hooks(const zorv_main_loop_hooks *gone)
{
  // Only a pointer match resets; hooks that are not the framework's current ones are left in
  // place.
  if (hooks == gone)
    hooks = &silent_hooks;
}

int zorv_server_main_boot(zorv_main_loop_hooks *program_hooks, void *argument, int flags)
{
  // A null argument becomes the silent hooks, so later calls through hooks need no null check.
  hooks = program_hooks ? program_hooks : &silent_hooks;
  // Files created from here on get no group write or execute permission and no permission for
  // others.
  umask(037);
  main_loop_section = "check structural integrity";
  zorv_server_main_update_clock();
  boot_seconds = zorv_server_main_seconds();
  zorv_server_main_copy_time_text(boot_time_text);
  zorv_server_main_copy_time_text(last_time_text);
  last_time_text_seconds = zorv_server_main_seconds();
  last_time_text_set = 1;
  main_loop_section = "server_main_pre_startup";
  // The hook's result is not checked; the boot goes on.
  hooks->server_main_pre_startup(argument, flags);
  if (!init_ssl())
  {
    debug_message("Boot failed, SSL startup is broken.", LOG_SERIOUS, LOG_CAT_MAIN_LOOP);
    return 0;
  }
  // Handlers are installed only after TLS started; a failed boot returns with none installed and
  // zorv_server_main_running still 0.
  main_loop_install_signal_handlers();
  main_loop_section = "server_main_startup";
  hooks->server_main_startup();
  zorv_server_main_update_clock();
  loop_timing_reset();
  debug_message("Boot complete.  Entering main loop.", LOG_INFO, LOG_CAT_MAIN_LOOP);
  zorv_server_main_running = 1;
  // Starting at the current second keeps the first pass's once-per-second block idle until the
  // clock reaches the next second.
  last_second = zorv_server_main_seconds();
  return 1;
}

void zorv_server_main_loop_pass()
{
  pass_running = 1;
  pass_budget_start();
  main_loop_section = "update server timestamp";
  zorv_server_main_update_clock();
  main_loop_section = "main loop get time";
  // The text is rebuilt only when the clock's second changed since it was last built.
  if (!last_time_text_set || last_time_text_seconds != zorv_server_main_seconds())
  {
    zorv_server_main_copy_time_text(last_time_text);
    last_time_text_seconds = zorv_server_main_seconds();
    last_time_text_set = 1;
  }
  loop_timing_update();
  main_loop_section = "main loop start";
  watchdog_alarm_count = 0;
  hooks->server_main_loop_start();
  main_loop_section = "read sockets";
  zorv_server_socket::read_sockets();
  main_loop_section = "player command parsing";
  sweep_sockets_loop();
  hooks->server_main_command_parsing();
  // Per-second work and due timed events run after command parsing and before write_sockets in the
  // same pass.
  once_per_second_block();
  timed_events.run();
  main_loop_section = "write sockets";
  write_sockets();
  main_loop_section = "stall select";
  hooks->server_main_stall_select();
  main_loop_section = "server reap children";
  reap_forked_processes();
  zorv_http_fork_reap();
  pass_budget_end();
  pass_running = 0;
}

int zorv_server_main_in_pass() { return pass_running; }

int zorv_server_main_quiet(int *fds, int max, int *count)
{
  *count = 0;
  // count is zeroed first, so it is defined even when waiting timed events skip
  // socket_world_quiet.
  return timed_events.empty() && socket_world_quiet(fds, max, count);
}

int zorv_server_main_run(zorv_main_loop_hooks *program_hooks, void *argument, int flags)
{
  if (!zorv_server_main_boot(program_hooks, argument, flags))
    return 1;
  // The loop runs only while the flag is exactly 1; zorv_server_main_stop sets it to 0, ending the
  // loop after the current pass.
  while (zorv_server_main_running == 1)
    zorv_server_main_loop_pass();
  // Every stdio stream is flushed before the shutdown hook runs.
  fflush(nullptr);
  return hooks->server_main_shutdown();
}

void zorv_server_main_stop() { zorv_server_main_running = 0; }

int zorv_server_main_shutdown()
{
  fflush(nullptr);
  return hooks->server_main_shutdown();
}

void zorv_server_main_add_timed_event(std::unique_ptr<zorv_event_base> event, int delay_milliseconds)
{
  timed_events.add(std::move(event), delay_milliseconds);
}


const char *zorv_server_main_boot_time_text() { return boot_time_text; }
const char *zorv_server_main_last_time_text() { return last_time_text; }
