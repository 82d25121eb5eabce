// Every test has a deadline of its own, well before CTest's time-out: a
// wait that would run past it is cut short there and fails, naming what it
// waited for, and every wait after it gives up at once. A test whose
// program hangs then fails in minutes with the reason, instead of being
// killed by CTest with none.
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
// test's failure messages, and a failure of its own when the deadline cut
// the wait short.
void test_wait_ran_out(const char *what, double asked, double allowed);
// The waits that ran out in this test, one line each ("" when none).
std::string test_waits_ran_out();

#endif
