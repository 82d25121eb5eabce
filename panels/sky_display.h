#ifndef PANELS_SKY_DISPLAY_H
#define PANELS_SKY_DISPLAY_H

#include "embedded_window.h"
#include "rgb_color.h"

struct panel_peers;
class zorv_bitmap;

#define SKY_STAR_COUNT 200

struct sky_star
{
  double x;  // fractions in [0,1)
  double y;
  int red, green, blue;
};

// The sky's colour at a minute of the game day, and the star factor.
struct sky_light
{
  rgb_color sky;
  int brightness;  // 255, or 208 when dim
  int star_factor;
  int dim;
};
sky_light sky_light_at(int minute, int outdoors, int cloudy);
// The horizon glow: 0 none, 1 morning (left edge), 2 evening (right edge).
int sky_glow_at(int minute, const rgb_color &sky, rgb_color *glow);
// The tooltip for a sky state.
const char *sky_tooltip(int outdoors, int visible, int cloudy);
// One star from the process-wide random generator.
void make_sky_star(sky_star *star);

// A small picture of the sky: colour by the time of day, a dawn and dusk
// glow, turning stars, the sun and the moon.
class zorv_sky_display : public zorv_embedded_window
{
 public:
  zorv_sky_display(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);

  void set_state(int outdoors, int visible, int cloudy, int terrain, int minute);
  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  int animation_callback(int elapsed_ms) override;
  void focus_handler(wxFocusEvent &event);

  // The minute of the game day the sky shows.
  int current_minute() const { return game_minute; }
  const panel_peers &panels_peers() const { return peers; }

 private:
  panel_peers &peers;
  int outdoors;
  int sky_visible;
  int cloudy;
  int terrain;
  int game_minute;
  sky_star stars[SKY_STAR_COUNT];

  wxDECLARE_EVENT_TABLE();
};

#endif
