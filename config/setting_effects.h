#ifndef CONFIG_SETTING_EFFECTS_H
#define CONFIG_SETTING_EFFECTS_H

#include "setting_menus.h"
#include "status_report_flag.h"

// What a setting change asks of the rest of the client, one small
// interface for each part that does the work. The configuration store is
// given them once, as one setting_receivers, when it is made, and the
// menus (made after it, and given it) once they exist; a setting whose
// effect nobody implements does not compile.

// The menus (main_menus): each item's mark (menu_marks), and the map size
// items, usable only while the automap is shown.
class menu_settings : public menu_marks
{
 public:
  virtual void enable_map_size_items(int on) = 0;
};

// The audio output (the program's parts).
class audio_switch
{
 public:
  virtual ~audio_switch() = default;
  virtual int start_audio() = 0;  // 1 when the audio output started
  virtual void stop_audio() = 0;
};

// The status side (status_panels): the status bar, its sky view, the
// vitals bar and its three bars, the group display and the popup buttons.
class status_settings
{
 public:
  virtual ~status_settings() = default;
  virtual void show_status_bar(int on) = 0;
  virtual void show_sky_view(int on) = 0;
  virtual void show_vitals_bar(int on) = 0;
  virtual void show_vitals_exp(int on) = 0;    // the vitals bar's experience bar
  virtual void show_vitals_hp(int on) = 0;     // its health bars
  virtual void show_vitals_enemy(int on) = 0;  // its enemy bar
  virtual void hide_group_display() = 0;
  virtual void popup_manager_flash_buttons() = 0;
};

// The popups' places (status_panels), around a change of the current
// record: they go into the record they were shown with, then come from the
// new one.
class popup_places
{
 public:
  virtual ~popup_places() = default;
  virtual void save_popup_places() = 0;
  virtual void place_popups_from_record() = 0;
};

// The map side (automap_panels): the cell size, and the panel (with its
// frame while undocked) shown or hidden as the settings say.
class map_settings
{
 public:
  virtual ~map_settings() = default;
  virtual void automap_set_cell_size(int cell_size) = 0;
  virtual void show_automap() = 0;
};

// The chat side (chat_panels).
class chat_settings
{
 public:
  virtual ~chat_settings() = default;
  virtual void hint_buttons_flash() = 0;
};

// The window itself: what it lays out, draws and applies to every panel.
class window_settings
{
 public:
  virtual ~window_settings() = default;
  virtual void layout_and_refresh() = 0;  // lay the panels out and repaint
  // Lay the panels out (or once the tick's reading is over), without
  // repainting the whole window.
  virtual void layout_panels() = 0;
  virtual void repaint() = 0;
  virtual void apply_text_font() = 0;     // the text font to every text pane
  virtual void apply_button_font() = 0;   // the button font to every panel
  virtual void apply_scrollbar_setting() = 0;  // the main output's scroll bar, at once
  virtual void apply_layout() = 0;        // dock the automap and group display, lay out, repaint
  virtual void apply_themes(int rebuild_background) = 0;
};

// Every receiver of the settings' effects but the menus, as the assembly
// wires them.
struct setting_receivers
{
  audio_switch &audio;
  status_report_flag &report;
  status_settings &status;
  popup_places &popups;
  map_settings &map;
  chat_settings &chat;
  window_settings &window;
};

#endif
