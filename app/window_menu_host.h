/*
 * Declares the menus' adapter onto the main window. Each override forwards to the frame or to its
 * game session, panels or timers, so menu code needs only menu_host. It holds just a reference to
 * the frame, so it must not outlive it, and it cannot be copied.
 */
#ifndef APP_WINDOW_MENU_HOST_H
#define APP_WINDOW_MENU_HOST_H

#include "menu_host.h"

class zorv_mw;

// The main window as the menus' host: the one place the menus reach the
// window's own parts.
class window_menu_host final : public menu_host
{
 public:
  explicit window_menu_host(zorv_mw &mw) : mw(mw) {}
  window_menu_host(const window_menu_host &) = delete;
  window_menu_host &operator=(const window_menu_host &) = delete;

  void begin_system_message() override;
  void say(const char *text) override;
  void redraw_output() override;
  zorv_ansi_display *output_target() override;
  zorv_ansi_display *main_display() override;
  void clear_channel_window() override;
  int is_connected() override;
  int is_playing() override;
  int is_creating() override;
  void send_line(const char *text) override;
  void client_line(const char *line, int echo) override;
  void system_shutdown_handler() override;
  int launch_pending_url(const char *url) override;
  void popup_menu_command(int id) override;
  wxWindow &window() override;
  void layout_panels(int refresh) override;
  void flash_automap() override;
  void flash_vitals_bar() override;
  void flash_main_output() override;
  void flash_input_window() override;

 private:
  zorv_mw &mw;
};

#endif
