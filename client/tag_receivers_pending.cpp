// Entry points of panels that are not built yet: each only notes the call
// in the debug log, so the flows that reach them can run end to end.
#include "tag_receivers.h"

#include <stddef.h>

#include "debug_log.h"

namespace
{
void pending(const char *name, const char *data)
{
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("%s() - panel not built yet, '%.200s' dropped.\n", name, data ? data : "");
}
}  // namespace

void automap_renderer_handle_socket_data(const char *data, int length)
{
  (void)length;
  pending("automap_renderer_handle_socket_data", data);
}

void automap_renderer_process_walkfail(const char *data, int length)
{
  (void)length;
  pending("automap_renderer_process_walkfail", data);
}

void automap_renderer_set_exit_mask(int mask)
{
  (void)mask;
  pending("automap_renderer_set_exit_mask", NULL);
}

void automap_window_set_area_name(const char *name)
{
  pending("automap_window_set_area_name", name);
}

void automap_window_set_combat(int on)
{
  (void)on;
  pending("automap_window_set_combat", NULL);
}

void automap_clear()
{
  pending("automap_clear", NULL);
}

void direction_buttons_enable_all(int on)
{
  (void)on;
  pending("direction_buttons_enable_all", NULL);
}

void direction_buttons_set_exits(int mask)
{
  (void)mask;
  pending("direction_buttons_set_exits", NULL);
}

void group_display_parse_update(const char *data)
{
  pending("group_display_parse_update", data);
}

void group_display_reset()
{
  pending("group_display_reset", NULL);
}

void hint_buttons_clear_all()
{
  pending("hint_buttons_clear_all", NULL);
}

void hint_buttons_setup_button(const char *name, const char *data)
{
  (void)data;
  pending("hint_buttons_setup_button", name);
}

void hint_buttons_set_disconnected_defaults()
{
  pending("hint_buttons_set_disconnected_defaults", NULL);
}

void fkey_manager_setup_button(const char *name, const char *data)
{
  (void)data;
  pending("fkey_manager_setup_button", name);
}

void fkey_manager_set_active(int on)
{
  (void)on;
  pending("fkey_manager_set_active", NULL);
}

void popup_manager_create_window(const char *data)
{
  pending("popup_manager_create_window", data);
}

zorv_ansi_display *popup_manager_find_display(const char *name)
{
  pending("popup_manager_find_display", name);
  return NULL;
}

void popup_manager_destroy_all()
{
  pending("popup_manager_destroy_all", NULL);
}

void channel_window_set_divert_channel(const char *name)
{
  pending("channel_window_set_divert_channel", name);
}

void channel_window_stop_divert()
{
  pending("channel_window_stop_divert", NULL);
}

void channel_window_process_text(const char *run, int length)
{
  (void)length;
  pending("channel_window_process_text", run);
}

void channel_window_clear_changed_flags()
{
  pending("channel_window_clear_changed_flags", NULL);
}

void channel_window_refresh_changed_panes()
{
  pending("channel_window_refresh_changed_panes", NULL);
}

void channel_window_remove_all()
{
  pending("channel_window_remove_all", NULL);
}

void status_bar_update_sky_display(const char *data)
{
  pending("status_bar_update_sky_display", data);
}

void status_bar_set_status_icons(const char *data)
{
  pending("status_bar_set_status_icons", data);
}

void status_bar_reset()
{
  pending("status_bar_reset", NULL);
}

void vitals_bar_repaint()
{
  pending("vitals_bar_repaint", NULL);
}

void vitals_bar_reset()
{
  pending("vitals_bar_reset", NULL);
}

void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data)
{
  (void)display;
  pending("textctrl_parse_colorflash", data);
}

void soundpack_parse_audio_tag(const char *data)
{
  pending("soundpack_parse_audio_tag", data);
}

void menu_show_keyboard_help()
{
  pending("menu_show_keyboard_help", NULL);
}

void menu_show_version()
{
  pending("menu_show_version", NULL);
}

// Main-window services whose panels are not built yet.
#include "ansi_display.h"
#include "game_session.h"
#include "main_window.h"

void zorv_mw::send_break()
{
  send_line("\x03");
  if (game_main_display())
    game_main_display()->unlock_scrollback();
}

void zorv_mw::send_abort()
{
  send_line("\x1a");
  if (game_main_display())
    game_main_display()->unlock_scrollback();
}

void zorv_mw::print_history() { input_line_print_history(); }

void zorv_mw::show_automap() { pending("zorv_mw::show_automap", NULL); }

void zorv_mw::config_cmd_process(const char *data) { pending("zorv_mw::config_cmd_process", data); }
