/*
 * Computes and draws the small sky picture. Free functions turn a game minute and the outdoor and
 * cloud flags into the sky colour, the horizon glow and the tooltip. The display keeps the last
 * state given to set_state and redraws on resize and on every animation tick. draw combines that
 * state with stars made once in the constructor. Stars, sun and moon slide through a band twice
 * the picture's width, one full band per game day, so only half of the band is ever in view.
 */
#include "sky_display.h"

#include <stdint.h>

#include "panel_peers.h"
#include "random.h"
#include "zorv_bitmap.h"

wxBEGIN_EVENT_TABLE(zorv_sky_display, zorv_embedded_window)
  EVT_SET_FOCUS(zorv_sky_display::focus_handler)
wxEND_EVENT_TABLE()

sky_light sky_light_at(int m, int outdoors, int cloudy)
{
  sky_light l;
  // Cloud or being indoors dims the sky, capping every channel at 208 instead of 255.
  l.dim = cloudy || !outdoors;
  int o = l.dim ? 208 : 255;
  l.brightness = o;
  if (m < 360 || m >= 1200)
  {
    l.sky = rgb_black;
    l.star_factor = o;
  }
  else if (m < 435 || m >= 1125)
  {
    // Twilight ramps over 75 minutes: at minute 400 with o 255, x is 10200 and d is 136, giving
    // sky {45, 90, 136} and star factor 119.
    int x = (m < 435 ? m - 360 : 1200 - m) * o;
    int d = x / 75;
    l.sky = rgb_color{x / 225, 2 * d / 3, d};
    l.star_factor = o - d;
  }
  else
  {
    l.sky = rgb_color{o / 3, 2 * o / 3, o};
    l.star_factor = 0;
  }
  return l;
}

static int max_int(int a, int b) { return a > b ? a : b; }

int sky_glow_at(int m, const rgb_color &sky, rgb_color *glow)
{
  int k, side;
  if (m >= 330 && m < 480)
  {
    // k rises from 0 to 510 and folds at 255, so the glow peaks mid-dawn: minute 405 gives 255 and
    // minute 450 gives 102.
    k = (m - 330) * 510 / 150;
    side = 1;
  }
  else if (m >= 1050 && m < 1230)
  {
    k = (1230 - m) * 510 / 180;
    side = 2;
  }
  else
    return 0;
  if (k > 255)
    k = 510 - k;
  *glow = rgb_color{max_int(k, sky.r), max_int(k / 2, sky.g), max_int(k / 3, sky.b)};
  return side;
}

const char *sky_tooltip(int outdoors, int visible, int cloudy)
{
  if (!visible)
    return "You can't see the sky from here.";
  if (cloudy)
    return outdoors ? "It is cloudy and overcast." : "You can see the overcast sky from here.";
  return outdoors ? "The sky is clear." : "You can see the clear sky from here.";
}

void make_sky_star(sky_star *s)
{
  s->x = zorv_random_fraction();
  s->y = zorv_random_fraction();
  int a = 191 + zorv_random_number(64);
  // Three random words in four make a bluish star, with blue brightest and each lesser channel
  // drawn from the one above it; the rest are reddish.
  if (zorv_random_u32() & 3)
  {
    s->blue = a;
    s->green = (3 * a + zorv_random_number(a)) / 4;
    s->red = (3 * s->green + zorv_random_number(s->green)) / 4;
  }
  else
  {
    s->red = a;
    s->green = (a + 3 * zorv_random_number(a)) / 4;
    s->blue = (s->green + 3 * zorv_random_number(s->green)) / 4;
  }
}

