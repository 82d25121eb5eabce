#include "embedded_window.h"

#include <wx/dcclient.h>

#include "debug_log.h"
#include "zorv_bitmap.h"

namespace
{
zorv_embedded_window *animation_head = nullptr;

// The running pass of run_animations: the window whose callback runs (reset
// to nullptr when that window is destroyed inside it) and the one visited next
// (moved on when that one leaves the registry). A callback may thus destroy
// itself or any other window without the pass touching freed memory.
zorv_embedded_window *pass_current = nullptr;
zorv_embedded_window *pass_next = nullptr;
}  // namespace

bool zorv_embedded_window::unlink_animated(zorv_embedded_window *window)
{
  for (zorv_embedded_window **link = &animation_head; *link; link = &(*link)->next_animated)
  {
    if (*link != window)
      continue;
    *link = window->next_animated;
    if (pass_next == window)
      pass_next = window->next_animated;
    window->next_animated = nullptr;
    return true;
  }
  return false;
}

wxBEGIN_EVENT_TABLE(zorv_embedded_window, wxWindow)
  EVT_PAINT(zorv_embedded_window::repaint_handler)
  EVT_ERASE_BACKGROUND(zorv_embedded_window::erase_background_handler)
  EVT_SIZE(zorv_embedded_window::size_handler)
wxEND_EVENT_TABLE()

zorv_embedded_window::zorv_embedded_window(wxWindow *parent, wxWindowID id, const wxString &name,
                                           const wxPoint &position, const wxSize &size, long style)
    : wxWindow(parent, id, position, size, style, name),
      flash_shown(0),
      flash_remaining(0),
      flash_elapsed(0),
      flash_period(ZORV_FLASH_PERIOD_MS),
      next_animated(nullptr)
{
  back_bitmap = std::make_unique<zorv_bitmap>(size.x < 1 ? 1 : size.x, size.y < 1 ? 1 : size.y);
}

zorv_embedded_window::~zorv_embedded_window()
{
  unlink_animated(this);
  if (pass_current == this)
    pass_current = nullptr;
}

int zorv_embedded_window::animation_callback(int elapsed_ms)
{
  (void)elapsed_ms;
  if (zorv_get_log_level() > 0)
    zorv_client_debug_log(
        "Error in zorv_embedded_window::animation_callback(), this handler should never be called.\n");
  return 0;
}

bool zorv_embedded_window::resize_back_buffer(int w, int h)
{
  // A released buffer stays released until the next paint needs it.
  if (!back_bitmap)
    return true;
  wxSize current = GetSize();
  if (back_bitmap && w == current.x && h == current.y && w == back_bitmap->GetWidth() &&
      h == back_bitmap->GetHeight())
    return false;
  back_bitmap = std::make_unique<zorv_bitmap>(w, h);
  return true;
}

void zorv_embedded_window::set_position_and_size(int x, int y, int w, int h)
{
  w = w < 1 ? 1 : w;
  h = h < 1 ? 1 : h;
  bool replaced = resize_back_buffer(w, h);
  SetSize(x, y, w, h);
  on_resize(replaced);
}

void zorv_embedded_window::set_size(int w, int h)
{
  w = w < 1 ? 1 : w;
  h = h < 1 ? 1 : h;
  bool replaced = resize_back_buffer(w, h);
  SetSize(w, h);
  on_resize(replaced);
}

void zorv_embedded_window::force_resize() { on_resize(true); }

void zorv_embedded_window::Refresh(bool erase_background, const wxRect *rect)
{
  wxWindow::Refresh(erase_background, rect);
}

void zorv_embedded_window::invalidate() { Refresh(false); }

bool zorv_embedded_window::is_animating() const
{
  for (zorv_embedded_window *w = animation_head; w; w = w->next_animated)
    if (w == this)
      return true;
  return false;
}

void zorv_embedded_window::start_animation()
{
  if (is_animating())
    return;
  next_animated = animation_head;
  animation_head = this;
}

void zorv_embedded_window::stop_animation() { unlink_animated(this); }

int zorv_embedded_window::animations_running()
{
  for (zorv_embedded_window *window = animation_head; window; window = window->next_animated)
    if (!window->animation_at_rest())
      return 1;
  return 0;
}

