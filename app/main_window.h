#ifndef APP_MAIN_WINDOW_H
#define APP_MAIN_WINDOW_H

#include <stdint.h>

#include <wx/timer.h>

#include "display_wiring.h"
#include "config_store.h"
#include "deferred_effects.h"
#include "main_window_effects.h"
#include "menu_commands.h"
#include "popup_manager.h"
#include "stream_parser.h"
#include "tag_receivers.h"
#include "text_buffer.h"
#include "tick_sleep.h"
#include "zorv_frame.h"

class wxDialog;
class wxMenuBar;
class zorv_ansi_display;
class zorv_bitmap;
class zorv_embedded_window;
class zorv_input_window;
class zorv_line_edit;
class zorv_panel_group;
class zorv_automap_window;
class zorv_channel_window;
class zorv_direction_buttons;
class zorv_fkey_manager;
class zorv_glyph_font;
class zorv_group_display;
class zorv_hint_buttons;
class zorv_status_bar;
class zorv_vitals_bar;
class remote_server;
struct zorv_mw_settings;
class main_window_parts;

#define MW_TICK_TIMER_ID 112
#define MW_PING_TIMER_ID 113
#define MW_SAVE_TIMER_ID 114
#define MW_TICK_MS 20
// The new window is kept inside the work area for its first 5 seconds
// (of the clock: the tick slows down while nothing happens).
#define MW_FIRST_FIT_MS 5000
#define MW_PING_MS 15000
#define MW_SAVE_MS 300000
#define MW_SHUTDOWN_TICKS 10
// A partial line goes to the line hook on this many consecutive ticks.
#define MW_PARTIAL_LINE_TICKS 3

// Where a line for the command entry came from: lines the game supplied
// (hint buttons, popup commands) never run a "//" client command.
#define LINE_FROM_PLAYER 0
#define LINE_FROM_CLIENT 1
#define LINE_FROM_GAME 2

// Game states.
#define GAME_STATE_NOT_LOGGED_IN 0
#define GAME_STATE_CREATING 1
#define GAME_STATE_PLAYING 2
#define GAME_STATE_LOGGING_OFF 3

#define PENDING_URL_SIZE 1024

// The one main window: owns the panels, menus, dialogs, timers and the game
// connection, and holds the client's shared state. Panels that are not built
// yet stay NULL and the layout leaves their places empty. It is the host of
// its panels, the owner of its popups and the receiver of every setting's
// effect from its construction on; parts are the pieces it works with but
// does not build. Nothing reaches it through a global: the start-up makes
// it and hands it to what needs it.
class zorv_mw : public window_host_holder, public zorv_frame, public popup_owner
{
 public:
  zorv_mw(main_window_parts &parts, const wxString &title, const wxPoint &position, const wxSize &size);
  ~zorv_mw() override;
  // Builds the panels, menus, dialogs and timers once the frame exists.
  void delayed_initialization();

  // Lays the panels out at once, or, while the tick reads the connection,
  // once when the reading is over (deferred_effects.h).
  void layout_panels();
  void apply_themes(int rebuild);
  // The text font to the main output, the input line, the popups and the
  // channel window, laid out again on the new character grid.
  void apply_text_font();
  // The button font to every panel that draws buttons or labels.
  void apply_button_font();
  // Shows or hides the main output's scroll bar as the setting says, at once.
  void apply_scrollbar_setting();
  // The layout choice: the automap and the group display docked where it
  // puts them, then layout and repaint.
  void apply_layout();
  // Ctrl with a digit: the n-th popup window (1 to 10), while playing.
  void toggle_popup_window(int n);

  // Services for the panels.
  void say(const char *text);
  void begin_system_message();
  void queue_message(const char *text);
  // Starts the browser with the URL; on failure queues the apology. 1 on success.
  int launch_pending_url(const char *url);
  // Keeps a clicked link for the next tick, outside the mouse handler.
  void open_url(const char *url);
  void ping_reply();
  // The "//ping" command and the ping timer.
  void send_ping();
  // The quit commands, dialogs and menu: starts the shutdown countdown.
  void system_shutdown_handler();
  void send_client_status();
  // Saves the configuration and the popups' geometry, then ends the
  // process as the recorded termination signal asks (status 6).
  [[noreturn]] void exit_for_signal(int signal_number);

  // The requests the game's tags gather during a tick (deferred_effects.h):
  // each happens at once when nothing gathers.
  void set_title_soon(const char *title);
  void apply_record_soon();
  void group_dock_soon();
  // A save the game caused: done on a later tick, spaced by MW_SAVE_GAP_MS.
  void request_config_save();
  // Carries out what was gathered; the tick calls it after each reading.
  void run_deferred_effects();
  // Every save of the configuration goes through here: parts' save, noted.
  int save_config_now();

  // Handlers (also called directly by tests).
  void OnTimer(wxTimerEvent &event);
  void tick();
  // Something happened outside the tick (an event): back to the 20 ms pace.
  void wake_ticks();
  void take_background_notices();
  void send_ping_handler(wxTimerEvent &event);
  void save_timer_handler(wxTimerEvent &event);
  void close_handler(wxCloseEvent &event);
  void OnResize(wxSizeEvent &event);
  void focus_handler(wxFocusEvent &event);
  void repaint_handler(wxPaintEvent &event);
  void erase_handler(wxEraseEvent &event);

  void focus_input_line();
  // Gives the keyboard focus back to the input line after a click into one
  // of this window's panels (else to the clicked window's parent); 1 when
  // the focus was moved.
  int transfer_focus_main(wxWindow *window);

