// Whole-program tests driven from outside: the loopback test game server
// playing a script, and the real brenmoor on the test's X display with a
// HOME of its own, given keys through XTest, closed as a window manager
// closes it, and read back through screenshots, its files and what the
// server received. Every wait polls its condition against a deadline.
#ifndef TESTS_SUPPORT_PROGRAM_SESSION_H
#define TESTS_SUPPORT_PROGRAM_SESSION_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "test_deadline.h"
#include "test_game_server.h"
#include "test_helpers.h"
#include "x_input.h"

// One screenshot of a window, 8 bits a channel.
struct screen_shot
{
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  int valid() const { return width > 0 && height > 0; }
  // 0xRRGGBB; 0 outside the picture.
  unsigned at(int x, int y) const;
  // Pixels that differ inside [x0, x1) x [y0, y1).
  long changed(const screen_shot &other, int x0, int y0, int x1, int y1) const;
  // As a binary PPM, for the helpers that read those and for a look by eye.
  std::string ppm() const;
};

// Polls cond every 40 ms until it holds or the seconds have run out, and
// never past the test's own deadline (test_deadline.h); what names the
// wait in the test's failure messages when it runs out.
int wait_until(const std::function<int()> &cond, double seconds, const char *what = nullptr);

// The text of the first element of that name in a configuration file; empty
// when there is none.
std::string config_value(const std::string &xml, const std::string &name);

// WM_DELETE_WINDOW to a top-level window, as a window manager sends it for
// the close button; 1 when sent.
int send_close_request(unsigned long window);

// 1 when a window manager runs on the display.
int window_manager_running();

// The test's connection to that display is given up: its server has ended,
// and a server started later may take the same name.
void forget_test_display(const std::string &name);

// The deadlines of the waits: a program built with the sanitizers runs
// several times slower.
double session_seconds(double plain);

// Keys that open a menu by its Alt key ("alt+t") and choose the item that
// many steps down from its first one (separators are skipped).
std::string menu_keys(const std::string &open, int steps);

class program_session
{
 public:
  program_session();
  ~program_session();
  program_session(const program_session &) = delete;
  program_session &operator=(const program_session &) = delete;

  const std::string &dir() const { return work.path(); }
  // Runs a window manager (openbox) on the display, as a player's desktop
  // has one, until the session ends; one already running is used as it
  // is. 1 once one manages the display.
  int start_window_manager();
  // A path in the program's configuration directory (HOME/.Brenmoor).
  std::string config_file(const std::string &name) const;
  void write_config_file(const std::string &name, const std::string &text);
  // Gives the program a sound device, as a player's machine has one: the
  // default ALSA device of the session's HOME takes what is played and
  // throws it away at a real card's pace (tests/support/paced_sound_device.c;
  // ALSA's own null device would take it as fast as the program renders).
  void give_sound_device();

  // Starts the test game server with the script (lines as
  // test_parse_script reads them) and writes the program's settings so
  // that it logs in there; 1 when it listens. A server started before is
  // stopped first and its record of received lines dropped.
  int start_server(const std::string &script);
  // Waits until the server has played its script up to the "wait" step
  // with that text: every packet before it has left. 1 when it has; 0 when
  // the script has no such step or the time ran out.
  int wait_script_reaches(const std::string &wait_text, double seconds);
  // The same, and then the program has read and handled all of it. A key
  // that acts on what the game sent (Ctrl+1 on a popup the game made right
  // after the login) waits for this: seeing the line the game answers is
  // not enough, since the answer may still be on its way.
  int wait_script_handled(const std::string &wait_text, double seconds);
  // Starts brenmoor and waits until its main window is mapped; env entries
  // as run_child takes them. 1 when the window was found. Started again
  // (once the first has ended) it is a restart with the same HOME.
  int start_program(const std::vector<std::string> &env = {});
  pid_t program_pid() const { return program; }
  unsigned long window() const { return main_window; }

  // What the server received, one line each.
  std::vector<std::string> sent_lines() const;
  int count_sent(const std::string &line) const;
  int count_sent_starting(const std::string &prefix) const;
  // Waits until at least count received lines start with the prefix.
  int wait_sent_starting(const std::string &prefix, int count, double seconds);

  // Focuses the main window (or the given one) and presses the keys, in
  // xdotool's names ("ctrl+shift+bracketright"); 1 when every key was
  // pressed (a failure is told on the standard error).
  int key(const std::string &keys, unsigned long to_window = 0);
  int type(const std::string &text, unsigned long to_window = 0);
  // Presses the keys wherever the focus is (an open menu takes them).
  int press(const std::string &keys);
  // Types the line and Enter; the seconds until the server had it, or a
  // large figure when it did not come within the deadline.
  double typed_line_seconds(const std::string &line, double deadline);
  // Clicks at a point of the main window.
  int click(int x, int y);
  // The window manager's close button: WM_DELETE_WINDOW to the main window.
  int close_request();
  // Types "//quit" and Enter, then waits as wait_exit does.
  int quit_by_typing(double seconds);

