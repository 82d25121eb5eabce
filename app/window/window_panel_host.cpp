/*
 * Does for the panels what needs the main window's other parts: a web address opened through the
 * clock, the keyboard focus sent back to the input line, key actions run as the menus' own
 * commands or view steps, the clipboard through the program's clipboard helpers, and the map cell
 * size saved in the configuration store. Each method forwards to a part handed in at construction
 * and keeps no state of its own.
 */
#include "window_panel_host.h"

#include "clipboard_exchange.h"
#include "line_edit_services.h"
#include "config_store.h"
#include "debug_log.h"
#include "game_session.h"
#include "main_menus.h"
#include "main_window.h"
#include "main_window_timers.h"
#include "status_panels.h"
#include "window_layout.h"

void window_panel_host::open_url(const char *address) { clock.open_url(address); }

int window_panel_host::transfer_focus_main(wxWindow *window)
{
  // A null window is logged only when verbose and moves nothing.
  if (!window)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in transfer_focus_main() - null w?\n");
    return 0;
  }
  // Climbs from the clicked window through its parents: a floating top-level window on the way
  // ends the walk with the focus left alone; reaching the frame sends the focus to the input line
  // and marks a refocus pending with the clock.
  for (wxWindow *w = window; w; w = w->GetParent())
  {
    // Popup windows and the detached map frame keep their own focus.
    if (w->IsTopLevel() && (w->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT))
      return 0;
    if (w == &frame)
    {
      layout.focus_input_line();
      clock.set_refocus_pending(1);
      return 1;
    }
  }
  // Neither the frame nor a floating window lies above it: the focus goes to the clicked window's
  // own parent, and a window with no parent keeps it (0).
  wxWindow *parent = window->GetParent();
  if (!parent)
    return 0;
  parent->SetFocus();
  return 1;
}

// Each key runs the window command its menu item runs, so a shortcut and
// its menu entry cannot drift apart.
void window_panel_host::run_key_action(int action, int argument)
{
  switch (action)
  {
    case TYPING_TOGGLE_AUTOMAP: menus.view().toggle_automap(); break;
    case TYPING_TOGGLE_HPBAR: menus.run_menu_command(MENU_ID_HP_BAR); break;
    case TYPING_TOGGLE_ENEMY_HPBAR: menus.run_menu_command(MENU_ID_ENEMY_BAR); break;
    case TYPING_TOGGLE_EXP_BAR: menus.run_menu_command(MENU_ID_EXP_BAR); break;
    case TYPING_TOGGLE_GROUP_DISPLAY:
      // No menu command here: the stored setting is flipped directly, any nonzero value giving 0.
      store.SetGroupStatusDisplay(store.view().group_status_display() ? 0 : 1);
      break;
    case TYPING_TOGGLE_FKEY_BUTTONS: menus.run_menu_command(MENU_ID_FKEY_BUTTONS); break;
    case TYPING_TOGGLE_POPUP_BUTTONS: menus.run_menu_command(MENU_ID_POPUP_BUTTONS); break;
    case TYPING_TOGGLE_MAIN_SCROLLBAR: menus.run_menu_command(MENU_ID_MAIN_SCROLLBAR); break;
    // Ctrl with a digit: the n-th popup window (1 to 10), while playing.
    case TYPING_TOGGLE_POPUP_WINDOW:
      // The argument is passed on unchanged; outside play the key does nothing.
      if (session.playing())
        status.popup_manager_toggle_window(argument);
      break;
    case TYPING_MAP_SMALLER: menus.view().decrease_map_size(); break;
    case TYPING_MAP_LARGER: menus.view().increase_map_size(); break;
    case TYPING_INPUT_LOWER: menus.view().input_height_smaller(); break;
    case TYPING_INPUT_HIGHER: menus.view().input_height_bigger(); break;
    case TYPING_FONT_BIGGER: menus.view().font_bigger(); break;
    case TYPING_FONT_SMALLER: menus.view().font_smaller(); break;
    case TYPING_CHANNEL_HIGHER: menus.view().channel_height_bigger(); break;
    case TYPING_CHANNEL_LOWER: menus.view().channel_height_smaller(); break;
    // Any other action is ignored.
    default: break;
  }
}

// The leading :: calls the free function of the same name, not this member.
int window_panel_host::get_clipboard_data(wxString *out) { return ::get_clipboard_data(out); }

void window_panel_host::set_clipboard_data(const wxString &text) { ::set_clipboard_data(text); }

void window_panel_host::store_automap_cell_size(int size) { store.SetAutomapSize(size); }
