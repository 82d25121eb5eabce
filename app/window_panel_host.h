#ifndef APP_WINDOW_PANEL_HOST_H
#define APP_WINDOW_PANEL_HOST_H

#include "panel_host.h"
#include "record_panel_settings.h"
#include "settings_view.h"

class zorv_mw;

// The main window as the host of its panels, text displays and input line:
// the current character's settings, the game state, the command entry,
// the main output, the channel window and the window's key commands. Every
// panel the window builds gets it in its constructor. While the window is
// being destroyed the panels it leaves behind still hold it: from detach()
// on, what would reach the window answers as for a panel on its own (the
// settings are the configuration's and stay readable). The settings are
// read through the configuration's settings_view on every call, so a panel
// sees a change at once; without a record each reads a fresh record's
// value, as every reader of the view does. The view keeps no state of its
// own, so the host holds its own copy, which outlives the window's store.
class window_panel_host final : public panel_host_defaults
{
 public:
  explicit window_panel_host(zorv_mw &mw) : panel_host_defaults(fresh_panel_settings()), mw(mw), attached(1) {}
  void detach() { attached = 0; }

  void store_automap_cell_size(int size) override;
  int game_state() override;
  void send_typed_line(const char *line, int local_echo) override;
  void send_client_line(const char *line, int local_echo) override;
  void send_game_line(const char *line, int local_echo) override;
  void send_break() override;
  void send_abort() override;
  void open_url(const char *address) override;
  int transfer_focus_main(wxWindow *from) override;
  void paste_into_input() override;
  void redraw_status_bar() override;
  int output_is_following() override;
  int output_has_selection() override;
  void output_clear_selection() override;
  void lock_scrollback() override;
  void unlock_scrollback() override;
  void scroll_up(int lines) override;
  void scroll_down(int lines) override;
  void page_up() override;
  void page_down() override;
  void begin_system_message() override;
  void say(const char *text) override;
  int channel_is_following() override;
  void channel_set_following(int on) override;
  void channel_clear_selection() override;
  void run_key_action(int action, int argument) override;
  int get_clipboard_data(wxString *out) override;
  void set_clipboard_data(const wxString &text) override;

 protected:
  panel_settings settings_now() override { return settings.panels(); }

 private:
  zorv_mw &mw;
  settings_view settings;
  int attached;
};

#endif
