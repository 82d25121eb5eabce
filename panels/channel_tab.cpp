/*
 * Draws and drives the tabs of the channel window. Each zorv_channel_tab carries a small
 * zorv_channel_page_button as its child, and zorv_channel_pane draws a channel's frame with a gap
 * under its tab. Both button kinds render five look bitmaps in regenerate, one per index handed to
 * set_look_bitmap, and choose among them through set_state. The tab decides that state from its
 * current and unread flags and copies it to its page button. A left press on either button calls
 * back into the owning zorv_channel_window, which picks the shown channel or page; every other
 * listed mouse event is caught and dropped.
 */
#include "channel_tab.h"

#include <wx/event.h>

#include "channel_window.h"
#include "themes.h"

// Every mouse event of a tab and of a page button, listed one by one; the
// handlers act only on a left-button press.
#define CHANNEL_MOUSE_TABLE(cls)                     \
  EVT_LEFT_DOWN(cls::mouse_event_handler)            \
  EVT_LEFT_UP(cls::mouse_event_handler)              \
  EVT_MIDDLE_DOWN(cls::mouse_event_handler)          \
  EVT_MIDDLE_UP(cls::mouse_event_handler)            \
  EVT_RIGHT_DOWN(cls::mouse_event_handler)           \
  EVT_RIGHT_UP(cls::mouse_event_handler)             \
  EVT_MOTION(cls::mouse_event_handler)               \
  EVT_LEFT_DCLICK(cls::mouse_event_handler)          \
  EVT_MIDDLE_DCLICK(cls::mouse_event_handler)        \
  EVT_RIGHT_DCLICK(cls::mouse_event_handler)         \
  EVT_LEAVE_WINDOW(cls::mouse_event_handler)         \
  EVT_ENTER_WINDOW(cls::mouse_event_handler)         \
  EVT_MOUSEWHEEL(cls::mouse_event_handler)           \
  EVT_MOUSE_AUX1_DOWN(cls::mouse_event_handler)      \
  EVT_MOUSE_AUX1_UP(cls::mouse_event_handler)        \
  EVT_MOUSE_AUX1_DCLICK(cls::mouse_event_handler)    \
  EVT_MOUSE_AUX2_DOWN(cls::mouse_event_handler)      \
  EVT_MOUSE_AUX2_UP(cls::mouse_event_handler)        \
  EVT_MOUSE_AUX2_DCLICK(cls::mouse_event_handler)

// The handlers never call Skip, so for both classes any handling of these mouse events further up
// the class chain is cut off.
wxBEGIN_EVENT_TABLE(zorv_channel_page_button, zorv_text_button)
  CHANNEL_MOUSE_TABLE(zorv_channel_page_button)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(zorv_channel_tab, zorv_text_button)
  CHANNEL_MOUSE_TABLE(zorv_channel_tab)
wxEND_EVENT_TABLE()

namespace
{
// Frame colour of the unread and read tab looks; the current look uses white instead.
const rgb_color frame_grey = {128, 128, 128};

// Reports the back buffer's size, or 20 by 20 while the window has none, so regenerate can still
// build its bitmaps.
void buffer_size(const zorv_embedded_window *w, int *width, int *height)
{
  *width = w->back_buffer() ? w->back_buffer()->GetWidth() : 20;
  *height = w->back_buffer() ? w->back_buffer()->GetHeight() : 20;
}
}  // namespace

zorv_channel_page_button::zorv_channel_page_button(wxWindow *parent, zorv_channel_window *window,
                                                   channel_entry *channel)
    : zorv_text_button(parent, wxID_ANY), entry(channel), owner(window)
{
}

void zorv_channel_page_button::regenerate()
{
  // Without a theme no looks are drawn and the old bitmaps stay as they were.
  const button_theme *theme = current_button_theme;
  if (!theme)
    return;
  int w, h;
  buffer_size(this, &w, &h);
  zorv_bitmap surface(w, h);
  // Five looks, one per index given to set_look_bitmap. Indices 2 and 3 get the theme's colour 3,
  // white lines and a diagonal from top left to bottom right; the others get colour 18, light grey
  // lines and the opposite diagonal.
  for (int i = 0; i < 5; i++)
  {
    bool normal = (i == 2 || i == 3);
    rgb_color line = normal ? rgb_white : rgb_light_grey;
    surface.Clear(theme->colors[normal ? 3 : 18]);
    draw_bevel_frame(surface, line, w, h);
    if (normal)
      surface.DrawLine(3, 3, w - 4, h - 4, line);
    else
      surface.DrawLine(3, h - 4, w - 4, 3, line);
    set_look_bitmap(i, surface);
  }
}

void zorv_channel_page_button::mouse_event_handler(wxMouseEvent &event)
{
  // Only a left press counts, and a null owner makes the button inert. The entry passed on is null
  // for the page toggle, which page_button_pressed reads as a page switch.
  if (event.GetEventType() != wxEVT_LEFT_DOWN || !owner)
    return;
  owner->page_button_pressed(entry);
}

zorv_channel_tab::zorv_channel_tab(wxWindow *parent, zorv_channel_window *window, channel_entry *entry)
    : zorv_text_button(parent, wxID_ANY),
      page_mover(new zorv_channel_page_button(this, window, entry)),
      owner(window),
      unread(false),
      current(false)
{
  // Both flags start false, so a new tab begins in the disabled state until set_current or
  // set_unread changes it.
  apply_state();
}

