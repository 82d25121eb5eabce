#ifndef APP_VIEW_COMMANDS_H
#define APP_VIEW_COMMANDS_H

class config_store;
class menu_output;
class menu_panels;
class menu_settings;
class menu_window;
class map_settings;
class window_settings;
class wxFont;
class wxMenuBar;
class wxWindow;

// The "&Themes" and "&Maps" menus and the size keys: themes, colour
// schemes, fonts, the automap's display, docking and size, and the
// heights of the input and channel windows.
class view_commands
{
 public:
  // screen, map, menus: the settings' window, map and menu sides, which
  // these commands act on beside the setters.
  view_commands(menu_output &messages, menu_panels &panels, wxWindow &parent, config_store &config,
                window_settings &screen, map_settings &map, menu_settings &menus)
      : messages(messages), panels(panels), parent(parent), config(config), screen(screen), map(map), menus(menus)
  {
  }
  view_commands(const view_commands &) = delete;
  view_commands &operator=(const view_commands &) = delete;

  // ---- themes and colour schemes ----
  void menu_default_colors();
  // A scheme chosen (SETTING_font_colors_setting's value): in force for the
  // text that arrives from now on, and announced.
  void menu_font_colors(int scheme);
  void announce_font_colors(const char *name);

  // ---- fonts ----
  void font_bigger();
  void font_smaller();
  void menu_change_font();
  void menu_change_button_font();
  // Whether a font a dialog handed back is one to use: a face, and a size
  // from FONT_SIZE_MIN to FONT_SIZE_MAX (config/vconfig.h). Anything else
  // changes nothing, as Cancel does.
  static int font_is_choice(const wxFont &font);

  // ---- the automap ----
  // Shows or hides the automap: the setting and its check, the map size
  // items, the panel and the layout.
  void set_automap_display(int on);
  void toggle_automap();
  void menu_toggle_docked_map();
  void menu_map_size(int id);
  void increase_map_size();
  void decrease_map_size();

  // ---- heights ----
  void input_height_smaller();
  void input_height_bigger();
  void channel_height_bigger();
  void channel_height_smaller();

 private:
  // The text font in force goes to every pane and into the record.
  void use_text_font();
  void use_button_font();
  void set_text_font_size(int size);
  // Cell sizes: zoom steps of 2, never below 5.
  void set_map_cell_size(int size);
  // Shows the font dialog of that row of the dialog table starting at
  // current; 1, with *chosen set, when the player picked a usable font
  // (font_is_choice).
  int ask_for_font(int id, const wxFont &current, wxFont *chosen);

  menu_output &messages;
  menu_panels &panels;
  // The frame: the font dialog's parent.
  wxWindow &parent;
  config_store &config;
  window_settings &screen;
  map_settings &map;
  menu_settings &menus;
};

#endif
