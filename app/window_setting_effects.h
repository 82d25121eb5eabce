#ifndef APP_WINDOW_SETTING_EFFECTS_H
#define APP_WINDOW_SETTING_EFFECTS_H

#include "setting_effects.h"

class status_report_flag;
class zorv_mw;

// The main window as the one receiver of every setting's effect: each
// method changes the menus, panels or audio output it names, directly. The
// status report's flag and the game state are the game session's, given at
// construction, not reached through the window.
class window_setting_effects final : public setting_effects
{
 public:
  window_setting_effects(zorv_mw &mw, status_report_flag &report) : mw(mw), report(report) {}

  void mark_menu_item(int id, int checked) override;
  void raise_status_report() override;
  int is_playing() override;
  int start_audio() override;
  void stop_audio() override;
  void glyph_font_changed(zorv_glyph_font *font) override;
  void layout_and_refresh() override;
  void apply_text_font() override;
  void apply_window_fonts() override;
  void show_status_bar(int on) override;
  void show_sky_view(int on) override;
  void set_vitals_exp(int on) override;
  void set_vitals_hp(int on) override;
  void set_vitals_enemy(int on) override;
  void show_vitals_bar(int on) override;
  void hide_group_display() override;
  void apply_scrollbar() override;
  void repaint() override;
  void apply_layout() override;
  void apply_themes(int rebuild_background) override;
  void show_channel_window(int on) override;
  void set_automap_size(int cell_size) override;
  void enable_map_size_items(int on) override;
  void show_automap(int on) override;
  void flash_hint_buttons() override;
  void flash_popup_buttons() override;
  void save_popup_places() override;
  void place_popups_from_record() override;

 private:
  zorv_mw &mw;
  status_report_flag &report;
};

#endif