void zorv_channel_tab::apply_state()
{
  // Current outranks unread, so a current tab with unread text still gets the normal state. The
  // page button takes the same state so that it matches the tab.
  int s = current ? BUTTON_STATE_NORMAL : unread ? BUTTON_STATE_ACTIVE : BUTTON_STATE_DISABLED;
  set_state(s);
  page_mover->set_state(s);
}

void zorv_channel_tab::set_unread(bool flag)
{
  // Repeated calls with the same flag do nothing.
  if (unread == flag)
    return;
  unread = flag;
  // A current tab keeps its state. The flag is still stored and takes effect through apply_state
  // once set_current(false) runs.
  if (!current)
    apply_state();
}

void zorv_channel_tab::set_current(bool flag)
{
  if (current == flag)
    return;
  current = flag;
  apply_state();
}

void zorv_channel_tab::set_position_and_size(int x, int y, int w, int h)
{
  zorv_text_button::set_position_and_size(x, y, w, h);
  // The page button is a child of the tab, so it is placed relative to the tab as a square of side
  // h-3 at x = w-h+2, y = 3. For w = 92, h = 16 it spans x 78 to 90 and y 3 to 15, inside the
  // tab's right edge.
  page_mover->set_position_and_size(w - h + 2, 3, h - 3, h - 3);
}

void zorv_channel_tab::set_size(int w, int h)
{
  zorv_text_button::set_size(w, h);
  // Here the square is h-6 a side, at the same corner. place_tabs in the channel window sizes tabs
  // through this call.
  page_mover->set_position_and_size(w - h + 2, 3, h - 6, h - 6);
}

void zorv_channel_tab::regenerate()
{
  const button_theme *theme = current_button_theme;
  if (!theme)
    return;
  int w, h;
  buffer_size(this, &w, &h);
  struct tab_look
  {
    rgb_color face, text, frame;
  };
  // looks[i] pairs each bitmap index with a look: indices 0 and 1 are unread (red text), 2 and 3
  // are current (colour 4 on colour 3, white frame), and 4 is read (light grey text).
  const tab_look unread_look = {theme->colors[18], rgb_red, frame_grey};
  const tab_look current_look = {theme->colors[3], theme->colors[4], rgb_white};
  const tab_look read_look = {theme->colors[18], rgb_light_grey, frame_grey};
  const tab_look *looks[5] = {&unread_look, &unread_look, &current_look, &current_look, &read_look};
  zorv_bitmap surface(w, h);
  for (int i = 0; i < 5; i++)
  {
    surface.Clear(looks[i]->face);
    draw_label(surface, label(), looks[i]->text);
    // No bottom edge is drawn, so the tab opens into the pane frame below it.
    draw_frame_edges(surface, w, h, FRAME_EDGE_TOP | FRAME_EDGE_RIGHT | FRAME_EDGE_LEFT, &looks[i]->frame);
    // The frame-coloured pixels on row 1 and the black top corners trim the tab's upper corners.
    surface.SetPixel(2, 1, looks[i]->frame);
    surface.SetPixel(w - 3, 1, looks[i]->frame);
    surface.SetPixel(0, 0, rgb_black);
    surface.SetPixel(w - 1, 0, rgb_black);
    set_look_bitmap(i, surface);
  }
  // The page button is redrawn along with its tab, because the channel window's regenerate calls
  // only the tabs.
  page_mover->regenerate();
}

void zorv_channel_tab::mouse_event_handler(wxMouseEvent &event)
{
  if (event.GetEventType() != wxEVT_LEFT_DOWN || !owner)
    return;
  // The tab's label is its channel's stored name, so select_channel finds it. Clearing unread
  // afterwards does not change the look by itself, because a current tab skips apply_state; the
  // owner's set_visible has already made this tab current.
  owner->select_channel(label());
  set_unread(false);
}

zorv_channel_pane::zorv_channel_pane(panel_peers &peers, wxWindow *parent, const wxString &name,
                                     zorv_channel_tab *channel_tab)
    : zorv_ansi_display(peers, parent, wxID_ANY, name), tab(channel_tab)
{
}

void zorv_channel_pane::draw(zorv_bitmap &surface)
{
  rgb_color inner, outer;
  // p, returned by frame_colors, serves as the right edge of the frame, and tx is the tab's left
  // edge in pane coordinates.
  int p = frame_colors(&inner, &outer), h = GetSize().y;
  int tx = 0, tw = 0;
  // Without a tab, tx and tw stay 0 and the top lines run unbroken: the inner one covers 1 to 1,
  // then -1 to p-1.
  if (tab)
  {
    tx = tab->GetPosition().x - GetPosition().x;
    tw = tab->GetSize().x;
  }
  surface.Clear(rgb_black);
  // The top lines stop short of the tab and resume past it. For a tab at tx = 1 with tw = 92, the
  // inner line spans 1 to 2 and 92 to p-1, and the outer spans 0 to 3 and 91 to p, leaving the
  // columns between open.
  surface.DrawLine(1, 1, tx + 1, 1, inner);
  surface.DrawLine(tx + tw - 1, 1, p - 1, 1, inner);
  surface.DrawLine(1, 1, 1, h - 1, inner);
  surface.DrawLine(1, h - 2, p - 1, h - 2, inner);
  surface.DrawLine(p - 2, 1, p - 2, h - 1, inner);
  surface.DrawLine(0, 0, tx + 2, 0, outer);
  surface.DrawLine(tx + tw - 2, 0, p, 0, outer);
  surface.DrawLine(0, 0, 0, h, outer);
  surface.DrawLine(0, h - 1, p, h - 1, outer);
  surface.DrawLine(p - 1, 0, p - 1, h, outer);
}
