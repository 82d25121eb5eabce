#ifndef TESTS_SUPPORT_TEST_MAIN_HOOKS_H
#define TESTS_SUPPORT_TEST_MAIN_HOOKS_H

// The test programs' bodies of the main-loop hooks: each call is appended
// to a trace (names separated by spaces) so tests can check the order, and
// a few knobs make the crash paths reachable.
#define TEST_HOOK_TRACE_SIZE 8192

enum test_signal_shutdown_action
{
  TEST_SHUTDOWN_RETURN = 0,     // return at once
  TEST_SHUTDOWN_RAISE_SEGV = 1, // fault again while shutting down
  TEST_SHUTDOWN_RAISE_ALRM = 2, // the watchdog fires again while shutting down
};

struct test_hook_state
{
  char trace[TEST_HOOK_TRACE_SIZE];
  int trace_length;
  int shutdown_result;
  int signal_shutdown_action;
  int last_signal_shutdown;
  double last_stall_seconds;
  int stall_reports;
};

extern test_hook_state test_hooks;

// Empties the trace and restores the defaults.
void test_hooks_reset();

#endif
