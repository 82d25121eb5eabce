#ifndef APP_MAIN_WINDOW_H
#define APP_MAIN_WINDOW_H

// The main window and what it owns. Index: which class and file holds what.
//
//   zorv_mw             main_window.h/.cpp     the frame: construction, layout, themes and fonts
//                                              applied, focus, the entry points below; itself the
//                                              tags' window side, the gathered effects' host,
//                                              the clock's window, the session's window, the
//                                              menus' window and the settings' window side
//                       main_window_background.cpp  the background rebuilt and painted, its link
//                                              (its picture: main_background.cpp)
//                       deferred_effects.cpp   effects gathered during a tick, saves spaced
//                       main_window_popups.cpp the "&Popups" menu (popup_owner)
//   game_session        game_session.h/.cpp    the connection (owned), parser state, game
//                                              state, password mode, where text goes
//   tag_dispatcher      tag_dispatcher.h/.cpp  each tag to its receiver (owned by the window, made
//                                              last; the session is given it)
//   tag_receivers       tag_receivers.h        the dispatcher's sides: display_tags, map_tags,
//                                              status_tags, chat_tags (own headers), window_tags,
//                                              sound_tags, ping_tags, config_tags,
//                                              config_save_request; panel_tags.h: a panel side's rows
//   command_line        command_line.h/.cpp    every line that leaves; the "//" commands
//   session_peers       session_peers.h        what the session and its command entry are given:
//                                              client_output (main output side), input_line_modes
//                                              (input_panel), session_chat (chat_panels),
//                                              session_window and command_window (the window)
//   panel_set           panel_set.h/.cpp       every panel by its class; the main output; placing
//   main_output_side    main_output_side.h/.cpp  the displays as the tags act on them (the tags'
//                                              display side); the client's one route to the
//                                              main output (client_output.h)
//   automap_panels      automap_panels.h/.cpp  direction pad, automap panel, map frame (map side)
//   status_panels       status_panels.h/.cpp   status bar, vitals bar, group display, popups
//                                              (status side)
//   chat_panels         chat_panels.h/.cpp     channel window, function keys, hint buttons (chat side)
//   input_panel         input_panel.h/.cpp     input window and input line
//   main_window_timers  main_window_timers.h/.cpp  tick, pace, ping, saves, shutdown, signal exit;
//                                              given clock_window (the window), clock_game (the
//                                              session), client_output (the main output side),
//                                              clock_panels (the status side) and the parts
//   config_store        config/config_store.h  every change of a setting; made after the menus,
//                                              given setting_receivers (config/setting_effects.h):
//                                              menu_settings (main_menus), audio_switch (the
//                                              parts), status_report_flag (game_session),
//                                              status_settings and popup_places (status_panels),
//                                              map_settings (automap_panels), chat_settings
//                                              (chat_panels), window_settings (the window)
//   main_menus          main_menus.h/.cpp      the menu bar, every menu id's command, the toggles;
//                       file_commands, view_commands, help_commands, panel_config_commands
//                       (its command classes)
//   window_host_holder  window_host_holder.h   the panels' panel_peers (a base, so it outlives the
//                                              window's members): settings (panel_settings_view),
//                                              command entry (game_session), main output
//                                              (main_output_side), channel pane (chat_panels),
//                                              input paste (input_panel), status bar redraw
//                                              (status_panels), the window's actions
//                                              (window_panel_host); stand-ins
//                                              from the destructor on
//   window_panel_host   window_panel_host.h/.cpp  what only the window does for its panels: focus,
//                                              key commands, clipboard, web address, map cell
//                                              size
//   menu_peers          menu_peers.h           the menus' sides, each its own header: menu_output
//                                              (main_output_side), menu_window (the window), menu_panels, panel_flashes
//                                              (panel_set), menu_game (game_session), menu_clock
//                                              (main_window_timers)
//
// The window's named entry points and where each lives. zorv_mw keeps those
// the program calls on it: the event handlers (OnResize, OnTimer,
// send_ping_handler, save_timer_handler, close_handler, focus_handler,
// repaint_handler, erase_handler, link_click_handler, menu_event);
// delayed_initialization, start_game_session, constructed; its owners'
// accessors (session, panels, timers, settings_store, deferred,
// the_menus); layout_panels, apply_themes, apply_text_font,
// apply_button_font, apply_layout, apply_scrollbar_setting, repaint (with
// layout_and_refresh, the settings' window side), rebuild_background,
// redraw_output, fit_first_window,
// show_automap, toggle_popup_window; say, begin_system_message;
// focus_input_line, transfer_focus_main; the tags' window side
// (say, character_named, show_playing_panels, group_update); the gathered
// effects' host (set_title, layout_and_refresh, apply_record,
// group_display_dock, save_config); the clock's window (constructed,
// fit_first_window, focus_input_line, destroy_window, verify_program_exit,
// which asks its File menu); the session's window (bell, reset_game_panels,
// show_disconnected_panels) and its command entry's (show_keyboard_help,
// show_version: its help menu's; send_ping, shut_down: its clock's);
// popup_menu_command and
// the popup_owner items (add_popup_menu_item, check_popup_menu_item,
// reset_popups_menu, release_output_target); the menus' window
// (dialog_parent, layout_panels, popup_menu_command). The tests alone read
// background_bitmap, background_size, saved_client_size, popup_menu_items
// and set set_constructed. The others are their owners',
// called there and nowhere through the window:
//   game_session        is_connected, send_line, client_line, connect_to_server (the
//                       typed "ssl_connect" too), disconnect, on_disconnected,
//                       socket_tick, reset_connection_state, enter_password_mode,
//                       leave_password_mode; socket_process_rx_text is its
//                       process_rx_text, socket_update_start_connection_status
//                       its report_status
//   command_line        process_command_line is its process; send_break, send_abort
//   tag_dispatcher      process_tagged_data
//   main_window_timers  queue_message, launch_pending_url, shutdown (shutdown_step),
//                       ping_reply (the tags' ping side)
//   file_commands       menu_connect, menu_disconnect, menu_save_logfile,
//                       menu_clear_scrollback, menu_file_save_and_quit, menu_exit,
//                       verify_program_exit, verify_disconnect
//   main_menus          choose_setting_value (every radio item, config/setting_menus.h),
//                       menu_use_default_preferences, enable_map_size_items; every
//                       menu_toggle_* is a row of its toggle table; menu_popups_* go to
//                       popup_menu_command
//   view_commands       menu_default_colors, menu_font_colors,
//                       announce_font_colors, font_bigger, font_smaller,
//                       menu_change_font, menu_change_button_font, toggle_automap,
//                       menu_toggle_docked_map, menu_map_size, increase_map_size,
//                       decrease_map_size, set_automap_display, input_height_*,
//                       channel_height_*
//   help_commands       menu_web_page, show_keyboard_help, menu_basic_commands,
//                       menu_more_commands, show_version, print_separator_line
//   panel_config_commands  config_cmd_process (the tags' config side) and its parse_cmd_*
//   automap_panels      dock_automap (automap_dock)
//   status_panels       dock_group_display (group_display_dock)
//   status_panels       refresh_status_bar (add_ping_sample, the clock's),
//                       redraw_status_bar (status_bar_redraw)
//   input_panel         print_history (input_line_print_history),
//                       paste_into_input (input_paste)
//   main_output_side    the panels' main output: scroll_up, scroll_down, page_up,
//                       page_down, lock_scrollback, unlock_scrollback,
//                       output_is_following, output_has_selection,
//                       output_clear_selection (main_output_control)
//   chat_panels         channel_is_following, channel_set_following,
//                       channel_clear_selection (channel_pane)
//   game_session        send_typed_line, send_client_line, send_game_line,
//                       send_break, send_abort (panel_commands)
//   window_panel_host   run_key_action (panel_window)

