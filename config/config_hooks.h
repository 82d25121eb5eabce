#ifndef CLIENT_CONFIG_HOOKS_H
#define CLIENT_CONFIG_HOOKS_H

#include "text_buffer.h"

class zorv_glyph_font;

// What a setting change asks of the rest of the client: one method per
// effect, each with exactly one receiver. The main window implements the
// whole interface and becomes the receiver when it is built; a setter that
// runs before any window exists (reading the files at start-up) reaches
// the configuration's own receiver, which only notes the request in the
// debug log, since there is nothing on screen to change yet.
class setting_effects
{
 public:
  virtual ~setting_effects() = default;
  virtual void mark_menu_item(int id, int checked) = 0;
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
};

// The receiver in force: the main window once it exists.
setting_effects &config_effects();
// Makes receiver the one in force; NULL gives back the configuration's own.
void bind_setting_effects(setting_effects *receiver);
// 1 while receiver is the one in force.
int setting_effects_bound(const setting_effects *receiver);

// A line in the debug log when the log level is at least min_level.
void config_log(int min_level, const char *format, ...) ZORV_PRINTF(2, 3);

#endif
