// The group display: one row per member of the player's group.
// Index, in file order:
//   The group tag     parse_group_line, next_group_line, group_bar_fill
//   Members           delete_members, clear, member_count,
//                     parse_update_line, parse_update
//   Size              get_needed_height, fit_height, button_font_changed
//   Drawing           draw, draw_member, draw_bar
//   The mouse         focus_handler, member_at, mouse_event_handler
#include "group_display.h"

#include <stdint.h>

#include <wx/event.h>

#include "buttons.h"
#include "debug_log.h"
#include "glyph_font.h"
#include "panel_peers.h"
#include "status_panel.h"
#include "text_clip.h"
#include "themes.h"
#include "word_parse.h"
#include "zorv_bitmap.h"

// Names are cut at this many characters while parsing.
#define GROUP_NAME_MAX 5999

namespace
{
// Fill and top-line highlight colors for the health, mana and moves bars.
const rgb_color health_fill = {160, 0, 0}, health_high = {255, 64, 128};
const rgb_color mana_fill = {0, 64, 160}, mana_high = {64, 128, 255};
const rgb_color moves_fill = {192, 192, 0}, moves_high = {255, 255, 128};
// Bar edges are the light grey for bars with a middle line and the dark grey for bars without one.
const rgb_color edge_light = {128, 128, 128}, edge_dark = {64, 64, 64};

int is_line_end(char c) { return c == '\0' || c == '\n'; }
int max_int(int a, int b) { return a > b ? a : b; }

rgb_color panel_frame_color()
{
  return current_button_theme ? current_button_theme->colors[THEME_PANEL_FRAME] : rgb_grey;
}

// Type 0 members get full rows; types 1 and 2 get short rows.
int row_height(const zorv_group_member &m, int full, int short_h) { return m.type == 0 ? full : short_h; }
}  // namespace

// Reads six integers separated by spaces or tabs, moving past each one to the next blank. With
// nothing after them the member is type 0 with no name. A leading '-' or '.' gives type 2 or 1,
// with the name after that character up to a carriage return. Any other text is a type 0 name up
// to the line end. For example, "50 100 20 40 80 100 .Bob" gives type 1 named Bob.
int parse_group_line(const char *line, zorv_group_member *out, int *bad_offset)
{
  const char *p = line ? line : "";
  for (int k = 0; k < GROUP_MEMBER_VALUES; k++)
  {
    while (*p == ' ' || *p == '\t')
      p++;
    // A missing or unparsable number stops the parse and reports its index; values before it are
    // already written to out.
    if (is_line_end(*p) || !parse_integer(p, &out->values[k]))
    {
      *bad_offset = k;
      return 0;
    }
    while (!is_line_end(*p) && *p != ' ' && *p != '\t')
      p++;
  }
  while (*p == ' ' || *p == '\t')
    p++;
  out->name.clear();
  if (is_line_end(*p))
  {
    out->type = 0;
    return 1;
  }
  if (*p == '-' || *p == '.')
  {
    out->type = *p == '-' ? 2 : 1;
    for (p++; !is_line_end(*p) && *p != '\r' && out->name.length() < GROUP_NAME_MAX; p++)
      out->name.append_char(*p);
    return 1;
  }
  out->type = 0;
  for (; !is_line_end(*p) && out->name.length() < GROUP_NAME_MAX; p++)
    out->name.append_char(*p);
  return 1;
}

// line must not be null. A line feed that is the last character also gives nullptr, so a trailing
// line feed adds no empty line.
const char *next_group_line(const char *line)
{
  const char *p = line;
  while (*p && *p != '\n')
    p++;
  if (*p == '\0' || p[1] == '\0')
    return nullptr;
  return p + 1;
}

