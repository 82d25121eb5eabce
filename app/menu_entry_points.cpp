// The main window's menu commands as its own entry points: each calls into
// the menus it owns (main_menus.h), where the work is.
#include "main_window.h"
#include "main_window_parts.h"

// Each method here holds no logic of its own. It forwards to menu_set, either directly or through
// one of its groups: file, view, help or panel_config.
void zorv_mw::menu_event(wxCommandEvent &event) { menu_set.menu_event(event); }
// File menu commands, including the exit and disconnect confirmations, go to menu_set.file().
void zorv_mw::menu_connect() { menu_set.file().menu_connect(); }
void zorv_mw::menu_disconnect() { menu_set.file().menu_disconnect(); }
void zorv_mw::menu_save_logfile() { menu_set.file().menu_save_logfile(); }
void zorv_mw::menu_clear_scrollback() { menu_set.file().menu_clear_scrollback(); }
void zorv_mw::menu_file_save_and_quit() { menu_set.file().menu_file_save_and_quit(); }
void zorv_mw::menu_exit() { menu_set.file().menu_exit(); }
void zorv_mw::verify_program_exit() { menu_set.file().verify_program_exit(); }
void zorv_mw::verify_disconnect() { menu_set.file().verify_disconnect(); }
// Layout, group display and default preference choices go to menu_set itself rather than to a
// group.
void zorv_mw::menu_layout_embedded() { menu_set.menu_layout_embedded(); }
void zorv_mw::menu_layout_left_top() { menu_set.menu_layout_left_top(); }
void zorv_mw::menu_layout_left_bottom() { menu_set.menu_layout_left_bottom(); }
void zorv_mw::menu_group_off() { menu_set.menu_group_off(); }
void zorv_mw::menu_group_vertical() { menu_set.menu_group_vertical(); }
void zorv_mw::menu_group_horizontal() { menu_set.menu_group_horizontal(); }
void zorv_mw::menu_use_default_preferences() { menu_set.menu_use_default_preferences(); }
// Colour, font, automap, map size, input height and channel height commands go to menu_set.view().
// The id-taking ones pass the menu id through unchanged.
void zorv_mw::menu_button_color(int id) { menu_set.view().menu_button_color(id); }
void zorv_mw::menu_background_color(int id) { menu_set.view().menu_background_color(id); }
void zorv_mw::menu_background_style(int id) { menu_set.view().menu_background_style(id); }
void zorv_mw::menu_default_colors() { menu_set.view().menu_default_colors(); }
void zorv_mw::menu_font_colors(int id) { menu_set.view().menu_font_colors(id); }
void zorv_mw::font_bigger() { menu_set.view().font_bigger(); }
void zorv_mw::font_smaller() { menu_set.view().font_smaller(); }
void zorv_mw::menu_change_font() { menu_set.view().menu_change_font(); }
void zorv_mw::menu_change_button_font() { menu_set.view().menu_change_button_font(); }
void zorv_mw::toggle_automap() { menu_set.view().toggle_automap(); }
void zorv_mw::menu_toggle_docked_map() { menu_set.view().menu_toggle_docked_map(); }
void zorv_mw::menu_map_size(int id) { menu_set.view().menu_map_size(id); }
void zorv_mw::increase_map_size() { menu_set.view().increase_map_size(); }
void zorv_mw::decrease_map_size() { menu_set.view().decrease_map_size(); }
void zorv_mw::input_height_smaller() { menu_set.view().input_height_smaller(); }
void zorv_mw::input_height_bigger() { menu_set.view().input_height_bigger(); }
void zorv_mw::channel_height_bigger() { menu_set.view().channel_height_bigger(); }
void zorv_mw::channel_height_smaller() { menu_set.view().channel_height_smaller(); }
// Web page, keyboard help, in-game help and version commands go to menu_set.help().
void zorv_mw::menu_web_page(int id) { menu_set.help().menu_web_page(id); }
void zorv_mw::show_keyboard_help() { menu_set.help().show_keyboard_help(); }
void zorv_mw::menu_basic_commands() { menu_set.help().menu_basic_commands(); }
void zorv_mw::menu_more_commands() { menu_set.help().menu_more_commands(); }
void zorv_mw::show_version() { menu_set.help().show_version(); }
// "config" tag data is passed whole to menu_set.panel_config(), which parses it.
void zorv_mw::config_cmd_process(const char *data) { menu_set.panel_config().config_cmd_process(data); }
// Returns a reference to the window's own menu_set member, so it is valid only while the window
// exists.
main_menus &zorv_mw::the_menus() { return menu_set; }

// Redraws the main output through parts, with no arguments.
void zorv_mw::redraw_output() { parts.output_redraw(); }
