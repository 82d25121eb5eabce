#ifndef APP_QUIET_PROBE_H
#define APP_QUIET_PROBE_H

#include <stdint.h>

#include "text_buffer.h"

// "Have you done everything you were asked?", answered for a test that
// drives the program from outside, and only when such a test asks for it:
// the environment variable BRENMOOR_QUIET_REPORT names the file the
// answers go to. Without it the probe does nothing.
//
// The test sets the property BRENMOOR_QUIET_REQUEST of a window of the
// program to a new number once it has sent its keys and clicks. The X
// server delivers that change after them, so once the program has seen it,
// everything the test did before is in the program's queue. The number is
// written to the file (replacing the one before) when a tick after it was
// quiet (nothing read, nothing waiting for the next tick), the toolkit has
// no event, no pending event of its own, no open menu, no window waiting
// for the window manager and nothing left to paint, no file chooser with a
// typed name it has not yet taken in (it ignores an Enter until it has),
// and every drawing request has reached the X server. A starved program answers late, never
// early.
//
// The property BRENMOOR_PLAYING_REQUEST asks the same but for effects that
// play out on their own (a colour flash): it is answered while they still
// play, once everything else is done, without waiting for their paints.
//
// An answer is the request's number, then two counts since the program
// started: the ticks run (each a wake-up of the main loop's timer) and the
// frames painted in its windows; then the same two as they were when the
// request came in. Between one answer and the next request nothing asks
// the tick to hurry: a test counts the program's own pace there, which a
// busy machine does not make faster.
//
// Then the longest tick since the answer before, in microseconds, twice:
// the main thread's CPU time in it, and its own time (from its start to
// its end less the time the thread waited for a CPU). A busy machine
// leaves both as they are, while a tick that computes or sleeps for
// seconds shows there in full.
//
// Last, the word "menus" and the state of every check and radio item of
// the main window's menu bar, in menu order, one word each: the item's id,
// a colon, and 1 when it is checked or 0 when not.
//
// The property BRENMOOR_SCREEN_REQUEST asks the same as the quiet request
// and, before the answer, has the main output's text written as an HTML
// log (the form File, Save Logfile writes) to the report's name with
// ".screen" added: a test reads what the player sees without driving the
// toolkit's file dialog.
#define QUIET_PROBE_ENV "BRENMOOR_QUIET_REPORT"
#define QUIET_PROBE_PROPERTY "BRENMOOR_QUIET_REQUEST"
#define QUIET_PROBE_PLAYING_PROPERTY "BRENMOOR_PLAYING_REQUEST"
#define QUIET_PROBE_SCREEN_PROPERTY "BRENMOOR_SCREEN_REQUEST"
#define QUIET_PROBE_SCREEN_SUFFIX ".screen"
// Set (to 1) on the main window once the probe runs: a test finds the main
// window by what it is, whatever other windows share its title and size.
#define QUIET_PROBE_MAIN_PROPERTY "BRENMOOR_MAIN_WINDOW"
#define QUIET_PROBE_MAX_CLOCKS 16

// What the probe asks of the program: the main output's owner writes a
// screen request's text, and the tick's owner runs the tick soon after a
// request comes in.
class quiet_probe_host
{
 public:
  // Writes the main output's HTML log to path; 1 when it was written whole.
  virtual int write_screen_log(const char *path) = 0;
  virtual void wake_for_request() = 0;

 protected:
  ~quiet_probe_host() = default;
};

class quiet_probe
{
 public:
  explicit quiet_probe(quiet_probe_host &host);
  ~quiet_probe();
  quiet_probe(const quiet_probe &) = delete;
  quiet_probe &operator=(const quiet_probe &) = delete;

  int active() const { return report_path.length() > 0; }
  // A request not yet answered: the tick keeps its fast pace.
  int waiting() const { return requested != answered; }
  // After each tick: quiet when the tick did nothing and nothing waits for
  // the next one; playing, when only effects that play on their own are
  // left; fds, the main loop's sockets, which must have nothing to read
  // either. Answers when everything else is done too.
  void tick_done(int quiet, int playing, const int *fds, int count);
  // Before each tick: where its own time and CPU time start.
  void tick_begins();

 private:
  zorv_text_buffer report_path;
  int64_t requested;
  int64_t answered;
  int64_t ticks;
  int64_t frames;
  int64_t ticks_at_request;
  int64_t frames_at_request;
  // The main thread's figures at the start of the tick, in nanoseconds,
  // and the longest tick's since the last answer, in microseconds.
  struct thread_times
  {
    int64_t wall;
    int64_t cpu;
    int64_t waited;
  };
  thread_times tick_start;
  int64_t longest_cpu_us;
  int64_t longest_own_us;
  static int read_thread_times(thread_times *out);
  void note_tick_end();
  // The frame clocks whose paints are counted (cleared by the toolkit
  // when one goes).
  void *clocks[QUIET_PROBE_MAX_CLOCKS];
  void count_frames_of_windows();
  static void frame_painted(void *clock, void *probe);
  // The request waiting allows effects still playing; or wants the screen.
  int while_playing;
  int wants_screen;
  quiet_probe_host &host;
  int filter_installed;
  int main_marked;
  void mark_main_window();

  static int toolkit_quiet(int paints);
  int write_answer();
  int write_screen();
  void install_filter();

 public:
  // From the toolkit's raw-event filter: the test asked again.
  void note_request(int64_t number, int playing, int screen_wanted);
};

#endif