zorv_sky_display::zorv_sky_display(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      peers(peers),
      outdoors(0),
      sky_visible(0),
      cloudy(0),
      terrain(0),
      game_minute(0)
{
  SetToolTip("The current view of the sky is displayed here.");
  for (sky_star &s : stars)
    make_sky_star(&s);
}

void zorv_sky_display::set_state(int o, int visible, int c, int t, int minute)
{
  outdoors = o;
  sky_visible = visible;
  cloudy = c;
  terrain = t;
  game_minute = minute;
  SetToolTip(sky_tooltip(o, visible, c));
  invalidate();
}

void zorv_sky_display::on_resize(bool) { invalidate(); }

int zorv_sky_display::animation_callback(int)
{
  invalidate();
  return 1;
}

void zorv_sky_display::focus_handler(wxFocusEvent &event)
{
  if (!peers.window->transfer_focus_main(this))
    event.Skip();
}

// Positions far outside the picture are kept within int; they draw nothing.
static int clamp_position(int64_t v)
{
  if (v > 1000000)
    return 1000000;
  if (v < -1000000)
    return -1000000;
  return (int)v;
}

// Around the day in a band twice the picture's width.
static int64_t wrap_band(int64_t x, int64_t band) { return x > band ? x - band : x; }

void zorv_sky_display::draw(zorv_bitmap &surface)
{
  int W = surface.GetWidth(), H = surface.GetHeight();
  const rgb_color frame = rgb_color{160, 160, 160};
  if (!sky_visible)
  {
    surface.Clear(rgb_black);
    surface.DrawLine(0, 0, 0, H, frame);
    surface.DrawLine(W - 1, 0, W - 1, H, frame);
    return;
  }
  int m = game_minute;
  sky_light l = sky_light_at(m, outdoors, cloudy);
  const rgb_color sky = l.sky;
  surface.Clear(sky);
  rgb_color glow;
  int side = sky_glow_at(m, sky, &glow);
  if (side == 1)
    surface.DrawXGradientRectangle(0, 0, W / 8, H, glow, sky);
  else if (side == 2)
    surface.DrawXGradientRectangle(W - W / 8, 0, W - 1, H, sky, glow);

  int64_t band = 2 * (int64_t)W;
  int64_t offset = band * m / 1440;
  int f = l.star_factor;
  if (l.dim)
    f /= 2;
  int o = l.brightness;
  for (const sky_star &s : stars)
  {
    int64_t x = wrap_band((int64_t)(band * s.x) + offset, band);
    // Stars in the band's right half are off the picture. y spans twice the height, so only stars
    // in the upper half of the field reach it.
    if (x >= W || x < -1000000)
      continue;
    int y = (int)(2 * H * s.y);
    // Each channel is scaled by f/o and is never darker than the sky; by day f is 0, so the stars
    // vanish.
    surface.SetPixel((int)x, y, max_int(s.red * f / o, sky.r), max_int(s.green * f / o, sky.g),
                     max_int(s.blue * f / o, sky.b));
  }
  int R = H / 5, cy = H / 2;
  // Sun and moon sit exactly W apart, so one is in view while the other is hidden. W 100 at minute
  // 720 gives offset 100, the sun at 42 and the moon at 142, off the picture.
  int sun_x = clamp_position(wrap_band((int64_t)W * 2052 / 1440 + offset, band));
  int moon_x = clamp_position(wrap_band((int64_t)W * 612 / 1440 + offset, band));
  if (l.dim)
  {
    surface.DrawFilledCircle(sun_x, cy, R + 1, rgb_color{208, 208, 208});
    surface.DrawFilledCircle(sun_x, cy, R, rgb_color{224, 224, 224});
    surface.DrawFilledCircle(moon_x, cy, R + 1, rgb_color{128, 128, 128});
    surface.DrawFilledCircle(moon_x, cy, R, rgb_color{192, 192, 192});
  }
  else
  {
    surface.DrawFilledCircle(sun_x, cy, R + 1, rgb_color{255, 255, 0});
    surface.DrawFilledCircle(sun_x, cy, R, rgb_white);
    surface.DrawFilledCircle(moon_x, cy, R + 1, rgb_color{192, 192, 192});
    surface.DrawFilledCircle(moon_x, cy, R, rgb_white);
  }
  surface.DrawLine(0, 0, 0, H, rgb_white);
  surface.DrawLine(W - 1, 0, W - 1, H, rgb_white);
}
