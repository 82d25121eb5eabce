#ifndef CONFIG_SETTING_EFFECTS_H
#define CONFIG_SETTING_EFFECTS_H

#include "setting_menus.h"

class zorv_glyph_font;

// What a setting change asks of the rest of the client: one method per
// effect. The main window implements the whole interface and hands itself
// to the configuration store it owns, so every setter has exactly one
// receiver and a setting whose effect nobody implements does not compile.
class setting_effects : public menu_marks
{
 public:
  // mark_menu_item (menu_marks): the menu bar's item.
  virtual void raise_status_report() = 0;
  virtual int is_playing() = 0;  // 1 while the game state is "playing"
  virtual int start_audio() = 0;  // 1 when the audio output started
  virtual void stop_audio() = 0;
  // A glyph font took a new face or size: its glyphs must be drawn again.
  virtual void glyph_font_changed(zorv_glyph_font *font) = 0;

  virtual void layout_and_refresh() = 0;       // lay the panels out and repaint
  virtual void apply_text_font() = 0;          // the text font to every text pane
  virtual void apply_window_fonts() = 0;       // the text font and the button font to every panel
  virtual void show_status_bar(int on) = 0;
  virtual void show_sky_view(int on) = 0;
  virtual void set_vitals_exp(int on) = 0;     // the vitals bar's experience bar
  virtual void set_vitals_hp(int on) = 0;      // its health bars
  virtual void set_vitals_enemy(int on) = 0;   // its enemy bar
  virtual void show_vitals_bar(int on) = 0;
  virtual void hide_group_display() = 0;
  virtual void apply_scrollbar() = 0;          // the main output's scroll bar setting, at once
  virtual void repaint() = 0;
  virtual void apply_layout() = 0;             // dock the automap and group display, lay out, repaint
  virtual void apply_themes(int rebuild_background) = 0;
  virtual void show_channel_window(int on) = 0;
  virtual void set_automap_size(int cell_size) = 0;
  virtual void enable_map_size_items(int on) = 0;
  virtual void show_automap(int on) = 0;
  virtual void flash_hint_buttons() = 0;
  virtual void flash_popup_buttons() = 0;
  // Around a change of the current record: the popups' places go into the
  // record they were shown with, then come from the new one.
  virtual void save_popup_places() = 0;
  virtual void place_popups_from_record() = 0;
};

#endif