  // Asks the program whether it has done everything asked of it so far
  // (the keys and clicks sent, what the game sent that it has read: every
  // event handled, the tick quiet, no menu open, no window waiting for the
  // window manager, everything painted) and waits for its answer; 1 once
  // it answered. A starved program answers later, never sooner. The
  // program answers only a test (the session starts it so).
  int wait_idle(double seconds);
  // The same, but effects that play out on their own (a colour flash) may
  // still be playing, and their paints are not waited for.
  int wait_idle_but_effects(double seconds);
  // Waits as wait_idle does, and has the program write what its main
  // output shows, as the HTML log File, Save Logfile writes; that log, or
  // empty when the answer did not come.
  std::string screen_html(double seconds);
  // The work the program had counted when it last answered one of those
  // (-1 before any answer): each tick its main loop ran, and each frame it
  // painted, since it started; and the same when that request came in.
  // From one answer to the next request nothing hurries the tick, and work
  // counted there does not grow when the machine is busy, as a share of a
  // core does (see work_rate).
  struct work_count
  {
    long long ticks = -1;
    long long frames = -1;
  };
  work_count last_counts() const { return counted; }
  work_count last_counts_at_request() const { return counted_at_request; }
  // The menu bar's check and radio items as the program last answered
  // one of those: "id:1" (checked) or "id:0" a word, in menu order.
  const std::string &last_menu_states() const { return menu_states; }
  // The longest tick the program ran, in seconds, over the answers since
  // the last call (-1 when none came): the main thread's CPU
  // time in it, and its own time (start to end, less the time it waited
  // for a CPU). Neither grows when the machine is busy; a tick that
  // computes or sleeps for seconds shows in full.
  struct tick_cost
  {
    double cpu = -1;
    double own = -1;
  };
  tick_cost take_longest_tick()
  {
    tick_cost t = longest_tick;
    longest_tick = tick_cost();
    return t;
  }
  // Waits for the program to be done (wait_idle, or wait_idle_but_effects
  // when effects may play), lets the seconds pass, and asks again: the
  // ticks and frames a second between the first answer and the second
  // request, or -1 each when an answer did not come in time.
  struct work_rate
  {
    double ticks = -1;
    double frames = -1;
  };
  work_rate work_per_second(double seconds, int effects_may_play, double deadline);

  // The main window (or the given one) as it is on the screen.
  screen_shot shot(unsigned long of_window = 0) const;
  // From now on the window's picture is kept whole off the screen (the X
  // server's Composite extension) and shot() reads it from there: a window
  // larger than the screen, or reaching past its edge, is read whole, as
  // the program drew it. The part the screen did not show is drawn anew,
  // so the program is asked whether it is done (wait_idle) before a shot.
  // 1 when the server keeps it.
  int keep_whole(unsigned long window);
  // Takes shots until one satisfies cond; the last one in *last.
  int wait_shot(const std::function<int(const screen_shot &)> &cond, double seconds, screen_shot *last = nullptr);

  // A mapped top-level window of the program with that exact title; 0 when
  // there is none.
  unsigned long find_window(const std::string &title) const;
  // Where a top-level window is on the screen, as the program places it
  // and reads it back: the outer corner (of a window manager's frame
  // around it, when one runs) and the size of the window itself; 1 when
  // known.
  int window_place(unsigned long window, int *x, int *y, int *width, int *height) const;
  // Waits for such a window; its id, or 0 when none came in time.
  unsigned long wait_window(const std::string &title, double seconds) const;
  // Once the server has played its script up to the "wait" step wait_text
  // and the program has handled all of it (the window the keys open is one
  // the game made), presses the keys and waits for a window with that
  // title; its id, or 0 when a wait ran out.
  unsigned long key_for_window(const std::string &wait_text, const std::string &keys, const std::string &title,
                               double seconds);
  // Waits until no such window is mapped; 1 when none is.
  int wait_window_gone(const std::string &title, double seconds) const;
  // The title of the main window (or of the given one).
  std::string title(unsigned long of_window = 0) const;

  // Waits for the program to end; its exit status, or -1 when it did not
  // end in time (it is then killed). Asked again, the same answer.
  int wait_exit(double seconds);

  // The server's and the program's output, for failure messages.
  std::string context() const;

  // start_program with command-line arguments.
  int start_program_with_args(const std::vector<std::string> &args, const std::vector<std::string> &env = {});
  // What the program wrote to its standard output and error so far.
  std::string program_output() const;

 private:
  temp_dir work;
  child_signal_default own_children;
  pid_t server = -1;
  pid_t program = -1;
  pid_t window_manager = -1;
  unsigned long main_window = 0;
  // Windows of the program now running whose pictures are kept whole.
  std::vector<unsigned long> whole_windows;
  int kept_whole(unsigned long window) const;
  int exit_status = -1;
  unsigned long idle_requests = 0;
  work_count counted;
  work_count counted_at_request;
  std::string menu_states;
  tick_cost longest_tick;
  // Sets the property to a new number and waits for the program to write
  // it back (see wait_idle).
  int ask_whether_done(const char *property, double seconds);
  std::vector<test_script_step> script_steps;
  x_input input;
  void stop(pid_t *pid);
  int focused(unsigned long to_window);
  int sent(int done);
};

// One field of a "vclstatus" report by the setting's name
// ("system_audio", "hint_button_enable", "current_theme", ...); empty when
// the line is no report or has no such field.
std::string status_field(const std::string &report, const std::string &name);
// The left, right, top and bottom of the window manager's frame around a
// window in out; 1 when the window manager gave them, else 0 with out all 0
// (a bare screen).
int window_frame_extents(unsigned long window, long out[4]);
// The last "vclstatus" report the server received; empty when none came.
std::string last_report(const program_session &s);
// How many times part occurs in text (overlapping ones too).
size_t count_of(const std::string &text, const std::string &part);
// Every field name of a report, in the order the program writes them.
std::vector<std::string> status_field_names();
// The reports among the lines the server received, oldest first.
std::vector<std::string> status_reports(const std::vector<std::string> &lines);
// The program's own tables of tags and event words, one entry a line
// ("tag login", "event vcpong"), as "brenmoor --list-tags" prints them.
std::vector<std::string> program_tag_table();

#endif
