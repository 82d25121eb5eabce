#include "popup_manager.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ansi_display.h"
#include "debug_log.h"
#include "output_window.h"
#include "popup_window.h"
#include "textctrl.h"
#include "vconfig.h"
#include "window_placement.h"
#include "word_parse.h"

namespace
{
#define POPUP_FIELD_MAX 5999
// A popup name is kept to what its saved geometry record holds: it is cut
// once where the tag is parsed, and every lookup compares cut names.
#define POPUP_NAME_MAX (POPUP_NAME_SIZE - 1)
// Sizes beyond these are not text windows any more.
#define POPUP_MAX_COLUMNS 1000
#define POPUP_MAX_ROWS 1000

// Copies one line, at most limit characters of it; the start of the next
// one, or nullptr when no line feed ends it.
const char *take_line(const char *p, zorv_text_buffer *out, int limit = POPUP_FIELD_MAX)
{
  out->clear();
  for (; *p && *p != '\n'; p++)
    if (out->length() < limit)
      out->append_char(*p);
  return *p == '\n' ? p + 1 : nullptr;
}

int bounded_number(const char *text, const char **end, int limit)
{
  char *stop;
  long v = strtol(text, &stop, 10);
  *end = stop;
  if (v < 0)
    return 0;
  return v > limit ? limit : (int)v;
}

int count_popups(const zorv_popup_button *list)
{
  int n = 0;
  for (; list; list = list->next())
    n++;
  return n;
}
}  // namespace

const char *popup_create_error_text(int result)
{
  switch (result)
  {
    case POPUP_CREATE_NO_NAME: return "Error in zorv_popup_manager::create_window(), no name.\n";
    case POPUP_CREATE_NO_TITLE: return "Error in zorv_popup_manager::create_window(), no title.\n";
    case POPUP_CREATE_NO_SIZE: return "Error in zorv_popup_manager::create_window(), no size.\n";
    case POPUP_CREATE_NO_COMMAND: return "Error in zorv_popup_manager::create_window(), no command.\n";
    default: return "";
  }
}

int parse_window_create(const char *data, popup_create_request *out)
{
  zorv_text_buffer size, options;
  const char *p = data ? data : "";
  out->columns = out->rows = 0;
  out->noscroll = out->nowrap = out->menuonly = 0;
  if (!(p = take_line(p, &out->name, POPUP_NAME_MAX)))
    return POPUP_CREATE_NO_NAME;
  if (!(p = take_line(p, &out->title)))
    return POPUP_CREATE_NO_TITLE;
  if (!(p = take_line(p, &size)))
    return POPUP_CREATE_NO_SIZE;
  if (!(p = take_line(p, &out->command)))
    return POPUP_CREATE_NO_COMMAND;
  take_line(p, &options);
  const char *end;
  out->columns = bounded_number(size.text(), &end, POPUP_MAX_COLUMNS);
  // A missing row count reads as 0, which sizes the popup for one row.
  out->rows = bounded_number(end, &end, POPUP_MAX_ROWS);
  for (const char *w = first_word(options.text()); w; w = next_arg(w))
  {
    if (same_word(w, "noscroll"))
      out->noscroll = 1;
    else if (same_word(w, "nowrap"))
      out->nowrap = 1;
    else if (same_word(w, "menuonly"))
      out->menuonly = 1;
  }
  return POPUP_CREATE_OK;
}

zorv_popup_manager::zorv_popup_manager(popup_owner &owner, panel_peers &peers, wxWindow *parent_window)
    : zorv_panel_group(parent_window), owner(owner), peers(peers), shown_list(nullptr), menu_only_list(nullptr),
      refusal_logged(0)
{
}

void zorv_popup_manager::set_visible(bool flag)
{
  for (zorv_popup_button *b = shown_list; b; b = b->next())
    b->Show(flag);
}

void zorv_popup_manager::layout()
{
  int side = h - 7 < 1 ? 1 : h - 7;
  int bx = x + 4;
  for (zorv_popup_button *b = shown_list; b; b = b->next())
  {
    b->set_position_and_size(bx, y + 4, side, side);
    bx += side + 4;
  }
}

void zorv_popup_manager::regenerate()
{
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      b->regenerate();
}

void zorv_popup_manager::create_window(const char *data)
{
  popup_create_request r;
  int result = parse_window_create(data, &r);
  if (result != POPUP_CREATE_OK)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("%s", popup_create_error_text(result));
    return;
  }
  if (find_window(r.name.text()))
    return;
  if (count_popups(shown_list) + count_popups(menu_only_list) >= POPUP_MAX_WINDOWS)
  {
    if (!refusal_logged && zorv_get_log_level() > 0)
      zorv_client_debug_log("Warning in zorv_popup_manager::create_window(), %d popup windows already, no more are "
                            "made until the next connection.\n",
                            POPUP_MAX_WINDOWS);
    refusal_logged = 1;
    return;
  }
  popup_geometry at = get_popup_geometry(r.name.text());
  zorv_popup_window *window = new zorv_popup_window(peers, parent, r.title.text(), wxPoint(at.x, at.y));
  window->set_text_size(r.columns, r.rows);
  window->set_command(r.command.text());
  zorv_ansi_display *display = window->display();
  display->disable_border();
  display->text().disable_scroll_lock();
  display->textctrl()->scrollback().anchor_at_top();
  // Born hidden: no pixels until the player opens it. Released before it
  // is sized, so that a popup as large as the screen costs no buffers of
  // that size now.
  zorv_embedded_window::release_back_buffers(window);
  place_from_record(window, r.name.text());
  if (r.noscroll)
    display->set_scrollbar_visible(0);
  if (r.nowrap)
    display->set_wrap(0);

  zorv_popup_button *button = new zorv_popup_button(*this, parent, r.name.text());
  button->attach_window(window);
  owner.add_popup_menu_item(r.name.text());
  if (r.menuonly)
  {
    button->set_next(menu_only_list);
    menu_only_list = button;
    button->Hide();
    return;
  }
  button->set_next(shown_list);
  shown_list = button;
  button->Show(visible != 0);
  layout();
}

