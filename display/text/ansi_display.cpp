#include "ansi_display.h"

#include <stdio.h>

#include <gtk/gtk.h>
#include <wx/event.h>

#include "debug_log.h"
#include "panel_peers.h"
#include "glyph_font.h"
#include "zorv_bitmap.h"

wxBEGIN_EVENT_TABLE(zorv_ansi_scrollbar, wxScrollBar)
  EVT_SET_FOCUS(zorv_ansi_scrollbar::focus_handler)
wxEND_EVENT_TABLE()

zorv_ansi_scrollbar::zorv_ansi_scrollbar(panel_peers &peers, wxWindow *parent)
    : wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL, wxDefaultValidator,
                  "scrollBar"),
      peers(peers)
{
}

void zorv_ansi_scrollbar::focus_handler(wxFocusEvent &event)
{
  if (!peers.window->transfer_focus_main(this))
    event.Skip();
}

// The nine kinds of scroll-bar event, listed one by one.
wxBEGIN_EVENT_TABLE(zorv_ansi_display, zorv_embedded_window)
  EVT_SET_FOCUS(zorv_ansi_display::focus_handler)
  EVT_MOUSEWHEEL(zorv_ansi_display::mouse_wheel_handler)
  EVT_COMMAND_SCROLL_TOP(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_BOTTOM(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_LINEUP(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_LINEDOWN(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_PAGEUP(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_PAGEDOWN(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_THUMBTRACK(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_THUMBRELEASE(wxID_ANY, zorv_ansi_display::scroll_handler)
  EVT_COMMAND_SCROLL_CHANGED(wxID_ANY, zorv_ansi_display::scroll_handler)
wxEND_EVENT_TABLE()

zorv_ansi_display::zorv_ansi_display(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      scrollbar_enabled(1),
      peer_links(peers),
      control(new zorv_textctrl(peers, this, wxID_ANY, "textctrl", wxPoint(2, 2), wxSize(16, 16), wxBORDER_NONE)),
      scroll_bar(new zorv_ansi_scrollbar(peers, this)),
      text_side(&control->scrollback(), this),
      border_enabled(1),
      thumb_position(-1),
      thumb_range(-1),
      thumb_visible(-1)
{
  control->set_owner(this);
}

zorv_ansi_display::~zorv_ansi_display()
{
  // The children go with the window; the text side no longer reports.
  text_side.forget_owner();
}

void zorv_ansi_display::clear()
{
  text_side.clear();
  control->invalidate();
}

void zorv_ansi_display::resume_updates()
{
  if (text_side.resume_updates())
    invalidate();
}

void zorv_ansi_display::rerender_all()
{
  text_side.rerender_all();
  control->invalidate();
}

int zorv_ansi_display::get_scroll_position() const { return scroll_bar->GetThumbPosition(); }

void zorv_ansi_display::set_scrollbar_visible(int flag)
{
  if (flag == scrollbar_enabled)
    return;
  scrollbar_enabled = flag;
  on_resize(false);
}

void zorv_ansi_display::refresh_text()
{
  control->invalidate_changes();
  update_scrollbar();
}

void zorv_ansi_display::invalidate_all()
{
  invalidate();
  control->invalidate();
}

int zorv_ansi_display::get_scrollbar_width() const
{
  return scrollbar_enabled ? scroll_bar->GetSize().x : 0;
}

void zorv_ansi_display::change_font(zorv_glyph_font *font)
{
  control->set_font(font);
  text_side.reapply_color();
  update_scrollbar();
  invalidate_all();
}

void zorv_ansi_display::open_url(const char *url)
{
  if (url)
    peer_links.window->open_checked_url(url);
}

void zorv_ansi_display::stress_test()
{
  text_side.stress_test(100000);
  printf("size of zorv_textctrl_chunk %5d\n", (int)sizeof(zorv_textctrl_chunk));
  printf("size of zorv_textctrl_line  %5d\n", (int)sizeof(zorv_textctrl_line));
  printf("size of wxString            %5d\n", (int)sizeof(wxString));
  printf("size of zorv_render_list    %5d\n", (int)sizeof(zorv_render_entry));
  printf("entries in render list   %8d\n", text_side.render_list().size());
  fflush(stdout);
  text_side.scroll_to_bottom();
  control->invalidate();
}

void zorv_ansi_display::view_changed(int status_bar)
{
  update_scrollbar();
  invalidate();
  control->invalidate();
  if (status_bar)
    peer_links.status_bar->redraw_status_bar();
}

void zorv_ansi_display::update_scrollbar()
{
  int position, range, visible;
  control->get_scroll_info(&position, &range, &visible);
  scroll_bar->SetScrollbar(position - 1, visible, range, visible, true);
  scroll_bar->SetScrollbar(position, visible, range, visible, true);
  if (position != thumb_position || range != thumb_range || visible != thumb_visible)
    lay_out_thumb();
  thumb_position = position;
  thumb_range = range;
  thumb_visible = visible;
}

// The toolkit places and sizes the thumb when it next lays out the window
// the bar is in, which a top-level window can leave undone (seen with a
// popup after a text font change: the bar drew its new position and length
// with the thumb where the last layout put it). The bar is laid out now,
// at the place and size it was last given.
void zorv_ansi_display::lay_out_thumb()
{
  GtkWidget *bar = scroll_bar->GetHandle();
  if (!bar || !gtk_widget_get_visible(bar))
    return;
  wxPoint at = scroll_bar->GetPosition();
  wxSize size = scroll_bar->GetSize();
  if (size.x < 1 || size.y < 1)
    return;
  GtkAllocation place = {at.x, at.y, size.x, size.y};
  // The toolkit asks for a size request before an allocation.
  GtkRequisition wanted;
  gtk_widget_get_preferred_size(bar, &wanted, nullptr);
  gtk_widget_size_allocate(bar, &place);
}

// A top-anchored display (a popup) showing its newest line: new lines do
// not move its view, so a resize, which rewraps its lines, must.
int zorv_ansi_display::shows_its_end() const
{
  const zorv_scrollback_model &m = control->scrollback();
  return m.top_anchored() && m.view_line() >= m.current_line() + 1 - m.get_visible_line_count();
}

// A resize always ends scroll lock.
void zorv_ansi_display::on_resize(bool bitmap_reallocated)
{
  (void)bitmap_reallocated;
  int at_end = shows_its_end();
  wxSize size = GetSize();
  // The toolkit's scroll bar cannot be shorter than its arrows and thumb
  // (its best height); in a shorter display it keeps that length and the
  // display clips it.
  wxSize best = scroll_bar->GetBestSize();
  int bar_width = best.x < 1 ? 1 : best.x;
  int bar_height = size.y > best.y ? size.y : best.y;
  scroll_bar->SetSize(size.x - bar_width, 0, bar_width, bar_height < 1 ? 1 : bar_height);
  if (!text_side.following())
    text_side.leave_scroll_lock();
  scroll_bar->Show(scrollbar_enabled != 0);
  int used = scrollbar_enabled ? bar_width : 0;
  if (border_enabled)
    control->set_position_and_size(2, 2, size.x - 4 - used, size.y - 4);
  else
    control->set_position_and_size(0, 0, size.x - used, size.y);
  if (at_end)
    text_side.scroll_to_bottom();
  update_scrollbar();
  invalidate();
}

int zorv_ansi_display::frame_colors(rgb_color *inner, rgb_color *outer)
{
  *inner = rgb_color{128, 128, 128};
  *outer = rgb_color{255, 255, 255};
  if (flash_remaining > 0)
    *inner = *outer = (flash_remaining & 1) ? rgb_white : rgb_black;
  else if (!text_side.following())
  {
    *inner = rgb_color{192, 0, 0};
    *outer = rgb_color{255, 0, 0};
  }
  return GetSize().x - (scrollbar_enabled ? scroll_bar->GetSize().x : 0);
}

void zorv_ansi_display::draw(zorv_bitmap &surface)
{
  rgb_color inner, outer;
  int p = frame_colors(&inner, &outer), h = GetSize().y;
  surface.Clear(rgb_black);
  surface.DrawLine(1, 1, p - 1, 1, inner);
  surface.DrawLine(1, 1, 1, h - 1, inner);
  surface.DrawLine(1, h - 2, p - 1, h - 2, inner);
  surface.DrawLine(p - 2, 1, p - 2, h - 1, inner);
  surface.DrawLine(0, 0, p, 0, outer);
  surface.DrawLine(0, 0, 0, h, outer);
  surface.DrawLine(0, h - 1, p, h - 1, outer);
  surface.DrawLine(p - 1, 0, p - 1, h, outer);
}

int zorv_ansi_display::animation_callback(int elapsed_ms)
{
  int changed = 0;
  int keep = flash_step(elapsed_ms, &changed, 0);
  if (changed)
  {
    // Each half-period changes only the frame's colour: a repaint of the
    // whole display would draw the text under it again.
    invalidate_frame();
    update_scrollbar();
  }
  return keep;
}

void zorv_ansi_display::invalidate_frame()
{
  wxSize size = GetSize();
  int p = size.x - get_scrollbar_width(), h = size.y;
  wxRect strips[4] = {wxRect(0, 0, p, 2), wxRect(0, h - 2, p, 2), wxRect(0, 0, 2, h), wxRect(p - 2, 0, 2, h)};
  for (const wxRect &strip : strips)
    Refresh(false, &strip);
}

void zorv_ansi_display::focus_handler(wxFocusEvent &event)
{
  if (!peer_links.window->transfer_focus_main(this))
    event.Skip();
}

void zorv_ansi_display::mouse_wheel_handler(wxMouseEvent &event)
{
  int rotation = event.GetWheelRotation();
  if (rotation == 0 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    return;
  text_side.lock_scrollback();
  if (rotation > 0)
    text_side.scroll_up(3);
  else
    text_side.scroll_down(3);
}

void zorv_ansi_display::scroll_handler(wxScrollEvent &event)
{
  text_side.scroll_to_thumb(event.GetPosition());
  if (!peer_links.window->transfer_focus_main(this))
    SetFocus();
}
