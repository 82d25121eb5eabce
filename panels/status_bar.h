#ifndef PANELS_STATUS_BAR_H
#define PANELS_STATUS_BAR_H

#include "rgb_color.h"
#include "status_panel.h"
#include "text_buffer.h"

class zorv_sky_display;
class wxMouseEvent;

#define STATUS_ICONS 5
#define PING_SAMPLES 4

// The last four ping round trips and their mean.
struct ping_ring
{
  int count;
  int index;
  int average;
  int samples[PING_SAMPLES];
};
void ping_ring_clear(ping_ring *ring);
void ping_ring_add(ping_ring *ring, int milliseconds);

// "icons": icon i is on when character i is '1'.
void parse_status_icons(const char *data, int flags[STATUS_ICONS]);

// "skystate": the sky view's state and the time text.
struct sky_state
{
  int outdoors;
  int visible;
  int cloudy;
  int terrain;
  int minute;
};
#define SKYSTATE_OK 0
#define SKYSTATE_BAD_TERRAIN 1
#define SKYSTATE_BAD_MINUTE 2
int parse_skystate(const char *data, sky_state *out, zorv_text_buffer *time_text);

// Where the status bar's fields go for a window size.
struct status_bar_geometry
{
  int text_y;
  int ping_left, ping_right;
  int time_left, time_right;
  int lock_left, lock_right;
  int sky_width;
};
// w, h: window size; lock_width: the lock icon's; ping_w/ping_h: "00000 ms";
// time_w: "00:00 pm".
status_bar_geometry status_bar_layout(int w, int h, int lock_width, int ping_w, int ping_h, int time_w);

extern const char *const status_icon_tips[STATUS_ICONS];

// The thin strip under the input line: status icons, the sky view, the
// game's time of day, the ping average and the scroll-lock icon.
class zorv_status_bar : public zorv_status_panel
{
 public:
  zorv_status_bar(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  virtual void reset();

  void add_ping_sample(int milliseconds);
  void set_status_icons(const char *data);
  void update_sky_display(const char *data);
  void mouse_event_handler(wxMouseEvent &event);
  // The tooltip for a pointer at x, nullptr for none; 1 in *unlock when a
  // left press there ends the scroll lock.
  const char *tip_at(int x) const;

  // The last ping round trips, where the fields went at the last resize,
  // the game's time of day as shown, and the sky view inside the bar.
  const ping_ring &pings() const { return ping_history; }
  const status_bar_geometry &geometry() const { return places; }
  const zorv_text_buffer &time_text() const { return time_shown; }
  zorv_sky_display *sky_view() const { return sky; }

 private:
  ping_ring ping_history;
  status_bar_geometry places;
  zorv_text_buffer time_shown;
  rgb_color text_color;
  zorv_sky_display *sky;
  int icon_flags[STATUS_ICONS];

  wxDECLARE_EVENT_TABLE();
};

#endif
