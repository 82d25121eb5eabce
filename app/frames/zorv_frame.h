#ifndef APP_ZORV_FRAME_H
#define APP_ZORV_FRAME_H

#include <wx/frame.h>

// The frame base of the main window, the map frame and the popup windows:
// named "zorv frame " and its title, and carrying the application icon.
class zorv_frame : public wxFrame
{
 public:
  zorv_frame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &position,
             const wxSize &size, long style);
};

#endif