// A popup's place and size as the current record keeps them (sized for
// its text when the record has no size), and the record then holds the
// popup's text size too.
void zorv_popup_manager::place_from_record(zorv_popup_window *window, const char *name)
{
  popup_geometry g = get_popup_geometry(name);
  g.cols = window->columns();
  g.rows = window->rows();
  int resized;
  if (g.width != 0)
  {
    int w = g.width, h = g.height;
    popup_clamp_to_screen(window, g.x, g.y, &w, &h);
    resized = window->set_outer_size(w, h);
  }
  else
    resized = window->size_for_text(g.cols, g.rows);
  // Every login places every popup again: one that keeps its size is not
  // laid out again.
  if (resized)
    window->display()->force_resize();
  window->forget_shown_place();
  // The record's place when it fits the screen it is on, else where the
  // rule brings it: a hidden popup stands there too, so that the record
  // keeps where it will show.
  wxRect fit = place_on_screen(window, wxRect(wxPoint(g.x, g.y), window->GetSize()));
  g.x = fit.x;
  g.y = fit.y;
  if (window->IsShown())
    window->place_at(g.x, g.y);
  else
    window->Move(g.x, g.y);
  set_popup_geometry(g);
}

void zorv_popup_manager::place_all_from_record()
{
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      if (b->window())
        place_from_record(b->window(), b->label());
}

// A switch places the popups before the new record's font is applied (the
// game's next lines may fill them at once), so those sized for their text
// were sized in the font of the character before; a popup the game made
// after the switch is sized in the new one.
void zorv_popup_manager::size_all_for_text()
{
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      if (b->window() && get_popup_geometry(b->label()).width == 0 &&
          b->window()->size_for_text(b->window()->columns(), b->window()->rows()))
        b->window()->display()->force_resize();
}

zorv_popup_window *zorv_popup_manager::find_window(const char *name) const
{
  if (!name)
    return nullptr;
  // Names are kept cut; a longer one asked for finds the popup it made.
  size_t length = strnlen(name, POPUP_NAME_MAX + 1);
  if (length > POPUP_NAME_MAX)
    length = POPUP_NAME_MAX;
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      if (b->window() && strncmp(b->label(), name, length) == 0 && b->label()[length] == '\0')
        return b->window();
  return nullptr;
}

zorv_ansi_display *zorv_popup_manager::find_window_display(const char *name) const
{
  zorv_popup_window *w = find_window(name);
  return w ? w->display() : nullptr;
}

void zorv_popup_manager::toggle_window(int n)
{
  if (n <= 0)
    return;
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      if (--n == 0)
      {
        b->toggle_state();
        return;
      }
}

void zorv_popup_manager::save_window_geometry()
{
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
    {
      if (!b->window())
        continue;
      popup_geometry g = get_popup_geometry(b->label());
      int w, h;
      if (b->window()->saved_place(&g.x, &g.y, &w, &h))
      {
        g.width = w;
        g.height = h;
      }
      set_popup_geometry(g);
    }
}

void zorv_popup_manager::reset_window_positions()
{
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
    {
      if (!b->window())
        continue;
      popup_geometry g = get_popup_geometry(b->label());
      b->window()->Move(48, 48);
      b->window()->size_for_text(g.cols, g.rows);
      b->window()->forget_shown_place();
      g.x = g.y = g.width = g.height = 0;
      set_popup_geometry(g);
    }
}

void zorv_popup_manager::change_font(zorv_glyph_font *font)
{
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      b->change_font(font);
}

void zorv_popup_manager::flash_buttons()
{
  for (zorv_popup_button *b = shown_list; b; b = b->next())
    b->start_flash();
}

int zorv_popup_manager::has_button(const zorv_popup_button *button) const
{
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      if (b == button)
        return 1;
  return 0;
}

void zorv_popup_manager::destroy_all()
{
  save_window_geometry();
  for (zorv_popup_button *list : {shown_list, menu_only_list})
    for (zorv_popup_button *b = list; b; b = b->next())
      if (b->window())
        owner.release_output_target(b->window()->display());
  for (zorv_popup_button **list : {&shown_list, &menu_only_list})
    while (*list)
    {
      zorv_popup_button *b = *list;
      *list = b->next();
      b->Destroy();
    }
  refusal_logged = 0;
  owner.reset_popups_menu();
}
