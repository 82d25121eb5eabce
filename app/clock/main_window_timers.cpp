// The main window's timers: the 20 ms tick that drives the connection, the
// socket pass, the animations and the deferred work; the ping; the periodic
// save; the close request and the shutdown countdown.
#include <stdio.h>
#include <unistd.h>

#include <algorithm>

#include "client_status.h"
#include "config_set_aside.h"
#include "debug_log.h"
#include "embedded_window.h"
#include "file_commands.h"
#include "idle_wakeup.h"
#include "main_loop.h"
#include "main_window_timers.h"

#include "deferred_effects.h"
#include "client_output.h"
#include "clock_panels.h"
#include "line_sender.h"
#include "main_window_parts.h"
#include "socket_packet_manager.h"
#include "soundpack.h"
#include "system_config.h"
#include "time_text.h"

main_window_timers::main_window_timers(wxEvtHandler &owner, clock_window &window, input_focus &focus,
                                       clock_game &session,
                                       client_output &output, clock_panels &panels, main_window_parts &parts,
                                       deferred_effects &deferred, line_sender &game,
                                       const settings_view &settings)
    : window(window),
      focus(focus),
      session(session),
      output(output),
      panels(panels),
      parts(parts),
      deferred(deferred),
      game(game),
      settings(settings),
      tick_clock(&owner, MW_TICK_TIMER_ID),
      save_clock(&owner, MW_SAVE_TIMER_ID),
      ping_clock(&owner, MW_PING_TIMER_ID),
      pace(*this, tick_clock, MW_TICK_MS, IDLE_SLEEP_TICK_MS),
      toolkit(*this),
      probe(*this),
      ping_sent_at(0),
      ping_in_flight(0),
      countdown(0),
      messages_dirty(0),
      refocus(0),
      url_pending(0),
      partial_ticks(0)
{
  url[0] = '\0';
}

void main_window_timers::start()
{
  tick_clock.Start(MW_TICK_MS);
  ping_clock.Start(MW_PING_MS);
  save_clock.Start(MW_SAVE_MS);
  // While playing a save writes a bounded batch of records; the exit all.
  config_save_in_batches(1);
}

void main_window_timers::stop()
{
  pace.stop();
  toolkit.stop();
  tick_clock.Stop();
  save_clock.Stop();
  ping_clock.Stop();
}


void main_window_timers::on_tick_timer(wxTimerEvent &)
{
  if (toolkit.tick_may_run())
    tick();
}

void main_window_timers::run_owed_tick() { tick(); }

void main_window_timers::tick()
{
  int signal_number = zorv_server_main_termination_signal();
  if (signal_number)
    exit_for_signal(signal_number);
  if (!window.constructed())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("main_window_timers::tick() - constructor not finished?\n");
    return;
  }
  idle_tick_begins();
  probe.tick_begins();
  // A window manager's move of the new window is an event, which wakes
  // the tick.
  window.fit_first_window();
  unsigned handed_on = packet_managers_handed_on();
  if (refocus)
  {
    focus.focus_input_line();
    refocus = 0;
  }
  session.socket_tick();
  // The tags read now may ask for the same costly effect many times over:
  // each is done once, right after the reading.
  deferred.start_gathering();
  zorv_server_main_loop_pass();
  deferred.stop_gathering();
  deferred.run();
  // After a doze, the steps of the ticks it skipped.
  int steps = pace.due_steps(zorv_monotonic_ms());
  for (int i = 0; i < steps; i++)
    zorv_embedded_window::run_animations(MW_TICK_MS);
  if (session.is_playing() && session.status_report_pending())
    send_client_status();
  follow_save_result();
  take_background_notices();
  run_waiting_work();
  int busy = countdown > 0 || refocus;
  shutdown_step();
  idle_tick_ends(busy);
  pace_ticks(busy || packet_managers_handed_on() != handed_on);
  toolkit.tick_done(zorv_monotonic_ms());
}

void main_window_timers::show_messages(const char *text)
{
  output.begin_system_message();
  output.say(text);
  output.redraw();
}

void main_window_timers::show_messages_now()
{
  take_background_notices();
  if (!messages_dirty)
    return;
  show_messages(messages.text());
  messages_dirty = 0;
  messages.clear();
}

void main_window_timers::run_waiting_work()
{
  if (messages_dirty)
  {
    show_messages(messages.text());
    messages_dirty = 0;
    messages.clear();
  }
  if (url_pending)
  {
    url_pending = 0;
    launch_pending_url(url);
  }
  if (output.has_partial_line())
  {
    if (++partial_ticks >= MW_PARTIAL_LINE_TICKS)
    {
      output.flush_line();
      partial_ticks = 0;
    }
  }
  else
    partial_ticks = 0;
}

