// A test stops waiting at the first wait that runs out: that wait is a
// failure of its own, naming what it waited for, and every wait after it
// gives up at once, so a test whose step failed ends in seconds instead of
// waiting out every later step. Every test also has a deadline of its own,
// well before CTest's time-out: a wait that would run past it is cut short
// there. A test whose program hangs then fails with the reason, instead of
// being killed by CTest with none.
#ifndef TESTS_SUPPORT_TEST_DEADLINE_H
#define TESTS_SUPPORT_TEST_DEADLINE_H

#include <string>

// Seconds from a test's start (CTest gives a display test 300).
// BRENMOOR_TEST_DEADLINE (seconds) sets another, for a run by hand.
#define TEST_OWN_DEADLINE_SECONDS 285

// Starts the deadline again: every test program's state guard calls it
// as each test starts.
void test_deadline_restart();
// Seconds left before the deadline (0 once it has passed).
double test_deadline_left();
// A wait of the given seconds begins: the seconds it may take.
double test_wait_seconds(double seconds);
// A wait for what ran out after the seconds it was given: noted for the
// test's failure messages and a failure of its own (unless a
// test_wait_may_run_out is in force), and every later wait gives up at once.
void test_wait_ran_out(const char *what, double asked, double allowed);

// While one lives, a wait that runs out is an answer the test expects ("the
// program does not answer while a menu is open"), not a failure, and the
// waits after it go on as usual.
class test_wait_may_run_out
{
 public:
  test_wait_may_run_out();
  ~test_wait_may_run_out();
  test_wait_may_run_out(const test_wait_may_run_out &) = delete;
  test_wait_may_run_out &operator=(const test_wait_may_run_out &) = delete;
};
// The waits that ran out in this test, one line each ("" when none).
std::string test_waits_ran_out();

#endif
