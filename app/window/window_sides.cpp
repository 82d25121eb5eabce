/*
 * Carries out what the tags, the game session, the effects gathered in a tick, the menus and the
 * frame's mouse ask of the window: the title, the panels shown while playing or disconnected,
 * group updates, the "&Popups" menu and the click on the corner link. attach hands over the
 * layout, session, deferred effects, clock and configuration store; every method that uses them
 * needs it first. Title changes, the record's application and group docking go to deferred, so
 * they happen once after the tick's reading rather than at each message.
 */
#include "window_sides.h"

#include <stdio.h>

#include <memory>

#include <wx/menu.h>
#include <wx/utils.h>

#include "ansi_display.h"
#include "client_settings.h"
#include "config_store.h"
#include "debug_log.h"
#include "deferred_effects.h"
#include "game_session.h"
#include "main_window.h"
#include "main_window_timers.h"
#include "menu_ids.h"
#include "output_window.h"
#include "panel_set.h"
#include "popup_window.h"
#include "text_buffer.h"
#include "window_layout.h"

// Held as pointers, set here after construction; nothing checks them for null later.
void window_sides::attach(window_layout &layout_part, game_session &session_part, deferred_effects &deferred_part,
                          main_window_timers &clock_part, config_store &config_part)
{
  layout = &layout_part;
  session = &session_part;
  deferred = &deferred_part;
  clock = &clock_part;
  config = &config_part;
}

// ---- The tags' ----

void window_sides::character_named(const char *name)
{
  // A name "Rask" gives the title "Brenmoor - Player Rask".
  zorv_text_buffer title;
  title.append("Brenmoor - Player ");
  title.append(name);
  deferred->set_title_soon(title.text());
  // The record is in force at once; what it shows waits for the tick,
  // so a run of logins costs one application of the last one.
  config->login_select_record(name);
  clock->show_messages_now();
  deferred->apply_record_soon();
}

void window_sides::show_playing_panels()
{
  panels.input().input_line_select_history_set(2);
  panels.automap().show_automap();
  panels.chat().fkey_manager_set_active(1);
  config->show_playing_settings();
  layout->layout_and_refresh();
}

void window_sides::group_update(const char *data)
{
  // Only when the parse reports a change are docking queued and a layout asked for.
  if (panels.status().group_display_parse_update(data))
  {
    deferred->group_dock_soon();
    layout->layout_panels();
  }
}

// ---- The game session's ----

void window_sides::bell() { wxBell(); }

void window_sides::reset_game_panels()
{
  // The bare game name, undoing the player's name set by character_named.
  frame.SetTitle("Brenmoor");
  panels.automap().show_automap();
  panels.chat().fkey_manager_set_active(0);
  panels.status().status_bar_reset();
  panels.status().vitals_bar_reset();
  panels.status().vitals_changed();
  panels.status().group_display_reset();
}

void window_sides::show_disconnected_panels()
{
  panels.automap().direction_buttons_enable(0);
  panels.chat().clear_hint_buttons();
  panels.chat().hint_buttons_set_disconnected_defaults();
  panels.automap().automap_clear();
  panels.status().destroy_popup_windows();
  layout->layout_and_refresh();
}


// ---- What the effects gathered in a tick finally do ----


void window_sides::apply_record()
{
  // Popups are sized again after the record is applied, by the settings it put in force.
  config->apply_current_record();
  if (panels.status().popup_manager())
    panels.status().popup_manager()->size_all_for_text();
}


// ---- The menus' ----



// ---- The "&Popups" menu ----

namespace
{
// Finds the "&Popups" menu by its title; null without a menu bar or that menu, and through index,
// when asked, its place on the bar for Replace.
wxMenu *popups_menu(zorv_mw &frame, int *index)
{
  wxMenuBar *bar = frame.GetMenuBar();
  if (!bar)
    return nullptr;
  int i = bar->FindMenu("&Popups");
  if (i == wxNOT_FOUND)
    return nullptr;
  if (index)
    *index = i;
  return bar->GetMenu(i);
}
}  // namespace

