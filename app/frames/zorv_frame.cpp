#include "zorv_frame.h"

#include "app.h"

zorv_frame::zorv_frame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &position,
                       const wxSize &size, long style)
    : wxFrame(parent, id, title, position, size, style, title)
{
  SetName(wxString("zorv frame ") + title);
  const wxIconBundle *icons = application_icons();
  if (icons)
    SetIcons(*icons);
}
