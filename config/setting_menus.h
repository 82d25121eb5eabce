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

// A radio item of the menus: the value it stands for in a setting chosen
// from a list. Choosing the item stores the value; the value in force
// selects the item.
struct setting_radio
{
  int id;
  int setting;
  int value;
};

// Every radio item of the menu bar, one row each: the layouts, the group
// display, the colour schemes, the background styles and the button and
// background themes. The marks read it from the value, the commands from
// the item, so the two cannot disagree.
const setting_radio *setting_radio_table(int *count);
// The row of a radio item; nullptr for an id that is none.
const setting_radio *setting_radio_of_item(int id);
// The radio item that shows a value of a setting chosen from a list; 0 for
// a value without one, or another setting. A theme id that is no theme's
// has no item here.
int setting_radio_item(int setting, int value);
// The theme radio item of what is drawn for a theme id: the themes draw
// an id that is no theme's as Blue, and its mark says so. 0 for a setting
// other than the two themes.
int drawn_theme_item(int setting, int value);

// Marks every menu item a setting shows, from the view: each setting's
// check item, the sound switch's, and the radio items of the layout, the
// group display, the colour scheme, the background style and the button
// and background themes.
void mark_setting_menus(const settings_view &view, menu_marks &marks);

#endif
