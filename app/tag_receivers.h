#ifndef APP_TAG_RECEIVERS_H
#define APP_TAG_RECEIVERS_H

class zorv_ansi_display;

// The panels' entry points that the tag dispatcher, the connection flows,
// the client commands and the settings' effects call. They are members of
// the main window (main_window.h pulls the declarations into its class):
// each one reaches the window's own panel, and does nothing while that
// panel is not built yet. The bodies live with the panels' creation:
// automap_attach.cpp, status_panels.cpp, chat_panels.cpp, input_wiring.cpp.
#define ZORV_MW_PANEL_ENTRY_DECLARATIONS                                          \
  /* automap renderer and panel */                                                \
  void automap_renderer_handle_socket_data(const char *data, int length);         \
  void automap_renderer_process_walkfail(const char *data, int length);           \
  void automap_renderer_set_exit_mask(int mask);                                  \
  void automap_window_set_area_name(const char *name);                            \
  void automap_window_set_combat(int on);                                         \
  void automap_clear();                                                           \
  /* makes the panel a child of this window, of the main output's text area */   \
  /* (layout 0) or of the map frame, as the settings say */                       \
  void automap_dock();                                                            \
  /* new themes: the pad's buttons and the panel's frame are drawn again */       \
  void automap_panels_apply_themes();                                             \
  /* new text or button font: the panel measures its texts again */               \
  void automap_panels_fonts_changed();                                            \
  /* the panel's cell size, without layout */                                     \
  void automap_set_cell_size(int z);                                              \
  /* direction pad */                                                             \
  void direction_buttons_enable_all(int on);                                      \
  void direction_buttons_set_exits(int mask);                                     \
  /* group display; docked into the main output in the Embedded layout */         \
  void group_display_parse_update(const char *data);                              \
  void group_display_reset();                                                     \
  void group_display_dock();                                                      \
  /* hint buttons */                                                              \
  void hint_buttons_clear_all();                                                  \
  void hint_buttons_setup_button(const char *name, const char *data);             \
  void hint_buttons_set_disconnected_defaults();                                  \
  void hint_buttons_flash();                                                      \
  /* function keys */                                                             \
  void fkey_manager_setup_button(const char *name, const char *data);             \
  void fkey_manager_set_active(int on);                                           \
  /* popup windows: the display of the window with that name, or NULL */          \
  void popup_manager_create_window(const char *data);                             \
  zorv_ansi_display *popup_manager_find_display(const char *name);                \
  /* Ctrl with a digit: the n-th popup */                                         \
  void popup_manager_toggle_window(int n);                                        \
  void popup_manager_change_font(zorv_glyph_font *font);                          \
  void popup_manager_flash_buttons();                                             \
  void popup_manager_regenerate_buttons();                                        \
  /* a Popups menu item: the window it names shown or hidden, or every */         \
  /* window's position reset */                                                   \
  void popup_menu_command(int id);                                                \
  /* channel window */                                                            \
  void channel_window_set_divert_channel(const char *name);                       \
  void channel_window_stop_divert();                                              \
  void channel_window_process_text(const char *run, int length);                  \
  void channel_window_clear_changed_flags();                                      \
  void channel_window_refresh_changed_panes();                                    \
  void channel_window_remove_all();                                               \
  /* the text font in force, for the channel window's panes */                    \
  void chat_panels_apply_text_font();                                             \
  /* new themes or button font: channel tabs, function keys and hint buttons */   \
  void chat_panels_regenerate();                                                  \
  /* status bar and vitals bar */                                                 \
  void status_bar_update_sky_display(const char *data);                           \
  void status_bar_set_status_icons(const char *data);                             \
  void status_bar_reset();                                                        \
  void vitals_bar_repaint();                                                      \
  void vitals_bar_reset();                                                        \
  /* one of the vitals bar's flags (exp_shown, hp_bars, enemy_shown), resized */ \
  void status_panels_set_vitals_flag(int zorv_vitals_bar::*flag, int value);      \
  /* a button-font change: the panels measure their texts again */                \
  void status_panels_button_font_changed();                                       \
  /* input line: command-history set 0 (disconnected), 1 (logging in), 2 */       \
  void input_line_select_history_set(int set);                                    \
  void input_line_print_history();                                                \
  void input_line_set_password_mode(int on);                                      \
  /* 1 while the input line lets the command entry echo a line (it is not */      \
  /* in password mode); 1 before the line exists */                               \
  int input_line_echo_allowed();

// Colour flash of a display's text.
void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data);
// Soundpack.
void soundpack_parse_audio_tag(const char *data);

#endif
