#ifndef APP_STATUS_PANELS_H
#define APP_STATUS_PANELS_H

#include <stdio.h>

#include <memory>

#include "status_bar_redraw.h"
#include "status_tags.h"
#include "clock_panels.h"
#include "deferred_effects_host.h"
#include "setting_effects.h"
#include "vitals_bar.h"

struct panel_peers;
class popup_owner;
class wxWindow;
class zorv_ansi_display;
class zorv_glyph_font;
class zorv_group_display;
class zorv_output_window;
class zorv_popup_manager;
class zorv_status_bar;

// The status bar, the vitals bar, the group display and the popup manager
// of the main window: their creation, the tags' status side, the settings'
// status side and the popups' places, and the entry points the connection
// flows call. Each entry does nothing while its panel is not built. Owned
// by the panel set.
class status_panels final : public status_tags,
                            public clock_panels,
                            public status_settings,
                            public popup_places,
                            public status_bar_redraw,
                            public group_display_docking
{
 public:
  // output: the panel set's main output, nullptr until it is made.
  // vitals: the figures the vitals bar draws (the game session's).
  status_panels(panel_peers &peers, wxWindow &parent, zorv_output_window *const &output, zorv_vitals_values &vitals);
  ~status_panels() override;
  status_panels(const status_panels &) = delete;
  status_panels &operator=(const status_panels &) = delete;
  // popups: the owner of the "&Popups" menu, which the popup manager made
  // here tells of each popup.
  void build(popup_owner &popups);
  // The popup manager is no window: its buttons go with the main window,
  // the manager itself here, before the window's panel peers are detached.
  void destroy_popup_manager();

  // Nothing before the status bar exists.
  void redraw_status_bar() override;
  zorv_status_bar *status_bar() { return status; }
  zorv_vitals_bar *vitals_bar() { return vitals; }
  zorv_group_display *group_display() { return group; }
  zorv_popup_manager *popup_manager() { return popups_made.get(); }

  // ---- The clock's (clock_panels.h); also the one save of the popups'
  // places, which the settings' effects use too (popup_places) ----
  void save_popup_places() override;
  // A new current record: every popup window where that record keeps it.
  void place_popups_from_record() override;
  void destroy_popup_windows() override;
  void add_ping_sample(int milliseconds) override;

  // ---- Group display; docked into the main output in the Embedded layout ----
  // 1 when the display changed: the caller docks it again and lays out.
  int group_display_parse_update(const char *data);
  void group_display_reset();
  void group_display_dock() override;
  void hide_group_display() override;

  // ---- The tags ----
  // The status side's own rows: "skystate", "icons".
  int panel_tag(const char *name, const char *data, int length) override;
  static int takes_tag(const char *name);
  static void print_tags(FILE *out);

  // ---- Popup windows ----
  void create_popup(const char *data) override;
  zorv_ansi_display *find_popup(const char *name) override;
  // Ctrl with a digit: the n-th popup.
  void popup_manager_toggle_window(int n);
  void popup_manager_change_font(zorv_glyph_font *font);
  void popup_manager_flash_buttons() override;
  void popup_manager_regenerate_buttons();

  // ---- Status bar and vitals bar ----
  void sky_state(const char *data);
  void status_icons(const char *data);
  void status_bar_reset();
  void show_status_bar(int on) override;
  void show_sky_view(int on) override;
  void vitals_changed() override;
  // The vitals bar and its three bars: the tags' and the settings'.
  void show_vitals_bar(int on) override;
  void show_vitals_exp(int on) override;
  void show_vitals_hp(int on) override;
  void show_vitals_enemy(int on) override;
  void vitals_bar_reset();
  // A button-font change: the panels measure their texts again.
  void status_panels_button_font_changed();

 private:
  panel_peers &peers;
  wxWindow &parent;
  zorv_output_window *const &output;
  zorv_vitals_values &figures;
  zorv_status_bar *status;
  zorv_vitals_bar *vitals;
  zorv_group_display *group;
  std::unique_ptr<zorv_popup_manager> popups_made;
};

#endif
