#ifndef TESTS_SUPPORT_WX_EVENT_PUMP_H
#define TESTS_SUPPORT_WX_EVENT_PUMP_H

#include <wx/app.h>
#include <wx/utils.h>

// Lets the toolkit deliver pending events until done() or a few seconds
// pass; done()'s last answer.
template <typename F>
bool pump_until(F done)
{
  for (int i = 0; i < 300 && !done(); i++)
  {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  return done();
}

#endif
