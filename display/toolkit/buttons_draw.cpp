// Drawing helpers of the buttons and the framed panels, the label fit, and
// the buttons' mouse rules.
#include <string.h>

#include <wx/event.h>

#include "buttons.h"
#include "glyph_font.h"

static int bevel_light(int c)
{
  // Lightens a channel to one and a half times itself plus 48, capped: 0 gives 48, 100 gives 198,
  // and 138 or more gives 255.
  int v = (3 * c + 96) / 2;
  return v > 255 ? 255 : v;
}

void draw_bevel(zorv_bitmap &s, int w, int h, const rgb_color &face, int style)
{
  rgb_color light = {bevel_light(face.r), bevel_light(face.g), bevel_light(face.b)};
  // dark halves each channel.
  rgb_color dark = {face.r / 2, face.g / 2, face.b / 2};
  // Style 2 swaps the colours so the face looks sunken; every other style is drawn raised. Each
  // colour covers a two-pixel band: the first on the left and top, the second on the right and
  // bottom.
  const rgb_color &first = style == 2 ? dark : light;
  const rgb_color &second = style == 2 ? light : dark;
  s.DrawLine(0, 1, 0, h - 1, first);
  s.DrawLine(1, 1, 1, h - 2, first);
  s.DrawLine(1, 0, w - 1, 0, first);
  s.DrawLine(1, 1, w - 2, 1, first);
  s.DrawLine(w - 1, 1, w - 1, h - 1, second);
  s.DrawLine(w - 2, 2, w - 2, h - 2, second);
  s.DrawLine(1, h - 1, w - 1, h - 1, second);
  s.DrawLine(2, h - 2, w - 2, h - 2, second);
}

void draw_bevel_frame(zorv_bitmap &s, const rgb_color &color, int w, int h)
{
  s.DrawLine(0, 1, 0, h - 1, color);
  s.DrawLine(1, 0, w - 1, 0, color);
  s.DrawLine(w - 1, 1, w - 1, h - 1, color);
  s.DrawLine(1, h - 1, w - 1, h - 1, color);
  // The corners are set after the lines, overwriting the frame colour there.
  s.SetPixel(0, 0, rgb_black);
  s.SetPixel(w - 1, 0, rgb_black);
  s.SetPixel(0, h - 1, rgb_black);
  s.SetPixel(w - 1, h - 1, rgb_black);
}

void draw_frame_edges(zorv_bitmap &s, int w, int h, int edges, const rgb_color *color)
{
  static const rgb_color outer_default = {255, 255, 255};
  static const rgb_color inner_default = {128, 128, 128};
  const rgb_color &outer = color ? *color : outer_default;
  const rgb_color &inner = color ? *color : inner_default;
  if (edges & FRAME_EDGE_LEFT)
  {
    s.DrawLine(0, 0, 0, h, outer);
    s.DrawLine(1, 0, 1, h, inner);
  }
  if (edges & FRAME_EDGE_RIGHT)
  {
    s.DrawLine(w - 1, 0, w - 1, h, outer);
    // The right edge draws two outer lines, while the left edge draws an outer line and an inner
    // one.
    s.DrawLine(w - 2, 0, w - 2, h, outer);
  }
  if (edges & FRAME_EDGE_TOP)
    s.DrawLine(0, 0, w, 0, outer);
  if (edges & FRAME_EDGE_BOTTOM)
    s.DrawLine(0, h - 1, w, h - 1, outer);
}

// Returns the number of leading characters that fit. With 4-pixel glyphs, width 10 and "abc": i =
// 3 measures 12 > 10, giving 2. A too-wide first character still gives 1, and an empty label gives
// 0.
int fit_text(const zorv_glyph_font &font, const char *label, int width)
{
  if (!label)
    return 0;
  int length = (int)strlen(label);
  char prefix[BUTTON_LABEL_FIT_MAX + 1];
  for (int i = 1; i <= BUTTON_LABEL_FIT_MAX; i++)
  {
    if (i > length)
      return length;
    memcpy(prefix, label, i);
    prefix[i] = 0;
    int w = 0, h = 0;
    font.GetTextExtent(prefix, &w, &h);
    if (w > width)
      return i - 1 < 1 ? 1 : i - 1;
  }
  return BUTTON_LABEL_FIT_MAX;
}

button_mouse_kind button_mouse_kind_of(const wxMouseEvent &event)
{
  // Enter and leave are tested first. A left press is caught as LEFT_DOWN before
  // ButtonDown(wxMOUSE_BTN_ANY) would catch it as OTHER_DOWN.
  if (event.Entering())
    return BUTTON_MOUSE_ENTER;
  if (event.Leaving())
    return BUTTON_MOUSE_LEAVE;
  if (event.LeftDown())
    return BUTTON_MOUSE_LEFT_DOWN;
  if (event.LeftUp())
    return BUTTON_MOUSE_LEFT_UP;
  if (event.ButtonDown(wxMOUSE_BTN_ANY))
    return BUTTON_MOUSE_OTHER_DOWN;
  return BUTTON_MOUSE_OTHER;
}

button_mouse_result button_mouse_step(int state, int hover, int toggle, button_mouse_kind kind)
{
  button_mouse_result r = {state, hover, 0, 0};
  // A disabled button ignores every event: the result equals the input, and changed is 0.
  if (state == BUTTON_STATE_DISABLED)
    return r;
  if (kind == BUTTON_MOUSE_ENTER)
    r.hover = 1;
  else if (kind == BUTTON_MOUSE_LEAVE)
    r.hover = 0;
  // A toggle button flips on any press and clicks; releases do nothing. A plain button clicks on
  // the left press; a left release or leaving resets the pressed look, but the click has already
  // been sent.
  if (toggle)
  {
    if (kind == BUTTON_MOUSE_LEFT_DOWN || kind == BUTTON_MOUSE_OTHER_DOWN)
    {
      r.state = r.state == BUTTON_STATE_ACTIVE ? BUTTON_STATE_NORMAL : BUTTON_STATE_ACTIVE;
      r.clicked = 1;
    }
  }
  else if (kind == BUTTON_MOUSE_LEFT_DOWN)
  {
    r.state = BUTTON_STATE_ACTIVE;
    r.clicked = 1;
  }
  else if (kind == BUTTON_MOUSE_LEFT_UP || kind == BUTTON_MOUSE_LEAVE)
  {
    r.state = BUTTON_STATE_NORMAL;
  }
  r.changed = r.state != state || r.hover != hover;
  return r;
}
