/*
 * Implements the test hooks. Each hook appends its own name to the fixed trace buffer through
 * note. The fields that test_hooks_reset restores steer what the hooks return or do: the startup
 * hooks report 1, the shutdown hook returns shutdown_result, and the signal-shutdown hook can
 * raise a second signal.
 */
#include "test_main_hooks.h"

#include <signal.h>
#include <string.h>

#include "main_log.h"
#include "main_loop.h"

test_main_hooks test_hooks;

void test_main_hooks::note(const char *name)
{
  // The +2 leaves room for the separating space and the closing zero. A name that would not fit is
  // dropped whole, so the trace stays terminated: with 8190 bytes used, a one-letter name needs
  // 8193 > 8192 and is skipped.
  int length = (int)strlen(name);
  if (trace_length + length + 2 > TEST_HOOK_TRACE_SIZE)
    return;
  if (trace_length)
    trace[trace_length++] = ' ';
  memcpy(trace + trace_length, name, (size_t)length);
  trace_length += length;
  trace[trace_length] = 0;
}

void test_hooks_reset()
{
  test_hooks.trace[0] = 0;
  test_hooks.trace_length = 0;
  test_hooks.shutdown_result = 0;
  test_hooks.signal_shutdown_action = TEST_SHUTDOWN_RETURN;
  test_hooks.last_signal_shutdown = 0;
  test_hooks.last_stall_seconds = 0;
  test_hooks.stall_reports = 0;
}

int test_main_hooks::server_main_pre_startup(void *, int)
{
  note("pre_startup");
  return 1;
}

int test_main_hooks::server_main_startup()
{
  note("startup");
  return 1;
}

void test_main_hooks::server_main_loop_start() { note("loop_start"); }
void test_main_hooks::server_main_command_parsing() { note("command_parsing"); }
void test_main_hooks::server_main_once_per_second() { note("once_per_second"); }
void test_main_hooks::server_main_stall_select() { note("stall_select"); }

int test_main_hooks::server_main_shutdown()
{
  note("shutdown");
  return shutdown_result;
}

void test_main_hooks::server_main_print_strings()
{
  note("print_strings");
  main_log_print("TEST STRINGS section=");
  main_log_print(main_loop_section);
  main_log_print("\n");
}

void test_main_hooks::server_main_signal_shutdown(int signal_number)
{
  note("signal_shutdown");
  last_signal_shutdown = signal_number;
  if (signal_shutdown_action == TEST_SHUTDOWN_RAISE_SEGV)
    raise(SIGSEGV);
  else if (signal_shutdown_action == TEST_SHUTDOWN_RAISE_ALRM)
    raise(SIGALRM);
}

void test_main_hooks::server_main_watchdog_tick() { note("watchdog_tick"); }

void test_main_hooks::server_main_stall_report(double seconds)
{
  note("stall_report");
  last_stall_seconds = seconds;
  stall_reports++;
}
