/*
 * Keeps one per-test deadline and a one-shot give-up flag in file-level state. test_wait_seconds
 * clips each wait to the time left, or to zero once a wait has run out. test_wait_ran_out records
 * the line, prints it and raises one failure unless a test_wait_may_run_out object is alive.
 * test_deadline_restart resets the clock and the flag as each test starts.
 */
#include "test_deadline.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include "test_helpers.h"

namespace
{
// Set at static initialisation, so until the first restart the clock counts from process start.
double started = monotonic_seconds();
std::string ran_out;
int gave_up = 0;
int may_run_out = 0;

double deadline_seconds()
{
  const char *set = getenv("BRENMOOR_TEST_DEADLINE");
  // A missing, zero, negative or non-numeric value falls back to the default.
  double seconds = set ? atof(set) : 0;
  return seconds > 0 ? seconds : TEST_OWN_DEADLINE_SECONDS;
}
}  // namespace

void test_deadline_restart()
{
  started = monotonic_seconds();
  ran_out.clear();
  gave_up = 0;
}

double test_deadline_left()
{
  double left = started + deadline_seconds() - monotonic_seconds();
  return left > 0 ? left : 0;
}

double test_wait_seconds(double seconds)
{
  double left = gave_up ? 0 : test_deadline_left();
  return seconds < left ? seconds : left;
}

void test_wait_ran_out(const char *what, double asked, double allowed)
{
  char line[512];
  snprintf(line, sizeof line, "waited %.1f s for %s%s\n", allowed, what ? what : "a condition",
           gave_up            ? " (given up at once: an earlier wait ran out)"
           : allowed < asked ? " (cut short by the test's own deadline)"
                             : "");
  ran_out += line;
  // In the test's output too, beside the failure that follows from it.
  fprintf(stderr, "%s", line);
  if (may_run_out || gave_up)
    return;
  gave_up = 1;
  if (allowed < asked)
    ADD_FAILURE() << "the test's own deadline (" << deadline_seconds() << " s) passed while it waited for "
                  << (what ? what : "a condition") << "; every wait after this gives up at once";
  else
    ADD_FAILURE() << "waited " << allowed << " s for " << (what ? what : "a condition")
                  << " in vain; every wait after this gives up at once";
}

test_wait_may_run_out::test_wait_may_run_out() { may_run_out++; }
test_wait_may_run_out::~test_wait_may_run_out() { may_run_out--; }

std::string test_waits_ran_out() { return ran_out; }
