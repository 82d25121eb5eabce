// The main window's timers: the 20 ms tick that drives the connection, the
// socket pass, the animations and the deferred work; the ping; the periodic
// save; the close request and the shutdown countdown.
#include <stdio.h>
#include <unistd.h>

#include "client_status.h"
#include "config_set_aside.h"
#include "debug_log.h"
#include "embedded_window.h"
#include "idle_wakeup.h"
#include "main_loop.h"
#include "main_window.h"
#include "main_window_links.h"
#include "packet_manager.h"
#include "process_launch.h"
#include "soundpack.h"
#include "time_text.h"

void zorv_mw::OnTimer(wxTimerEvent &) { tick(); }

void zorv_mw::tick()
{
  int signal_number = zorv_server_main_termination_signal();
  if (signal_number)
    exit_for_signal(signal_number);
  if (!main_window_constructed)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_mw::OnTimer() - constructor not finished?\n");
    return;
  }
  idle_tick_begins();
  // A window manager's move of the new window is an event, which wakes
  // the tick.
  fit_first_window();
  unsigned handed_on = packet_managers_handed_on();
  if (refocus_input_pending)
  {
    focus_input_line();
    refocus_input_pending = 0;
  }
  parts.connection_tick(*this, !connection_started);
  connection_started = 1;
  // The tags read now may ask for the same costly effect many times over:
  // each is done once, right after the reading.
  deferred.gathering = 1;
  zorv_server_main_loop_pass();
  deferred.gathering = 0;
  run_deferred_effects();
  zorv_embedded_window::run_animations(MW_TICK_MS);
  if (game.playing() && game.status_report_pending())
    send_client_status();
  take_background_notices();
  if (pending_messages_dirty)
  {
    begin_system_message();
    say(pending_messages.text);
    parts.output_redraw(*this);
    pending_messages_dirty = 0;
    pending_messages.clear();
  }
  if (pending_url_waiting)
  {
    pending_url_waiting = 0;
    launch_pending_url(pending_url);
  }
  if (parts.output_has_partial_line(*this))
  {
    if (++partial_line_ticks >= MW_PARTIAL_LINE_TICKS)
    {
      parts.output_flush_line(*this);
      partial_line_ticks = 0;
    }
  }
  else
    partial_line_ticks = 0;
  int busy = shutdown_countdown > 0 || refocus_input_pending;
  shutdown_step();
  idle_tick_ends(busy);
  pace_ticks(busy || packet_managers_handed_on() != handed_on);
}

// The tick sleeps only when the next one would find nothing to do: no
// packets came in, nothing waits for a later tick (messages, a browser, the
// status report, a prompt still unfinished, an animation, the shutdown
// countdown, a spaced save) and the main loop
// has nothing under way. Whatever later needs
// the tick wakes it: an event (the application filters every one) or a
// byte arriving on a watched socket.
void zorv_mw::pace_ticks(int active)
{
  int fds[TICK_SLEEP_MAX_SOURCES];
  int count = 0;
  int quiet = !active && !refocus_input_pending && !pending_messages_dirty && !pending_url_waiting &&
              !deferred.save_pending &&
              !(game.playing() && game.status_report_pending()) && shutdown_countdown == 0 &&
              !parts.output_has_partial_line(*this) && !zorv_embedded_window::animations_running() &&
              zorv_server_main_quiet(fds, TICK_SLEEP_MAX_SOURCES, &count);
  int sleep_now = idle_tick_pacing(quiet);
  if (!quiet)
    pacing.wake();
  else if (sleep_now)
    pacing.sleep(fds, count);
}

void zorv_mw::wake_ticks() { pacing.woken_by_event(); }

// The soundpack updater runs on its own thread: what it has to tell the
// player waits for the tick and joins the client's messages. So does a
// settings file that could not be read and was set aside (at start-up,
// before the window existed, or at a login).
void zorv_mw::take_background_notices()
{
  char notice[512];
  if (zorv_soundpack::take_notice(notice, sizeof notice))
  {
    queue_message("\n");
    queue_message(notice);
  }
  if (config_take_notices(&pending_messages))
    pending_messages_dirty = 1;
}

