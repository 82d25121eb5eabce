// The scrollback control: a scrollback model shown in a window of its own.
// Index, by section below:
//   Construction and settings   constructor, clear, rewrap, font, colours, wrap,
//                               the view line, the clipboard copy, URL clicks
//   Painting                    the paint handler, draw, and the partial paints
//                               (rows moved up, changed rows only, a flash step)
//   Mouse                       selection, drag scrolling, focus, capture lost
//   Colour flash                the flash tag and its animation steps

#include "textctrl.h"

#include <limits.h>
#include <string.h>

#include <gdk/gdk.h>
#include <wx/dcclient.h>
#include <wx/event.h>

#include "ansi_display.h"
#include "ansi_text.h"
#include "debug_log.h"
#include "panel_peers.h"
#include "glyph_font.h"
#include "text_buffer.h"
#include "bitmap_pixels.h"
#include "zorv_bitmap.h"

namespace
{
bool same_position(const zorv_text_position &a, const zorv_text_position &b)
{
  return a.line == b.line && a.offset == b.offset;
}
}  // namespace

// ---- Construction and settings ----

wxBEGIN_EVENT_TABLE(zorv_textctrl, zorv_embedded_window)
  EVT_PAINT(zorv_textctrl::paint_handler)
  EVT_SET_FOCUS(zorv_textctrl::focus_handler)
  EVT_LEFT_DOWN(zorv_textctrl::mouse_handler)
  EVT_LEFT_UP(zorv_textctrl::mouse_handler)
  EVT_LEFT_DCLICK(zorv_textctrl::mouse_handler)
  EVT_MIDDLE_DOWN(zorv_textctrl::mouse_handler)
  EVT_MIDDLE_UP(zorv_textctrl::mouse_handler)
  EVT_MIDDLE_DCLICK(zorv_textctrl::mouse_handler)
  EVT_RIGHT_DOWN(zorv_textctrl::mouse_handler)
  EVT_RIGHT_UP(zorv_textctrl::mouse_handler)
  EVT_RIGHT_DCLICK(zorv_textctrl::mouse_handler)
  wx__DECLARE_EVT0(wxEVT_AUX1_DOWN, wxMouseEventHandler(zorv_textctrl::mouse_handler))
  wx__DECLARE_EVT0(wxEVT_AUX1_UP, wxMouseEventHandler(zorv_textctrl::mouse_handler))
  wx__DECLARE_EVT0(wxEVT_AUX1_DCLICK, wxMouseEventHandler(zorv_textctrl::mouse_handler))
  wx__DECLARE_EVT0(wxEVT_AUX2_DOWN, wxMouseEventHandler(zorv_textctrl::mouse_handler))
  wx__DECLARE_EVT0(wxEVT_AUX2_UP, wxMouseEventHandler(zorv_textctrl::mouse_handler))
  wx__DECLARE_EVT0(wxEVT_AUX2_DCLICK, wxMouseEventHandler(zorv_textctrl::mouse_handler))
  EVT_MOTION(zorv_textctrl::mouse_handler)
  EVT_ENTER_WINDOW(zorv_textctrl::mouse_handler)
  EVT_LEAVE_WINDOW(zorv_textctrl::mouse_handler)
  EVT_MOUSEWHEEL(zorv_textctrl::mouse_handler)
  EVT_MOUSE_CAPTURE_LOST(zorv_textctrl::mouse_event_handler)
wxEND_EVENT_TABLE()

