#ifndef APP_TICK_SLEEP_H
#define APP_TICK_SLEEP_H

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/timer.h>
#include <wx/tracker.h>

#define TICK_SLEEP_MAX_SOURCES 8

class tick_waker;

// The main window's tick asleep and awake. Asleep, the tick timer runs at
// the slow pace and the event loop watches the main loop's sockets; the
// first byte that arrives wakes the tick and has its owner run it at once.
// Awake, the timer runs at the 20 ms pace and no socket is watched (the
// tick reads them itself). The application reaches it through a weak reference,
// which the toolkit clears when the window's members go.
class tick_sleep : public wxEventLoopSourceHandler, public wxTrackable
{
 public:
  tick_sleep(tick_waker &owner, wxTimer &timer, int awake_ms, int asleep_ms);
  ~tick_sleep() override;

  // Sleeps, watching these descriptors (at most TICK_SLEEP_MAX_SOURCES).
  void sleep(const int *fds, int count);
  // Back to the 20 ms pace; nothing when awake.
  void wake();
  // An event reached the application: awake, and the quiet ticks count
  // from zero again.
  void woken_by_event();
  // The window is going: nothing wakes or sleeps any more.
  void stop();
  int asleep() const { return sleeping; }

  void OnReadWaiting() override;
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override;

 private:
  void drop_sources();
  void socket_woke();

  tick_waker &owner;
  wxTimer &timer;
  int awake_ms, asleep_ms;
  int sleeping;
  int stopped;
  wxEventLoopSource *sources[TICK_SLEEP_MAX_SOURCES];
  int source_count;
};

#endif
