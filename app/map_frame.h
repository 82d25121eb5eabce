#ifndef CLIENT_MAP_FRAME_H
#define CLIENT_MAP_FRAME_H

#include "zorv_frame.h"

class wxCloseEvent;

// The small top-level frame that holds the automap when it is not docked.
// Closing it switches the automap option off; the frame is only hidden.
class zorv_automap_frame : public zorv_frame
{
 public:
  zorv_automap_frame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &position,
                     const wxSize &size);
  void close_handler(wxCloseEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

#endif
