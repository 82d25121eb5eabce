/*
 * Turns the server's status messages into the status bar's state, then lays out and draws the bar.
 * set_status_icons and update_sky_display parse text and invalidate; add_ping_sample feeds a
 * four-slot ring whose mean is drawn. on_resize measures sample strings in the large button font
 * and stores status_bar_layout's positions in places. draw, tip_at and the mouse handler all read
 * places. The bar owns a sky display child placed at x 100.
 */
#include "status_bar.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <wx/event.h>

#include "debug_log.h"
#include "embedded_images.h"
#include "glyph_font.h"
#include "panel_peers.h"
#include "sky_display.h"
#include "text_clip.h"
#include "word_parse.h"
#include "zorv_bitmap.h"

const char *const status_icon_tips[STATUS_ICONS] = {
    "You are not wielding anything.", "You are asleep.", "Spell 'burning hands'", "Spell 'shocking grasp'",
    "Spell 'sickening touch'"};

void ping_ring_clear(ping_ring *r) { memset(r, 0, sizeof(*r)); }

void ping_ring_add(ping_ring *r, int ms)
{
  // A round trip is never negative; a clock step backwards reads as 0.
  if (ms < 0)
    ms = 0;
  // count stops at 4, so the mean covers every filled slot. After samples 100 to 500, the slots
  // hold 500, 200, 300 and 400, and the mean is 350.
  r->samples[r->index] = ms;
  if (r->count <= 3)
    r->count++;
  r->index = (r->index + 1) % PING_SAMPLES;
  int64_t sum = 0;
  for (int i = 0; i < r->count; i++)
    sum += r->samples[i];
  r->average = (int)(sum / r->count);
}

void parse_status_icons(const char *data, int flags[STATUS_ICONS])
{
  int ended = data == nullptr;
  for (int i = 0; i < STATUS_ICONS; i++)
  {
    // Reading stops at the terminator, so a short or null string leaves the remaining icons off:
    // "10" turns on only icon 0.
    if (!ended && data[i] == '\0')
      ended = 1;
    flags[i] = !ended && data[i] == '1';
  }
}

int parse_skystate(const char *data, sky_state *out, zorv_text_buffer *time_text)
{
  if (!data)
    data = "";
  int flags[3] = {0, 0, 0};
  // Up to three leading 0/1 characters set the flags. The first other character ends them, leaving
  // the remaining flags at 0.
  for (int i = 0; i < 3 && (data[i] == '0' || data[i] == '1'); i++)
    flags[i] = data[i] == '1';
  const char *second = next_arg(data);
  int terrain = 0, minute = 0;
  if (!second || !parse_integer(second, &terrain))
    return SKYSTATE_BAD_TERRAIN;
  const char *third = next_arg(second);
  if (!third || !parse_integer(third, &minute))
    return SKYSTATE_BAD_MINUTE;
  // out is written only once both numbers parse, so a bad message leaves it as it was.
  out->outdoors = flags[0];
  out->visible = flags[1];
  out->cloudy = flags[2];
  out->terrain = terrain;
  out->minute = minute;
  time_text->clear();
  const char *rest = next_arg(third);
  for (const char *p = rest; p && *p && *p != '\n' && time_text->length() < 5999; p++)
    time_text->append_char(*p);
  return SKYSTATE_OK;
}

