/*
 * Implements three stacked button kinds. The image button keeps five look bitmaps, picks one from
 * its state and pointer flag when drawn, and passes each mouse event through button_mouse_step; a
 * click queues a button event to its own handler and plays a sound. The text button fills those
 * five looks from the current button theme with a centred label, but only lazily: setters mark the
 * looks stale, and the next draw redraws them once. The command button catches its own queued
 * button event and sends its stored command through the panel peers.
 */
#include "buttons.h"

#include <string.h>

#include <wx/event.h>

#include "debug_log.h"
#include "glyph_font.h"
#include "mixer.h"
#include "panel_peers.h"
#include "themes.h"

// Copies at most BUTTON_TEXT_SIZE - 1 characters; nullptr counts as empty.
static void copy_button_text(char *dest, const char *src)
{
  // strnlen stops at BUTTON_TEXT_SIZE - 1, so dest (BUTTON_TEXT_SIZE bytes) always has room for
  // the NUL; a 500-character src keeps only its first 400.
  size_t n = src ? strnlen(src, BUTTON_TEXT_SIZE - 1) : 0;
  // A null src gives n == 0, so it never reaches memcpy.
  if (n)
    memcpy(dest, src, n);
  dest[n] = 0;
}

// Every mouse event, listed one by one so the table keeps its designed size.
wxBEGIN_EVENT_TABLE(zorv_image_button, zorv_embedded_window)
  EVT_LEFT_DOWN(zorv_image_button::mouse_handler)
  EVT_LEFT_UP(zorv_image_button::mouse_handler)
  EVT_MIDDLE_DOWN(zorv_image_button::mouse_handler)
  EVT_MIDDLE_UP(zorv_image_button::mouse_handler)
  EVT_RIGHT_DOWN(zorv_image_button::mouse_handler)
  EVT_RIGHT_UP(zorv_image_button::mouse_handler)
  EVT_MOTION(zorv_image_button::mouse_handler)
  EVT_LEFT_DCLICK(zorv_image_button::mouse_handler)
  EVT_MIDDLE_DCLICK(zorv_image_button::mouse_handler)
  EVT_RIGHT_DCLICK(zorv_image_button::mouse_handler)
  EVT_LEAVE_WINDOW(zorv_image_button::mouse_handler)
  EVT_ENTER_WINDOW(zorv_image_button::mouse_handler)
  EVT_MOUSEWHEEL(zorv_image_button::mouse_handler)
  EVT_MOUSE_AUX1_DOWN(zorv_image_button::mouse_handler)
  EVT_MOUSE_AUX1_UP(zorv_image_button::mouse_handler)
  EVT_MOUSE_AUX1_DCLICK(zorv_image_button::mouse_handler)
  EVT_MOUSE_AUX2_DOWN(zorv_image_button::mouse_handler)
  EVT_MOUSE_AUX2_UP(zorv_image_button::mouse_handler)
  EVT_MOUSE_AUX2_DCLICK(zorv_image_button::mouse_handler)
wxEND_EVENT_TABLE()

