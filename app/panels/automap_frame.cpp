#include "automap_frame.h"

#include <wx/event.h>

#include "view_commands.h"
#include "window_placement.h"

// Where a frame shown from hidden asks to stand: as a new popup does, from
// the corner of the screen's client area.
#define MAP_FRAME_OFFSET 48

// Chained to the plain window's table: the frame keeps the panel at its own
// size instead of stretching its only child over the client area.
// clang-format off
wxBEGIN_EVENT_TABLE(zorv_automap_frame, wxWindow)
  EVT_CLOSE(zorv_automap_frame::close_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_automap_frame::zorv_automap_frame(wxWindow &parent, view_commands &view, wxWindowID id, const wxString &title,
                                       const wxPoint &position, const wxSize &size)
    : zorv_frame(&parent, id, title, position, size,
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxFRAME_TOOL_WINDOW |
                     wxFRAME_FLOAT_ON_PARENT | wxCLIP_CHILDREN),
      view(view),
      placer(*this)
{
  SetBackgroundColour(*wxBLACK);
}

void zorv_automap_frame::place_new()
{
  // The screen of the main window, which the frame floats on.
  wxRect area = wx_screen_area(GetParent(), nullptr);
  placer.place_at(area.x + MAP_FRAME_OFFSET, area.y + MAP_FRAME_OFFSET);
}

int zorv_automap_frame::hold_panel(int width, int height, int again)
{
  // What the rule leaves of the panel's size where the frame stands: a
  // frame already cut to it is left as it is.
  wxSize panel(width, height), was = GetClientSize();
  wxSize frame = GetSize() - was;
  wxSize left = place_on_screen(this, wxRect(GetPosition(), panel + frame)).GetSize() - frame;
  if (!again && left != panel && was == left)
    return 0;
  SetClientSize(panel);
  return again || was != panel;
}

void zorv_automap_frame::keep_place()
{
  if (IsShown())
    placer.keep_place();
}

void zorv_automap_frame::close_handler(wxCloseEvent &event)
{
  (void)event;
  view.set_automap_display(0);
}
