#include "main_window.h"

#include "main_background.h"
#include "main_menus.h"
#include "main_window_timers.h"
#include "time_text.h"
#include "window_placement.h"
#include "zorv_bitmap.h"

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_mw, wxFrame)
  ZORV_MW_MENU_EVENT_ENTRIES
  EVT_TIMER(MW_TICK_TIMER_ID, zorv_mw::OnTimer)
  EVT_TIMER(MW_PING_TIMER_ID, zorv_mw::send_ping_handler)
  EVT_TIMER(MW_SAVE_TIMER_ID, zorv_mw::save_timer_handler)
  EVT_SIZE(zorv_mw::OnResize)
  EVT_SET_FOCUS(zorv_mw::focus_handler)
  EVT_CLOSE(zorv_mw::close_handler)
  EVT_PAINT(zorv_mw::repaint_handler)
  EVT_ERASE_BACKGROUND(zorv_mw::erase_handler)
  ZORV_MW_MOUSE_EVENT_ENTRIES
wxEND_EVENT_TABLE()
// clang-format on

zorv_mw::zorv_mw(const settings_view &settings, const wxString &title, const wxPoint &position, const wxSize &size)
    : zorv_frame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE), settings(settings)
{
  background_width = background_height = -1;
  background_style = background_theme_id = -1;
  link_x = link_y = link_width = link_height = 0;
  main_window_constructed = 0;
  first_fit_until_ms = zorv_monotonic_ms() + MW_FIRST_FIT_MS;
  // Shown at once, not held back until the window manager tells the size
  // of its frame: the held-back show allocates the menu bar less than it
  // needs (a toolkit warning at every start); the frame's size is fitted
  // to the screen once it is known instead.
  m_deferShow = false;
  // The check items of settings added after the fixed ids, beside the
  // event table's entries (main_menus.h).
  Bind(wxEVT_MENU, &zorv_mw::menu_event, this, MENU_ID_SETTING_ITEMS_FIRST, MENU_ID_SETTING_ITEMS_LIMIT);
}

// The contents let go of the child windows first (frame_contents.h); the
// toolkit destroys those after this body, the contents after them.
zorv_mw::~zorv_mw()
{
  release_contents_windows();
  background.reset();
}

// While the window is new: its outer size (with the window manager's
// frame, known only once it is shown) stays inside the work area.
void zorv_mw::fit_first_window()
{
  if (zorv_monotonic_ms() >= first_fit_until_ms || !IsShown())
    return;
  if (GetRect() == first_fit_checked)
    return;
  wxRect r = GetRect();
  wxRect fit = place_on_screen(this, r);
  if (fit.width != r.width || fit.height != r.height)
    SetSize(fit.width, fit.height);
  if (fit.x != r.x || fit.y != r.y)
    Move(fit.x, fit.y);
  first_fit_checked = GetRect();
}

// Never erased by the toolkit: the paint handler covers the whole area.
void zorv_mw::erase_handler(wxEraseEvent &) {}

// ---- Each event to the contents (nothing before they are kept, nothing
// once they let go of the windows) ----

void zorv_mw::menu_event(wxCommandEvent &event)
{
  if (contents())
    contents()->menu_event(event);
}

void zorv_mw::OnTimer(wxTimerEvent &event)
{
  if (contents())
    contents()->tick_event(event);
}

void zorv_mw::send_ping_handler(wxTimerEvent &event)
{
  if (contents())
    contents()->ping_event(event);
}

void zorv_mw::save_timer_handler(wxTimerEvent &event)
{
  if (contents())
    contents()->save_event(event);
}

void zorv_mw::OnResize(wxSizeEvent &event)
{
  if (contents())
    contents()->size_event(event);
}

void zorv_mw::focus_handler(wxFocusEvent &event)
{
  if (contents())
    contents()->focus_event(event);
}

void zorv_mw::close_handler(wxCloseEvent &event)
{
  if (contents())
    contents()->close_event(event);
  else
    Destroy();
}

void zorv_mw::link_click_handler(wxMouseEvent &event)
{
  if (contents())
    contents()->mouse_event(event);
}
