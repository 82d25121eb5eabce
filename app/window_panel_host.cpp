/*
 * Forwards what the panels, displays and input line ask of the main window, but only while
 * attached: after detach() each call either does nothing or returns the panel_host_defaults
 * answer, so panels still alive during teardown do not reach the window. Panels and displays that
 * may be absent are checked on every call. Scrolling locks the scrollback before it moves, and the
 * key actions run the same menu commands the menus run.
 */
#include "window_panel_host.h"

#include "ansi_display.h"
#include "channel_window.h"
#include "clipboard_exchange.h"
#include "embedded_window.h"
#include "line_edit.h"
#include "line_edit_services.h"
#include "main_window.h"
#include "output_window.h"
#include "record_panel_settings.h"
#include "status_bar.h"
#include "textctrl.h"

void window_panel_host::store_automap_cell_size(int size)
{
  // After detach a new automap cell size is no longer stored in the settings.
  if (attached)
    mw.settings_store().SetAutomapSize(size);
}
int window_panel_host::game_state() { return attached ? mw.session().game_state() : panel_host_defaults::game_state(); }

// Typed lines and game lines both go through the command processor, tagged LINE_FROM_PLAYER and
// LINE_FROM_GAME; client lines instead go to the session's client_line.
void window_panel_host::send_typed_line(const char *line, int local_echo)
{
  if (!attached)
    return;
  mw.session().commands().process(line, local_echo, LINE_FROM_PLAYER);
}

void window_panel_host::send_client_line(const char *line, int local_echo)
{
  if (!attached)
    return;
  mw.session().client_line(line, local_echo);
}

void window_panel_host::send_game_line(const char *line, int local_echo)
{
  if (!attached)
    return;
  mw.session().commands().process(line, local_echo, LINE_FROM_GAME);
}

void window_panel_host::send_break()
{
  if (attached)
    mw.session().commands().send_break();
}

void window_panel_host::send_abort()
{
  if (attached)
    mw.session().commands().send_abort();
}

void window_panel_host::open_url(const char *address)
{
  if (attached)
    mw.timers().open_url(address);
}

int window_panel_host::transfer_focus_main(wxWindow *from)
{
  return attached ? mw.transfer_focus_main(from) : panel_host_defaults::transfer_focus_main(from);
}

void window_panel_host::paste_into_input()
{
  // The paste reaches the input line only if it exists.
  if (!attached)
    return;
  if (mw.panels().input().line())
    mw.panels().input().line()->manual_clipboard_paste();
}

void window_panel_host::redraw_status_bar()
{
  if (!attached)
    return;
  if (mw.panels().status().status_bar())
    mw.panels().status().status_bar()->invalidate();
}

int window_panel_host::output_is_following()
{
  if (!attached)
    return panel_host_defaults::output_is_following();
  // With no main output this reports 1, as if the display were following the newest text.
  return mw.panels().main_output() ? mw.panels().main_output()->is_following() : 1;
}

int window_panel_host::output_has_selection()
{
  if (!attached)
    return panel_host_defaults::output_has_selection();
  // A selection needs both the display and its text control; if either is missing the answer is 0.
  return mw.panels().main_output() && mw.panels().main_output()->textctrl ? mw.panels().main_output()->textctrl->has_selection() : 0;
}

void window_panel_host::output_clear_selection()
{
  if (!attached)
    return;
  if (mw.panels().main_output() && mw.panels().main_output()->textctrl)
    mw.panels().main_output()->textctrl->clear_selection();
}

void window_panel_host::lock_scrollback()
{
  if (!attached)
    return;
  if (mw.panels().main_output())
    mw.panels().main_output()->lock_scrollback();
}

void window_panel_host::unlock_scrollback()
{
  if (!attached)
    return;
  if (mw.panels().main_output())
    mw.panels().main_output()->unlock_scrollback();
}

// Scrolling from the keyboard or the wheel first leaves the newest text.
void window_panel_host::scroll_up(int lines)
{
  if (!attached)
    return;
  // lock_scrollback repeats the attached and display checks itself, so calling it before the
  // display check is harmless.
  lock_scrollback();
  if (mw.panels().main_output())
    mw.panels().main_output()->scroll_up(lines);
}

