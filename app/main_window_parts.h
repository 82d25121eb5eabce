#ifndef APP_MAIN_WINDOW_PARTS_H
#define APP_MAIN_WINDOW_PARTS_H

// The parts of the client the main window works with but does not build
// itself: the main output, the game connection's step, the command entry,
// the configuration file, the audio output and the panels' store. The
// application object passes its client_parts (client_parts.h) to the main
// window's constructor; a test of the window alone may pass a class of its
// own.

// The settings the main window reads: the current character record's values
// and the system-wide ones it needs for its layout and its status report.
struct zorv_mw_settings
{
  int system_audio;
  int voting_reminders;
  int cmd_separator;
  int direction_button_enable;
  int hint_button_enable;
  int fkey_button_display;
  int status_bar;
  int sky_bar;
  int exp_display;
  int hpbar_enable;
  int enemy_hpbar_enable;
  int popup_display;
  int group_status_display;  // 0 off, 1 vertical, 2 horizontal
  int current_layout;        // 0 Embedded, 1 Left Top, 2 Left Bottom
  int automap_display;
  int automap_docked;
  int channel_window_enable;
  int channel_window_height;  // percent
  int channel_window_dupe;
  int colorflash_enable;
  int font_colors_setting;
  int current_theme;
  int current_background_theme;
  int theme_bg_setting;
  int input_height;
};

// The values of a fresh record and a fresh system configuration, taken from
// the configuration's defaults tables (vconfig.cpp, system_config.cpp).
void zorv_mw_settings_defaults(zorv_mw_settings *out);

class game_session;
class main_menus;
class panel_set;

class main_window_parts
{
 public:
  virtual ~main_window_parts() = default;
  // The window has made its pieces: the parts that act on them use them
  // from here on. Only the window and what it owns call the parts, so
  // they are never called once it is gone.
  virtual void attach(panel_set &, game_session &, main_menus &) {}

  // Main output: adds text (the one path for say and the pending messages).
  virtual void output_add_text(const char *text) = 0;
  // Unlocks the scrollback, resets the colours and adds "\n".
  virtual void output_begin_system_message() = 0;
  virtual void output_redraw() = 0;
  // 1 when the main output holds a line without its newline yet.
  virtual int output_has_partial_line() = 0;
  // Hands that line to the output's line hook.
  virtual void output_flush_line() = 0;

  // Game connection: the tick's connection step (first_tick is 1 once).
  virtual void connection_tick(int first_tick) = 0;
  // Sends one line to the game (a newline is added by the connection).
  virtual void connection_send_line(const char *line) = 0;
  // The command-line entry, for lines the client makes itself.
  virtual void process_command_line(const char *line, int local_echo) = 0;
  // The exit confirmation of the close request.
  virtual void verify_program_exit() = 0;

  // Configuration: saves the system file and the character files; 1 on success.
  virtual int save_system_config() = 0;

  // Audio output.
  virtual int start_audio() = 0;
  virtual void release_audio() = 0;

  // Panels.
  virtual void save_popup_geometry() = 0;    // every popup's position and size
  virtual void destroy_popup_windows() = 0;  // geometry saved first
  virtual void status_bar_ping_sample(int milliseconds) = 0;
  virtual void status_bar_refresh() = 0;
};

// The settings now in force, as one snapshot: the current record's values
// (a fresh record's without one) and the system-wide ones. This is the
// window's own way of reading what it lays out, draws its background from
// and reports in the status line; its panels ask their panel_host instead
// (window_panel_host.h), which reads the same record.
void mw_read_settings(zorv_mw_settings *out);

#endif
