#ifndef TESTS_SUPPORT_WX_EVENT_PUMP_H
#define TESTS_SUPPORT_WX_EVENT_PUMP_H

#include <wx/app.h>
#include <wx/utils.h>

#include "test_deadline.h"
#include "test_helpers.h"

// Lets the toolkit deliver pending events until done(), or until three
// seconds and 300 rounds have passed (a starved test gets its rounds), and
// never past the test's own deadline; done()'s last answer. A wait that
// ran out is named in the test's failure messages by what.
template <typename F>
bool pump_until(F done, const char *what = "the toolkit to deliver what a display test waits for")
{
  const double asked = 3;
  double start = monotonic_seconds(), end = start + asked;
  double allowed_by_deadline = test_deadline_left();
  double allowed = allowed_by_deadline < asked ? allowed_by_deadline : asked;
  int rounds = 0;
  while (!done())
  {
    double now = monotonic_seconds();
    if ((now > end && rounds >= 300) || now > start + allowed_by_deadline)
    {
      test_wait_ran_out(what, asked, allowed);
      return done();
    }
    wxTheApp->Yield(true);
    wxMilliSleep(10);
    rounds++;
  }
  return true;
}

#endif
