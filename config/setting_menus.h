#ifndef CONFIG_SETTING_MENUS_H
#define CONFIG_SETTING_MENUS_H

class settings_view;

// What marks a menu item: the menu bar, or the window's setting effects,
// which pass it on to the menu bar.
class menu_marks
{
 public:
  virtual ~menu_marks() = default;
  // A check item takes checked; a radio item is selected when checked is 1.
  virtual void mark_menu_item(int id, int checked) = 0;
};

// The radio item that shows a value of a setting chosen from a list
// (SETTING_current_layout, SETTING_group_status_display,
// SETTING_font_colors_setting, SETTING_theme_bg_setting,
// SETTING_current_theme, SETTING_current_background_theme); 0 for a value
// without one, or another setting. A theme id that is no theme's has no
// item here.
int setting_radio_item(int setting, int value);
// The theme radio item of what is drawn for a theme id: the themes draw
// an id that is no theme's as Blue, and its mark says so.
int drawn_theme_item(int setting, int value);

// Marks every menu item a setting shows, from the view: each setting's
// check item, the sound switch's, and the radio items of the layout, the
// group display, the colour scheme, the button and background themes and
// the background style.
void mark_setting_menus(const settings_view &view, menu_marks &marks);

#endif
