/*
 * Holds the process-wide icon bundle and builds each frame with a name made from its title,
 * applying that bundle's icons once it is marked as set.
 */
#include "zorv_frame.h"


namespace
{
wxIconBundle icon_bundle;
int icon_bundle_set = 0;
}  // namespace

// Returns nullptr while icon_bundle_set is zero, so the constructor skips SetIcons rather than
// applying an empty bundle.
const wxIconBundle *application_icons() { return icon_bundle_set ? &icon_bundle : nullptr; }

zorv_frame::zorv_frame(wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &position,
                       const wxSize &size, long style)
    : wxFrame(parent, id, title, position, size, style, title)
{
  SetName(wxString("zorv frame ") + title);
  const wxIconBundle *icons = application_icons();
  if (icons)
    SetIcons(*icons);
}
