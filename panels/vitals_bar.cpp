/*
 * Lays out and draws the vitals bar: health, mana and move bars, an enemy health bar and an
 * experience bar, each followed by text. on_resize measures the sample label sets in the large
 * button font. vitals_compute_layout then picks the most detailed set that still leaves the bars
 * wide enough and stores the positions in l, which draw and tip_at read. In display modes 1 and 2
 * the bar instead draws the player as a group member, and on_resize skips the layout. Values come
 * from the zorv_vitals_values given to the constructor.
 */
#include "vitals_bar.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <wx/event.h>

#include "buttons.h"
#include "glyph_font.h"
#include "group_display.h"
#include "panel_peers.h"
#include "text_clip.h"
#include "themes.h"
#include "vitals_values.h"
#include "zorv_bitmap.h"

namespace
{
// Sample labels with the widest numbers run from full words (level 0) to value only (level 2).
// Their measured widths decide which level fits.
const char *const level_texts[VITALS_TEXT_LEVELS][4] = {
    {" hp:0000/0000   ", " mana:0000/0000   ", " move:0000/0000   ", " exp: FULL "},
    {" hp:0000/0000 ", " mn:0000/0000 ", " mv:0000/0000 ", " xp: FULL"},
    {" hp:0000  ", " mn:0000  ", " mv:0000  ", " xp: FULL"},
};

struct bar_colors
{
  rgb_color fill;
  rgb_color edge;
};
const bar_colors health_colors = {{128, 0, 0}, {255, 32, 32}};
const bar_colors mana_colors = {{0, 64, 160}, {64, 96, 255}};
const bar_colors move_colors = {{160, 160, 0}, {255, 255, 64}};
const bar_colors enemy_colors = {{128, 64, 32}, {255, 128, 64}};

// Marks beyond this many would run the loop for long on every paint
// (a game maximum near 2^31 is 21 million of them) and merge into noise.
#define VITALS_MAX_MARKS 65536

// Both ends are inclusive, so a w-wide box hit-tests w+1 pixels.
int within(int px, int py, int x, int y, int w, int h) { return px >= x && px <= x + w && py >= y && py <= y + h; }

// Columns from the first text set that leaves bars wider than W / divisor.
void choose_columns(int W, int columns, const vitals_text_metrics &m, vitals_layout *l)
{
  int divisor = columns == 4 ? 10 : 7;
  for (int level = 0; level < VITALS_TEXT_LEVELS; level++)
  {
    const int *w = m.widths[level];
    int sum = w[0] + w[1] + w[2] + (columns == 4 ? w[3] : 0);
    // Example: W 800, three columns and level 0 widths 120, 150 and 150 give 120 px bars, above
    // 800/7. That puts hp at 10, mana at 250 and move at 520.
    int bw = (W - sum - 20) / columns;
    if (bw <= W / divisor)
      continue;
    l->text_level = level;
    l->bar_width = bw;
    l->hp_x = 10;
    l->mana_x = bw + w[0] + 10;
    l->move_x = l->mana_x + bw + w[1];
    // With three columns, the experience bar takes the move bar's x and is drawn at row2_y.
    l->exp_x = columns == 4 ? l->move_x + bw + w[2] : l->move_x;
    return;
  }
  // When no level fits, level 3 draws no text and the bars split W-50 with 10 px gaps. W 200 gives
  // 50 px bars at 10, 70 and 130.
  l->text_level = 3;
  l->bar_width = (W - 50) / columns;
  // Bars never go below 15 px; they then sit 25 px apart and may pass the right edge.
  if (l->bar_width < 15)
  {
    l->bar_width = 15;
    l->hp_x = 10;
    l->mana_x = 35;
    l->move_x = 60;
    l->exp_x = columns == 4 ? 85 : 60;
    return;
  }
  int bw = l->bar_width;
  l->hp_x = 10;
  l->mana_x = bw + 20;
  l->move_x = 2 * bw + 30;
  l->exp_x = columns == 4 ? 3 * bw + 40 : l->move_x;
}
}  // namespace

