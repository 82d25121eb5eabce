#ifndef APP_MAP_FRAME_H
#define APP_MAP_FRAME_H

#include "zorv_frame.h"

class wxCloseEvent;
class zorv_mw;

// The small top-level frame that holds the automap when it is not docked.
// Closing it switches the automap option off (as the menu item does); the
// frame is only hidden.
class zorv_automap_frame : public zorv_frame
{
 public:
  zorv_automap_frame(zorv_mw &mw, wxWindowID id, const wxString &title, const wxPoint &position,
                     const wxSize &size);
  void close_handler(wxCloseEvent &event);

 private:
  zorv_mw &mw;

  wxDECLARE_EVENT_TABLE();
};

#endif
