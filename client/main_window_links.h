#ifndef CLIENT_MAIN_WINDOW_LINKS_H
#define CLIENT_MAIN_WINDOW_LINKS_H

// The main window's calls into parts of the client that are built beside
// it: the main output, the game connection, the configuration, the audio
// output and the panels. Each entry starts empty (NULL); the part that
// provides the service sets it at start-up, and until then the main window
// goes on without it (nothing is written, sent or saved).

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

// The values of a fresh record and a fresh system configuration.
void zorv_mw_settings_defaults(zorv_mw_settings *out);

struct zorv_mw_links
{
  // Main output: adds text (the one path for say and the pending messages).
  void (*output_add_text)(const char *text);
  // Unlocks the scrollback, resets the colours and adds "\n".
  void (*output_begin_system_message)();
  void (*output_redraw)();
  // 1 when the main output holds a line without its newline yet.
  int (*output_has_partial_line)();
  // Hands that line to the output's line hook.
  void (*output_flush_line)();

  // Game connection: the tick's connection step (first_tick is 1 once).
  void (*connection_tick)(int first_tick);
  // Sends one line to the game (a newline is added by the connection).
  void (*connection_send_line)(const char *line);
  // The command-line entry, for lines the client makes itself.
  void (*process_command_line)(const char *line, int local_echo);
  // The exit confirmation of the close request; without it the close
  // goes straight to the shutdown countdown.
  void (*verify_program_exit)();

  // Configuration: fills the settings (without it: the defaults).
  void (*read_settings)(zorv_mw_settings *out);
  // Saves the system file and the character files; 1 on success.
  int (*save_system_config)();
  void (*set_system_audio)(int on);

  // Audio output.
  int (*start_audio)();
  void (*release_audio)();

  // Panels.
  void (*save_popup_geometry)();     // every popup's position and size
  void (*destroy_popup_windows)();   // geometry saved first
  void (*status_bar_ping_sample)(int milliseconds);
  void (*status_bar_refresh)();
};

extern zorv_mw_links mw_links;

// The settings now in force.
void mw_read_settings(zorv_mw_settings *out);

#endif