void window_panel_host::scroll_down(int lines)
{
  if (!attached)
    return;
  lock_scrollback();
  if (mw.panels().main_output())
    mw.panels().main_output()->scroll_down(lines);
}

void window_panel_host::page_up()
{
  if (!attached)
    return;
  lock_scrollback();
  if (mw.panels().main_output())
    mw.panels().main_output()->page_up();
}

void window_panel_host::page_down()
{
  if (!attached)
    return;
  lock_scrollback();
  if (mw.panels().main_output())
    mw.panels().main_output()->page_down();
}

void window_panel_host::begin_system_message()
{
  if (attached)
    mw.begin_system_message();
}

void window_panel_host::say(const char *text)
{
  if (attached)
    mw.say(text);
}

int window_panel_host::channel_is_following()
{
  if (!attached)
    return panel_host_defaults::channel_is_following();
  // As with the main output, a missing channel window reports 1 for following.
  return mw.panels().chat().channels() ? mw.panels().chat().channels()->is_following() : 1;
}

void window_panel_host::channel_set_following(int on)
{
  if (attached && mw.panels().chat().channels())
    mw.panels().chat().channels()->set_following(on);
}

void window_panel_host::channel_clear_selection()
{
  if (attached && mw.panels().chat().channels())
    mw.panels().chat().channels()->clear_selection();
}

// Each key runs the window command its menu item runs, so a shortcut and
// its menu entry cannot drift apart.
void window_panel_host::run_key_action(int action, int argument)
{
  if (!attached)
    return;
  switch (action)
  {
    case TYPING_TOGGLE_AUTOMAP: mw.the_menus().view().toggle_automap(); break;
    case TYPING_TOGGLE_HPBAR: mw.the_menus().run_menu_command(MENU_ID_HP_BAR); break;
    case TYPING_TOGGLE_ENEMY_HPBAR: mw.the_menus().run_menu_command(MENU_ID_ENEMY_BAR); break;
    case TYPING_TOGGLE_EXP_BAR: mw.the_menus().run_menu_command(MENU_ID_EXP_BAR); break;
    case TYPING_TOGGLE_GROUP_DISPLAY:
      // This toggle flips the stored setting directly, reading the current value through
      // group_display(): 1 becomes 0 and 0 becomes 1.
      mw.settings_store().SetGroupStatusDisplay(group_display() ? 0 : 1);
      break;
    case TYPING_TOGGLE_FKEY_BUTTONS: mw.the_menus().run_menu_command(MENU_ID_FKEY_BUTTONS); break;
    case TYPING_TOGGLE_POPUP_BUTTONS: mw.the_menus().run_menu_command(MENU_ID_POPUP_BUTTONS); break;
    case TYPING_TOGGLE_MAIN_SCROLLBAR: mw.the_menus().run_menu_command(MENU_ID_MAIN_SCROLLBAR); break;
    // The only action that uses the argument, which is passed unchanged to toggle_popup_window.
    case TYPING_TOGGLE_POPUP_WINDOW: mw.toggle_popup_window(argument); break;
    case TYPING_MAP_SMALLER: mw.the_menus().view().decrease_map_size(); break;
    case TYPING_MAP_LARGER: mw.the_menus().view().increase_map_size(); break;
    case TYPING_INPUT_LOWER: mw.the_menus().view().input_height_smaller(); break;
    case TYPING_INPUT_HIGHER: mw.the_menus().view().input_height_bigger(); break;
    case TYPING_FONT_BIGGER: mw.the_menus().view().font_bigger(); break;
    case TYPING_FONT_SMALLER: mw.the_menus().view().font_smaller(); break;
    case TYPING_CHANNEL_HIGHER: mw.the_menus().view().channel_height_bigger(); break;
    case TYPING_CHANNEL_LOWER: mw.the_menus().view().channel_height_smaller(); break;
    // Unknown action codes are ignored.
    default: break;
  }
}

int window_panel_host::get_clipboard_data(wxString *out)
{
  // After detach, reading the clipboard gets the default answer and writing to it is dropped.
  return attached ? ::get_clipboard_data(out) : panel_host_defaults::get_clipboard_data(out);
}

void window_panel_host::set_clipboard_data(const wxString &text)
{
  if (attached)
    ::set_clipboard_data(text);
}
