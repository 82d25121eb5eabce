// The main window's side of the menus: its output, its game session and
// its panels, as the menu commands use them.
#include "window_menu_host.h"

#include "automap_panel.h"
#include "embedded_window.h"
#include "input_window.h"
#include "main_window.h"
#include "output_window.h"

namespace
{
// Only an embedded panel flashes; dynamic_cast yields null for any other window, and for a null
// window, so such a call does nothing.
void flash(wxWindow *window)
{
  zorv_embedded_window *panel = dynamic_cast<zorv_embedded_window *>(window);
  if (panel)
    panel->start_flash();
}
}  // namespace

void window_menu_host::begin_system_message() { mw.begin_system_message(); }
void window_menu_host::say(const char *text) { mw.say(text); }
void window_menu_host::redraw_output() { mw.redraw_output(); }
// Menu output goes to the session's current output target, which may differ from the main display
// returned below.
zorv_ansi_display *window_menu_host::output_target() { return mw.session().output_target(); }
zorv_ansi_display *window_menu_host::main_display() { return mw.panels().main_output(); }
void window_menu_host::clear_channel_window() { mw.panels().chat().channel_window_remove_all(); }
int window_menu_host::is_connected() { return mw.session().is_connected(); }
int window_menu_host::is_playing() { return mw.session().playing(); }
// Nonzero only while the session's game state equals GAME_STATE_CREATING.
int window_menu_host::is_creating() { return mw.session().game_state() == GAME_STATE_CREATING; }
void window_menu_host::send_line(const char *text) { mw.session().send_line(text); }
// Lines typed as menu commands go through the command processor tagged LINE_FROM_CLIENT, with the
// caller's echo flag; send_line, by contrast, hands its text straight to the session.
void window_menu_host::client_line(const char *line, int echo)
{
  mw.session().commands().process(line, echo, LINE_FROM_CLIENT);
}
void window_menu_host::system_shutdown_handler() { mw.timers().system_shutdown_handler(); }
int window_menu_host::launch_pending_url(const char *url) { return mw.timers().launch_pending_url(url); }
void window_menu_host::popup_menu_command(int id) { mw.popup_menu_command(id); }
wxWindow &window_menu_host::window() { return mw; }

// A nonzero refresh adds a full repaint after the layout; zero only lays the panels out.
void window_menu_host::layout_panels(int refresh)
{
  mw.layout_panels();
  if (refresh)
    mw.Refresh(true);
}

// The automap panel and the vitals bar may be absent, and then nothing flashes.
void window_menu_host::flash_automap()
{
  if (mw.panels().automap().panel())
    mw.panels().automap().panel()->start_flash();
}

void window_menu_host::flash_vitals_bar()
{
  if (mw.panels().status().vitals_bar())
    mw.panels().status().vitals_bar()->start_flash();
}

void window_menu_host::flash_main_output() { flash(mw.panels().main_output()); }
void window_menu_host::flash_input_window() { flash(mw.panels().input().window()); }
