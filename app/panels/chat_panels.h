#ifndef APP_CHAT_PANELS_H
#define APP_CHAT_PANELS_H

#include <stdio.h>

#include "channel_pane.h"
#include "chat_tags.h"
#include "session_peers.h"
#include "setting_effects.h"

class channel_divert;
struct panel_peers;
class wxWindow;
class zorv_channel_window;
class zorv_fkey_manager;
class zorv_hint_buttons;

// The channel window, the function-key row and the hint-button column of
// the main window: their creation, the tags' chat side and the entry points
// the connection flows and the settings' effects call. Each entry does
// nothing while its panel is not built. Owned by the panel set.
class chat_panels final : public chat_tags, public session_chat, public chat_settings, public channel_pane
{
 public:
  // divert: switched off when the channels are gone.
  chat_panels(panel_peers &peers, wxWindow &parent, channel_divert &divert);
  chat_panels(const chat_panels &) = delete;
  chat_panels &operator=(const chat_panels &) = delete;
  // Creates the three panels; they go with the parent window.
  void build();

  zorv_channel_window *channels() { return channel_window; }
  zorv_fkey_manager *fkeys() { return fkey_manager; }
  zorv_hint_buttons *hints() { return hint_buttons; }

  // ---- The tags ----
  // The chat side's own rows: "bclear".
  int panel_tag(const char *name, const char *data, int length) override;
  static int takes_tag(const char *name);
  static void print_tags(FILE *out);

  // ---- Hint buttons ----
  void clear_hint_buttons() override;
  void hint_button(const char *name, const char *data) override;
  void hint_buttons_set_disconnected_defaults();
  void hint_buttons_flash() override;

  // ---- Function keys ----
  void fkey_button(const char *name, const char *data) override;
  void fkey_manager_set_active(int on);

  // ---- Channel window ----
  void start_channel_divert(const char *channel) override;
  void stop_channel_divert() override;
  void channel_text(const char *run, int length) override;
  void channel_window_clear_changed_flags() override;
  void channel_window_refresh_changed_panes() override;
  void channel_window_remove_all() override;
  // The current pane, as the input line's keys act on it; without the
  // window, as a pane that follows.
  int channel_is_following() override;
  void channel_set_following(int on) override;
  void channel_clear_selection() override;

  // The text font in force, for the channel window's panes.
  void chat_panels_apply_text_font();
  // New themes or button font: channel tabs, function keys and hint buttons.
  void chat_panels_regenerate();

 private:
  panel_peers &peers;
  wxWindow &parent;
  channel_divert &divert;
  zorv_channel_window *channel_window;
  zorv_fkey_manager *fkey_manager;
  zorv_hint_buttons *hint_buttons;
};

#endif
