#ifndef APP_MAIN_WINDOW_H
#define APP_MAIN_WINDOW_H

#include <stdint.h>

#include <memory>

#include "clock_window.h"
#include "frame_contents.h"
#include "settings_view.h"
#include "zorv_frame.h"

class zorv_bitmap;

// The new window is kept inside the work area for its first 5 seconds
// (of the clock: the tick slows down while nothing happens).
#define MW_FIRST_FIT_MS 5000

// The main window's frame: its background and the link in its corner
// painted, its first placement kept on the screen, and whether it is built;
// the clock asks these of it (clock_window).
// The program's parts are made around it and are its contents
// (client_assembly.h), which go with it; its event table's other handlers
// hand each event to them.
class zorv_mw : public frame_contents_holder, public zorv_frame, public clock_window
{
 public:
  // settings: what the background and the link in the corner are drawn by.
  zorv_mw(const settings_view &settings, const wxString &title, const wxPoint &position, const wxSize &size);
  ~zorv_mw() override;

  // 1 once the parts are built and in place: until then the tick and size
  // events do nothing.
  int constructed() const override { return main_window_constructed; }
  void set_constructed(int value) { main_window_constructed = value; }
  // While the window is new: its outer size stays inside the work area.
  void fit_first_window() override;
  // The toolkit destroys the frame when its events are over.
  void destroy_window() override { Destroy(); }

  // ---- The event table's handlers: each event to the contents ----
  void menu_event(wxCommandEvent &event);
  void OnTimer(wxTimerEvent &event);
  void send_ping_handler(wxTimerEvent &event);
  void save_timer_handler(wxTimerEvent &event);
  void OnResize(wxSizeEvent &event);
  void focus_handler(wxFocusEvent &event);
  void close_handler(wxCloseEvent &event);
  void link_click_handler(wxMouseEvent &event);

  // ---- The background (main_window_background.cpp) ----
  void rebuild_background(int force);
  void repaint_handler(wxPaintEvent &event);
  void erase_handler(wxEraseEvent &event);
  zorv_bitmap *background_bitmap() { return background.get(); }
  wxSize background_size() const { return wxSize(background_width, background_height); }
  // 1 when (x, y) lies on the logo and web address last painted.
  int on_link(int x, int y) const;

 private:
  settings_view settings;
  std::unique_ptr<zorv_bitmap> background;
  int background_width;
  int background_height;
  // The style and theme the background was painted with (-1 before).
  int background_style;
  int background_theme_id;
  int link_x, link_y, link_width, link_height;
  int main_window_constructed;
  // Until when (monotonic ms) the new window is kept inside the work area.
  int64_t first_fit_until_ms;
  // The window's place and size when it was last fitted: the work area is
  // asked again (a round trip to the X server) only when they change.
  wxRect first_fit_checked;

  wxDECLARE_EVENT_TABLE();
};

#endif
