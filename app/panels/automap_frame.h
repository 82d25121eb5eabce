#ifndef APP_AUTOMAP_FRAME_H
#define APP_AUTOMAP_FRAME_H

#include "window_placer.h"
#include "zorv_frame.h"

class view_commands;
class wxCloseEvent;

// The small top-level frame that holds the automap when it is not docked.
// Closing it switches the automap option off (as the menu item does); the
// frame is only hidden.
class zorv_automap_frame : public zorv_frame
{
 public:
  // parent: the main window; view: the commands that switch the automap.
  zorv_automap_frame(wxWindow &parent, view_commands &view, wxWindowID id, const wxString &title,
                     const wxPoint &position, const wxSize &size);
  void close_handler(wxCloseEvent &event);
  // The frame is shown from hidden: it asks for its own place, 48 pixels
  // in from the corner of its screen's client area, whatever route showed
  // it (a start, Docked Map, a character switch, a layout change), and the
  // placement rule keeps it wholly on that screen.
  void place_new();
  // The frame was sized (the map grew or shrank) or shown again while
  // shown: it stays where it stands, or where it is still being put, when
  // it fits there, else the rule brings it onto the screen.
  void keep_place();
  // The frame holds the map panel at that size: its client area is made
  // the panel's, and the placement rule cuts it where the screen is
  // smaller. Nothing changes when the client area already is what the rule
  // leaves of the panel where the frame stands, unless again (the frame is
  // shown anew): it then takes the panel's whole size before the rule cuts
  // it. 1 when the size was set.
  int hold_panel(int width, int height, int again);
  // The ticks left of moving the frame to its place; 0 once it stands there.
  int placing() const { return placer.placing(); }

 private:
  view_commands &view;
  window_placer placer;

  wxDECLARE_EVENT_TABLE();
};

#endif