void vitals_compute_layout(int W, int H, int hp_bars, int exp_shown, int enemy_shown, const vitals_text_metrics &m,
                           vitals_layout *l)
{
  int th = m.text_height;
  if (!enemy_shown && !hp_bars && exp_shown)
  {
    l->exp_x = 10;
    l->bar_width = 2 * W / 3;
    th = m.exp_only_height;
    // The text level is this layout's own, by the width after the bar: a
    // level left by an earlier layout (one made while the window was still
    // narrow at a start) would hide the text that a later start shows.
    l->text_level = 3;
    // Level 1 is tried before 0, so the fuller text wins when both fit after the bar. Level 2 is
    // not tried here.
    for (int level = 1; level >= 0; level--)
      if (l->exp_x + l->bar_width + 1 + m.widths[level][3] <= W - 2)
        l->text_level = level;
  }
  else
    choose_columns(W, (!enemy_shown && hp_bars && exp_shown) ? 4 : 3, m, l);
  if (enemy_shown && hp_bars)
  {
    // With two rows, the enemy and experience bars go on the upper row (row2) and the health bars
    // on the lower. H 40 gives 10 px bars at y 5 and 25.
    l->bar_height = H / 4;
    l->row2_y = H / 8;
    l->bar_y = H / 8 + H / 2;
    l->row2_text_y = (H / 2 - th) / 2;
    l->text_y = l->row2_text_y + H / 2;
  }
  else
  {
    // With one row, row2 equals the main row, and the bars are half the height and centred.
    l->bar_height = H / 2;
    l->bar_y = l->row2_y = H / 4;
    l->text_y = l->row2_text_y = (H - th) / 2;
  }
}

