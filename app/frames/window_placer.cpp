#include "window_placer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "window_placement.h"

#define PLACE_TRIES 25
#define PLACE_FIRST_TRUSTED 3
#define PLACE_TICK_MS 40
#define MAP_WAIT_TICKS 500
// A step is taken with one settling tick: the quiet probe waits for it,
// and a drag that goes on is not pulled back for long.
#define STEP_TICKS 2

namespace
{
int placing_count = 0;

// The outer corner of a top-level window's frame in screen pixels (the
// toolkit's own coordinates are divided by the scale); 0 when unknown.
int frame_screen_place(wxWindow *window, int *x, int *y)
{
  GtkWidget *widget = window->GetHandle();
  GdkWindow *g = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!g || !GDK_IS_X11_WINDOW(g))
    return 0;
  Display *d = GDK_WINDOW_XDISPLAY(g);
  Window w = GDK_WINDOW_XID(g), child;
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, x, y, &child))
    return 0;
  Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (extents != None &&
      XGetWindowProperty(d, w, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 4)
  {
    const long *e = (const long *)data;
    *x -= (int)e[0];
    *y -= (int)e[2];
  }
  if (data)
    XFree(data);
  return 1;
}

// Runs before the toolkit's own handler reads the new place: the step is
// taken once that is done.
gboolean configure_handler(GtkWidget *, GdkEventConfigure *, gpointer data)
{
  window_placer *placer = (window_placer *)data;
  if (placer->scale_steps())
    placer->CallAfter([placer] { placer->keep_on_scale_step(); });
  return FALSE;
}

// The window manager has mapped the window (or taken it down): the place
// read from here on is the one it gave.
gboolean map_handler(GtkWidget *, GdkEvent *, gpointer data)
{
  ((window_placer *)data)->set_mapped(1);
  return FALSE;
}

gboolean unmap_handler(GtkWidget *, GdkEvent *, gpointer data)
{
  ((window_placer *)data)->set_mapped(0);
  return FALSE;
}
}  // namespace

window_placer::window_placer(wxTopLevelWindow &window)
    : window(window), placing_ticks(0), place_x(0), place_y(0), timer(this), want_width(0), want_height(0),
      stepped_from_x(0), stepped_from_y(0), mapped(0), map_wait_ticks(0)
{
  Bind(wxEVT_TIMER, &window_placer::tick, this);
  GtkWidget *widget = window.GetHandle();
  if (widget)
  {
    g_signal_connect(widget, "configure-event", G_CALLBACK(configure_handler), this);
    g_signal_connect(widget, "map-event", G_CALLBACK(map_handler), this);
    g_signal_connect(widget, "unmap-event", G_CALLBACK(unmap_handler), this);
  }
}

window_placer::~window_placer()
{
  timer.Stop();
  set_placing(0);
  GtkWidget *widget = window.GetHandle();
  if (widget)
    g_signal_handlers_disconnect_by_data(widget, this);
}

int window_placer::windows_placing() { return placing_count; }

int window_placer::scale_steps() const { return window.GetContentScaleFactor() >= 2; }

void window_placer::set_placing(int ticks)
{
  placing_count += (ticks > 0) - (placing_ticks > 0);
  placing_ticks = ticks;
}

void window_placer::place_at(int x, int y) { start_placing(x, y, PLACE_TRIES, MAP_WAIT_TICKS); }

void window_placer::keep_place()
{
  if (placing_ticks > 0)
  {
    start_placing(place_x, place_y, PLACE_TRIES, map_wait_ticks);
    return;
  }
  int x, y;
  window.GetPosition(&x, &y);
  if (fit(x, y) != wxRect(wxPoint(x, y), window.GetSize()))
    place_at(x, y);
}

wxRect window_placer::fit(int x, int y) const
{
  int w, h;
  window.GetSize(&w, &h);
  if (want_width)
  {
    w = want_width;
    h = want_height;
  }
  return place_on_screen(&window, wxRect(x, y, w, h));
}

wxPoint window_placer::target(int x, int y) const { return fit(x, y).GetPosition(); }

int window_placer::cut_to(const wxRect &to)
{
  int w, h;
  window.GetSize(&w, &h);
  if (want_width)
  {
    w = want_width;
    h = want_height;
  }
  if (to.width >= w && to.height >= h)
    return 0;
  // The client area is cut by as much: the toolkit sizes a window that
  // is not resizable by its client area only.
  wxSize client = window.GetClientSize();
  client.x -= w - std::min(w, to.width);
  client.y -= h - std::min(h, to.height);
  w = std::min(w, to.width);
  h = std::min(h, to.height);
  if (want_width)
  {
    want_width = w;
    want_height = h;
  }
  window.SetClientSize(std::max(client.x, 1), std::max(client.y, 1));
  return 1;
}

void window_placer::start_placing(int x, int y, int tries, int map_wait)
{
  place_x = x;
  place_y = y;
  set_placing(tries);
  map_wait_ticks = map_wait;
  force_move(target(x, y));
  timer.Start(PLACE_TICK_MS);
}

void window_placer::force_move(const wxPoint &to)
{
  window.Move(to.x + 1, to.y);
  window.Move(to.x, to.y);
}

void window_placer::keep_on_scale_step()
{
  int scale = (int)window.GetContentScaleFactor();
  if (scale < 2 || !window.IsShown() || placing_ticks > 0)
    return;
  int x, y, fx, fy;
  window.GetPosition(&x, &y);
  if (!frame_screen_place(&window, &fx, &fy) || (fx == x * scale && fy == y * scale))
    return;
  if (fx == stepped_from_x && fy == stepped_from_y)
    return;
  stepped_from_x = fx;
  stepped_from_y = fy;
  start_placing(x, y, STEP_TICKS, 0);
}

int window_placer::set_outer_size(int width, int height)
{
  if (!want_width && window.GetSize() == wxSize(width, height))
    return 0;
  want_width = width;
  want_height = height;
  window.SetSize(width, height);
  return 1;
}

void window_placer::tick(wxTimerEvent &)
{
  if (window.IsShown() && !mapped && map_wait_ticks > 0)
  {
    // Still the asked-for place: the tries start once the manager has it.
    map_wait_ticks--;
    return;
  }
  // Cut once mapped, when the size read is the one the screen shows, with
  // the frame the manager put around the window.
  wxRect fitted = fit(place_x, place_y);
  int cut = mapped && window.IsShown() ? cut_to(fitted) : 0;
  int x, y, w, h;
  window.GetPosition(&x, &y);
  window.GetSize(&w, &h);
  int sized = !cut && (!want_width || (w == want_width && h == want_height));
  wxPoint to = fitted.GetPosition();
  int there = x == to.x && y == to.y;
  set_placing(placing_ticks - 1);
  if (!window.IsShown() || placing_ticks <= 0 || (there && sized && placing_ticks <= PLACE_TRIES - PLACE_FIRST_TRUSTED))
  {
    timer.Stop();
    set_placing(0);
    // From now on the size is the player's.
    want_width = want_height = 0;
    return;
  }
  if (!sized)
    window.SetSize(want_width, want_height);
  if (!there)
    force_move(to);
}
