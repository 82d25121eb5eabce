#ifndef APP_MAIN_WINDOW_LINKS_H
#define APP_MAIN_WINDOW_LINKS_H

// The parts of the client the main window works with but does not build
// itself: the main output, the game connection's step, the command entry,
// the configuration file, the audio output and the panels' store. The
// application object passes its client_parts to the main window's constructor; a test
// of the window alone may pass a class of its own.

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

class zorv_mw;

class main_window_parts
{
 public:
  virtual ~main_window_parts() = default;
  // Main output: adds text (the one path for say and the pending messages).
  virtual void output_add_text(zorv_mw &mw, const char *text) = 0;
  // Unlocks the scrollback, resets the colours and adds "\n".
  virtual void output_begin_system_message(zorv_mw &mw) = 0;
  virtual void output_redraw(zorv_mw &mw) = 0;
  // 1 when the main output holds a line without its newline yet.
  virtual int output_has_partial_line(zorv_mw &mw) = 0;
  // Hands that line to the output's line hook.
  virtual void output_flush_line(zorv_mw &mw) = 0;

  // Game connection: the tick's connection step (first_tick is 1 once).
  virtual void connection_tick(zorv_mw &mw, int first_tick) = 0;
  // Sends one line to the game (a newline is added by the connection).
  virtual void connection_send_line(zorv_mw &mw, const char *line) = 0;
  // The command-line entry, for lines the client makes itself.
  virtual void process_command_line(zorv_mw &mw, const char *line, int local_echo) = 0;
  // The exit confirmation of the close request.
  virtual void verify_program_exit(zorv_mw &mw) = 0;

  // Configuration: saves the system file and the character files; 1 on success.
  virtual int save_system_config() = 0;

  // Audio output.
  virtual int start_audio() = 0;
  virtual void release_audio() = 0;

  // Panels.
  virtual void save_popup_geometry(zorv_mw &mw) = 0;    // every popup's position and size
  virtual void destroy_popup_windows(zorv_mw &mw) = 0;  // geometry saved first
  virtual void status_bar_ping_sample(zorv_mw &mw, int milliseconds) = 0;
  virtual void status_bar_refresh(zorv_mw &mw) = 0;
};

// The program's own parts; a test may derive from it to watch one of them.
class client_parts : public main_window_parts
{
 public:
  void output_add_text(zorv_mw &mw, const char *text) override;
  void output_begin_system_message(zorv_mw &mw) override;
  void output_redraw(zorv_mw &mw) override;
  int output_has_partial_line(zorv_mw &mw) override;
  void output_flush_line(zorv_mw &mw) override;
  void connection_tick(zorv_mw &mw, int first_tick) override;
  void connection_send_line(zorv_mw &mw, const char *line) override;
  void process_command_line(zorv_mw &mw, const char *line, int local_echo) override;
  void verify_program_exit(zorv_mw &mw) override;
  int save_system_config() override;
  int start_audio() override;
  void release_audio() override;
  void save_popup_geometry(zorv_mw &mw) override;
  void destroy_popup_windows(zorv_mw &mw) override;
  void status_bar_ping_sample(zorv_mw &mw, int milliseconds) override;
  void status_bar_refresh(zorv_mw &mw) override;
};


// The settings now in force, as one snapshot: the current record's values
// (a fresh record's without one) and the system-wide ones. This is the
// window's own way of reading what it lays out, draws its background from
// and reports in the status line; its panels ask their panel_host instead
// (window_panel_host.h), which reads the same record.
void mw_read_settings(zorv_mw_settings *out);

#endif
