#ifndef APP_PANEL_SET_H
#define APP_PANEL_SET_H

#include "automap_panels.h"
#include "chat_panels.h"
#include "input_panel.h"
#include "main_output_side.h"
#include "menu_panels.h"
#include "panel_flashes.h"
#include "status_panels.h"

class channel_divert;
struct panel_peers;
class popup_owner;
class view_commands;
class wxWindow;
class zorv_ansi_display;
class zorv_output_window;
struct zorv_mw_settings;
struct zorv_vitals_values;

// Every panel of the main window by its own class: the main output, the
// input line, the automap side, the status side and the chat side. The
// panels are windows (or hold windows) of the main window and go with it;
// this set makes them and reaches them. A panel not built yet is nullptr and
// the layout leaves its place empty. It is the menus' side of the panels:
// the main output and channel window they act on, and the flashes the
// "config" tag asks for.
class panel_set final : public menu_panels, public panel_flashes
{
 public:
  // window: the main window, parent of every panel; divert: the game
  // session's channel divert, switched off when the channels go; vitals:
  // the figures the vitals bar draws; settings: where the automap reads
  // whether and where it is shown.
  panel_set(wxWindow &window, panel_peers &peers, channel_divert &divert, zorv_vitals_values &vitals,
            const settings_view &settings);
  panel_set(const panel_set &) = delete;
  panel_set &operator=(const panel_set &) = delete;

  // ---- Building ----
  void build_input_line();
  // The pad, the map, the chat side and the status side, in that order;
  // view switches the automap off when its frame is closed; popups: the
  // owner of the "&Popups" menu.
  void build_side_panels(view_commands &view, popup_owner &popups);
  // The main output, once; the game session's text goes to it from then on.
  zorv_output_window *make_main_output();

  // ---- The groups ----
  automap_panels &automap() { return map_side; }
  status_panels &status() { return status_side; }
  chat_panels &chat() { return chat_side; }
  input_panel &input() { return input_side; }
  zorv_output_window *main_output() { return output; }
  // The displays as the tags act on them.
  main_output_side &output_side() { return output_writer; }

  // ---- The menus' side ----
  zorv_ansi_display *main_display() override;
  void clear_channel_window() override;
  void flash_automap() override;
  void flash_vitals_bar() override;
  void flash_main_output() override;
  void flash_input_window() override;

  // ---- Layout ----
  // Places every panel for the window's client size: settings in force,
  // the game state (the channel window shows only while playing).
  void place(const zorv_mw_settings &settings, int width, int height, int game_state);

 private:
  wxWindow &window;
  panel_peers &peers;
  zorv_output_window *output;
  main_output_side output_writer;
  input_panel input_side;
  automap_panels map_side;
  chat_panels chat_side;
  status_panels status_side;
};

#endif
