#ifndef DISPLAY_TOOLKIT_PANEL_HOST_H
#define DISPLAY_TOOLKIT_PANEL_HOST_H

#include <wx/string.h>

#include "character_settings.h"

class wxWindow;

// The settings of the current character a panel reads (PANEL_SETTINGS in
// character_settings.h; group_display is 0 off, 1 vertical, 2 horizontal,
// current_layout 0 Embedded, 1 Left Top, 2 Left Bottom). A panel asks its
// host for each of them; a panel used on its own gets them at once from
// whoever built it (the configuration gives a fresh record's).
struct panel_settings
{
#define PANEL_SETTING_MEMBER(accessor, field) int accessor;
  PANEL_SETTINGS(PANEL_SETTING_MEMBER)
#undef PANEL_SETTING_MEMBER
};

// What the panels, the text displays and the input line need from the
// window that holds them: the current character's settings, the game
// state, the command entry, the main output, the channel window and the
// window's own actions. The main window implements it; a panel used on its
// own (in a test of one panel) gets a panel_host_defaults, or a class
// derived from it, that its maker owns. Each panel keeps the host it was
// built with and reads every setting through it, never from the
// configuration itself.
class panel_host
{
 public:
  virtual ~panel_host() = default;

  // Settings of the current character.
#define PANEL_SETTING_ACCESSOR(accessor, field) virtual int accessor() = 0;
  PANEL_SETTINGS(PANEL_SETTING_ACCESSOR)
#undef PANEL_SETTING_ACCESSOR
  virtual void store_automap_cell_size(int size) = 0;
  // 0 not logged in, 1 creating, 2 playing, 3 logging off.
  virtual int game_state() = 0;

  // The command entry: a typed line, a line the client made (function keys,
  // the direction pad) and a line whose text came from the game (hint
  // buttons, never a "//" client command).
  virtual void send_typed_line(const char *line, int local_echo) = 0;
  virtual void send_client_line(const char *line, int local_echo) = 0;
  virtual void send_game_line(const char *line, int local_echo) = 0;
  virtual void send_break() = 0;
  virtual void send_abort() = 0;

  // A checked web address, for the window to open outside the mouse handler.
  virtual void open_url(const char *address) = 0;
  virtual int transfer_focus_main(wxWindow *from) = 0;  // 0 when declined
  virtual void paste_into_input() = 0;
  virtual void redraw_status_bar() = 0;

  // The main output.
  virtual int output_is_following() = 0;
  virtual int output_has_selection() = 0;
  virtual void output_clear_selection() = 0;
  virtual void lock_scrollback() = 0;
  virtual void unlock_scrollback() = 0;
  virtual void scroll_up(int lines) = 0;
  virtual void scroll_down(int lines) = 0;
  virtual void page_up() = 0;
  virtual void page_down() = 0;
  virtual void begin_system_message() = 0;
  virtual void say(const char *text) = 0;

  // The channel window's current pane.
  virtual int channel_is_following() = 0;
  virtual void channel_set_following(int on) = 0;
  virtual void channel_clear_selection() = 0;

  // A key of the input line that runs one of the window's commands
  // (typing_action in line_edit_services.h; argument used where noted).
  virtual void run_key_action(int action, int argument) = 0;

  // Reads the primary selection (1 and the text, or 0); puts text on the clipboard.
  virtual int get_clipboard_data(wxString *out) = 0;
  virtual void set_clipboard_data(const wxString &text) = 0;

  // Opens a clicked web address: only http://, https:// and ftp://
  // addresses; a bare "www." or host name gets "http://" in front; nothing
  // that starts with '-'. 1 when it went to open_url.
  int open_checked_url(const char *url);
  // Ends the main output's scroll lock only when it is locked.
  void unlock_if_locked();
  // Focus back to the input line and the main output's scroll lock ended,
  // as after every click into a panel button.
  void clicked_away(wxWindow *from);
};

// A panel on its own: the settings it was given (fresh_panel_settings() in
// config/ gives a fresh record's), not logged in, no command entry (lines
// are dropped), the toolkit's clipboard.
class panel_host_defaults : public panel_host
{
 public:
  explicit panel_host_defaults(const panel_settings &settings) : settings(settings) {}
  // Each setting from settings_now(), which a host that follows the
  // configuration overrides.
#define PANEL_SETTING_ANSWER(accessor, field) \
  int accessor() override { return settings_now().accessor; }
  PANEL_SETTINGS(PANEL_SETTING_ANSWER)
#undef PANEL_SETTING_ANSWER
  void store_automap_cell_size(int) override {}
  int game_state() override { return 0; }
  void send_typed_line(const char *, int) override {}
  void send_client_line(const char *, int) override {}
  void send_game_line(const char *, int) override {}
  void send_break() override {}
  void send_abort() override {}
  void open_url(const char *address) override;  // starts the browser at once
  int transfer_focus_main(wxWindow *) override { return 0; }
  void paste_into_input() override {}
  void redraw_status_bar() override {}
  int output_is_following() override { return 1; }
  int output_has_selection() override { return 0; }
  void output_clear_selection() override {}
  void lock_scrollback() override {}
  void unlock_scrollback() override {}
  void scroll_up(int) override {}
  void scroll_down(int) override {}
  void page_up() override {}
  void page_down() override {}
  void begin_system_message() override {}
  void say(const char *) override {}
  int channel_is_following() override { return 1; }
  void channel_set_following(int) override {}
  void channel_clear_selection() override {}
  void run_key_action(int, int) override {}
  int get_clipboard_data(wxString *out) override;
  void set_clipboard_data(const wxString &text) override;

 protected:
  // The settings as they stand: the ones it was given.
  virtual panel_settings settings_now() { return settings; }

 private:
  panel_settings settings;
};

#endif
