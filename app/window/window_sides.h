#ifndef APP_WINDOW_SIDES_H
#define APP_WINDOW_SIDES_H

#include "deferred_effects_host.h"
#include "menu_window.h"
#include "popup_manager.h"
#include "session_peers.h"
#include "setting_effects.h"
#include "tag_receivers.h"

class config_store;
class deferred_effects;
class game_session;
class main_window_timers;
class panel_set;
class window_layout;
class wxMouseEvent;
class zorv_mw;

// What the parts ask of "the window" that is neither the frame's own nor
// one panel group's: each side runs what several parts do together (the
// panels of a login or a goodbye, a record applied, the "&Popups" menu),
// or the one thing only it knows (the "&Popups" menu's items). The tags,
// the game session, the gathered effects, the menus and the popups each
// reach it through their own interface.
//
// It is made before those parts, which are given it when they are made;
// the parts it acts on are made after it, and the assembly gives them to it
// once they exist (attach). Nothing calls it before: no event is handled
// and no tick runs while the assembly is being built.
class window_sides final : public window_tags,
                           public session_window,
                           public deferred_effects_host,
                           public menu_window,
                           public popup_owner
{
 public:
  window_sides(zorv_mw &frame, panel_set &panels) : frame(frame), panels(panels)
  {
  }
  window_sides(const window_sides &) = delete;
  window_sides &operator=(const window_sides &) = delete;
  void attach(window_layout &layout, game_session &session, deferred_effects &deferred,
              main_window_timers &clock, config_store &config);

  // ---- The tags' ----
  // The title and the record of the character the game logged in.
  void character_named(const char *name) override;
  void show_playing_panels() override;
  // A changed group display is docked again and laid out.
  void group_update(const char *data) override;

  // ---- The game session's ----
  void bell() override;
  void reset_game_panels() override;
  void show_disconnected_panels() override;

  // ---- What the effects gathered in a tick finally do ----
  void apply_record() override;

  // ---- The menus' ----
  // A "&Popups" menu item: the window it names shown or hidden, or every
  // window's position reset.
  void popup_menu_command(int id) override;

  // ---- The popups' (popup_owner) ----
  void add_popup_menu_item(const char *name) override;
  void reset_popups_menu() override;
  void check_popup_menu_item(const char *name, int flag) override;
  void release_output_target(zorv_ansi_display *display) override;
  int popup_menu_items() const { return popup_menu_item_count; }

  // ---- The frame's mouse: a click on the logo or the web address opens
  // the home page ----
  void link_click_handler(wxMouseEvent &event);

 private:
  zorv_mw &frame;
  panel_set &panels;
  window_layout *layout = nullptr;
  game_session *session = nullptr;
  deferred_effects *deferred = nullptr;
  main_window_timers *clock = nullptr;
  config_store *config = nullptr;
  int popup_menu_item_count = 0;
};

#endif
