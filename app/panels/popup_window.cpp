#include "popup_window.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "ansi_display.h"
#include "debug_log.h"
#include "glyph_font.h"
#include "panel_peers.h"
#include "popup_manager.h"
#include "text_buffer.h"
#include "window_placement.h"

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
    {
      zorv_client_debug_log("zorv_popup_button::toggle_state(), position %d, %d.\n", x, y);
      wxRect area = wx_screen_area_at(wxPoint(x, y), popup, nullptr);
      wxRect fit = place_on_screen(popup, wxRect(x, y, w, h));
      if (fit.x != x)
        zorv_client_debug_log(
            "Warning in zorv_popup_button::toggle_state(), X value %d too near display edge %d, resetting.\n", x,
            area.width);
      if (fit.y != y)
        zorv_client_debug_log(
            "Warning in zorv_popup_button::toggle_state(), Y value %d too near display edge %d, resetting.\n", y,
            area.height);
    }
    // Where the player left it, or the record has it: kept when it fits
    // the screen it is on, else brought onto it, as every route does.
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
  EVT_ICONIZE(zorv_popup_window::iconize_handler)
wxEND_EVENT_TABLE()
// clang-format on

zorv_popup_window::zorv_popup_window(panel_peers &peers, wxWindow *parent, const char *title, const wxPoint &position)
    : zorv_frame(parent, wxID_ANY, title, position, wxDefaultSize,
                 wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      text_display(nullptr),
      owner_button(nullptr),
      placer(*this),
      text_columns(0),
      text_rows(0),
      kept(0),
      kept_x(0),
      kept_y(0),
      kept_width(0),
      kept_height(0)
{
  open_command[0] = '\0';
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
  // The frame around the client area comes on top: the client area is cut
  // to the screen, the frame's share with it when it is known.
  wxSize frame = GetSize() - GetClientSize();
  int x, y;
  GetPosition(&x, &y);
  int ow = w + frame.x, oh = h + frame.y;
  popup_clamp_to_screen(this, x, y, &ow, &oh);
  w = ow - frame.x < 1 ? 1 : ow - frame.x;
  h = oh - frame.y < 1 ? 1 : oh - frame.y;
  if (!placer.wants_outer_size() && GetClientSize() == wxSize(w, h))
    return 0;
  placer.forget_outer_size();
  SetClientSize(w, h);
  return 1;
}

void popup_clamp_to_screen(wxWindow *window, int x, int y, int *width, int *height)
{
  wxRect area = wx_screen_area_at(wxPoint(x, y), window, nullptr);
  int scaled = window && window->GetContentScaleFactor() > 1;
  window_box fit = window_on_area({x, y, *width, *height}, {area.x, area.y, area.width, area.height}, scaled);
  *width = fit.width;
  *height = fit.height;
  if (*width < 1)
    *width = 1;
  if (*height < 1)
    *height = 1;
}
