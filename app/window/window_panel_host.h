#ifndef APP_WINDOW_PANEL_HOST_H
#define APP_WINDOW_PANEL_HOST_H

#include "panel_window.h"

class config_store;
class game_session;
class main_menus;
class main_window_timers;
class status_panels;
class window_layout;
class zorv_mw;

// What only the main window does for its panels (panel_window.h): the
// keyboard focus back to the input line, the key commands (each runs what
// its menu item runs), the clipboard, a web address opened by the clock and
// the map's cell size kept by the configuration store. The panels reach it
// through their panel_peers (window_host_holder.h), which the assembly
// points elsewhere before the parts named here go.
class window_panel_host final : public panel_window
{
 public:
  window_panel_host(zorv_mw &frame, window_layout &layout, main_menus &menus, config_store &store,
                    main_window_timers &clock, game_session &session, status_panels &status)
      : frame(frame), layout(layout), menus(menus), store(store), clock(clock), session(session), status(status)
  {
  }
  window_panel_host(const window_panel_host &) = delete;
  window_panel_host &operator=(const window_panel_host &) = delete;

  void open_url(const char *address) override;
  // Gives the keyboard focus back to the input line after a click into one
  // of the main window's panels (else to the clicked window's parent); 1
  // when the focus was moved.
  int transfer_focus_main(wxWindow *from) override;
  void run_key_action(int action, int argument) override;
  int get_clipboard_data(wxString *out) override;
  void set_clipboard_data(const wxString &text) override;
  void store_automap_cell_size(int size) override;

 private:
  zorv_mw &frame;
  window_layout &layout;
  main_menus &menus;
  config_store &store;
  main_window_timers &clock;
  game_session &session;
  status_panels &status;
};

#endif
