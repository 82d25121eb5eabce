#ifndef APP_WINDOW_GAME_HOST_H
#define APP_WINDOW_GAME_HOST_H

#include "command_screen.h"
#include "session_host.h"
#include "tag_receivers.h"

class main_window_parts;
class zorv_mw;

// The main window as the game session's host, its tags' receivers and its
// command entry's screen: the one place the game reaches the window's
// panels, output and timers. It never calls the session back.
class window_game_host final : public session_host, public tag_receivers, public command_screen
{
 public:
  window_game_host(zorv_mw &mw, main_window_parts &parts) : mw(mw), parts(parts) {}
  window_game_host(const window_game_host &) = delete;
  window_game_host &operator=(const window_game_host &) = delete;

  // ---- The main output (all three) ----
  void begin_system_message() override;
  void say(const char *text) override;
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

  // ---- tag_receivers ----
  void text_to(zorv_ansi_display *display, const char *run, int length) override;
  void channel_text(const char *run, int length) override;
  void reset_colors(zorv_ansi_display *display) override;
  void refresh(zorv_ansi_display *display) override;
  void refresh_after_piece(zorv_ansi_display *display) override;
  zorv_ansi_display *find_popup(const char *name) override;
  void create_popup(const char *data) override;
  void hold_and_clear(zorv_ansi_display *display) override;
  int is_held(zorv_ansi_display *display) override;
  void release_in_place(zorv_ansi_display *display) override;
  void release(zorv_ansi_display *display) override;
  void follow_end(zorv_ansi_display *display) override;
  void colorflash(zorv_ansi_display *display, const char *data) override;
  void channel_divert(const char *channel) override;
  void channel_undivert() override;
  void character_named(const char *name) override;
  void show_playing_panels() override;
  void automap_data(const char *data, int length) override;
  void automap_walkfail(const char *data, int length) override;
  void area_name(const char *name) override;
  void combat(int on) override;
  void direction_buttons_enable(int on) override;
  void exits(int mask) override;
  void vitals_changed() override;
  void show_vitals_bar(int on) override;
  void show_vitals_enemy(int on) override;
  void group_update(const char *data) override;
  void sky_state(const char *data) override;
  void status_icons(const char *data) override;
  void hint_button(const char *name, const char *data) override;
  void fkey_button(const char *name, const char *data) override;
  void sound(const char *data) override;
  void ping_reply() override;
  void config_command(const char *data) override;
  void identity_changed() override;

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