// The tick sleeps only when the next one would find nothing to do: no
// packets came in, nothing waits for a later tick (messages, a browser, the
// status report, a prompt still unfinished, an animation, the shutdown
// countdown, a spaced save) and the main loop has nothing under way.
// Whatever later needs the tick wakes it: an event (the application
// filters every one) or a byte arriving on a watched socket. While only
// what comes in its own time is left (an animation, a spaced save), the
// tick dozes until the animation's next step that changes what is shown,
// or the save's time.
void main_window_timers::pace_ticks(int active)
{
  int fds[TICK_SLEEP_MAX_SOURCES] = {0};
  int count = 0;
  int done_but_timed = !active && !refocus && !messages_dirty && !url_pending &&
                       !(session.is_playing() && session.status_report_pending()) && countdown == 0 &&
                       !output.has_partial_line() && zorv_server_main_quiet(fds, TICK_SLEEP_MAX_SOURCES, &count);
  // Done but for the effects that play out on their own (animations).
  int done_but_effects = done_but_timed && !deferred.save_waiting();
  int quiet = done_but_effects && !zorv_embedded_window::animations_running();
  probe.tick_done(quiet, done_but_effects, fds, count);
  // A test waits for the probe's answer: ask again at the fast pace.
  int asked = probe.waiting();
  quiet = quiet && !asked;
  int sleep_now = idle_tick_pacing(quiet);
  int steps = done_but_timed && !asked && !quiet ? doze_steps() : 0;
  if (quiet && sleep_now)
    pace.sleep(fds, count);
  else if (steps > 1)
    pace.doze(fds, count, steps, zorv_monotonic_ms());
  else
    pace.wake();
}

int main_window_timers::doze_steps()
{
  int steps = 1 + zorv_embedded_window::animation_steps_unchanged_all(MW_TICK_MS, MW_DOZE_MAX_STEPS - 1);
  int64_t save_in = deferred.save_due_in(zorv_monotonic_ms());
  if (save_in >= 0 && (save_in + MW_TICK_MS - 1) / MW_TICK_MS < steps)
    steps = (int)((save_in + MW_TICK_MS - 1) / MW_TICK_MS);
  return steps;
}

void main_window_timers::tick_now()
{
  wake_ticks();
  tick();
}

void main_window_timers::wake_for_request() { pace.wake(); }

int main_window_timers::write_screen_log(const char *path) { return output.save_log(path); }

// The soundpack updater runs on its own thread: what it has to tell the
// player waits for the tick and joins the client's messages. So does a
// settings file that could not be read and was set aside (at start-up,
// before the window existed, or at a login).
void main_window_timers::take_background_notices()
{
  char notice[512];
  if (zorv_soundpack::take_notice(notice, sizeof notice))
  {
    queue_message("\n");
    queue_message(notice);
  }
  if (config_take_notices(&messages))
    messages_dirty = 1;
}

// A save that left something unwritten (a full disk, a folder that cannot
// be written, records waiting for the next batch) is tried again soon
// rather than in five minutes; again and again while it fails, each time
// twice as late.
void main_window_timers::follow_save_result()
{
  if (deferred.saves_done() == saves_seen)
    return;
  saves_seen = deferred.saves_done();
  if (!config_save_incomplete())
  {
    if (exit_held)
      exit_save_done();
    if (retry_ms)
      save_clock.Start(MW_SAVE_MS);
    retry_ms = 0;
    return;
  }
  int failed = config_not_saved_count() != failures_seen;
  failures_seen = config_not_saved_count();
  retry_ms = failed && retry_ms ? std::min(retry_ms * 2, MW_SAVE_MS) : MW_SAVE_RETRY_MS;
  save_clock.Start(retry_ms);
}

// The popups' places and the configuration are written first, while
// everything still stands: whether the save could be made decides whether
// the exit goes on. 1 when the configuration was saved whole.
int main_window_timers::save_for_exit()
{
  panels.save_popup_places();
  config_save_in_batches(0);
  // A failure here is told by the exit, once, in its own words.
  config_quiet_not_saved(1);
  deferred.save_config_now();
  config_quiet_not_saved(exit_held);
  config_save_in_batches(1);
  return !config_save_incomplete();
}

// Then the connection ends in order, the audio is released and the popups
// go (their places are saved already).
void main_window_timers::release_for_exit()
{
  // The server hears an orderly goodbye: no pass runs after this one.
  session.close_for_exit();
  // What the log held back of the last warnings is told before the end.
  zorv_repeat_limiters_flush(1);
  parts.release_audio();
  panels.destroy_popup_windows();
}

