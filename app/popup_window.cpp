#include "popup_window.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/display.h>

#include "ansi_display.h"
#include "app.h"
#include "debug_log.h"
#include "glyph_font.h"
#include "panel_peers.h"
#include "popup_manager.h"
#include "text_buffer.h"

namespace
{
// Nothing the game asks for grows a popup past this many pixels.
#define POPUP_MAX_CLIENT_PIXELS 8192

int clamp_pixels(int64_t v) { return v > POPUP_MAX_CLIENT_PIXELS ? POPUP_MAX_CLIENT_PIXELS : (int)v; }

void tell_game(panel_peers &peers, const char *word, const char *name)
{
  zorv_text_buffer line;
  line.clear();
  line.append(word);
  line.append(name);
  peers.commands->send_client_line(line.text(), 0);
}

void screen_size(int *w, int *h)
{
  *w = screen_size_x;
  *h = screen_size_y;
  if (*w > 0 && *h > 0)
    return;
  wxRect area = wxDisplay((unsigned)0).GetClientArea();
  *w = area.GetWidth();
  *h = area.GetHeight();
}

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
gboolean configure_handler(GtkWidget *, GdkEventConfigure *, gpointer window)
{
  zorv_popup_window *popup = (zorv_popup_window *)window;
  if (popup->GetContentScaleFactor() >= 2)
    popup->CallAfter([popup] { popup->keep_on_scale_step(); });
  return FALSE;
}

// The window manager has mapped the window (or taken it down): the place
// read from here on is the one it gave.
gboolean map_handler(GtkWidget *, GdkEvent *, gpointer window)
{
  ((zorv_popup_window *)window)->set_mapped(1);
  return FALSE;
}

gboolean unmap_handler(GtkWidget *, GdkEvent *, gpointer window)
{
  ((zorv_popup_window *)window)->set_mapped(0);
  return FALSE;
}
}  // namespace

void popup_text_size(const zorv_glyph_font *font, int columns, int rows, int *width, int *height)
{
  int widest = 0, line_height = 0;
  for (int c = 32; font && c < 127; c++)
  {
    int w = 0, h = 0;
    font->GetGlyphExtent(c, &w, &h);
    if (w > widest)
      widest = w;
    if (h > line_height)
      line_height = h;
  }
  int64_t cols = columns > 0 ? columns : 1, lines = rows > 0 ? rows : 1;
  *width = clamp_pixels(cols * widest);
  *height = clamp_pixels(lines * line_height + line_height / 2);
}

int popup_fix_position(int *x, int *y, int outer_width, int screen_width, int screen_height)
{
  int reset = 0;
  int c = -(outer_width / 2);
  if (*x <= c || (int64_t)*x >= (int64_t)c + screen_width)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "Warning in zorv_popup_button::toggle_state(), X value %d too near display edge %d, resetting.\n", *x,
          screen_width);
    *x = 48;
    reset |= 1;
  }
  if (*y < 0 || *y >= screen_height - 20)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "Warning in zorv_popup_button::toggle_state(), Y value %d too near display edge %d, resetting.\n", *y,
          screen_height);
    *y = 48;
    reset |= 2;
  }
  return reset;
}

// ---- the button ----

wxBEGIN_EVENT_TABLE(zorv_popup_button, zorv_text_button)
  EVT_BUTTON(wxID_ANY, zorv_popup_button::click_handler)
wxEND_EVENT_TABLE()

zorv_popup_button::zorv_popup_button(zorv_popup_manager &manager, wxWindow *parent, const char *name)
    : zorv_text_button(parent, wxID_ANY),
      manager(manager),
      peers(manager.panels_peers()),
      popup(nullptr),
      next_button(nullptr)
{
  make_toggle();
  set_label(name);
}

zorv_popup_button::~zorv_popup_button()
{
  if (popup)
  {
    zorv_popup_window *w = popup;
    popup = nullptr;
    w->set_button(nullptr);
    w->Destroy();
  }
}

void zorv_popup_button::click_handler(wxCommandEvent &) { toggle_state(); }

void zorv_popup_button::close_window()
{
  tell_game(peers, "vclwindow close ", label());
  // Sending can lose the connection, and with it every popup.
  if (!manager.has_button(this))
    return;
  manager.menu_owner().check_popup_menu_item(label(), 0);
  set_state(BUTTON_STATE_NORMAL);
  if (popup)
    popup->Hide();
}

