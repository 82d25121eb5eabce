#ifndef APP_WINDOW_PANEL_HOST_H
#define APP_WINDOW_PANEL_HOST_H

#include "panel_window.h"

class config_store;
class main_menus;
class main_window_timers;
class zorv_mw;

// What only the main window does for its panels (panel_window.h): the
// keyboard focus back to the input line, the key commands (each runs what
// its menu item runs), the clipboard, a web address opened by the clock and
// the map's cell size kept by the configuration store. The panels reach it through the
// window's panel_peers (window_host_holder.h), which the window points
// elsewhere before the parts named here go.
class window_panel_host final : public panel_window
{
 public:
  // Each a member of the window, bound before it is made: used only once
  // the window is built.
  window_panel_host(zorv_mw &mw, main_menus &menus, config_store &store, main_window_timers &clock)
      : mw(mw), menus(menus), store(store), clock(clock)
  {
  }
  window_panel_host(const window_panel_host &) = delete;
  window_panel_host &operator=(const window_panel_host &) = delete;

  void open_url(const char *address) override;
  int transfer_focus_main(wxWindow *from) override;
  void run_key_action(int action, int argument) override;
  int get_clipboard_data(wxString *out) override;
  void set_clipboard_data(const wxString &text) override;
  void store_automap_cell_size(int size) override;

 private:
  zorv_mw &mw;
  main_menus &menus;
  config_store &store;
  main_window_timers &clock;
};

#endif
