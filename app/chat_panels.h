#ifndef APP_CHAT_PANELS_H
#define APP_CHAT_PANELS_H

class channel_divert;
class panel_host;
class wxWindow;
class zorv_channel_window;
class zorv_fkey_manager;
class zorv_hint_buttons;

// The channel window, the function-key row and the hint-button column of
// the main window: their creation and the entry points the tags, the
// connection flows and the settings' effects call. Each entry does nothing
// while its panel is not built. Owned by the panel set.
class chat_panels
{
 public:
  // divert: switched off when the channels are gone.
  chat_panels(panel_host &host, wxWindow &parent, channel_divert &divert);
  chat_panels(const chat_panels &) = delete;
  chat_panels &operator=(const chat_panels &) = delete;
  // Creates the three panels; they go with the parent window.
  void build();

  zorv_channel_window *channels() { return channel_window; }
  zorv_fkey_manager *fkeys() { return fkey_manager; }
  zorv_hint_buttons *hints() { return hint_buttons; }

  // ---- Hint buttons ----
  void hint_buttons_clear_all();
  void hint_buttons_setup_button(const char *name, const char *data);
  void hint_buttons_set_disconnected_defaults();
  void hint_buttons_flash();

  // ---- Function keys ----
  void fkey_manager_setup_button(const char *name, const char *data);
  void fkey_manager_set_active(int on);

  // ---- Channel window ----
  void channel_window_set_divert_channel(const char *name);
  void channel_window_stop_divert();
  void channel_window_process_text(const char *run, int length);
  void channel_window_clear_changed_flags();
  void channel_window_refresh_changed_panes();
  void channel_window_remove_all();

  // The text font in force, for the channel window's panes.
  void chat_panels_apply_text_font();
  // New themes or button font: channel tabs, function keys and hint buttons.
  void chat_panels_regenerate();

 private:
  panel_host &host;
  wxWindow &parent;
  channel_divert &divert;
  zorv_channel_window *channel_window;
  zorv_fkey_manager *fkey_manager;
  zorv_hint_buttons *hint_buttons;
};

#endif
