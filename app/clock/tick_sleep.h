#ifndef APP_TICK_SLEEP_H
#define APP_TICK_SLEEP_H

#include <stdint.h>

#include <memory>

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
// tick reads them itself). Dozing is asleep for a given number of ticks
// while an animation plays that changes nothing on the screen before the
// last of them: the tick then runs the animation's steps that passed.
// The application reaches it through a weak reference,
// which the toolkit clears when the window's members go.
class tick_sleep : public wxEventLoopSourceHandler, public wxTrackable
{
 public:
  tick_sleep(tick_waker &owner, wxTimer &timer, int awake_ms, int asleep_ms);
  ~tick_sleep() override;

  // Sleeps, watching these descriptors (at most TICK_SLEEP_MAX_SOURCES).
  void sleep(const int *fds, int count);
  // Sleeps for steps ticks (at least 2) from now_ms, watching these
  // descriptors; the timer is set again on every call.
  void doze(const int *fds, int count, int steps, int64_t now_ms);
  // The animation steps the tick runs now: 1, or after a doze the ticks
  // that passed since it began (at least 1, at most the doze's steps).
  int due_steps(int64_t now_ms);
  // Back to the 20 ms pace; nothing when awake.
  void wake();
  // An event reached the application: awake, and the quiet ticks count
  // from zero again.
  void woken_by_event();
  // The window is going: nothing wakes or sleeps any more.
  void stop();
  int asleep() const { return sleeping; }
  int dozing() const { return sleeping && sleep_ms != asleep_ms; }

  void OnReadWaiting() override;
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override;

 private:
  void drop_sources();
  void socket_woke();
  // Watches the descriptors unless asleep already; 0 when one cannot be.
  int watch(const int *fds, int count);

  tick_waker &owner;
  wxTimer &timer;
  int awake_ms, asleep_ms;
  int sleeping;
  int stopped;
  std::unique_ptr<wxEventLoopSource> sources[TICK_SLEEP_MAX_SOURCES];  // removing one stops its watch
  int source_count;
  int sleep_ms;    // the timer's interval while asleep
  int doze_steps;  // 0 unless the last sleep was a doze
  int64_t doze_since;
};

#endif