#include <stdint.h>

#include <memory>

#include <wx/timer.h>

#include "config_store.h"
#include "deferred_effects.h"
#include "window_host_holder.h"
#include "window_panel_host.h"
#include "channel_divert_flag.h"
#include "game_session.h"
#include "main_window_parts.h"
#include "main_window_timers.h"
#include "main_background.h"
#include "main_menus.h"
#include "menu_window.h"
#include "panel_set.h"
#include "popup_manager.h"
#include "tag_dispatcher.h"
#include "tag_receivers.h"
#include "session_peers.h"
#include "zorv_frame.h"

class wxDialog;
class wxMenuBar;
class zorv_ansi_display;
class zorv_bitmap;
struct zorv_mw_settings;
struct zorv_system_config;

// The new window is kept inside the work area for its first 5 seconds
// (of the clock: the tick slows down while nothing happens).
#define MW_FIRST_FIT_MS 5000

// The one main window: owns the game session, the panels, the menus, the
// timers and the configuration store. It holds its panels' peers, the
// owner of its popups and the settings' window side (layout, fonts, themes)
// from its construction on; parts are the pieces it works with but does
// not build.
// Nothing reaches it through a global: the start-up makes it and hands it to
// what needs it.
class zorv_mw : public window_host_holder,
                public zorv_frame,
                public popup_owner,
                public window_tags,
                public deferred_effects_host,
                public clock_window,
                public session_window,
                public command_window,
                public menu_window,
                public window_settings
{
 public:
  // ---- Construction ----
  // settings: the store of settings the window's parts read and change.
  zorv_mw(zorv_system_config &settings, main_window_parts &parts, const wxString &title, const wxPoint &position,
          const wxSize &size);
  ~zorv_mw() override;
  // Builds the panels, menus, dialogs and timers once the frame exists.
  void delayed_initialization();
  // Reads the program settings, makes the main output and the connection.
  // Once, by the start-up, after the delayed initialization.
  void start_game_session();
  // 1 once the delayed initialization is nearly done: until then the tick
  // and size events do nothing.
  int constructed() const override { return main_window_constructed; }
  void set_constructed(int value) { main_window_constructed = value; }

  // ---- What it owns ----
  game_session &session() { return game; }
  panel_set &panels() { return panel_parts; }
  main_window_timers &timers() { return clock; }
  // Every change of a setting goes through the store; its effects go to
  // the parts that do them, the window's own to its settings side below.
  config_store &settings_store() { return config; }
  // What the tags ask of the window during a tick (deferred_effects.h).
  deferred_effects &deferred() { return gathered; }

  // ---- Layout, themes and fonts ----
  // The applies below, repaint and layout_and_refresh are also the
  // settings' window side (window_settings, setting_effects.h).
  // Lays the panels out at once, or, while the tick reads the connection,
  // once when the reading is over (deferred_effects.h).
  void layout_panels() override;
  void apply_themes(int rebuild) override;
  // The text font to the main output, the input line, the popups and the
  // channel window, laid out again on the new character grid.
  void apply_text_font() override;
  // The button font to every panel that draws buttons or labels.
  void apply_button_font() override;
  // Shows or hides the main output's scroll bar as the setting says, at once.
  void apply_scrollbar_setting() override;
  // The layout choice: the automap and the group display docked where it
  // puts them, then layout and repaint.
  void apply_layout() override;
  // The whole window drawn again (the bars of the group display and the
  // vitals bar follow a setting that only changes how they are drawn).
  void repaint() override { Refresh(true); }
  // Ctrl with a digit: the n-th popup window (1 to 10), while playing.
  void toggle_popup_window(int n);
  void show_automap();
  // While the window is new: its outer size stays inside the work area.
  void fit_first_window() override;
  // The window goes (the toolkit destroys it when its events are over).
  void destroy_window() override;
  void verify_program_exit() override;
  // The client size last laid out (-1 before the first).
  wxSize saved_client_size() const { return wxSize(saved_client_width, saved_client_height); }

  // ---- The main output ----
  void say(const char *text) override;
  void begin_system_message();

  // ---- What the tags ask of the window itself ----
  // The title and the record of the character the game logged in.
  void character_named(const char *name) override;
  void show_playing_panels() override;
  // A changed group display is docked again and laid out.
  void group_update(const char *data) override;

  // ---- What the game session asks of the window itself (session_peers.h) ----
  void bell() override;
  void reset_game_panels() override;
  void show_disconnected_panels() override;
  // The "//" commands' help, version, ping and exit: its menus' and clock's.
  void show_keyboard_help() override;
  void show_version() override;
  void send_ping() override;
  void shut_down() override;

  // ---- What the effects gathered in a tick finally do (deferred_effects.h) ----
  void set_title(const char *title) override;
  void layout_and_refresh() override;
  void apply_record() override;
  void group_display_dock() override;
  int save_config() override;

  // ---- Focus ----
  void focus_input_line() override;
  // Gives the keyboard focus back to the input line after a click into one
  // of this window's panels (else to the clicked window's parent); 1 when
  // the focus was moved.
  int transfer_focus_main(wxWindow *window);

  // ---- Event handlers (also called directly by tests) ----
  void OnResize(wxSizeEvent &event);
  void focus_handler(wxFocusEvent &event);
  void repaint_handler(wxPaintEvent &event);
  void erase_handler(wxEraseEvent &event);

  // ---- Timers and shutdown: the event table's timers and the named
  // entries; the rest (tick, ping, open_url, shutdown) is timers() ----
  void OnTimer(wxTimerEvent &event);
  void send_ping_handler(wxTimerEvent &event);
  void save_timer_handler(wxTimerEvent &event);
  void close_handler(wxCloseEvent &event);

  // ---- Popups (main_window_popups.cpp) ----
  // A Popups menu item: the window it names shown or hidden, or every
  // window's position reset.
  void popup_menu_command(int id) override;
  int popup_menu_items() const { return popup_menu_item_count; }
  void add_popup_menu_item(const char *name) override;
  void reset_popups_menu() override;
  void check_popup_menu_item(const char *name, int flag) override;
  void release_output_target(zorv_ansi_display *display) override;

  // ---- Menus (main_menus.h) ----
  // The event table's entry for every menu id.
  void menu_event(wxCommandEvent &event);
  // The menus, their marks, their dialogs and the command of every id.
  main_menus &the_menus();
  // The menus' dialogs are the window's children.
  wxWindow &dialog_parent() override { return *this; }

  // ---- The main output and the background (main_window_background.cpp) ----
  void redraw_output();
  void rebuild_background(int force);
  void link_click_handler(wxMouseEvent &event);
  zorv_bitmap *background_bitmap() { return background.get(); }
  wxSize background_size() const { return wxSize(background_width, background_height); }

 private:
  main_window_parts &parts;
  // The health, experience and enemy figures: the tags write them through
  // the session, the vitals bar draws them.
  zorv_vitals_values vitals_figures{};
  // Whether a channel diverts received text: the chat side and the session
  // are each given it.
  channel_divert_flag divert_flag;
  // Made before the session, which is given its main output, input line and
  // chat side.
  panel_set panel_parts;
  game_session game;
  // Made before the clock, which is given it.
  deferred_effects gathered;
  main_window_timers clock;
  // The menu bar, the menu commands and their dialogs.
  main_menus menu_set;
  // Made after every receiver of the settings' effects: the menus, the
  // session's status report flag, the panels' sides and the parts' audio.
  config_store config;
  // What only the window does for its panels.
  window_panel_host panel_actions;
  // Each tag to its receiver: made last, when every receiver exists; the
  // session above is given it and uses it only once text arrives.
  tag_dispatcher dispatcher;

  std::unique_ptr<zorv_bitmap> background;
  int background_width;
  int background_height;
  // The style and theme the background was painted with (-1 before).
  int background_style;
  int background_theme_id;
  int link_x, link_y, link_width, link_height;
  int saved_client_width;
  int saved_client_height;
  int popup_menu_item_count;
  int main_window_constructed;
  // Until when (monotonic ms) the new window is kept inside the work area.
  int64_t first_fit_until_ms;
  // The window's place and size when it was last fitted: the work area is
  // asked again (a round trip to the X server) only when they change.
  wxRect first_fit_checked;

  wxDECLARE_EVENT_TABLE();
};

#endif