// A save that fails at the exit holds the exit back once, with nothing
// closed: the connection, the popups and the input line stay as they were,
// and the player is told once, here (the save's own notice is kept quiet),
// and again once a later save goes through.
void main_window_timers::hold_exit()
{
  exit_held = 1;
  countdown = 0;
  // The retries that follow are told by their outcome: one notice when one
  // goes through.
  config_quiet_not_saved(1);
  zorv_text_buffer why;
  config_last_not_saved(&why);
  queue_message("\nYour settings could not be saved before the exit");
  if (why.length())
  {
    queue_message(" to ");
    queue_message(why.text());
  }
  queue_message(session.is_connected() ? ".\nThe client stays open, still connected to the game, and saves them as "
                                         "soon as that can be done"
                                       : ".\nThe client stays open and saves them as soon as that can be done");
  queue_message(": quit again to leave without them (they are saved then if that can be done).\n");
  take_background_notices();
}

void main_window_timers::exit_save_done()
{
  exit_held = 0;
  config_quiet_not_saved(0);
  queue_message("\nYour settings are saved now: quitting again leaves with them, as any exit does.\n");
}

void main_window_timers::shutdown_step()
{
  if (countdown <= 0)
    return;
  countdown--;
  if (countdown == 0)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("main_window_timers::shutdown_step - exit forced.\n");
    // At once: the window may be half torn down, so no destructors run.
    fflush(nullptr);
    _exit(config_save_incomplete() ? 1 : 0);
  }
  // The files are written one tick before the window goes: writing them
  // may take longer than a tick, and the window must be gone before the
  // forced exit.
  if (countdown == 2)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("main_window_timers::shutdown_step - requested exit\n");
    // Settings that could not be saved are told while the window is there
    // to show it: the first time the window stays, so that the player can
    // make room and quit again; a second exit goes without them, and the
    // exit status says so.
    if (!save_for_exit() && !exit_held)
    {
      hold_exit();
      return;
    }
    release_for_exit();
  }
  if (countdown == 1)
    window.destroy_window();
}

// A termination signal (a desktop logout, Ctrl+C in the terminal) was
// recorded by its handler: the settings and the popups' places are written
// here, outside the handler, and then the process ends with the signal's
// report and status. A second signal while this runs ends it at once.
void main_window_timers::exit_for_signal(int signal_number)
{
  if (zorv_get_log_level() > 0)
    zorv_client_debug_log("zorv_mw - signal %d: saving the configuration before the exit.\n", signal_number);
  session.close_for_exit();
  panels.save_popup_places();
  config_save_in_batches(0);
  parts.save_system_config();
  fflush(nullptr);
  zorv_server_main_exit_for_signal(signal_number);
}

void main_window_timers::system_shutdown_handler()
{
  if (zorv_log_verbose())
    zorv_client_debug_log("main_window_timers::system_shutdown_handler.\n");
  countdown = MW_SHUTDOWN_TICKS;
}

void main_window_timers::close_handler(wxCloseEvent &event)
{
  if (countdown != 1 && event.CanVeto())
  {
    event.Veto();
    exit_asker->verify_program_exit();
    return;
  }
  save_for_exit();
  release_for_exit();
  zorv_server_main_shutdown();
  window.destroy_window();
}

void main_window_timers::send_ping()
{
  if (!session.is_playing())
    return;
  game.send_line("vcping");
  ping_sent_at = zorv_gettimeofday_useconds();
  ping_in_flight = 1;
}

void main_window_timers::on_ping_timer(wxTimerEvent &) { send_ping(); }

// The "vcpong" event. A reply without a ping of ours in flight carries no
// round trip, so it is dropped rather than shown as a huge ping.
void main_window_timers::ping_reply()
{
  if (!ping_in_flight)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("main_window_timers::ping_reply() - vcpong without a ping in flight, ignored.\n");
    return;
  }
  ping_in_flight = 0;
  int ms = ping_round_trip_ms(zorv_gettimeofday_useconds(), ping_sent_at);
  panels.add_ping_sample(ms);
}

void main_window_timers::on_save_timer(wxTimerEvent &)
{
  panels.save_popup_places();
  deferred.save_config_now();
}

void main_window_timers::send_client_status()
{
  session.set_status_report_pending(0);
  zorv_mw_settings in_force;
  mw_read_settings(settings, &in_force);
  zorv_text_buffer line;
  build_client_status_line(in_force, &line);
  session.client_line(line.text(), 0);
}

void main_window_timers::open_url(const char *address)
{
  if (!address)
    return;
  // A longer address is cut; that is all the browser would get anyway.
  snprintf(url, PENDING_URL_SIZE, "%s", address);
  if (zorv_log_verbose())
    zorv_client_debug_log("open_url() - '%s'.\n", url);
  url_pending = 1;
}

int main_window_timers::launch_pending_url(const char *url)
{
  if (url && parts.start_browser(url))
    return 1;
  queue_message("\n\n");
  queue_message("Sorry, but I can't seem invoke the FireFox browser.  This is the only browser I currently trust.\n");
  queue_message("You can try to get to the link manually by going to:\n");
  queue_message("\n");
  queue_message(url);
  queue_message("\n\n");
  return 0;
}

void main_window_timers::queue_message(const char *text)
{
  messages.append(text);
  messages_dirty = 1;
}