// Popups keep their geometry, and the configuration is written, before the
// window goes; both the countdown and the close request end this way.
static void release_and_save(zorv_mw &mw)
{
  mw.parts.release_audio();
  mw.parts.destroy_popup_windows(mw);
  mw.save_config_now();
}

void zorv_mw::shutdown_step()
{
  if (shutdown_countdown <= 0)
    return;
  shutdown_countdown--;
  if (shutdown_countdown == 0)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_mw::shutdown - exit forced.\n");
    // At once: the window may be half torn down, so no destructors run.
    fflush(NULL);
    _exit(0);
  }
  // The files are written one tick before the window goes: writing them
  // may take longer than a tick, and the window must be gone before the
  // forced exit.
  if (shutdown_countdown == 2)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_mw::shutdown - requested exit\n");
    release_and_save(*this);
  }
  if (shutdown_countdown == 1)
    Destroy();
}

// A termination signal (a desktop logout, Ctrl+C in the terminal) was
// recorded by its handler: the settings and the popups' places are written
// here, outside the handler, and then the process ends with the signal's
// report and status. A second signal while this runs ends it at once.
void zorv_mw::exit_for_signal(int signal_number)
{
  if (zorv_get_log_level() > 0)
    zorv_client_debug_log("zorv_mw - signal %d: saving the configuration before the exit.\n", signal_number);
  parts.save_popup_geometry(*this);
  parts.save_system_config();
  fflush(NULL);
  zorv_server_main_exit_for_signal(signal_number);
}

void zorv_mw::system_shutdown_handler()
{
  if (zorv_log_verbose())
    zorv_client_debug_log("zorv_mw system_shutdown_handler.\n");
  shutdown_countdown = MW_SHUTDOWN_TICKS;
}

void zorv_mw::close_handler(wxCloseEvent &event)
{
  if (shutdown_countdown != 1 && event.CanVeto())
  {
    event.Veto();
    parts.verify_program_exit(*this);
    return;
  }
  release_and_save(*this);
  zorv_server_main_shutdown();
  Destroy();
}

void zorv_mw::send_ping()
{
  if (!game.playing())
    return;
  parts.connection_send_line(*this, "vcping");
  last_ping_time = zorv_gettimeofday_useconds();
  ping_in_flight = 1;
}

void zorv_mw::send_ping_handler(wxTimerEvent &) { send_ping(); }

// The "vcpong" event. A reply without a ping of ours in flight carries no
// round trip, so it is dropped rather than shown as a huge ping.
void zorv_mw::ping_reply()
{
  if (!ping_in_flight)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_mw::ping_reply() - vcpong without a ping in flight, ignored.\n");
    return;
  }
  ping_in_flight = 0;
  int ms = ping_round_trip_ms(zorv_gettimeofday_useconds(), last_ping_time);
  parts.status_bar_ping_sample(*this, ms);
  parts.status_bar_refresh(*this);
}

void zorv_mw::save_timer_handler(wxTimerEvent &)
{
  parts.save_popup_geometry(*this);
  save_config_now();
}

void zorv_mw::send_client_status()
{
  game.set_status_report_pending(0);
  zorv_mw_settings settings;
  mw_read_settings(&settings);
  zorv_text_buffer line;
  build_client_status_line(settings, &line);
  parts.process_command_line(*this, line.text, 0);
}

void zorv_mw::open_url(const char *url)
{
  if (!url)
    return;
  // A longer address is cut; that is all the browser would get anyway.
  snprintf(pending_url, PENDING_URL_SIZE, "%s", url);
  if (zorv_log_verbose())
    zorv_client_debug_log("open_url() - '%s'.\n", pending_url);
  pending_url_waiting = 1;
}

int zorv_mw::launch_pending_url(const char *url)
{
  if (url && zorv_http_fork(url))
    return 1;
  queue_message("\n\n");
  queue_message("Sorry, but I can't seem invoke the FireFox browser.  This is the only browser I currently trust.\n");
  queue_message("You can try to get to the link manually by going to:\n");
  queue_message("\n");
  queue_message(url);
  queue_message("\n\n");
  return 0;
}
