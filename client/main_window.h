#ifndef CLIENT_MAIN_WINDOW_H
#define CLIENT_MAIN_WINDOW_H

#include <wx/frame.h>

// The one main window of the program.
class zorv_mw : public wxFrame
{
 public:
  zorv_mw(const wxString &title, const wxPoint &position, const wxSize &size);
  // Builds the panels, menus, dialogs and timers once the frame exists.
  void delayed_init();
};

#endif