  // Game connection, stream parser, tag dispatcher and command entry
  // (remote_server.h, stream_parser.h, tag_dispatcher.h, command_line.cpp).
  int is_connected();
  void send_line(const char *text);
  void send_raw(const char *data, int length);
  void connect_to_server(int port);
  void ssl_connect(int port);
  void disconnect(const char *reason);
  void on_disconnected(const char *message);
  void socket_tick();
  void reset_connection_state();
  void socket_update_start_connection_status(int status, const char *reason = NULL);
  void socket_process_rx_text(const char *bytes, int length);
  void process_tagged_data(const char *name, const char *data, int length);
  void route_received_text(const char *run, int length);
  void popup_not_found();
  int process_command_line(const char *line, int echo, int source = LINE_FROM_PLAYER);
  void show_client_commands();
  void show_debug_settings();
  void set_debug_level(const char *argument);
  void set_debug_filename(const char *argument);
  void enter_password_mode();
  void leave_password_mode();
  void send_break();
  void send_abort();
  void print_history();
  void show_automap();
  void config_cmd_process(const char *data);
  // The main output as a text display (NULL before it exists).
  zorv_ansi_display *main_display();
  // 1 while the input line is in password mode (the game turned echo off).
  int game_password_mode();

  // This window's panels by their own classes (NULL before they exist).
  zorv_status_bar *the_status_bar();
  zorv_vitals_bar *the_vitals_bar();
  zorv_group_display *the_group_display();
  zorv_popup_manager *the_popup_manager();
  zorv_automap_window *automap_window();
  zorv_direction_buttons *direction_buttons();
  zorv_channel_window *the_channel_window();
  zorv_fkey_manager *the_fkey_manager();
  zorv_hint_buttons *the_hint_buttons();

  // The panels' entry points of the tags, the connection flows and the
  // client commands (tag_receivers.h).
  ZORV_MW_PANEL_ENTRY_DECLARATIONS

  // The "&Popups" menu and the output target, for the popups (popup_manager.cpp).
  void add_popup_menu_item(const char *name) override;
  void reset_popups_menu() override;
  void check_popup_menu_item(const char *name, int flag) override;
  void release_output_target(zorv_ansi_display *display) override;

  // Menus, their commands, the "config" tag commands, the background (menu_commands.h).
  ZORV_MW_MENU_COMMAND_DECLARATIONS

  main_window_parts &parts;
  window_setting_effects effects;
  // Every change of a setting goes through here; its effects come back to
  // this window.
  config_store config;
  zorv_rx_state rx_state;
  wxTimer tick_timer;
  wxTimer save_timer;
  wxTimer ping_timer;
  // The tick's pace: asleep while nothing happens (idle_wakeup.h).
  tick_sleep pacing;
  int64_t last_ping_time;
  int ping_in_flight;
  wxMenuBar *menu_bar;
  remote_server *game_connection;
  zorv_input_window *input_window;
  zorv_line_edit *input_line;
  wxWindow *main_output;
  zorv_ansi_display *output_target;
  zorv_embedded_window *group_display;
  zorv_embedded_window *vitals_bar;
  zorv_embedded_window *status_bar;
  zorv_embedded_window *automap_panel;
  wxFrame *map_frame;
  zorv_popup_manager *popup_manager;
  zorv_panel_group *fkey_manager;
  zorv_panel_group *direction_pad;
  zorv_panel_group *hint_buttons;
  zorv_panel_group *channel_window;
  wxDialog *newbie_quit_dialog;
  wxDialog *save_quit_dialog;
  wxDialog *pgm_exit_dialog;
  wxDialog *newbie_disconnect_dialog;
  wxDialog *disconnect_dialog;
  zorv_bitmap *background;
  int background_width;
  int background_height;
  // The style and theme the background was painted with (-1 before).
  int background_style;
  int background_theme_id;
  int link_x, link_y, link_width, link_height;
  int shutdown_countdown;
  int status_report_pending;
  zorv_text_buffer pending_messages;
  int pending_messages_dirty;
  int game_state;
  int saved_client_width;
  int saved_client_height;
  int popup_menu_item_count;
  int channel_divert_active;
  int connection_started;
  // Set near the end of the delayed initialization: until then the tick and
  // size events do nothing.
  int main_window_constructed;
  // A panel gave the focus back to the input line: the next tick does it
  // again, once the click that moved it is over.
  int refocus_input_pending;
  char pending_url[PENDING_URL_SIZE];
  int pending_url_waiting;
  // Consecutive ticks on which the main output held an unfinished line.
  int partial_line_ticks;
  // The first connection step connects; the game turned echo off.
  int first_tick_done;
  // Until when (monotonic ms) the new window is kept inside the work area.
  int64_t first_fit_until_ms;
  // The window's place and size when it was last fitted: the work area is
  // asked again (a round trip to the X server) only when they change.
  wxRect first_fit_checked;
  void fit_first_window();
  int password_mode;
  deferred_effects deferred;

 private:
  void create_panels();
  void place_panels(const zorv_mw_settings &settings, int width, int height);
  void shutdown_step();
  // After a tick: asleep or awake from here on. active: the tick took in
  // packets or started something.
  void pace_ticks(int active);
  void orderly_exit();

  wxDECLARE_EVENT_TABLE();
};

void wx_center_on_parent(wxWindow *window, wxWindow *dialog);
void wx_center_window(wxWindow *window);
// The client area of the screen that shows window. A size that is not
// positive is logged under the caller's name and taken as 640 by 480.
wxRect wx_screen_area(wxWindow *window, const char *caller);
// The main window's first size: 984 x 728, cut to the screen's work area
// (what the desktop's panels leave) where that is smaller.
wxSize main_window_first_size(const wxRect &work_area);

#endif