void window_sides::add_popup_menu_item(const char *name)
{
  wxMenu *menu = popups_menu(frame, nullptr);
  if (!menu)
    return;
  // The first popup's item removes the disabled "Not Connected" placeholder; the reset entry and
  // its separator are appended once, below all items.
  if (menu->FindItem(MENU_ID_NOT_CONNECTED))
    menu->Destroy(MENU_ID_NOT_CONNECTED);
  if (!menu->FindItem(MENU_ID_POPUP_RESET))
  {
    menu->AppendSeparator();
    menu->Append(MENU_ID_POPUP_RESET, "&Reset Window Positions");
  }
  // Ids run upward from MENU_ID_POPUP_FIRST, one per item; past POPUP_MENU_MAX_ITEMS a popup gets
  // no entry.
  int &count = popup_menu_item_count;
  if (count >= POPUP_MENU_MAX_ITEMS)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("window_sides::add_popup_menu_item : too many popup windows!\n");
    return;
  }
  // Position 0: the newest popup is listed first.
  menu->InsertCheckItem(0, MENU_ID_POPUP_FIRST + count, wxString::FromAscii(name));
  count++;
}

void window_sides::reset_popups_menu()
{
  // Ids start again from MENU_ID_POPUP_FIRST.
  popup_menu_item_count = 0;
  int index = 0;
  wxMenu *old_menu = popups_menu(frame, &index);
  if (!old_menu)
    return;
  // A whole new menu replaces the old; the returned old menu is deleted when replaced leaves
  // scope.
  wxMenu *fresh = new wxMenu();
  fresh->Append(MENU_ID_NOT_CONNECTED, "Not Connected");
  fresh->Enable(MENU_ID_NOT_CONNECTED, false);
  // The menu bar hands the old menu back to whoever replaced it.
  std::unique_ptr<wxMenu> replaced(frame.GetMenuBar()->Replace(index, fresh, "&Popups"));
}

void window_sides::check_popup_menu_item(const char *name, int flag)
{
  wxMenu *menu = popups_menu(frame, nullptr);
  if (!menu || !name)
    return;
  wxString text = wxString::FromAscii(name);
  // The first checkable item with that exact label; an unknown name changes nothing.
  for (wxMenuItem *item : menu->GetMenuItems())
    if (item->IsCheckable() && item->GetItemLabel() == text)
    {
      item->Check(flag != 0);
      return;
    }
}

void window_sides::release_output_target(zorv_ansi_display *display)
{
  // Output aimed at this display goes back to the main output.
  if (session->output_target() && session->output_target() == display)
    session->set_output_target(panels.main_output());
}

void window_sides::popup_menu_command(int id)
{
  zorv_popup_manager *popups = panels.status().popup_manager();
  if (!popups)
    return;
  // The reset entry is answered before any label lookup.
  if (id == MENU_ID_POPUP_RESET)
  {
    popups->reset_window_positions();
    return;
  }
  wxMenu *menu = popups_menu(frame, nullptr);
  wxMenuItem *item = menu ? menu->FindItem(id) : nullptr;
  if (!item)
    return;
  // The item's label is the popup's name, used to find its window.
  zorv_popup_window *w = popups->find_window(item->GetItemLabel().ToAscii());
  if (w && w->button())
    w->button()->toggle_state();
}

// ---- The frame's mouse ----

void window_sides::link_click_handler(wxMouseEvent &event)
{
  // One launch per press of the button: a drag with the button held sends
  // a stream of motion events, and the launch no longer waits for the
  // browser to end, so acting on each of them would start a browser each.
  bool pressed = event.LeftDown() || event.LeftDClick();
  // Only a left press, single or double, inside the rectangle last painted for the logo and
  // address.
  if (!pressed || !frame.on_link(event.GetX(), event.GetY()))
    return;
  char url[PENDING_URL_SIZE];
  snprintf(url, sizeof(url), "http://%s/?vc", client_settings.web_host);
  // When the clock does not take the launch, nothing is shown.
  if (!clock->launch_pending_url(url))
    return;
  // The notice, framed by blank lines, is redrawn at once.
  main_output_side &output = panels.output_side();
  output.begin_system_message();
  output.say("\n");
  output.say("\nOpening the main Brenmoor web page in your browser...");
  output.say("\n");
  output.redraw();
}
