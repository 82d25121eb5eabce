// The main window's side of its clock.
#include "window_timers_host.h"

#include "game_session.h"
#include "main_window.h"
#include "main_window_parts.h"
#include "process_launch.h"

// Nonzero once the frame reports, through constructed(), that its construction has finished.
int window_timers_host::window_ready() { return mw.constructed(); }
void window_timers_host::fit_first_window() { mw.fit_first_window(); }
void window_timers_host::focus_input_line() { mw.focus_input_line(); }
void window_timers_host::destroy_window() { mw.Destroy(); }
void window_timers_host::verify_program_exit() { parts.verify_program_exit(); }

// The text is written as a system message and the output is redrawn at once through the parts, so
// it shows without waiting for another redraw.
void window_timers_host::show_messages(const char *text)
{
  mw.begin_system_message();
  mw.say(text);
  parts.output_redraw();
}

int window_timers_host::output_has_partial_line() { return parts.output_has_partial_line(); }
void window_timers_host::output_flush_line() { parts.output_flush_line(); }
int window_timers_host::save_output_log(const char *path) { return parts.output_save_log(path); }
void window_timers_host::connection_tick(int first_tick) { parts.connection_tick(first_tick); }
int window_timers_host::playing() { return session.playing(); }
int window_timers_host::status_report_pending() { return session.status_report_pending(); }
// Writes 0 to the session's pending flag, which status_report_pending reads.
void window_timers_host::clear_status_report() { session.set_status_report_pending(0); }
// Lines the clock issues go through the parts' command processing with echo 0.
void window_timers_host::client_line(const char *line) { parts.process_command_line(line, 0); }
void window_timers_host::close_connection_for_exit() { session.close_for_exit(); }

// The sample is recorded first and the status bar refreshed after it, so the new value shows
// straight away.
void window_timers_host::ping_sample(int milliseconds)
{
  parts.status_bar_ping_sample(milliseconds);
  parts.status_bar_refresh();
}

// Returns zorv_http_fork's result unchanged.
int window_timers_host::start_browser(const char *url) { return zorv_http_fork(url); }
void window_timers_host::release_audio() { parts.release_audio(); }
void window_timers_host::save_popup_geometry() { parts.save_popup_geometry(); }
void window_timers_host::destroy_popup_windows() { parts.destroy_popup_windows(); }
int window_timers_host::save_system_config() { return parts.save_system_config(); }
