/*
 * Wraps the automap renderer in a framed panel with a header strip above the map. The header shows
 * "Map" outside game state 2, "Combat!" while the combat flag is set, and otherwise the area name.
 * layout sizes the window from the renderer's view side, and every zoom change goes through it.
 * The animation tick advances the renderer and a frame flash, and focus that lands here is offered
 * to the main window.
 */
#include "automap_panel.h"

#include <wx/event.h>
#include <wx/utils.h>

#include "glyph_font.h"
#include "panel_peers.h"
#include "themes.h"

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_automap_window, zorv_embedded_window)
  EVT_SET_FOCUS(zorv_automap_window::focus_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_automap_window::zorv_automap_window(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      peers(peers),
      renderer(peers, this, id, name + " renderer"),
      combat(0)
{
  area.clear();
  // Sizes the panel around the renderer's view before the animation starts.
  layout();
  start_animation();
}

void zorv_automap_window::layout()
{
  int S = renderer.view_side();
  // One pixel of frame on each side, with rows 0..21 above the map for the frame, header and
  // divider: a view side of 207 gives a 209 x 230 window.
  set_size(S + 2, S + 23);
  renderer.set_position_and_size(1, 22, S, S);
  invalidate();
}

int zorv_automap_window::get_width() { return GetSize().x; }
int zorv_automap_window::get_height() { return GetSize().y; }

void zorv_automap_window::set_zoom(int z)
{
  renderer.set_zoom(z);
  layout();
}

void zorv_automap_window::zoom_in()
{
  renderer.zoom_in();
  layout();
}

void zorv_automap_window::zoom_out()
{
  renderer.zoom_out();
  layout();
}

void zorv_automap_window::clear()
{
  combat = 0;
  area.clear();
  renderer.clear();
  invalidate();
}

void zorv_automap_window::set_combat()
{
  combat = 1;
  invalidate();
}

void zorv_automap_window::clear_combat()
{
  combat = 0;
  invalidate();
}

void zorv_automap_window::set_area_name(const char *text)
{
  area.clear();
  if (!text)
    text = "(null)";
  // A null name shows as "(null)"; at most 5999 characters are kept.
  for (const char *p = text; *p && area.length() < 5999; p++)
    area.append_char(*p);
  invalidate();
}

void zorv_automap_window::theme_changed() { invalidate(); }
void zorv_automap_window::button_font_changed() { invalidate(); }
void zorv_automap_window::text_font_changed() { invalidate(); }

// Placed anew by a layout: the compass goes if the pointer is no longer
// over the map.
void zorv_automap_window::on_resize(bool) { renderer.pointer_moved_relative(wxGetMousePosition()); }

void zorv_automap_window::draw(zorv_bitmap &surface)
{
  int W = surface.GetWidth(), H = surface.GetHeight();
  surface.DrawFilledRectangle(1, 1, W - 2, AUTOMAP_HEADER_HEIGHT, rgb_black);
  if (button_font_large)
  {
    int TW = 0, TH = 0;
    button_font_large->GetTextExtent("Combat!", &TW, &TH);
    int y = (AUTOMAP_HEADER_HEIGHT - TH) / 2 + 1;
    // The text is centred by the width of "Combat!", whatever is drawn, but never starts left of x
    // 5; the area name starts at x 4 instead.
    int x = W / 2 - TW / 2 < 5 ? 5 : W / 2 - TW / 2;
    if (peers.commands->game_state() != 2)
      surface.DrawTextTransparent(*button_font_large, "  Map  ", x, y, rgb_white);
    else if (combat)
      surface.DrawTextTransparent(*button_font_large, "Combat!", x, y, rgb_color{255, 128, 128});
    else
      surface.DrawTextTransparent(*button_font_large, area.text(), 4, y, rgb_white);
  }
  rgb_color frame = current_button_theme ? current_button_theme->colors[0] : rgb_grey;
  // While a flash runs, the frame is white on odd counts and black on even ones.
  if (flash_remaining > 0)
    frame = (flash_remaining & 1) ? rgb_white : rgb_black;
  surface.DrawLine(0, 0, W - 1, 0, frame);
  surface.DrawLine(0, 0, 0, H - 1, frame);
  surface.DrawLine(0, H - 1, W - 1, H - 1, frame);
  surface.DrawLine(W - 1, 0, W - 1, H - 1, frame);
  surface.DrawLine(0, 21, W - 1, 21, frame);
  // Blacking the four corner pixels rounds off the frame.
  surface.SetPixel(0, 0, rgb_black);
  surface.SetPixel(W - 1, 0, rgb_black);
  surface.SetPixel(0, H - 1, rgb_black);
  surface.SetPixel(W - 1, H - 1, rgb_black);
}

int zorv_automap_window::animation_callback(int elapsed_ms)
{
  renderer.animation_step();
  // Repaints only when the flash count differs from the one last drawn, so the frame also catches
  // the final count.
  if (flash_remaining != flash_shown)
  {
    flash_shown = flash_remaining;
    invalidate();
  }
  if (flash_remaining > 0)
    flash_step(elapsed_ms);
  return 1;
}

int zorv_automap_window::animation_at_rest() const
{
  // At rest only when the model is not animating, the flash is over and its last state has been
  // drawn.
  return renderer.model().animating() != 1 && flash_remaining <= 0 && flash_shown == flash_remaining;
}

void zorv_automap_window::focus_handler(wxFocusEvent &event)
{
  // When the main window takes the focus, the event is consumed; otherwise Skip lets the default
  // handling keep the focus here.
  if (!peers.window->transfer_focus_main(this))
    event.Skip();
}
