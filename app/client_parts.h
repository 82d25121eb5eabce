#ifndef APP_CLIENT_PARTS_H
#define APP_CLIENT_PARTS_H

#include "main_window_parts.h"

class zorv_popup_manager;
class zorv_status_bar;

// The program's own parts: the main output and the popups of the window's
// panels, its game session, its File menu's exit question, the
// configuration files and the audio output. What acts on the window's
// pieces does nothing before the window attaches them and after it
// detaches them. A test may derive from it to watch
// one of them.
class client_parts : public main_window_parts
{
 public:
  void attach(panel_set &panels, game_session &session, main_menus &menus) override;
  void detach() override;
  void output_add_text(const char *text) override;
  void output_begin_system_message() override;
  void output_redraw() override;
  int output_has_partial_line() override;
  void output_flush_line() override;
  int output_save_log(const char *path) override;
  void connection_tick(int first_tick) override;
  void process_command_line(const char *line, int local_echo) override;
  void verify_program_exit() override;
  int save_system_config() override;
  int start_browser(const char *url) override;
  int start_audio() override;
  void release_audio() override;
  void sound(const char *data) override;
  void save_popup_geometry() override;
  void destroy_popup_windows() override;
  void status_bar_ping_sample(int milliseconds) override;
  void status_bar_refresh() override;

 private:
  panel_set *panels = nullptr;
  game_session *session = nullptr;
  main_menus *menus = nullptr;

  zorv_popup_manager *popups();
  zorv_status_bar *status_bar();
};

#endif
