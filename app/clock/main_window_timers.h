#ifndef APP_MAIN_WINDOW_TIMERS_H
#define APP_MAIN_WINDOW_TIMERS_H

#include <stdint.h>

#include <wx/timer.h>

#include "idle_wakeup.h"
#include "quiet_probe.h"
#include "clock_game.h"
#include "clock_window.h"
#include "command_clock.h"
#include "menu_clock.h"
#include "settings_view.h"
#include "text_buffer.h"
#include "tick_sleep.h"
#include "tag_receivers.h"
#include "tick_waker.h"
#include "toolkit_turn.h"

class exit_question;
class client_output;
class clock_panels;
class deferred_effects;
class line_sender;
class main_window_parts;
class wxCloseEvent;
class wxEvtHandler;

#define MW_TICK_TIMER_ID 112
#define MW_PING_TIMER_ID 113
#define MW_SAVE_TIMER_ID 114
#define MW_TICK_MS 20
#define MW_PING_MS 15000
#define MW_SAVE_MS 300000
#define MW_SHUTDOWN_TICKS 10
// A save that could not write everything is tried again after this, and
// after twice as long each time it failed again (up to MW_SAVE_MS).
#define MW_SAVE_RETRY_MS 5000
// The longest doze while an animation plays: as long as a sleep.
#define MW_DOZE_MAX_STEPS (IDLE_SLEEP_TICK_MS / MW_TICK_MS)
// A partial line goes to the line hook on this many consecutive ticks.
#define MW_PARTIAL_LINE_TICKS 3

#define PENDING_URL_SIZE 1024

// The main window's clock: the 20 ms tick that drives the connection, the
// socket pass, the animations and the work that waits for it (messages, a
// browser to start, the refocus, a partial line, the status report); its
// pace; the ping; the periodic save; the close request, the shutdown
// countdown and the exit for a termination signal. Owned by the window,
// whose timer events it handles: the timers' events go to owner, the ping
// to the game session as its line_sender; what it asks of the window, the
// game, the main output, the panels and the program's parts goes to each of
// them as it was given.
class main_window_timers : private tick_waker,
                           private owed_tick,
                           private quiet_probe_host,
                           public ping_tags,
                           public menu_clock,
                           public command_clock
{
 public:
  // session and game: the game session itself (game: where the ping goes).
  // output: the main output as the client writes to it; panels: the
  // popups and the status bar; parts: the program's own (audio, browser,
  // the system file, the saves); settings: what the status report tells.
  main_window_timers(wxEvtHandler &owner, clock_window &window, input_focus &focus, clock_game &session, client_output &output,
                     clock_panels &panels, main_window_parts &parts, deferred_effects &deferred, line_sender &game,
                     const settings_view &settings);
  main_window_timers(const main_window_timers &) = delete;
  // The File menu, made after the clock, asks the exit question; nothing
  // closes the window before it is given.
  void attach_exit_question(exit_question &asker) { exit_asker = &asker; }
  main_window_timers &operator=(const main_window_timers &) = delete;

  // ---- Timers ----
  void start();
  void stop();
  wxTimer &tick_timer() { return tick_clock; }
  wxTimer &ping_timer() { return ping_clock; }
  wxTimer &save_timer() { return save_clock; }
  // The tick's pace: asleep while nothing happens (idle_wakeup.h).
  tick_sleep &pacing() { return pace; }

  // ---- The tick ----
  void tick();
  // The tick timer fired: the tick runs now, or once the toolkit has had
  // its turn since the last one (toolkit_turn.h).
  void on_tick_timer(wxTimerEvent &event);
  const toolkit_turn &toolkit_turns() const { return toolkit; }
  // Something happened outside the tick (an event): back to the 20 ms pace.
  void wake_ticks() { pace.woken_by_event(); }

  // ---- What waits for the tick ----
  void queue_message(const char *text);
  int messages_waiting() const { return messages_dirty; }
  const zorv_text_buffer &waiting_messages() const { return messages; }
  void take_background_notices();
  // The notices and messages waiting, shown now rather than at the tick's
  // end: a character file a login could not read is told where the login
  // stands among the game's lines, as at a start that logs in there.
  void show_messages_now();
  // Keeps a clicked link for the next tick, outside the mouse handler.
  void open_url(const char *url);
  int url_waiting() const { return url_pending; }
  // Starts the browser with the URL; on failure queues the apology. 1 on success.
  int launch_pending_url(const char *url) override;
  // A panel gave the focus back to the input line: the next tick does it
  // again, once the click that moved it is over.
  int refocus_pending() const { return refocus; }
  void set_refocus_pending(int value) { refocus = value; }
  // Consecutive ticks on which the main output held an unfinished line.
  int partial_line_ticks() const { return partial_ticks; }
  void send_client_status();

  // ---- Ping and saves ----
  void send_ping() override;
  void ping_reply() override;
  // The ping timer's and the save timer's events (the window's table).
  void on_ping_timer(wxTimerEvent &event);
  void on_save_timer(wxTimerEvent &event);
  // When (microseconds) the ping in flight left.
  int64_t &last_ping_time() { return ping_sent_at; }

  // ---- Shutdown ----
  void system_shutdown_handler() override;
  int shutdown_countdown() const { return countdown; }
  void set_shutdown_countdown(int value) { countdown = value; }
  void close_handler(wxCloseEvent &event);
  // Saves the configuration and the popups' geometry, then ends the
  // process as the recorded termination signal asks (status 6).
  [[noreturn]] void exit_for_signal(int signal_number);

 private:
  clock_window &window;
  input_focus &focus;
  exit_question *exit_asker = nullptr;
  clock_game &session;
  client_output &output;
  clock_panels &panels;
  main_window_parts &parts;
  deferred_effects &deferred;
  line_sender &game;
  settings_view settings;
  wxTimer tick_clock;
  wxTimer save_clock;
  wxTimer ping_clock;
  tick_sleep pace;
  toolkit_turn toolkit;
  // Answers a test that asks whether everything asked of the program is
  // done (only when a test asks for it).
  quiet_probe probe;
  int64_t ping_sent_at;
  int ping_in_flight;
  int countdown;
  zorv_text_buffer messages;
  int messages_dirty;
  int refocus;
  char url[PENDING_URL_SIZE];
  int url_pending;
  int partial_ticks;
  // The saves seen, the retry interval in force (0: the periodic save),
  // the failed saves counted when it was set, and whether an exit is held
  // back because its save failed (until a later save goes through).
  long saves_seen = 0;
  int retry_ms = 0;
  long failures_seen = 0;
  int exit_held = 0;

  // The toolkit had its turn: the tick it held back runs.
  void run_owed_tick() override;
  void follow_save_result();
  // The client's own messages as one system message, drawn at once.
  void show_messages(const char *text);
  void run_waiting_work();
  void shutdown_step();
  // After a tick: asleep or awake from here on. active: the tick took in
  // packets or started something.
  void pace_ticks(int active);
  // The ticks to doze through while only timed work is left (at most
  // MW_DOZE_MAX_STEPS): up to the animations' next step that changes the
  // screen and the waiting save's time. 1 or less: none.
  int doze_steps();
  // The exit's two halves: the save (1 when the configuration was saved
  // whole), then the connection, the audio and the popups.
  int save_for_exit();
  void release_for_exit();
  // The exit waits for a save that failed; a later one went through.
  void hold_exit();
  void exit_save_done();
  // A watched socket woke the sleeping tick.
  void tick_now() override;
  // A test asked whether the program is done: the tick runs soon.
  void wake_for_request() override;
  // A test asked what the main output shows.
  int write_screen_log(const char *path) override;
};

#endif
