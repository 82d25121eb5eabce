// The main window's side of its background: the picture rebuilt when the
// window outgrows it or its style or theme changes, the paint that skips
// what a panel covers, and the game's logo and web address in a free
// corner (a click on them is the window sides' to answer).
#include "main_window.h"

#include <memory>

#include <wx/dcclient.h>

#include "client_settings.h"
#include "debug_log.h"
#include "embedded_images.h"
#include "embedded_window.h"
#include "main_background.h"
#include "main_window_parts.h"
#include "themes.h"
#include "zorv_bitmap.h"

namespace
{
std::unique_ptr<wxFont> link_font;

// The window is painted again for every small change inside it (a caret's
// blink in the input line repaints what lies under it): what the corner
// shows is measured and converted once, not at every paint.
struct link_corner_cache
{
  wxString address;
  wxCoord width = 0, height = 0;
  int measured = 0;
  const zorv_bitmap *logo_source = nullptr;
  std::unique_ptr<wxBitmap> logo;
};
link_corner_cache corner;

void measure_address(wxDC &dc, const wxString &address, wxCoord *width, wxCoord *height)
{
  if (!corner.measured || corner.address != address)
  {
    dc.GetTextExtent(address, &corner.width, &corner.height);
    corner.address = address;
    corner.measured = 1;
  }
  *width = corner.width;
  *height = corner.height;
}

// The toolkit blends a bitmap of its own making by its alpha; the logo's
// surface keeps plain colours, so it goes through an image.
const wxBitmap &logo_bitmap(const zorv_bitmap *source)
{
  if (corner.logo_source != source || !corner.logo)
  {
    corner.logo = std::make_unique<wxBitmap>(source->ConvertToImage());
    corner.logo_source = source;
  }
  return *corner.logo;
}

// Whether a paint's update region reaches the rectangle: what lies wholly
// outside it would be clipped away anyway.
bool needs_drawing(const wxRegion &update, int x, int y, int w, int h)
{
  return w > 0 && h > 0 && update.Contains(wxRect(x, y, w, h)) != wxOutRegion;
}

// Whether a self-drawn panel shown on the screen covers the whole update:
// it paints every pixel of its rectangle after the window, so the
// background under it would be drawn for nothing (a panel's border flash
// repaints it five times a second).
bool covered_by_panel(wxWindow *window, const wxRegion &update)
{
  wxRect box = update.GetBox();
  for (wxWindow *child : window->GetChildren())
  {
    if (!child->IsShown() || !dynamic_cast<zorv_embedded_window *>(child))
      continue;
    if (child->GetRect().Contains(box))
      return true;
  }
  return false;
}
}  // namespace

void zorv_mw::rebuild_background(int force)
{
  int w, h;
  GetClientSize(&w, &h);
  int style = settings.theme_bg_setting(), theme_id = settings.current_background_theme();
  int changed = style != background_style || theme_id != background_theme_id;
  int old_w = background ? background_width : -1, old_h = background ? background_height : -1;
  if (!force && background)
  {
    if (old_w >= w && old_h >= h && !changed)
      return;  // large enough (or the same size) and nothing changed
  }
  // A new picture keeps at least the old size, so a theme change does not shrink it.
  background.reset();
  background_width = background_side(w, old_w);
  background_height = background_side(h, old_h);
  background = std::make_unique<zorv_bitmap>(background_width, background_height);
  paint_background(background.get(), style);
  background_style = style;
  background_theme_id = theme_id;
}

void zorv_mw::repaint_handler(wxPaintEvent &)
{
  if (covered_by_panel(this, GetUpdateRegion()))
    return;
  wxPaintDC dc(this);
  if (!background)
  {
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log("Error in zorv_mw::repaint_handler() - no background image?\n");
    return;
  }
  dc.DrawBitmap(*background, 0, 0, false);
  if (!link_font)
    link_font = std::make_unique<wxFont>(9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true,
                                         "", wxFONTENCODING_DEFAULT);
  dc.SetTextForeground(*wxWHITE);
  dc.SetTextBackground(*wxBLACK);
  dc.SetFont(*link_font);
  wxString address(client_settings.web_host, wxConvUTF8);
  wxCoord tw = 0, th = 0;
  measure_address(dc, address, &tw, &th);
  int lw = logo_image ? logo_image->GetWidth() : 0, lh = logo_image ? logo_image->GetHeight() : 0;
  link_width = lw > tw ? lw : tw;
  link_height = lh + th - 5;
  int half = link_width / 2;
  int cw, ch;
  GetClientSize(&cw, &ch);
  zorv_mw_settings s;
  mw_read_settings(settings, &s);
  int logo_x, logo_y, text_x, text_y;
  if (s.current_layout == 2)
  {
    logo_x = half - lw / 2, logo_y = 0, text_x = half - tw / 2, text_y = lh - 5;
    link_x = 0, link_y = 0;
  }
  else if (s.current_layout == 1)
  {
    logo_x = half - lw / 2, logo_y = ch - lh - th + 10, text_x = half - tw / 2, text_y = ch - th;
    link_x = 0, link_y = ch - link_height;
  }
  else
  {
    logo_x = cw - half - lw / 2, logo_y = ch - lh - th + 10, text_x = cw - half - tw / 2, text_y = ch - th;
    link_x = cw - link_width, link_y = ch - link_height;
  }
  const wxRegion &update = GetUpdateRegion();
  if (logo_image && needs_drawing(update, logo_x, logo_y, lw, lh))
    dc.DrawBitmap(logo_bitmap(logo_image.get()), logo_x, logo_y, false);
  if (needs_drawing(update, text_x, text_y, tw, th))
    dc.DrawText(address, text_x, text_y);
}

int zorv_mw::on_link(int x, int y) const { return inside_link(x, y, link_x, link_y, link_width, link_height); }
