#ifndef APP_MAIN_WINDOW_PARTS_H
#define APP_MAIN_WINDOW_PARTS_H

// The parts of the client the main window works with but does not build
// itself: the main output, the game connection's step, the command entry,
// the configuration file, the browser, the audio output (it plays the sound
// tags) and the panels' store. The application object passes its
// client_parts (client_parts.h) to the main window's constructor, which
// hands them on to its clock and its tag dispatcher; a test of the window
// alone may pass a class of its own.

#include "character_settings.h"
#include "tag_receivers.h"

// The settings the main window reads: every setting of the character table
// (character_settings.h), from the current record, and the system-wide ones
// its status report carries.
struct zorv_mw_settings
{
  int system_audio;
  int voting_reminders;
#define MW_SETTING_FIELD(field, ...) int field;
  CHARACTER_SETTINGS(MW_SETTING_FIELD)
#undef MW_SETTING_FIELD
};

// The values of a fresh record and a fresh system configuration, taken from
// the configuration's defaults tables (vconfig.cpp, system_config.cpp).
void zorv_mw_settings_defaults(zorv_mw_settings *out);

class game_session;
class main_menus;
class panel_set;

class main_window_parts : public sound_tags
{
 public:
  virtual ~main_window_parts() = default;
  // The window has made its pieces: the parts that act on them use them
  // from here on, until the window detaches them before the pieces go
  // (main_window_parts_attachment below). Detached, those parts do nothing.
  virtual void attach(panel_set &, game_session &, main_menus &) {}
  virtual void detach() {}

  // Main output: adds text (the one path for say and the pending messages).
  virtual void output_add_text(const char *text) = 0;
  // Unlocks the scrollback, resets the colours and adds "\n".
  virtual void output_begin_system_message() = 0;
  virtual void output_redraw() = 0;
  // 1 when the main output holds a line without its newline yet.
  virtual int output_has_partial_line() = 0;
  // Hands that line to the output's line hook.
  virtual void output_flush_line() = 0;
  // Writes what the main output holds to path as an HTML log; 1 when whole.
  virtual int output_save_log(const char *path) = 0;

  // Game connection: the tick's connection step (first_tick is 1 once).
  virtual void connection_tick(int first_tick) = 0;
  // The command-line entry, for lines the client makes itself.
  virtual void process_command_line(const char *line, int local_echo) = 0;
  // The exit confirmation of the close request.
  virtual void verify_program_exit() = 0;

  // Configuration: saves the system file and the character files; 1 on success.
  virtual int save_system_config() = 0;

  // Starts the browser with the URL; 1 on success.
  virtual int start_browser(const char *url) = 0;

  // Audio output.
  virtual int start_audio() = 0;
  virtual void release_audio() = 0;
  // A sound tag: played through the soundpack.
  void sound(const char *data) override = 0;

  // Panels.
  virtual void save_popup_geometry() = 0;    // every popup's position and size
  virtual void destroy_popup_windows() = 0;  // geometry saved first
  virtual void status_bar_ping_sample(int milliseconds) = 0;
  virtual void status_bar_refresh() = 0;
};

// Holds the parts attached to the window's pieces for as long as it lives:
// a member of the window made after the pieces, so it is gone before them.
class main_window_parts_attachment
{
 public:
  main_window_parts_attachment(main_window_parts &parts, panel_set &panels, game_session &session, main_menus &menus)
      : parts(parts)
  {
    parts.attach(panels, session, menus);
  }
  ~main_window_parts_attachment() { parts.detach(); }
  main_window_parts_attachment(const main_window_parts_attachment &) = delete;
  main_window_parts_attachment &operator=(const main_window_parts_attachment &) = delete;

 private:
  main_window_parts &parts;
};

// The settings now in force, as one snapshot: a copy of what the
// configuration's settings_view reads (a fresh record's values without a
// current record), the character's and the system-wide ones. The window
// lays out, draws its background from and reports in the status line what
// this gives; its panels ask their panel_host (window_panel_host.h), which
// answers from the same view. A setting added to the table is in the
// snapshot with no more code.
void mw_read_settings(zorv_mw_settings *out);

#endif
