/*
 * Declares the adapter through which the game session and the command entry act on the main
 * window. Each override forwards to the frame or to its panels, menus or timers, and every one
 * that uses the main output skips the step when that display is absent. The two interfaces share
 * begin_system_message, say and main_output. Only references are held, so it must not outlive the
 * frame, and copying is deleted.
 */
#ifndef APP_WINDOW_GAME_HOST_H
#define APP_WINDOW_GAME_HOST_H

#include "command_screen.h"
#include "session_host.h"

class main_window_parts;
class zorv_mw;

// The main window as the game session's host and its command entry's
// screen. It never calls the session back.
class window_game_host final : public session_host, public command_screen
{
 public:
  window_game_host(zorv_mw &mw, main_window_parts &parts) : mw(mw), parts(parts) {}
  window_game_host(const window_game_host &) = delete;
  window_game_host &operator=(const window_game_host &) = delete;

  // ---- The main output (both) ----
  void begin_system_message() override;
  void say(const char *text) override;
  // Returns null when the window has no main output; each caller in this class checks for that.
  zorv_ansi_display *main_output() override;

  // ---- session_host ----
  void set_message_color(int bold_yellow) override;
  void refresh_main_output() override;
  void begin_received_piece() override;
  void end_received_piece() override;
  void bell() override;
  int input_echo_allowed() override;
  void set_input_password_mode(int on) override;
  void select_history_set(int set) override;
  void clear_hint_buttons() override;
  void end_channel_divert() override;
  void reset_game_panels() override;
  void show_disconnected_panels() override;

  // ---- command_screen ----
  void redraw_output() override;
  void reset_colors() override;
  void set_colors(int attribute, int color) override;
  void clear_output() override;
  void fill_output() override;
  void unlock_scrollback() override;
  void clear_channel_windows() override;
  void show_keyboard_help() override;
  void show_version() override;
  void print_history() override;
  void send_ping() override;
  void shut_down() override;

 private:
  zorv_mw &mw;
  main_window_parts &parts;
};

#endif