void zorv_popup_button::toggle_state()
{
  if (!popup)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in zorv_popup_button::toggle_state(), no target?\n");
    return;
  }
  if (popup->IsShown())
  {
    manager.menu_owner().check_popup_menu_item(label(), 0);
    set_state(BUTTON_STATE_NORMAL);
    close_window();
  }
  else
  {
    manager.menu_owner().check_popup_menu_item(label(), 1);
    set_state(BUTTON_STATE_ACTIVE);
    tell_game(peers, "vclwindow open ", label());
    // The command came from the game: it goes to the game and never runs
    // one of the client's own commands.
    if (!manager.has_button(this))
      return;
    peers.commands->send_game_line(popup->command(), 0);
    if (!manager.has_button(this) || !popup)
      return;
    popup->Show(true);
    int x, y, w, h;
    popup->GetPosition(&x, &y);
    popup->GetSize(&w, &h);
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_popup_button::toggle_state(), position %d, %d.\n", x, y);
    int sw, sh;
    screen_size(&sw, &sh);
    popup_fix_position(&x, &y, w, sw, sh);
    popup->place_at(x, y);
  }
  peers.window->transfer_focus_main(this);
}

void zorv_popup_button::attach_window(zorv_popup_window *target)
{
  popup = target;
  target->set_button(this);
}

void zorv_popup_button::unlink_window(zorv_popup_window *target)
{
  if (target == popup)
    popup = nullptr;
  else if (zorv_log_verbose())
    zorv_client_debug_log("Error in zorv_popup_button::unlink_window(), bad target?\n");
}

void zorv_popup_button::change_font(zorv_glyph_font *font)
{
  if (popup && popup->display())
  {
    // The lines wrap anew in the new font: a popup that showed its newest
    // text shows it again, with no blank rows under it.
    int at_end = popup->display()->is_following();
    popup->display()->change_font(font);
    if (at_end)
      popup->display()->scroll_to_bottom();
  }
  else if (zorv_log_verbose())
    zorv_client_debug_log("Error in zorv_popup_button::change_font(), no target?\n");
}