zorv_image_button::zorv_image_button(wxWindow *parent, wxWindowID id)
    : zorv_embedded_window(parent, id, "image button", wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      has_hover(0),
      has_active_hover(0),
      toggle(0),
      button_state(BUTTON_STATE_NORMAL),
      hover(0)
{
}

zorv_image_button::~zorv_image_button() {}

void zorv_image_button::set_normal_bitmap(const zorv_bitmap &bitmap)
{
  normal_bitmap.copy_from(bitmap);
  invalidate();
}

void zorv_image_button::set_normal_hover_bitmap(const zorv_bitmap &bitmap)
{
  normal_hover_bitmap.copy_from(bitmap);
  has_hover = 1;
  invalidate();
}

void zorv_image_button::set_active_bitmap(const zorv_bitmap &bitmap)
{
  active_bitmap.copy_from(bitmap);
  invalidate();
}

void zorv_image_button::set_active_hover_bitmap(const zorv_bitmap &bitmap)
{
  active_hover_bitmap.copy_from(bitmap);
  has_active_hover = 1;
  invalidate();
}

void zorv_image_button::set_disabled_bitmap(const zorv_bitmap &bitmap)
{
  disabled_bitmap.copy_from(bitmap);
  invalidate();
}

// The numbers match the looks array in zorv_text_button::regenerate, which passes its index i
// straight in; any other number is ignored.
void zorv_image_button::set_look_bitmap(int look, const zorv_bitmap &bitmap)
{
  switch (look)
  {
    case 0: set_active_bitmap(bitmap); break;
    case 1: set_active_hover_bitmap(bitmap); break;
    case 2: set_normal_bitmap(bitmap); break;
    case 3: set_normal_hover_bitmap(bitmap); break;
    case 4: set_disabled_bitmap(bitmap); break;
    default: break;
  }
}

// Every number outside 0 to 3, negatives included, gives the disabled look.
const zorv_bitmap &zorv_image_button::look_bitmap(int look) const
{
  switch (look)
  {
    case 0: return active_bitmap;
    case 1: return active_hover_bitmap;
    case 2: return normal_bitmap;
    case 3: return normal_hover_bitmap;
    default: return disabled_bitmap;
  }
}

// button_mouse_step ignores every event while disabled, so enter and leave events in that time are
// lost; hover restarts at 0 either way.
void zorv_image_button::set_enabled(int flag)
{
  hover = 0;
  button_state = flag ? BUTTON_STATE_NORMAL : BUTTON_STATE_DISABLED;
  invalidate();
}

void zorv_image_button::set_state(int new_state)
{
  button_state = new_state;
  invalidate();
}

// The pointer's position is not tracked across hiding or showing, so the hover flag restarts at 0.
bool zorv_image_button::Show(bool show)
{
  hover = 0;
  return zorv_embedded_window::Show(show);
}

void zorv_image_button::draw(zorv_bitmap &surface)
{
  // Any state other than normal or active draws the disabled look.
  const zorv_bitmap *look = &disabled_bitmap;
  if (button_state == BUTTON_STATE_NORMAL)
    look = has_hover && hover ? &normal_hover_bitmap : &normal_bitmap;
  else if (button_state == BUTTON_STATE_ACTIVE)
    look = has_hover && hover ? &active_hover_bitmap : &active_bitmap;
  surface.DrawBitmapIgnoreAlpha(*look, 0, 0);
  // The frame's colour alternates with each step of the flash count: 3 draws white, 2 black, 1
  // white.
  if (flash_remaining > 0)
    draw_bevel_frame(surface, flash_remaining & 1 ? rgb_white : rgb_black, surface.GetWidth(),
                     surface.GetHeight());
}

int zorv_image_button::animation_callback(int elapsed_ms) { return flash_step(elapsed_ms); }

void zorv_image_button::mouse_handler(wxMouseEvent &event)
{
  // All state rules sit in button_mouse_step; this handler only applies its result.
  button_mouse_result r = button_mouse_step(button_state, hover, toggle, button_mouse_kind_of(event));
  button_state = r.state;
  hover = r.hover;
  if (r.clicked)
  {
    // QueueEvent takes ownership of the heap event and delivers it later, so the event table's
    // click handler runs after this mouse handler has returned.
    wxCommandEvent *click = new wxCommandEvent(wxEVT_BUTTON, GetId());
    click->SetEventObject(this);
    GetEventHandler()->QueueEvent(click);
    play_sound<click_sound>();
  }
  // changed is set only when the state or the hover flag moved, so plain motion over the button
  // repaints nothing.
  if (r.changed)
    invalidate();
}

zorv_text_button::zorv_text_button(wxWindow *parent, wxWindowID id)
    : zorv_image_button(parent, id), lit_flag(1), looks_out_of_date(1)
{
  label_text[0] = 0;
}

void zorv_text_button::mark_stale()
{
  looks_out_of_date = 1;
  invalidate();
}

void zorv_text_button::refresh_looks()
{
  if (!looks_out_of_date)
    return;
  // The flag is cleared before regenerate: if regenerate returns early for want of a theme, the
  // old looks stay until something marks them stale again.
  looks_out_of_date = 0;
  regenerate();
}

void zorv_text_button::set_label(const char *text)
{
  char fresh[BUTTON_TEXT_SIZE];
  copy_button_text(fresh, text);
  // The truncated copy is compared, so a label matching the current one in its first 400
  // characters causes no redraw.
  if (strcmp(fresh, label_text) == 0)
    return;
  memcpy(label_text, fresh, sizeof(label_text));
  mark_stale();
}

void zorv_text_button::set_lit(int flag)
{
  if (lit_flag == flag)
    return;
  lit_flag = flag;
  mark_stale();
}

void zorv_text_button::on_resize(bool bitmap_reallocated)
{
  // Only a reallocated back buffer marks the looks stale, since regenerate sizes them from it.
  if (bitmap_reallocated)
    mark_stale();
}

void zorv_text_button::draw(zorv_bitmap &surface)
{
  refresh_looks();
  zorv_image_button::draw(surface);
}

void zorv_text_button::draw_label(zorv_bitmap &surface, const char *text, const rgb_color &color)
{
  if (!button_font_large || !text)
    return;
  int w = surface.GetWidth(), h = surface.GetHeight();
  char shown[BUTTON_LABEL_FIT_MAX + 1];
  // The label is fitted to w - 2 pixels. fit_text gives at most BUTTON_LABEL_FIT_MAX characters,
  // which shown holds with its NUL.
  int n = fit_text(*button_font_large, text, w - 2);
  memcpy(shown, text, n);
  shown[n] = 0;
  int tw = 0, th = 0;
  button_font_large->GetTextExtent(shown, &tw, &th);
  // Centred and clamped at 0: w 80 and tw 30 give x 25, while a single glyph wider than the button
  // starts at 0.
  int x = w / 2 - tw / 2, y = h / 2 - th / 2;
  surface.DrawTextTransparent(*button_font_large, shown, x < 0 ? 0 : x, y < 0 ? 0 : y, color);
}

namespace
{
// One of the five looks: theme entry, bevel style, frame under the pointer.
struct text_button_look
{
  int entry;
  int bevel;
  int framed;
};
}  // namespace

void zorv_text_button::regenerate()
{
  const button_theme *theme = current_button_theme;
  if (!theme)
  {
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log("Warning in zorv_text_button::regenerate(), no button theme yet.\n");
    return;
  }
  // Without a back buffer the looks are 20 by 20, the constructor's size.
  int w = back_buffer() ? back_buffer()->GetWidth() : 20, h = back_buffer() ? back_buffer()->GetHeight() : 20;
  // Entry i here becomes look i in set_look_bitmap. A plain button under the pointer while pressed
  // reuses THEME_PRESSED and differs only by its frame.
  const text_button_look looks[5] = {
      {is_toggle() ? THEME_TOGGLE_PRESSED : THEME_PRESSED, 2, 0},
      {is_toggle() ? THEME_TOGGLE_PRESSED_POINTER : THEME_PRESSED, 2, 1},
      {lit_flag ? THEME_LIT : THEME_UNLIT, 1, 0},
      {lit_flag ? THEME_LIT_POINTER : THEME_UNLIT_POINTER, 1, 1},
      {THEME_DISABLED, 1, 0},
  };
  zorv_bitmap surface(w, h);
  for (int i = 0; i < 5; i++)
  {
    // look points at the colours of one theme entry; the THEME_LOOK_* indexes pick face, frame and
    // text within it.
    const rgb_color *look = &theme->colors[looks[i].entry];
    surface.Clear(look[THEME_LOOK_FACE]);
    draw_bevel(surface, w, h, look[THEME_LOOK_FACE], looks[i].bevel);
    if (looks[i].framed)
      draw_bevel_frame(surface, look[THEME_LOOK_FRAME], w, h);
    draw_label(surface, label_text, look[THEME_LOOK_TEXT]);
    set_look_bitmap(i, surface);
  }
}

wxBEGIN_EVENT_TABLE(zorv_command_button, zorv_text_button)
  EVT_BUTTON(wxID_ANY, zorv_command_button::click_handler)
wxEND_EVENT_TABLE()

zorv_command_button::zorv_command_button(panel_peers &peers, wxWindow *parent)
    : zorv_text_button(parent, wxID_ANY), peer_links(peers)
{
  // A command button starts disabled with an empty command until setup_button fills it.
  command_text[0] = 0;
  set_enabled(0);
}

void zorv_command_button::clear_button()
{
  set_label("");
  command_text[0] = 0;
  set_enabled(0);
}

void zorv_command_button::setup_button(const char *new_label, const char *new_command, int enabled)
{
  set_label(new_label);
  copy_button_text(command_text, new_command);
  set_enabled(enabled);
}

void zorv_command_button::click_handler(wxCommandEvent &event)
{
  (void)event;
  // The state is checked on delivery, since the event was queued earlier and the button may since
  // have been disabled, for example by clear_button. clicked_away runs either way.
  if (state() != BUTTON_STATE_DISABLED)
    peer_links.commands->send_typed_line(command_text, 1);
  clicked_away(peer_links, this);
}
