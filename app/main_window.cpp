#include "main_window.h"

#include "time_text.h"
#include "window_placement.h"
#include "zorv_bitmap.h"

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_mw, wxFrame)
  EVT_PAINT(zorv_mw::repaint_handler)
  EVT_ERASE_BACKGROUND(zorv_mw::erase_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_mw::zorv_mw(const wxString &title, const wxPoint &position, const wxSize &size)
    : zorv_frame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE)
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
