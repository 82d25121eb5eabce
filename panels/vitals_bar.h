#ifndef PANELS_VITALS_BAR_H
#define PANELS_VITALS_BAR_H

#include "rgb_color.h"
#include "status_panel.h"

class wxMouseEvent;
struct zorv_vitals_values;

#define VITALS_TEXT_LEVELS 3

// Pixel widths of the texts of each level (health, mana, movement,
// experience) and the heights the layout needs.
struct vitals_text_metrics
{
  int widths[VITALS_TEXT_LEVELS][4];
  int text_height;
  int exp_only_height;  // of " exp:FULL "
};

// The bar's layout: where each bar and text goes.
struct vitals_layout
{
  int text_level;
  int text_y, row2_text_y;
  int hp_x, mana_x, move_x, exp_x;
  int bar_width, bar_height, bar_y, row2_y;
};

// Lays out the bars for a window W x H; *l carries the previous text
// level in and the new layout out.
void vitals_compute_layout(int W, int H, int hp_bars, int exp_shown, int enemy_shown,
                           const vitals_text_metrics &m, vitals_layout *l);

// The player's health, mana and movement, the enemy's health and the
// experience towards the next level, as bars with as much text as fits.
class zorv_vitals_bar : public zorv_status_panel
{
 public:
  // values: the figures the bar draws, kept by their owner (the game session).
  zorv_vitals_bar(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name,
                  zorv_vitals_values &values);

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  virtual void set_mode(int mode);
  virtual void reset();

  void mouse_event_handler(wxMouseEvent &event);
  const char *tip_at(int x, int y) const;
  // Which parts the bar shows (the health bars, the experience, the
  // enemy's health), as first set; the layout follows at the next resize.
  void set_shown_parts(int hp, int exp, int enemy);
  // One part turned on or off: the bar measures itself again only for a
  // change.
  void show_hp_bars(int on) { show_part(&hp_bars, on); }
  void show_exp(int on) { show_part(&exp_shown, on); }
  void show_enemy(int on) { show_part(&enemy_shown, on); }
  // Where the bars and texts went at the last resize.
  const vitals_layout &bar_layout() const { return l; }

  static void draw_bar(zorv_bitmap &surface, int x, int y, int w, int h, int fill, const rgb_color &fill_color,
                       const rgb_color &edge_color);
  static void draw_exp_frame(zorv_bitmap &surface, int x, int y, int w, int h);


 private:
  void show_part(int *flag, int on);

  // The figures as the game last sent them; the bar draws them.
  zorv_vitals_values *values;
  int hp_bars;
  int exp_shown;
  int enemy_shown;
  vitals_layout l;
  int display_mode = 0;  // 0 the bars, else the player's row as the group display draws it
  void draw_texts(zorv_bitmap &surface);
  void draw_hp_bars(zorv_bitmap &surface);
  void draw_exp_bars(zorv_bitmap &surface);

  wxDECLARE_EVENT_TABLE();
};

// The record's values after a reset: no values shown yet, no enemy.
void vitals_bar_reset_values(zorv_vitals_values *v);

#endif
