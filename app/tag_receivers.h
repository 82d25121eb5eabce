#ifndef CLIENT_TAG_RECEIVERS_H
#define CLIENT_TAG_RECEIVERS_H

class zorv_ansi_display;

// The panels' entry points that the tag dispatcher, the connection flows
// and the client commands call. The panels that own them replace these
// bodies as they are built; until then each one writes a level-2 trace.

// Automap renderer and panel.
void automap_renderer_handle_socket_data(const char *data, int length);
void automap_renderer_process_walkfail(const char *data, int length);
void automap_renderer_set_exit_mask(int mask);
void automap_window_set_area_name(const char *name);
void automap_window_set_combat(int on);
void automap_clear();
// Direction pad.
void direction_buttons_enable_all(int on);
void direction_buttons_set_exits(int mask);
// Group display.
void group_display_parse_update(const char *data);
void group_display_reset();
// Hint buttons.
void hint_buttons_clear_all();
void hint_buttons_setup_button(const char *name, const char *data);
void hint_buttons_set_disconnected_defaults();
// Function keys.
void fkey_manager_setup_button(const char *name, const char *data);
void fkey_manager_set_active(int on);
// Popup windows: the display of the window with that name, or NULL.
void popup_manager_create_window(const char *data);
zorv_ansi_display *popup_manager_find_display(const char *name);
void popup_manager_destroy_all();
// Channel window.
void channel_window_set_divert_channel(const char *name);
void channel_window_stop_divert();
void channel_window_process_text(const char *run, int length);
void channel_window_clear_changed_flags();
void channel_window_refresh_changed_panes();
void channel_window_remove_all();
// Status bar and vitals bar.
void status_bar_update_sky_display(const char *data);
void status_bar_set_status_icons(const char *data);
void status_bar_reset();
void vitals_bar_repaint();
void vitals_bar_reset();
// Colour flash of a display's text.
void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data);
// Soundpack.
void soundpack_parse_audio_tag(const char *data);
// Input line: command-history set 0 (disconnected), 1 (logging in), 2.
void input_line_select_history_set(int set);
void input_line_print_history();
void input_line_set_password_mode(int on);
// Menu commands reached from "//help" and "//version".
void menu_show_keyboard_help();
void menu_show_version();

#endif
