#ifndef APP_CLOCK_PANELS_H
#define APP_CLOCK_PANELS_H

// What the main window's clock asks of the panels: the popups' places kept
// (the periodic save, the exit) and the popups gone at the exit, and a
// ping's round trip on the status bar. The status side (status_panels),
// which owns the popup manager and the status bar, does it; each does
// nothing while its panel is not built.
class clock_panels
{
 public:
  virtual ~clock_panels() = default;
  // Every popup's position and size into the current record.
  virtual void save_popup_places() = 0;
  // Every popup window gone, its place saved first.
  virtual void destroy_popup_windows() = 0;
  // One ping's round trip, drawn on the status bar.
  virtual void add_ping_sample(int milliseconds) = 0;
};

#endif
