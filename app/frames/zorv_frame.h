#ifndef APP_ZORV_FRAME_H
#define APP_ZORV_FRAME_H

#include <wx/frame.h>
#include <wx/iconbndl.h>

// The frame base of the main window, the map frame and the popup windows:
// named "zorv frame " and its title, and carrying the application icon.
class zorv_frame : public wxFrame
{
 public:
  zorv_frame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &position,
             const wxSize &size, long style);
};

// The process-wide icon bundle that every frame applies once it holds an
// icon; nullptr while it holds none (the program adds none of its own).
const wxIconBundle *application_icons();

#endif
