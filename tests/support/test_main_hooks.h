#ifndef TESTS_SUPPORT_TEST_MAIN_HOOKS_H
#define TESTS_SUPPORT_TEST_MAIN_HOOKS_H

#include "main_loop_hooks.h"

// The test programs' main-loop hooks: each call is appended to a trace
// (names separated by spaces) so tests can check the order, and a few
// knobs make the crash paths reachable. Every test program and the test
// game server boot with test_hooks.
#define TEST_HOOK_TRACE_SIZE 8192

enum test_signal_shutdown_action
{
  TEST_SHUTDOWN_RETURN = 0,     // return at once
  TEST_SHUTDOWN_RAISE_SEGV = 1, // fault again while shutting down
  TEST_SHUTDOWN_RAISE_ALRM = 2, // the watchdog fires again while shutting down
};

class test_main_hooks : public zorv_main_loop_hooks
{
 public:
  char trace[TEST_HOOK_TRACE_SIZE] = {};
  int trace_length = 0;
  int shutdown_result = 0;
  int signal_shutdown_action = TEST_SHUTDOWN_RETURN;
  int last_signal_shutdown = 0;
  double last_stall_seconds = 0;
  int stall_reports = 0;

  int server_main_pre_startup(void *argument, int flags) override;
  int server_main_startup() override;
  void server_main_loop_start() override;
  void server_main_command_parsing() override;
  void server_main_once_per_second() override;
  void server_main_stall_select() override;
  int server_main_shutdown() override;
  void server_main_print_strings() override;
  void server_main_signal_shutdown(int signal_number) override;
  void server_main_watchdog_tick() override;
  void server_main_stall_report(double seconds) override;

 private:
  // Signal-safe: no allocation, no stdio.
  void note(const char *name);
};

extern test_main_hooks test_hooks;

// Empties the trace and restores the defaults.
void test_hooks_reset();

#endif
