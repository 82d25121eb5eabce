#ifndef DISPLAY_TOOLKIT_PANEL_HOST_DEFAULTS_H
#define DISPLAY_TOOLKIT_PANEL_HOST_DEFAULTS_H

#include "panel_peers.h"

// A panel on its own (in a test of one panel): every peer in one object.
// The settings it was given (fresh_panel_settings() in config/ gives a
// fresh record's), not logged in, no command entry (lines are dropped), a
// main output and a channel pane that follow and have nothing selected,
// the toolkit's clipboard. A panel is built with it as with its window's
// peers: it is its own panel_peers. A test derives from it to record or
// answer otherwise. The window's stand-ins, for its teardown, are one too.
class panel_host_defaults : public panel_settings_source,
                            public panel_commands,
                            public main_output_control,
                            public channel_pane,
                            public input_paste,
                            public status_bar_redraw,
                            public panel_window
{
 public:
  explicit panel_host_defaults(const panel_settings &settings)
      : settings(settings), own_peers{this, this, this, this, this, this, this}
  {
  }
  panel_host_defaults(const panel_host_defaults &) = delete;
  panel_host_defaults &operator=(const panel_host_defaults &) = delete;
  // What a panel is built with: every peer is this one.
  operator panel_peers &() { return own_peers; }
  panel_peers &peers() { return own_peers; }

#define PANEL_SETTING_ANSWER(accessor, field) \
  int accessor() override { return settings.accessor; }
  PANEL_SETTINGS(PANEL_SETTING_ANSWER)
#undef PANEL_SETTING_ANSWER
  int game_state() const override { return 0; }
  void send_typed_line(const char *, int) override {}
  void send_client_line(const char *, int) override {}
  void send_game_line(const char *, int) override {}
  void send_break() override {}
  void send_abort() override {}
  void open_url(const char *address) override;  // starts the browser at once
  int transfer_focus_main(wxWindow *) override { return 0; }
  void paste_into_input() override {}
  void redraw_status_bar() override {}
  void store_automap_cell_size(int) override {}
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

 private:
  panel_settings settings;
  panel_peers own_peers;
};

#endif