void vitals_bar_reset_values(zorv_vitals_values *v)
{
  for (int i = 0; i < VITALS_FIELDS; i += 2)
  {
    // Fields come in value-and-maximum pairs, as draw_hp_bars and draw_texts read them.
    v->vitals[i] = -1;
    v->vitals[i + 1] = 1;
  }
  memset(v->xp, 0, sizeof(v->xp));
  v->enemy_percent = -1;
  v->enemy_name.set("(no enemy)");
}

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_vitals_bar, zorv_status_panel)
  EVT_SET_FOCUS(zorv_status_panel::focus_handler)
  STATUS_PANEL_MOUSE_EVENTS(zorv_vitals_bar::mouse_event_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_vitals_bar::zorv_vitals_bar(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name,
                                 zorv_vitals_values &values)
    : zorv_status_panel(peers, parent, id, name), values(&values), hp_bars(0), exp_shown(0), enemy_shown(0)
{
  memset(&l, 0, sizeof(l));
  reset();
}

void zorv_vitals_bar::set_mode(int mode) { display_mode = mode; }

void zorv_vitals_bar::set_shown_parts(int hp, int exp, int enemy)
{
  hp_bars = hp != 0;
  exp_shown = exp != 0;
  enemy_shown = enemy != 0;
}

void zorv_vitals_bar::show_part(int *flag, int on)
{
  // Every login sets all three again: the bar measures itself only for a change.
  if (*flag == (on != 0))
    return;
  *flag = on != 0;
  force_resize();
}

void zorv_vitals_bar::reset()
{
  vitals_bar_reset_values(values);
  Hide();
}

void zorv_vitals_bar::on_resize(bool)
{
  // Modes 1 and 2 draw without the layout, so it is not measured.
  if (display_mode != 0)
    return;
  vitals_text_metrics m;
  memset(&m, 0, sizeof(m));
  if (button_font_large)
  {
    for (int level = 0; level < VITALS_TEXT_LEVELS; level++)
      for (int i = 0; i < 4; i++)
        button_font_large->GetTextExtent(level_texts[level][i], &m.widths[level][i], &m.text_height);
    int w = 0;
    button_font_large->GetTextExtent(" exp:FULL ", &w, &m.exp_only_height);
  }
  int W, H;
  GetClientSize(&W, &H);
  vitals_compute_layout(W, H, hp_bars, exp_shown, enemy_shown, m, &l);
  invalidate();
}

void zorv_vitals_bar::draw_bar(zorv_bitmap &s, int x, int y, int w, int h, int fill, const rgb_color &fc,
                               const rgb_color &ec)
{
  s.DrawLine(x, y, x, y + h + 1, rgb_white);
  s.DrawLine(x + w + 1, y, x + w + 1, y + h + 1, rgb_white);
  s.DrawLine(x, y + 1 + h / 2, x + w, y + 1 + h / 2, rgb_white);
  // The frame has side lines and a white middle line. The fill is drawn over the middle line, so
  // that line shows only in the empty part, and black pixels trim the corners of a partial fill.
  if (fill <= 0)
    return;
  s.DrawFilledRectangle(x + 1, y + 1, x + fill, y + h, fc);
  s.DrawLine(x + 1, y + 1, x + fill, y + 1, ec);
  s.DrawLine(x + 1, y + h, x + fill, y + h, ec);
  if (fill < w)
  {
    s.SetPixel(x + fill, y + 1, rgb_black);
    s.SetPixel(x + fill, y + h, rgb_black);
  }
}

void zorv_vitals_bar::draw_exp_frame(zorv_bitmap &s, int x, int y, int w, int h)
{
  s.DrawLine(x, y, x, y + h + 1, rgb_white);
  s.DrawLine(x + w + 1, y, x + w + 1, y + h + 1, rgb_white);
  s.DrawLine(x, y + h / 2 + 1, x + w, y + h / 2 + 1, rgb_white);
}

void zorv_vitals_bar::draw_texts(zorv_bitmap &s)
{
  if (!button_font_large)
    return;
  const zorv_glyph_font &font = *button_font_large;
  const int *v = values->vitals;
  // Labels start just past the bar's right frame line.
  int after = l.bar_width + 1;
  int W = s.GetWidth();
  char text[64];
  // Level 3 leaves no room, so no text is drawn.
  if (l.text_level < 3 && hp_bars)
  {
    static const char *const names[3][3] = {{" hp", " mana", " move"}, {" hp", " mn", " mv"}, {" hp", " mn", " mv"}};
    const int xs[3] = {l.hp_x, l.mana_x, l.move_x};
    // Each text ends before the next bar's frame (the last one before the
    // experience bar when that follows on the row, else before the border).
    int ends[3] = {l.mana_x - 2, l.move_x - 2, l.exp_x > l.move_x ? l.exp_x - 2 : W - 2};
    for (int i = 0; i < 3; i++)
    {
      if (l.text_level == 2)
        snprintf(text, sizeof(text), "%s:%4d", names[2][i], v[2 * i]);
      else
        snprintf(text, sizeof(text), "%s:%4d/%d", names[l.text_level][i], v[2 * i], v[2 * i + 1]);
      draw_text_within(s, font, text, xs[i] + after, l.text_y, ends[i], rgb_white);
    }
  }
  if (l.text_level < 3 && exp_shown)
  {
    const char *word = l.text_level == 0 ? "exp" : "xp";
    // xp holds tenths of a percent, with 1000 as full: 537 shows 53%, 1000 or more shows FULL, and
    // negatives show 0%.
    int p = values->xp[0] / 10;
    if (p < 100)
      snprintf(text, sizeof(text), " %s: %d%%", word, p < 0 ? 0 : p);
    else
      snprintf(text, sizeof(text), " %s: FULL", word);
    draw_text_within(s, font, text, l.exp_x + after, enemy_shown ? l.row2_text_y : l.text_y, W - 2, rgb_white);
  }
  if (enemy_shown)
  {
    zorv_text_buffer line;
    line.clear();
    line.append(" ");
    line.append(values->enemy_name.text());
    // The enemy's name stays left of the experience bar on its row.
    draw_text_within(s, font, line.text(), l.hp_x + after, l.row2_text_y, exp_shown ? l.exp_x - 2 : W - 2, rgb_white);
  }
}

void zorv_vitals_bar::draw_hp_bars(zorv_bitmap &s)
{
  const int *v = values->vitals;
  const int xs[3] = {l.hp_x, l.mana_x, l.move_x};
  const bar_colors *colors[3] = {&health_colors, &mana_colors, &move_colors};
  int bw = l.bar_width, bh = l.bar_height;
  for (int i = 0; i < 3; i++)
  {
    int value = v[2 * i], maximum = v[2 * i + 1];
    draw_bar(s, xs[i] - 1, l.bar_y - 1, bw, bh, group_bar_fill(value, maximum, bw), colors[i]->fill,
             colors[i]->edge);
    // A mark is drawn every 100 points, only for maxima above 100 and for at most 65536 marks. A
    // maximum of 350 on a 100 px bar marks offsets 28, 57 and 85.
    if (maximum <= 100 || maximum / 100 > VITALS_MAX_MARKS)
      continue;
    for (int64_t mark = 100; mark < maximum; mark += 100)
    {
      int x = (int)((int64_t)bw * mark / maximum) + xs[i];
      // Marks within the value are pixels just outside the bar; those beyond it are short white
      // ticks across the middle line.
      if (mark <= value)
      {
        s.SetPixel(x, l.bar_y - 1, colors[i]->edge);
        s.SetPixel(x, l.bar_y + bh + 1, colors[i]->fill);
      }
      else
        s.DrawLine(x, l.bar_y + bh / 2 + 1, x, l.bar_y + bh / 2 - 1, rgb_white);
    }
  }
}

void zorv_vitals_bar::draw_exp_bars(zorv_bitmap &s)
{
  int bw = l.bar_width, bh = l.bar_height;
  draw_exp_frame(s, l.exp_x - 1, l.row2_y - 1, bw, bh);
  for (int i = 0; i < XP_SLOTS && values->xp[i] != 0; i++)
  {
    // Each later slot is drawn over the earlier ones in a brighter purple, from 48 up by 32 to
    // 192, with edges 96 brighter up to 255. A zero slot ends the run.
    int c = 48 + 32 * i;
    if (c > 192)
      c = 192;
    int c2 = c + 96 > 255 ? 255 : c + 96;
    int len = group_bar_fill(values->xp[i], 1000, bw);
    if (len <= 0)
      continue;
    int x2 = l.exp_x + len - 1, y2 = l.row2_y + bh - 1;
    s.DrawFilledRectangle(l.exp_x, l.row2_y, x2, y2, rgb_color{c, 0, c});
    s.DrawLine(l.exp_x, l.row2_y, x2, l.row2_y, rgb_color{c2, 0, c2});
    s.DrawLine(l.exp_x, y2, x2, y2, rgb_color{c2, 0, c2});
  }
}

void zorv_vitals_bar::draw(zorv_bitmap &s)
{
  int W = s.GetWidth(), H = s.GetHeight();
  s.Clear(rgb_black);
  if (display_mode == 1 || display_mode == 2)
  {
    zorv_group_member me;
    // The player's vitals are drawn as a type 0 group member named Health inside a 1 px margin.
    memcpy(me.values, values->vitals, sizeof(me.values));
    me.type = 0;
    me.name.set("Health");
    zorv_group_display::draw_member(me, s, 1, 1, W - 2, H - 2, display_mode, peers.settings->group_display(),
                                    peers.settings->group_inverted_bars());
    draw_bevel_frame(s, current_button_theme ? current_button_theme->colors[THEME_PANEL_FRAME] : rgb_grey, W, H);
    return;
  }
  if (border_edges())
    draw_border(s, W, H);
  draw_texts(s);
  if (hp_bars)
    draw_hp_bars(s);
  // The enemy bar uses the health bar's x on row2, with its fill as a percent of 100.
  if (enemy_shown)
    draw_bar(s, l.hp_x - 1, l.row2_y - 1, l.bar_width, l.bar_height,
             group_bar_fill(values->enemy_percent, 100, l.bar_width), enemy_colors.fill, enemy_colors.edge);
  if (exp_shown)
    draw_exp_bars(s);
}

const char *zorv_vitals_bar::tip_at(int x, int y) const
{
  int bw = l.bar_width, bh = l.bar_height;
  // Hit boxes follow the layout and are tested in order: health bars, then the enemy bar, then the
  // experience bar.
  if (hp_bars == 1)
  {
    if (within(x, y, l.hp_x, l.bar_y, bw, bh))
      return "Your current health.";
    if (within(x, y, l.mana_x, l.bar_y, bw, bh))
      return "Your current mana.";
    if (within(x, y, l.move_x, l.bar_y, bw, bh))
      return "Your current movement.";
  }
  if (enemy_shown == 1 && within(x, y, l.hp_x, l.row2_y, bw, bh))
    return "Your current enemy's health.";
  if (exp_shown == 1 && within(x, y, l.exp_x, l.row2_y, bw, bh))
    return "Your accumulated experience towards your next level.";
  return nullptr;
}

void zorv_vitals_bar::mouse_event_handler(wxMouseEvent &event) { set_tip(tip_at(event.GetX(), event.GetY())); }