int zorv_embedded_window::animation_steps_unchanged_all(int elapsed_ms, int limit)
{
  for (zorv_embedded_window *window = animation_head; window && limit > 0; window = window->next_animated)
  {
    int steps = window->animation_steps_unchanged(elapsed_ms, limit);
    if (steps < limit)
      limit = steps < 0 ? 0 : steps;
  }
  return limit;
}

void zorv_embedded_window::run_animations(int elapsed_ms)
{
  for (zorv_embedded_window *window = animation_head; window; window = pass_next)
  {
    pass_next = window->next_animated;
    pass_current = window;
    int keep = window->animation_callback(elapsed_ms);
    if (pass_current && !keep)
      unlink_animated(window);
  }
  pass_current = nullptr;
  pass_next = nullptr;
}

void zorv_embedded_window::start_flash()
{
  flash_shown = 0;
  flash_remaining = ZORV_FLASH_STEPS;
  flash_elapsed = 0;
  flash_period = ZORV_FLASH_PERIOD_MS;
  start_animation();
  if (flash_remaining != flash_shown)
  {
    flash_shown = flash_remaining;
    invalidate();
  }
}

// One step of a flash's clock: a half-period passed takes one from what is
// left (a step longer than the period restarts the clock).
static void advance_flash(int *elapsed, int *remaining, int period, int elapsed_ms)
{
  *elapsed += elapsed_ms;
  if (*elapsed >= period)
  {
    *elapsed = elapsed_ms < period ? *elapsed - period : 0;
    if (*remaining > 0)
      (*remaining)--;
  }
}

int zorv_embedded_window::flash_step(int elapsed_ms, int *changed, int redraw)
{
  if (changed)
    *changed = 0;
  advance_flash(&flash_elapsed, &flash_remaining, flash_period, elapsed_ms);
  if (flash_remaining == flash_shown)
    return flash_remaining > 0;
  flash_shown = flash_remaining;
  if (redraw)
    invalidate();
  if (changed)
    *changed = 1;
  return flash_remaining > 0;
}

int zorv_embedded_window::flash_steps_unchanged(int elapsed_ms, int limit) const
{
  // flash_step's clock, on copies.
  int elapsed = flash_elapsed, remaining = flash_remaining, steps = 0;
  if (remaining != flash_shown)
    return 0;
  for (; steps < limit; steps++)
  {
    advance_flash(&elapsed, &remaining, flash_period, elapsed_ms);
    if (remaining != flash_shown || remaining <= 0)
      break;
  }
  return steps;
}

// Draws into the back buffer and copies it out in one piece; a hidden
// window draws nothing.
void zorv_embedded_window::repaint_handler(wxPaintEvent &event)
{
  (void)event;
  if (!IsShown() || !IsShownOnScreen())
  {
    wxPaintDC dc(this);
    return;
  }
  remake_released_back_buffer();
  draw(*back_bitmap);
#ifdef __WXGTK3__
  // Straight onto the toolkit's context for the paint: a device context
  // would look the window's font and colours up in the toolkit's style at
  // every paint (a border flash repaints five times a second).
  if (back_bitmap->paint_onto(GTKPaintContext()))
    return;
#endif
  wxPaintDC dc(this);
  dc.DrawBitmap(*back_bitmap, 0, 0, false);
}

bool zorv_embedded_window::remake_released_back_buffer()
{
  if (back_bitmap)
    return false;
  wxSize size = GetSize();
  back_bitmap = std::make_unique<zorv_bitmap>(size.x < 1 ? 1 : size.x, size.y < 1 ? 1 : size.y);
  return true;
}

void zorv_embedded_window::release_back_buffers(wxWindow *window)
{
  if (!window)
    return;
  zorv_embedded_window *panel = dynamic_cast<zorv_embedded_window *>(window);
  if (panel)
    panel->back_bitmap.reset();
  for (wxWindow *child : window->GetChildren())
    release_back_buffers(child);
}

// The background is never erased: the paint covers every pixel.
void zorv_embedded_window::erase_background_handler(wxEraseEvent &event) { (void)event; }

// Owners size panels only through set_position_and_size and set_size.
void zorv_embedded_window::size_handler(wxSizeEvent &event) { (void)event; }