status_bar_geometry status_bar_layout(int w, int h, int lock_width, int ping_w, int ping_h, int time_w)
{
  status_bar_geometry g;
  g.lock_right = w;
  g.lock_left = g.lock_right - lock_width;
  g.text_y = (h - ping_h) / 2;
  g.ping_right = g.lock_left - 10;
  g.ping_left = g.ping_right - ping_w;
  g.time_right = g.ping_left - 10;
  g.time_left = g.ping_left - time_w - 10;
  // The sky view starts at x 100, so its width leaves 10 px before the time. With w 600, lock 16,
  // and ping and time 60, the lock is at 584, the ping at 514 to 574, the time at 444 to 504, and
  // the sky is 334 px wide.
  if (g.time_left > 130)
    g.sky_width = g.time_left - 110;
  else
  {
    // When too narrow, every field shifts right until the time starts at 131. This keeps a 21 px
    // sky and pushes fields past the right edge; w 200 gives a shift of 87.
    int shift = 131 - g.time_left;
    g.time_left += shift;
    g.time_right += shift;
    g.ping_left += shift;
    g.ping_right += shift;
    g.lock_left += shift;
    g.lock_right += shift;
    g.sky_width = 21;
  }
  return g;
}

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_status_bar, zorv_status_panel)
  EVT_SET_FOCUS(zorv_status_panel::focus_handler)
  STATUS_PANEL_MOUSE_EVENTS(zorv_status_bar::mouse_event_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_status_bar::zorv_status_bar(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_status_panel(peers, parent, id, name), text_color(rgb_black), sky(nullptr)
{
  time_shown.clear();
  sky = new zorv_sky_display(peers, this, id, name);
  set_border_edges(STATUS_EDGE_TOP | STATUS_EDGE_RIGHT | STATUS_EDGE_BOTTOM | STATUS_EDGE_LEFT);
  memset(&places, 0, sizeof(places));
  ping_ring_clear(&ping_history);
  reset();
}

void zorv_status_bar::reset()
{
  ping_ring_clear(&ping_history);
  time_shown.clear();
  text_color = rgb_color{191, 191, 191};
  memset(icon_flags, 0, sizeof(icon_flags));
  Hide();
  // The bar starts hidden, while the sky view follows its own setting.
  sky->Show(peers.settings->sky_bar() != 0);
}

void zorv_status_bar::add_ping_sample(int ms) { ping_ring_add(&ping_history, ms); }

void zorv_status_bar::set_status_icons(const char *data)
{
  parse_status_icons(data, icon_flags);
  invalidate();
}

void zorv_status_bar::update_sky_display(const char *data)
{
  sky_state s;
  zorv_text_buffer text;
  int result = parse_skystate(data, &s, &text);
  if (result != SKYSTATE_OK)
  {
    // A bad message is logged at level 2 and above and changes nothing shown.
    if (zorv_get_log_level() >= 2)
      zorv_client_debug_log(result == SKYSTATE_BAD_TERRAIN
                                ? "zorv_status_bar::update_sky_display() - bad value for terrain field.\n"
                                : "zorv_status_bar::update_sky_display() - bad value for current_minute.\n");
    return;
  }
  time_shown.assign(text);
  sky->set_state(s.outdoors, s.visible, s.cloudy, s.terrain, s.minute);
  text_color = rgb_color{192, 192, 192};
  invalidate();
}

void zorv_status_bar::on_resize(bool)
{
  int w, h;
  GetClientSize(&w, &h);
  int lock_width = scroll_lock_image ? scroll_lock_image->GetWidth() : 0;
  int pw = 0, ph = 0, tw = 0, th = 0;
  if (button_font_large)
  {
    // The widest sample strings fix the positions, so fields do not move as values change. Without
    // a font they all measure 0.
    button_font_large->GetTextExtent("00000 ms", &pw, &ph);
    button_font_large->GetTextExtent("00:00 pm", &tw, &th);
  }
  places = status_bar_layout(w, h, lock_width, pw, ph, tw);
  sky->set_position_and_size(100, 1, places.sky_width, h - 2);
  invalidate();
}

void zorv_status_bar::draw(zorv_bitmap &surface)
{
  int w = surface.GetWidth(), h = surface.GetHeight();
  surface.Clear(rgb_black);
  if (button_font_large)
  {
    if (ping_history.count > 0)
    {
      char text[32];
      // %5d right-aligns the mean in the width measured for "00000 ms".
      snprintf(text, sizeof(text), "%5d ms", ping_history.average);
      surface.DrawTextTransparent(*button_font_large, text, places.ping_left, places.text_y, rgb_color{0, 255, 0});
    }
    // The time text ends at time_right; one too wide for the room between
    // the sky view and the ping keeps its start and is cut at that end.
    int tw = 0, th = 0;
    button_font_large->GetTextExtent(time_shown.text(), &tw, &th);
    // The time is right-aligned at time_right but never starts left of the 10 px gap after the sky
    // view.
    int left = places.time_left - 10, tx = places.time_right - tw;
    draw_text_within(surface, *button_font_large, time_shown.text(), tx < left ? left : tx, places.text_y,
                     places.time_right, text_color);
  }
  if (!output_is_following() && scroll_lock_image)
    surface.DrawBitmapUseAlpha(*scroll_lock_image, places.lock_left, 0);
  for (int i = 0; i < STATUS_ICONS; i++)
    if (icon_flags[i] && status_icons[i])
      surface.DrawBitmapUseAlpha(*status_icons[i], 2 + 18 * i, 2);
  if (border_edges())
    draw_border(surface, w, h);
}

const char *zorv_status_bar::tip_at(int x) const
{
  // Icon slot i covers x 2+18i to 19+18i. An off icon there gives no tip, and later regions are
  // not checked.
  for (int i = 0; i < STATUS_ICONS; i++)
    if (x >= 2 + 18 * i && x <= 2 + 18 * i + 17)
      return icon_flags[i] ? status_icon_tips[i] : nullptr;
  if (x >= places.ping_left && x <= places.ping_right)
    return "This is the round trip server ping time.\nValues above 500 ms indicate network lag.";
  if (x >= places.time_left && x <= places.time_right)
    return "This is the in-game time of day.";
  if (x >= places.lock_left && x <= places.lock_right && !output_is_following())
    return "Scrolling is locked (click to unlock).";
  return nullptr;
}

void zorv_status_bar::mouse_event_handler(wxMouseEvent &event)
{
  int x = event.GetX();
  // A left press over the lock while the output is locked ends the lock instead of updating the
  // tooltip.
  if (!output_is_following() && event.LeftIsDown() && x >= places.lock_left && x <= places.lock_right)
  {
    unlock_output();
    return;
  }
  set_tip(tip_at(x));
}
