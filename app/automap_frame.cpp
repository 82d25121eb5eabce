#include "automap_frame.h"

#include <gtk/gtk.h>
#include <wx/event.h>

#include "main_window.h"
#include "time_text.h"
#include "view_commands.h"

// How long after the program shows or sizes the frame its place is checked:
// a window manager places a window it maps, or answers a resize, a little
// later.
#define MAP_FRAME_FIT_MS 5000

namespace
{
// Runs before the toolkit's own handler reads the new place: the check is
// made once that is done.
gboolean configure_handler(GtkWidget *, GdkEventConfigure *, gpointer frame)
{
  zorv_automap_frame *map = (zorv_automap_frame *)frame;
  map->CallAfter([map] { map->fit_on_screen(); });
  return FALSE;
}
}  // namespace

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
      fit_until_ms(0)
{
  SetBackgroundColour(*wxBLACK);
  g_signal_connect(GetHandle(), "configure-event", G_CALLBACK(configure_handler), this);
}

void zorv_automap_frame::placed_by_client()
{
  fit_until_ms = zorv_monotonic_ms() + MAP_FRAME_FIT_MS;
  fit_on_screen();
}

void zorv_automap_frame::fit_on_screen()
{
  if (!IsShown() || zorv_monotonic_ms() >= fit_until_ms)
    return;
  wxRect area = wx_screen_area(this, "zorv_automap_frame::fit_on_screen");
  wxRect r = GetRect();
  // The frame keeps its size (the map's own); only its place moves.
  wxRect fit = first_window_fit(r, area, GetContentScaleFactor() > 1);
  if (fit.x != r.x || fit.y != r.y)
    Move(fit.x, fit.y);
}

void zorv_automap_frame::close_handler(wxCloseEvent &event)
{
  (void)event;
  view.set_automap_display(0);
}
