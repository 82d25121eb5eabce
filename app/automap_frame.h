#ifndef APP_AUTOMAP_FRAME_H
#define APP_AUTOMAP_FRAME_H

#include <stdint.h>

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
  // The program shows the frame or sizes it: for a while after, the place
  // the window manager gives it (or keeps for it as it grows) is checked,
  // and a frame that reaches past the display's client area is moved
  // wholly onto it. A place that fits stays as it is.
  void placed_by_client();
  void fit_on_screen();

 private:
  view_commands &view;
  int64_t fit_until_ms;

  wxDECLARE_EVENT_TABLE();
};

#endif