zorv_textctrl::zorv_textctrl(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name,
                             const wxPoint &position, const wxSize &size, long style)
    : zorv_embedded_window(parent, id, name, position, size, style),
      peer_links(peers),
      owner(nullptr),
      shown_font(nullptr),
      url_click_waiting(0),
      drag_scroll_speed(0),
      dragging(0),
      last_width(-1),
      painted(),
      layer_current(0),
      painted_over_layer(0),
      painting_on_screen(0),
      rows_unfilled(0),
      unfilled_color(rgb_black)
{
  wxSize s = GetSize();
  model.set_window_height(s.y);
  if (text_font)
    set_font(text_font);
  // Every paint covers the whole window from the back buffer: the toolkit
  // need not set up a device context to erase it first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

zorv_textctrl::~zorv_textctrl()
{
  if (HasCapture())
    ReleaseMouse();
}

void zorv_textctrl::set_font(zorv_glyph_font *new_font)
{
  if (!new_font)
    return;
  shown_font = new_font;
  int widths[256];
  for (int c = 0; c < 256; c++)
    new_font->GetGlyphExtent(c, &widths[c], nullptr);
  int height = 0;
  new_font->GetGlyphExtent('f', nullptr, &height);
  if (peer_links.settings->compact_mode())
    height--;
  model.set_metrics(widths, height);
  reset_row_cache();
  invalidate();
}

// Asks for a repaint of what changed since the last paint only: nothing
// when the text grew out of view, the bottom rows when only they changed.
void zorv_textctrl::invalidate_changes()
{
  int shift = 0, rows = changed_rows(&shift);
  if (rows == 0)
    return;
  wxSize size = GetSize();
  int top = rows > 0 && shift == 0 ? row_top(rows - 1) : 0;
  if (top <= 0)
  {
    invalidate();
    return;
  }
  wxRect area(0, top, size.x, size.y - top);
  Refresh(false, &area);
}

void zorv_textctrl::set_wrap(int flag)
{
  model.set_wrap_enabled(flag);
  if (owner)
    owner->rerender_all();
}

void zorv_textctrl::clear_selection()
{
  model.clear_selection();
  invalidate();
}

void zorv_textctrl::reset_row_cache()
{
  int height = model.line_height() < 1 ? 1 : model.line_height();
  size_t rows = (size_t)(GetSize().y / height + 1);
  row_extent.assign(rows, 0);
  model.request_full_redraw();
}

void zorv_textctrl::on_resize(bool bitmap_reallocated)
{
  (void)bitmap_reallocated;
  wxSize s = GetSize();
  model.set_window_size(s.x, s.y);
  last_width = s.x;
  reset_row_cache();
  invalidate();
}

void zorv_textctrl::copy_selection_to_clipboard()
{
  std::string text;
  if (model.selection_text(&text))
    peer_links.window->set_clipboard_data(wxString::FromAscii(text.c_str()));
}

void zorv_textctrl::update_selection()
{
  model.update_selection();
  copy_selection_to_clipboard();
  invalidate();
}

int zorv_textctrl::url_clicked_on(int line, int offset)
{
  if (!model.line_at(line))
  {
    if (line != 0 && zorv_log_verbose())
      zorv_client_debug_log("Error in url_clicked_on(), null line %d.\n", line);
    return 0;
  }
  zorv_text_buffer url;
  url.clear();
  int start = 0, end = 0;
  if (!model.url_at(line, offset, &url, &start, &end))
    return 0;
  if (owner)
    owner->open_url(url.text());
  else
    peer_links.window->open_checked_url(url.text());
  model.select_range(line, start, end);
  copy_selection_to_clipboard();
  invalidate();
  url_click_waiting = 1;
  return 1;
}

// ---- Painting ----

// A control that shows a colour flash gets a window of its own on the
// display server: a repaint of the text (every step of the flash) is then
// drawn and shown alone, where otherwise every window around it would
// paint the same area again first. Its picture is whole in the back
// buffer, so the toolkit's own second buffer is not wanted either. (A
// window made again, when the control moves to another parent, is the
// toolkit's plain kind until the next flash.)
void zorv_textctrl::own_server_window()
{
  GdkWindow *window = GTKGetDrawingWindow();
  if (!window || gdk_window_has_native(window))
    return;
  gdk_window_ensure_native(window);
  SetDoubleBuffered(false);
}

// After a step of a colour flash the back buffer is the background
// colour outside the rows of text: the display server fills the window
// with that colour, and only those rows are copied to it. The copy goes
// straight to the toolkit's drawing context for the paint, which spares
// setting up a toolkit device context (fonts and styles) at every step.
void zorv_textctrl::paint_handler(wxPaintEvent &event)
{
  (void)event;
  cairo_t *cr = GTKPaintContext();
  if (!cr || !IsShown() || !IsShownOnScreen())
  {
    wxPaintDC dc(this);
    return;
  }
  if (remake_released_back_buffer())
    model.request_full_redraw();
  painted_over_layer = 0;
  painting_on_screen = 1;
  draw(*back_buffer());
  painting_on_screen = 0;
  cairo_t *buffer = back_buffer()->CairoCreate();
  if (!buffer)
    return;
  cairo_save(cr);
  if (painted_over_layer)
  {
    rgb_color bg = model.background();
    cairo_set_source_rgb(cr, channel(bg.r) / 255.0, channel(bg.g) / 255.0, channel(bg.b) / 255.0);
    cairo_paint(cr);
    for (const glyph_layer::area &a : layer.ink_areas())
      cairo_rectangle(cr, a.x1, a.y1, a.x2 - a.x1 + 1, a.y2 - a.y1 + 1);
    cairo_clip(cr);
  }
  cairo_set_source_surface(cr, cairo_get_target(buffer), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_destroy(buffer);
}

int zorv_textctrl::row_top(int row) const
{
  return model.window_height() - model.line_height() - 1 - row * model.line_height();
}

void zorv_textctrl::draw(zorv_bitmap &surface)
{
  if (model.line_height() <= 0)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in zorv_textctrl::draw(), font height %d.\n", model.line_height());
    return;
  }
  model.lock();
  model.set_window_height(GetSize().y);
  if ((int)row_extent.size() != model.window_height() / model.line_height() + 1)
    reset_row_cache();
  if (!unchanged_since_painted())
    layer_current = 0;
  if (model.background_changed())
  {
    model.background_change_shown();
    if (paint_background_change(surface))
    {
      remember_painted();
      model.unlock();
      return;
    }
    model.request_full_redraw();
  }
  fill_rows_without_text(surface);
  int shift = 0, rows = changed_rows(&shift);
  if (model.full_redraw_pending())
  {
    model.full_redraw_done();
    surface.Clear(model.background());
    row_extent.assign(row_extent.size(), 0);
  }
  if (rows < 0)
  {
    erase_rows(surface, (int)row_extent.size());
    if (shown_font)
      draw_rows(surface, nullptr, (int)row_extent.size());
  }
  else if (rows > 0)
  {
    if (shift > 0)
      move_rows_up(surface, shift);
    erase_rows(surface, rows);
    if (shown_font)
      draw_rows(surface, nullptr, rows);
  }
  remember_painted();
  if (!colorflash.running() && layer.width() > 0)
  {
    layer.release();
    layer_current = 0;
  }
  model.unlock();
}

// 1 when the text, the view and the selection are as the last paint
// showed them and nothing asked for a whole redraw.
int zorv_textctrl::unchanged_since_painted() const
{
  if (model.full_redraw_pending() || !painted.valid || painted.view_line != model.view_line() ||
      painted.current_line != model.current_line() || painted.selection_active != model.selection_active())
    return 0;
  if (model.selection_active() && !(same_position(painted.sel_start, model.selection_start()) &&
                                  same_position(painted.sel_end, model.selection_end())))
    return 0;
  const zorv_textctrl_line *last = model.line_at(painted.current_line);
  return (last ? last->length : -1) == painted.last_length;
}

// A step of a colour flash: the new background under the glyph layer,
// which is made again first when it no longer shows the text. 0 when this
// cannot be done (no flash, no font, a layer that is not exact): the
// caller then draws everything.
int zorv_textctrl::paint_background_change(zorv_bitmap &surface)
{
  if (!colorflash.running() || !shown_font)
    return 0;
  if (!layer_current || layer.width() != surface.GetWidth() || layer.height() != surface.GetHeight())
  {
    fill_rows_without_text(surface);
    layer.begin(surface.GetWidth(), surface.GetHeight());
    row_extent.assign(row_extent.size(), 0);
    draw_rows(surface, &layer, (int)row_extent.size());
    layer.finish();
    layer_row_extent = row_extent;
    layer_current = 1;
  }
  if (!layer.exact())
    return 0;
  int rows_only = painting_on_screen && text_rows_only();
  if (!rows_only)
    fill_rows_without_text(surface);
  bitmap_pixels px(surface);
  if (!px.ok() || !layer.composite(px, model.background(), rows_only))
    return 0;
  if (rows_only)
  {
    rows_unfilled = 1;
    unfilled_rows = layer.ink_areas();
    unfilled_color = model.background();
  }
  row_extent = layer_row_extent;
  model.full_redraw_done();
  painted_over_layer = 1;
  return 1;
}

// 1 when the rows without text left unfilled (if any) are those of the
// layer: only its rows of text need be written.
int zorv_textctrl::text_rows_only() const
{
  const std::vector<glyph_layer::area> &now = layer.ink_areas();
  if (!rows_unfilled)
    return 1;
  if (unfilled_rows.size() != now.size())
    return 0;
  for (size_t i = 0; i < now.size(); i++)
    if (now[i].y1 != unfilled_rows[i].y1 || now[i].y2 != unfilled_rows[i].y2)
      return 0;
  return 1;
}

// A step shown on the screen writes only the rows with text into the back
// buffer (the display server fills the rest): before anything else is
// drawn there, the other rows take the colour the screen shows.
void zorv_textctrl::fill_rows_without_text(zorv_bitmap &surface)
{
  if (!rows_unfilled)
    return;
  rows_unfilled = 0;
  std::vector<glyph_layer::area> rows;
  rows.swap(unfilled_rows);
  if (model.full_redraw_pending())
    return;
  int top = 0, last = surface.GetHeight() - 1, right = surface.GetWidth() - 1;
  for (const glyph_layer::area &a : rows)
  {
    if (a.y1 > top)
      surface.DrawFilledRectangle(0, top, right, a.y1 - 1, unfilled_color);
    top = a.y2 + 1;
  }
  if (top <= last)
    surface.DrawFilledRectangle(0, top, right, last, unfilled_color);
}

// Compares the text with what the last paint showed: -1 when everything
// must be drawn again; otherwise the rows drawn so far move up by *shift
// rows (the view followed new lines) and the bottom rows counted by the
// result are drawn anew. Lines above the one that was last at that paint
// never change without a full redraw (rewrap, clear, colour or font).
int zorv_textctrl::changed_rows(int *shift) const
{
  *shift = 0;
  int rows = (int)row_extent.size();
  if (model.full_redraw_pending() || model.background_changed() || !painted.valid || model.top_anchored() ||
      painted.selection_active != model.selection_active())
    return -1;
  if (model.selection_active() && !(same_position(painted.sel_start, model.selection_start()) &&
                                  same_position(painted.sel_end, model.selection_end())))
    return -1;
  const zorv_textctrl_line *last = model.line_at(painted.current_line);
  int length = last ? last->length : -1;
  int moved = model.view_line() - painted.view_line;
  if (moved == 0 && model.current_line() == painted.current_line && length == painted.last_length)
    return 0;
  if (moved < 0 || moved >= rows)
    return -1;
  *shift = moved;
  int redraw = model.view_line() - painted.current_line + 1;
  if (redraw < moved)
    redraw = moved;
  return redraw > rows ? rows : redraw;
}

void zorv_textctrl::remember_painted()
{
  const zorv_textctrl_line *last = model.line_at(model.current_line());
  painted.valid = 1;
  painted.view_line = model.view_line();
  painted.current_line = model.current_line();
  painted.last_length = last ? last->length : -1;
  painted.selection_active = model.selection_active();
  painted.sel_start = model.selection_start();
  painted.sel_end = model.selection_end();
}

// The pixels move up by whole rows; the rows that come free at the bottom
// (and the margin below them) take the background.
void zorv_textctrl::move_rows_up(zorv_bitmap &surface, int shift)
{
  int lh = model.line_height(), h = model.window_height(), by = shift * lh;
  {
    bitmap_pixels px(surface);
    if (px.ok() && by < px.height())
      memmove(px.at(0, 0), px.at(0, by), (size_t)(px.height() - by) * px.row_stride());
  }
  surface.DrawFilledRectangle(0, row_top(shift - 1), surface.GetWidth() - 1, h - 1, model.background());
  int rows = (int)row_extent.size();
  for (int i = rows - 1; i >= 0; i--)
    row_extent[i] = i >= shift ? row_extent[i - shift] : 0;
}

// Only what the last paint drew is erased, in the first count rows.
void zorv_textctrl::erase_rows(zorv_bitmap &surface, int count)
{
  int lh = model.line_height(), h = model.window_height();
  for (int i = 0; i < count && i < (int)row_extent.size(); i++)
  {
    int top = model.top_anchored() ? i * lh : row_top(i);
    if (!model.top_anchored() && top <= -lh)
      break;
    if (h > 0 && row_extent[i] > 0)
      surface.DrawFilledRectangle(0, top, row_extent[i] - 1, top + lh - 1, model.background());
    row_extent[i] = 0;
    if (model.top_anchored() && top + lh >= h)
      break;
  }
}

void zorv_textctrl::draw_rows(zorv_bitmap &surface, glyph_layer *to_layer, int count)
{
  int lh = model.line_height(), h = model.window_height();
  int rows = (int)row_extent.size();
  if (count < rows)
    rows = count;
  bitmap_pixels px(surface);
  if (!to_layer && !px.ok())
    return;
  const bitmap_pixels *to_px = to_layer ? nullptr : &px;
  if (model.top_anchored())
  {
    if (h <= 0)
      return;
    int first = model.view_line() > 0 ? model.view_line() : 0;
    for (int i = 0; i < rows && first + i <= model.current_line(); i++)
    {
      draw_line(to_px, to_layer, first + i, i * lh, i);
      if ((i + 1) * lh >= h)
        break;
    }
    return;
  }
  for (int i = 0; i < rows; i++)
  {
    int line = model.view_line() - i, top = row_top(i);
    if (line < 0 || top <= -lh)
      break;
    if (line <= model.current_line())
      draw_line(to_px, to_layer, line, top, i);
  }
}

// Unselected characters over the background, selected ones on the
// selection background.
void zorv_textctrl::draw_line(const bitmap_pixels *px, glyph_layer *to_layer, int line, int y, int row)
{
  int from = INT_MAX, to = -1;
  if (model.selection_active() && line >= model.selection_start().line && line <= model.selection_end().line)
  {
    from = line == model.selection_start().line ? model.selection_start().offset : 0;
    to = line == model.selection_end().line ? model.selection_end().offset : INT_MAX;
  }
  int x = 1, width = to_layer ? to_layer->width() : px->width();
  const rgb_color selection_bg = ZORV_DIM_BACKGROUND;
  model.for_each_run(line, [&](const char *t, int n, uint32_t color, int first) {
    rgb_color fg = zorv_unpack_rgb(color);
    for (int i = 0; i < n && x < width; i++)
    {
      const zorv_glyph_coverage *glyph = shown_font->coverage((unsigned char)t[i] & 127);
      int w = model.char_width((unsigned char)t[i]);
      if (!glyph || w <= 0)
        continue;
      int offset = first + i;
      const rgb_color *bg = offset >= from && offset <= to ? &selection_bg : nullptr;
      if (to_layer)
        to_layer->add_glyph(*glyph, x, y, fg, bg);
      else
        blit_glyph(*px, *glyph, x, y, fg, bg);
      x += w;
    }
  });
  row_extent[row] = x > width ? width : x;
}

// ---- Mouse ----

zorv_text_position zorv_textctrl::position_at(int x, int y) const
{
  return model.translate_xy_to_line_and_offset(x, y);
}

void zorv_textctrl::focus_handler(wxFocusEvent &event)
{
  if (!peer_links.window->transfer_focus_main(this))
    event.Skip();
}

void zorv_textctrl::start_drag_scroll()
{
  if (flash_remaining == 0 || flash_remaining <= 14)
  {
    flash_shown = 0;
    flash_remaining = 15;
    flash_elapsed = 0;
    flash_period = 15;
    start_animation();
  }
}

void zorv_textctrl::mouse_handler(wxMouseEvent &event)
{
  drag_scroll_speed = 0;
  bool held = event.LeftIsDown() || event.MiddleIsDown() || event.RightIsDown();
  // The horizontal wheel (tilt, buttons 6 and 7) has nothing to scroll here.
  if (event.GetEventType() == wxEVT_MOUSEWHEEL && event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    return;
  int wheel = event.GetEventType() == wxEVT_MOUSEWHEEL ? event.GetWheelRotation() : 0;
  if (held || wheel != 0)
  {
    if (url_click_waiting)
    {
      if (event.LeftUp())
        url_click_waiting = 0;
      return;
    }
    if (wheel != 0 && owner)
    {
      owner->lock_scrollback();
      if (wheel > 0)
        owner->scroll_up(3);
      else
        owner->scroll_down(3);
    }
    if (wheel != 0)
      return;
  }
  else
  {
    if (!event.LeftUp())
      return;
    if (url_click_waiting)
    {
      url_click_waiting = 0;
      return;
    }
  }
  if (event.RightIsDown())
  {
    if (owner)
      owner->unlock_scrollback();
    return;
  }
  if (event.MiddleDown() || event.MiddleDClick())
  {
    peer_links.input->paste_into_input();
    return;
  }
  if (!event.LeftIsDown() && !event.LeftUp())
    return;
  int x = event.GetX(), y = event.GetY();
  if (x < 0)
  {
    x = GetSize().x;
    y -= model.line_height();
  }
  zorv_text_position at = position_at(x, y);
  if (event.LeftDown())
  {
    if (peer_links.settings->url_hotlinking() && url_clicked_on(at.line, at.offset))
      return;
    model.begin_drag(at);
    if (!dragging)
    {
      if (!HasCapture())
        CaptureMouse();
      dragging = 1;
    }
    invalidate();
  }
  else if (event.Dragging())
  {
    drag_motion(event, x, y);
    if (!drag_scroll_speed && model.drag_is_empty())
    {
      if (model.selection_active())
        update_selection();
      return;
    }
  }
  if (event.LeftUp() && dragging)
  {
    dragging = 0;
    model.drag_to(at);
    if (HasCapture())
      ReleaseMouse();
  }
  if (!model.drag_is_empty())
    model.show_selection();
  else if (!model.selection_active())
    return;
  update_selection();
}

// Dragging beyond the window scrolls the text under the selection.
void zorv_textctrl::drag_motion(wxMouseEvent &event, int x, int y)
{
  (void)event;
  int h = GetSize().y;
  model.drag_to(position_at(x, y));
  if (y < 0 || y > h)
  {
    drag_scroll_speed = h > 0 ? (y < 0 ? model.line_height() * y * 2 / h : model.line_height() * (y - h) * 2 / h) : 0;
    if (drag_scroll_speed == 0)
      drag_scroll_speed = y < 0 ? -1 : 1;
    model.drag_to(position_at(0, y < 0 ? 0 : 2 * h));
    start_drag_scroll();
  }
  else if (!model.drag_is_empty() && owner)
    owner->lock_scrollback();
}

void zorv_textctrl::mouse_event_handler(wxMouseCaptureLostEvent &event)
{
  (void)event;
  if (zorv_log_verbose())
    zorv_client_debug_log("zorv_textctrl::mouse_event_handler()\n");
  if (model.selection_active())
    update_selection();
  model.hide_selection();
  dragging = 0;
}

// ---- Colour flash ----

void zorv_textctrl::parse_colorflash(const char *text)
{
  int total = colorflash.parse(text);
  if (total <= 0)
    return;
  own_server_window();
  model.set_background(colorflash.step(model.base_background()));
  if (model.background_changed())
    invalidate();
  if (flash_remaining == 0 || flash_remaining < total)
  {
    flash_shown = 0;
    flash_elapsed = 0;
    flash_period = 15;
    flash_remaining = total;
    start_animation();
  }
  if (flash_remaining != flash_shown)
  {
    flash_shown = flash_remaining;
    invalidate();
  }
}

int zorv_textctrl::animation_callback(int elapsed_ms)
{
  // The counter only keeps the time of a colour flash and of a drag
  // scroll: the control is redrawn when the colour it shows changes (a
  // slow flash repeats its colour for many steps), and then only its
  // background is painted again under the glyph layer.
  flash_step(elapsed_ms, nullptr, 0);
  if (colorflash.running())
  {
    model.set_background(colorflash.step(model.base_background()));
    if (model.background_changed())
      invalidate();
    // The last flash is over (a longer one may have made way for newer
    // ones): the counter ends with it, and the tick may sleep.
    if (!colorflash.running() && drag_scroll_speed == 0 && flash_remaining > 0)
    {
      flash_remaining = flash_shown = 0;
      invalidate();
    }
  }
  if (drag_scroll_speed != 0 && flash_remaining % 4 == 1)
  {
    if (flash_remaining <= 3)
    {
      flash_shown = 0;
      flash_remaining = 4;
      flash_elapsed = 0;
      flash_period = 15;
    }
    int h = GetSize().y;
    if (owner)
    {
      owner->lock_scrollback();
      if (drag_scroll_speed < 0)
        owner->scroll_up(-drag_scroll_speed);
      else
        owner->scroll_down(drag_scroll_speed);
    }
    model.drag_to(position_at(0, drag_scroll_speed < 0 ? 0 : 4 * h));
    update_selection();
  }
  return flash_remaining > 0;
}

int zorv_textctrl::animation_steps_unchanged(int elapsed_ms, int limit) const
{
  (void)elapsed_ms;
  // A drag scroll moves the text every few steps; the counter leaves the
  // registry when it runs out.
  if (drag_scroll_speed != 0 || !colorflash.running() || flash_remaining <= 1)
    return 0;
  if (limit > flash_remaining - 1)
    limit = flash_remaining - 1;
  return colorflash.steps_unchanged(model.base_background(), model.background(), limit);
}