// ---- the window ----

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_popup_window, zorv_frame)
  EVT_CLOSE(zorv_popup_window::close_handler)
  EVT_SIZE(zorv_popup_window::size_handler)
  EVT_TIMER(wxID_ANY, zorv_popup_window::place_timer_handler)
  EVT_ICONIZE(zorv_popup_window::iconize_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_popup_window::zorv_popup_window(panel_peers &peers, wxWindow *parent, const char *title, const wxPoint &position)
    : zorv_frame(parent, wxID_ANY, title, position, wxDefaultSize,
                 wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      text_display(nullptr),
      owner_button(nullptr),
      placing_ticks(0),
      place_x(0),
      place_y(0),
      place_timer(this),
      text_columns(0),
      text_rows(0),
      want_width(0),
      want_height(0),
      kept(0),
      kept_x(0),
      kept_y(0),
      kept_width(0),
      kept_height(0),
      stepped_from_x(0),
      stepped_from_y(0),
      mapped(0),
      map_wait_ticks(0)
{
  open_command[0] = '\0';
  g_signal_connect(GetHandle(), "configure-event", G_CALLBACK(configure_handler), this);
  g_signal_connect(GetHandle(), "map-event", G_CALLBACK(map_handler), this);
  g_signal_connect(GetHandle(), "unmap-event", G_CALLBACK(unmap_handler), this);
  wxString name = wxString("popup window ") + wxString::FromAscii(title);
  SetName(name);
  text_display = new zorv_ansi_display(peers, this, wxID_ANY, name + " display");
  if (text_font)
    text_display->set_font(text_font);
}

void zorv_popup_window::set_command(const char *text)
{
  snprintf(open_command, sizeof(open_command), "%.400s", text ? text : "");
}

void zorv_popup_window::set_text_size(int columns, int rows)
{
  text_columns = columns;
  text_rows = rows;
}

zorv_popup_window::~zorv_popup_window()
{
  if (owner_button)
    owner_button->unlink_window(this);
}

bool zorv_popup_window::Show(bool show)
{
  if (show && IsIconized())
    Iconize(false);
  if (!show && IsShown())
  {
    GetPosition(&kept_x, &kept_y);
    GetSize(&kept_width, &kept_height);
    kept = 1;
  }
  bool changed = zorv_frame::Show(show);
  // A hidden popup keeps no pixels; painting makes them again.
  if (!show)
    zorv_embedded_window::release_back_buffers(this);
  return changed;
}

int zorv_popup_window::saved_place(int *x, int *y, int *width, int *height) const
{
  if (IsShown())
  {
    GetPosition(x, y);
    GetSize(width, height);
    return 1;
  }
  if (kept)
  {
    *x = kept_x;
    *y = kept_y;
    *width = kept_width;
    *height = kept_height;
    return 1;
  }
  GetPosition(x, y);
  return 0;
}

void zorv_popup_window::close_handler(wxCloseEvent &)
{
  if (owner_button)
  {
    owner_button->close_window();
    return;
  }
  if (zorv_log_verbose())
    zorv_client_debug_log("Error in zorv_popup_window::close_handler(), no controller?\n");
  Hide();
}

// Framing a popup shown at its saved size, a window manager reports a
// sliver of a few pixels before the real size; a display sized to it keeps
// its scroll bar's thumb at the sliver's size after it is sized back. No
// popup is usable that small: the display keeps its size, clipped.
#define POPUP_SMALLEST_CLIENT 8

void zorv_popup_window::size_handler(wxSizeEvent &)
{
  int w, h;
  GetClientSize(&w, &h);
  if (text_display && w >= POPUP_SMALLEST_CLIENT && h >= POPUP_SMALLEST_CLIENT)
    text_display->set_position_and_size(0, 0, w, h < 24 ? 24 : h);
}

// A window manager places a window it maps where it likes, whatever the
// window asked for before it was managed; until the window stands where
// it was asked to, it asks again, a tick apart. The tries are counted from
// the moment the manager has mapped the window (on a busy machine that can
// take seconds), and the first ticks after it may still read the asked-for
// place before the manager's own has come in, so the asking ends only once
// it is seen there after them. A manager that never maps the window is
// waited for POPUP_MAP_WAIT_TICKS.
#define POPUP_PLACE_TRIES 25
#define POPUP_PLACE_FIRST_TRUSTED 3
#define POPUP_PLACE_TICK_MS 40
#define POPUP_MAP_WAIT_TICKS 500

void zorv_popup_window::place_at(int x, int y) { start_placing(x, y, POPUP_PLACE_TRIES, POPUP_MAP_WAIT_TICKS); }

void zorv_popup_window::start_placing(int x, int y, int tries, int map_wait)
{
  place_x = x;
  place_y = y;
  placing_ticks = tries;
  map_wait_ticks = map_wait;
  force_move();
  place_timer.Start(POPUP_PLACE_TICK_MS);
}

// The toolkit skips a move to where it thinks the window already is.
void zorv_popup_window::force_move()
{
  Move(place_x + 1, place_y);
  Move(place_x, place_y);
}

// A step is taken with one settling tick: the quiet probe waits for it,
// and a drag that goes on is not pulled back for long.
#define POPUP_STEP_TICKS 2

void zorv_popup_window::keep_on_scale_step()
{
  int scale = (int)GetContentScaleFactor();
  if (scale < 2 || !IsShown() || placing_ticks > 0)
    return;
  int x, y, fx, fy;
  GetPosition(&x, &y);
  if (!frame_screen_place(this, &fx, &fy) || (fx == x * scale && fy == y * scale))
    return;
  if (fx == stepped_from_x && fy == stepped_from_y)
    return;
  stepped_from_x = fx;
  stepped_from_y = fy;
  start_placing(x, y, POPUP_STEP_TICKS, 0);
}

int zorv_popup_window::set_outer_size(int width, int height)
{
  if (!want_width && GetSize() == wxSize(width, height))
    return 0;
  want_width = width;
  want_height = height;
  SetSize(width, height);
  return 1;
}

void zorv_popup_window::place_timer_handler(wxTimerEvent &)
{
  if (IsShown() && !mapped && map_wait_ticks > 0)
  {
    // Still the asked-for place: the tries start once the manager has it.
    map_wait_ticks--;
    return;
  }
  int x, y, w, h;
  GetPosition(&x, &y);
  GetSize(&w, &h);
  int sized = !want_width || (w == want_width && h == want_height);
  int there = x == place_x && y == place_y;
  placing_ticks--;
  if (!IsShown() || placing_ticks <= 0 ||
      (there && sized && placing_ticks <= POPUP_PLACE_TRIES - POPUP_PLACE_FIRST_TRUSTED))
  {
    place_timer.Stop();
    placing_ticks = 0;
    // From now on the size is the player's.
    want_width = want_height = 0;
    return;
  }
  if (!sized)
    SetSize(want_width, want_height);
  if (!there)
    force_move();
}

void zorv_popup_window::iconize_handler(wxIconizeEvent &event)
{
  wxTopLevelWindow *owner = wxDynamicCast(GetParent(), wxTopLevelWindow);
  if (!event.IsIconized() && owner && owner->IsIconized())
    owner->Iconize(false);
  event.Skip();
}

int zorv_popup_window::size_for_text(int columns, int rows)
{
  int w, h;
  popup_text_size(text_display ? text_display->textctrl()->font() : nullptr, columns, rows, &w, &h);
  popup_clamp_to_screen(&w, &h);
  if (!want_width && GetClientSize() == wxSize(w, h))
    return 0;
  want_width = want_height = 0;
  SetClientSize(w, h);
  return 1;
}

void popup_clamp_to_screen(int *width, int *height)
{
  int sw, sh;
  screen_size(&sw, &sh);
  if (sw > 0 && *width > sw)
    *width = sw;
  if (sh > 0 && *height > sh)
    *height = sh;
  if (*width < 1)
    *width = 1;
  if (*height < 1)
    *height = 1;
}
