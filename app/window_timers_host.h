/*
 * Declares the clock's adapter: the timers reach the frame, its parts and its game session only
 * through these overrides, each forwarding to one of the three references taken at construction.
 * The session is held directly, so the playing and status-report queries do not pass through the
 * frame. Holding only references, it must not outlive any of the three, and it cannot be copied.
 */
#ifndef APP_WINDOW_TIMERS_HOST_H
#define APP_WINDOW_TIMERS_HOST_H

#include "timers_host.h"

class game_session;
class main_window_parts;
class zorv_mw;

// The main window as its clock's host: the one place the timers reach the
// window, its game session and its parts.
class window_timers_host final : public timers_host
{
 public:
  window_timers_host(zorv_mw &mw, main_window_parts &parts, game_session &session)
      : mw(mw), parts(parts), session(session)
  {
  }
  window_timers_host(const window_timers_host &) = delete;
  window_timers_host &operator=(const window_timers_host &) = delete;

  int window_ready() override;
  void fit_first_window() override;
  void focus_input_line() override;
  void destroy_window() override;
  void verify_program_exit() override;
  void show_messages(const char *text) override;
  int output_has_partial_line() override;
  void output_flush_line() override;
  int save_output_log(const char *path) override;
  void connection_tick(int first_tick) override;
  int playing() override;
  int status_report_pending() override;
  void clear_status_report() override;
  void client_line(const char *line) override;
  void close_connection_for_exit() override;
  void ping_sample(int milliseconds) override;
  int start_browser(const char *url) override;
  void release_audio() override;
  void save_popup_geometry() override;
  void destroy_popup_windows() override;
  int save_system_config() override;

 private:
  zorv_mw &mw;
  main_window_parts &parts;
  game_session &session;
};

#endif