// The 64-bit product keeps value x width from overflowing. A maximum below 1 counts as 1, and the
// result is clamped to 0..width. For example, value 30, maximum 120 and width 40 give 10, while
// value 200 gives 66, clamped to 40.
int group_bar_fill(int value, int maximum, int width)
{
  int64_t f = (int64_t)value * width / (maximum < 1 ? 1 : maximum);
  if (f < 0)
    return 0;
  return f > width ? width : (int)f;
}

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_group_display, zorv_embedded_window)
  EVT_SET_FOCUS(zorv_group_display::focus_handler)
  STATUS_PANEL_MOUSE_EVENTS(zorv_group_display::mouse_event_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_group_display::zorv_group_display(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      peers(peers),
      placement(0),
      full_row(24),
      short_row(13),
      has_tip(0)
{
  // The display stays hidden until a group tag brings members; button_font_changed then sets the
  // row heights from the font.
  Hide();
  clear();
  button_font_changed();
}

zorv_group_display::~zorv_group_display() {}

void zorv_group_display::clear()
{
  // Hiding goes with emptying; parse_update shows the display again.
  Hide();
  members.clear();
}

int zorv_group_display::member_count() const
{
  return (int)members.size();
}

const zorv_group_member *zorv_group_display::member(int index) const
{
  return index >= 0 && index < (int)members.size() ? &members[(size_t)index] : nullptr;
}

int zorv_group_display::parse_update_line(const char *line, zorv_group_member *out)
{
  int offset = 0;
  if (parse_group_line(line, out, &offset))
    return 1;
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("zorv_group_display::parse_update_line() - bad value at offset %d.\n", offset);
  return 0;
}

int zorv_group_display::parse_update(const char *text)
{
  members.clear();
  // Lines are parsed until the first bad one, and the members before it are kept. A null or empty
  // text leaves the list empty and hides the display.
  for (const char *line = (text && text[0]) ? text : nullptr; line; line = next_group_line(line))
  {
    zorv_group_member m = zorv_group_member();
    if (!parse_update_line(line, &m))
      break;
    members.push_back(m);
  }
  if (members.empty())
  {
    Hide();
    return 0;
  }
  // The height is fitted before Show. The display is shown only when the group_display setting is
  // nonzero, and fit_height's result is returned.
  int changed = fit_height();
  Show(peers.settings->group_display() != 0);
  invalidate();
  return changed;
}

int zorv_group_display::get_needed_height() const
{
  if (members.empty())
    return 1;
  int64_t f = 0, s = 0;
  for (const zorv_group_member &m : members)
    (m.type == 0 ? f : s)++;
  // Each row adds its height plus a one-pixel gap, with one more pixel at the top and 6 when any
  // short row exists, capped at 30000. For example, 2 full rows of 24 and 1 short row of 13 give
  // 48 + 13 + 3 + 1 + 6 = 71.
  int64_t n = f * full_row + s * short_row + f + s + 1 + (s > 0 ? 6 : 0);
  return n > 30000 ? 30000 : (int)n;
}

// Resizes to get_needed_height while keeping x and the width, and returns 1 only when the height
// changed.
int zorv_group_display::fit_height()
{
  int x, y, w, h;
  GetPosition(&x, &y);
  GetSize(&w, &h);
  int n = get_needed_height();
  if (n == h)
    return 0;
  // In layout 2 the bottom edge stays put and the top moves; otherwise the top stays.
  int top = peers.settings->current_layout() == 2 ? y + h - n : y;
  set_position_and_size(x, top, w, n);
  return 1;
}

void zorv_group_display::button_font_changed()
{
  if (button_font_large)
  {
    int tw = 0, t = 0;
    // Row heights follow the large font's text height t: short rows are t - 2 and full rows are 2t
    // - 6, so t = 15 gives 13 and 24. Without the font the earlier heights stay.
    button_font_large->GetTextExtent("Abcdefg", &tw, &t);
    short_row = t - 2;
    full_row = 2 * t - 6;
  }
  fit_height();
  invalidate();
}

void zorv_group_display::on_resize(bool) {}

// Rows are stacked from y = 1 with a one-pixel gap. The first type 2 member starts a second block,
// preceded by 3 pixels of space and, when rows come before it, a separator line and one more
// pixel. The frame is drawn last, after all rows.
void zorv_group_display::draw(zorv_bitmap &surface)
{
  int W = surface.GetWidth(), H = surface.GetHeight();
  surface.Clear(rgb_black);
  int y = 1, second_block = 0;
  for (const zorv_group_member &member : members)
  {
    const zorv_group_member *m = &member;
    if (m->type == 2 && !second_block)
    {
      second_block = 1;
      if (m != &members.front())
      {
        surface.DrawLine(2, y + 1, W - 3, y + 1, panel_frame_color());
        y++;
      }
      y += 3;
    }
    int rh = row_height(*m, full_row, short_row);
    draw_member(*m, surface, 1, y, W - 2, rh, placement, peers.settings->group_display(), peers.settings->group_inverted_bars());
    y += rh + 1;
  }
  draw_bevel_frame(surface, panel_frame_color(), W, H);
}

// Bars take 7/16 of the room in group mode 1 and a third otherwise. The name sits right of the
// bars for short rows in layout 1 and in mode 1, at the left in layout 1 and right-aligned
// otherwise. Short rows draw only health and moves; full rows draw three bars, stacked in mode 1
// and side by side low in the row otherwise.
void zorv_group_display::draw_member(const zorv_group_member &m, zorv_bitmap &surface, int x, int y, int w, int h,
                                     int L, int g, int inverted_setting)
{
  int is_short = m.type != 0;
  // For example, w = 99 gives bw = 7 * 96 / 16 - 3 = 39 in mode 1 and 96 / 3 - 3 = 29 otherwise.
  int bw = g == 1 ? (7 * (w - 3)) / 16 - 3 : (w - 3) / 3 - 3;
  if (bw < 1)
    bw = 1;
  int nw = 0, nh = 0;
  if (button_font_large)
    button_font_large->GetTextExtent(m.name.text(), &nw, &nh);
  int tx, ty;
  // The name's room starts at lo: beside the bars, or the row's start when
  // the bars lie below it; it ends at the row's end.
  int lo = bw + 6;
  if (L == 1 && is_short)
  {
    tx = bw + 6;
    ty = max_int(1, y + (h - nh) / 2);
  }
  else if (g == 1)
  {
    tx = bw + 6;
    ty = y + (h - nh) / 2 + 1;
    if (ty <= 0)
      ty = 1;
  }
  else if (L == 1)
  {
    tx = 3;
    ty = y;
    lo = x;
  }
  else
  {
    // Right-aligned, the name ends at w; max_int below moves a name too wide for that back to lo.
    tx = w - nw;
    ty = y;
    lo = x;
    if (is_short)
    {
      tx = max_int(tx, bw + 6);
      ty = max_int(1, y + (h - nh) / 2);
      lo = bw + 6;
    }
  }
  // A name too long for its room keeps its start and is cut at the row's end.
  if (button_font_large)
    draw_text_within(surface, *button_font_large, m.name.text(), max_int(tx, lo), ty, x + w - 1, rgb_white);

  int inverted = inverted_setting != 0;
  int x0 = x + 3;
  const int *v = m.values;
  // Each bar reads one pair of values: health from 0 and 1, mana from 2 and 3, moves from 4 and 5.
  // Direction 1 fills from the left; y and height are set below.
  group_bar health = {health_fill, health_high, v[0], v[1], x0, 0, bw, 1, L, inverted, 0};
  group_bar mana = {mana_fill, mana_high, v[2], v[3], x0, 0, bw, 1, L, inverted, 0};
  group_bar moves = {moves_fill, moves_high, v[4], v[5], x0, 0, bw, 1, L, inverted, 0};
  if (is_short)
  {
    // Two bars of height (h - 3) / 2 with one pixel between; for example, h = 13 gives 5.
    int u = (h - 3) / 2;
    if (u <= 0)
      u = 1;
    int y0 = max_int(1, y + 1);
    health.y = y0;
    moves.y = y0 + u + 1;
    health.height = moves.height = u;
    draw_bar(surface, health);
    draw_bar(surface, moves);
    return;
  }
  int u, y0;
  if (g == 1)
  {
    // Three stacked bars; for example, h = 24 gives u = 6, with tops at y + 2, y + 9 and y + 16.
    u = max_int(1, (h - 4) / 3);
    y0 = max_int(1, y + 2);
    health.y = y0;
    mana.y = y0 + u + 1;
    moves.y = y0 + 2 * u + 2;
  }
  else
  {
    // One line of three bars a quarter of the row high, with their top 1.5 bar heights above the
    // row's end. Each bar starts bw + 3 right of the one before.
    u = max_int(1, h / 4);
    y0 = max_int(1, y + h - (3 * u) / 2);
    health.y = mana.y = moves.y = y0;
    mana.x = x + bw + 6;
    moves.x = x + 2 * bw + 9;
    health.middle_line = mana.middle_line = moves.middle_line = 1;
  }
  health.height = mana.height = moves.height = u;
  draw_bar(surface, health);
  draw_bar(surface, mana);
  draw_bar(surface, moves);
}

// Draws nothing when value and maximum are both at most 0. The filled part, F pixels long, grows
// from the fill side, and an inverted bar fills the remaining part instead. The top pixel at the
// fill boundary is set black. Without a middle line, two edge lines go on the sides chosen by
// direction and inversion; with a middle line, edges go on both sides.
void zorv_group_display::draw_bar(zorv_bitmap &s, const group_bar &b)
{
  if (b.value <= 0 && b.maximum <= 0)
    return;
  int X = b.x, Y = b.y, B = b.width, U = b.height, I = b.inverted;
  int F = group_bar_fill(b.value, b.maximum, B);
  rgb_color edge = b.middle_line ? edge_light : edge_dark;
  if (b.middle_line)
    s.DrawLine(X + 1, Y + U / 2 - 1, X + B - 2, Y + U / 2 - 1, edge_light);
  int from_left = b.direction == 1;
  int start, end, k;
  if (from_left)
  {
    start = I ? X + F - 1 : X;
    end = I ? X + B - 1 : X + F - 1;
    k = X + F - 1;
  }
  else
  {
    start = I ? X : X + B - F;
    end = I ? X + B - F : X + B - 1;
    k = X + B - F;
  }
  // For an inverted bar, start < end only while F < B, so a full inverted bar draws no span.
  if (!I || start < end)
  {
    s.DrawFilledRectangle(start, Y + 1, end, Y + U - 2, b.fill);
    s.DrawLine(start, Y, end, Y, b.highlight);
  }
  s.SetPixel(k, Y, rgb_black);
  if (!b.middle_line)
  {
    if (from_left && !I)
    {
      s.DrawLine(X - 1, Y - 1, X - 1, Y + U - 1, edge);
      s.DrawLine(X, Y + U - 1, X + B - 2, Y + U - 1, edge);
    }
    else if (from_left)
    {
      s.DrawLine(X + B - 1, Y, X + B - 1, Y + U - 1, edge);
      s.DrawLine(X, Y + U - 1, X + B - 2, Y + U - 1, edge);
    }
    else if (!I)
    {
      s.DrawLine(X + B, Y - 1, X + B, Y + U - 1, edge);
      s.DrawLine(X + 1, Y + U - 1, X + B - 1, Y + U - 1, edge);
    }
    else
    {
      s.DrawLine(X - 1, Y, X - 1, Y + U - 1, edge);
      s.DrawLine(X, Y + U - 1, X + B - 1, Y + U - 1, edge);
    }
    return;
  }
  int k2 = !I ? k : (from_left ? X + B - 1 : X);
  s.SetPixel(k2, Y + U - 2, rgb_black);
  int left = from_left ? X - 1 : X, right = from_left ? X + B - 1 : X + B;
  s.DrawLine(left, Y - 1, left, Y + U - 1, edge);
  s.DrawLine(right, Y - 1, right, Y + U - 1, edge);
}

void zorv_group_display::focus_handler(wxFocusEvent &event)
{
  // Focus is handed back when transfer_focus_main accepts it; otherwise the event goes on.
  if (!peers.window->transfer_focus_main(this))
    event.Skip();
}

// Walks the rows as draw stacks them, counting each row's height, a one-pixel gap and 3 extra
// pixels for the first second-block row. For example, with rows of 24 and 13, y 1..25 gives the
// first member and 26..39 the second.
const zorv_group_member *zorv_group_display::member_at(int pointer_y) const
{
  int n = pointer_y - 1;
  if (n < 0)
    return nullptr;
  int top = 0, second_block = 0;
  for (const zorv_group_member &member : members)
  {
    const zorv_group_member *m = &member;
    int h = row_height(*m, full_row, short_row);
    if (m->type == 2 && !second_block)
    {
      second_block = 1;
      h += 3;
    }
    if (n < top + h + 1)
      return m;
    top += h + 1;
  }
  return nullptr;
}

// Every mouse event over a member sets a tool tip naming it; off the rows the tip is removed only
// if one was set.
void zorv_group_display::mouse_event_handler(wxMouseEvent &event)
{
  const zorv_group_member *m = member_at(event.GetY());
  if (!m)
  {
    if (has_tip)
      UnsetToolTip();
    has_tip = 0;
    return;
  }
  zorv_text_buffer tip;
  tip.clear();
  tip.append("Status for group member '");
  tip.append(m->name.text());
  tip.append("'.");
  SetToolTip(tip.text());
  has_tip = 1;
}
