#ifndef APP_MENU_BAR_H
#define APP_MENU_BAR_H

class settings_view;
class wxMenuBar;

// One row of the menu bar's description: a top-level menu, a submenu's start
// or end, a separator, or an item with its fixed id.
enum menu_row_kind
{
  MENU_ROW_MENU,     // a new top-level menu with this label
  MENU_ROW_SUBMENU,  // a submenu with this label; rows up to MENU_ROW_END go in it
  MENU_ROW_END,
  MENU_ROW_SEPARATOR,
  MENU_ROW_PLAIN,
  MENU_ROW_CHECK,
  MENU_ROW_RADIO,
  MENU_ROW_DISABLED  // plain and greyed out
};

struct menu_row
{
  int kind;
  const char *label;
  int id;
};

// The whole menu bar, top to bottom; count rows.
const menu_row *menu_bar_rows(int *count);

// Fills the (empty) menu bar from the rows.
void build_menu_bar(wxMenuBar *bar);
// Sets the check of an item of the menu bar: a check item takes the value,
// a radio item is selected when checked is 1. A bar not built yet (nullptr)
// has nothing to mark.
void menu_bar_mark_item(wxMenuBar *bar, int id, int checked);
// Items 71 to 75 follow the automap's visibility.
void menu_bar_enable_map_size_items(wxMenuBar *bar, int enable);
// The marks of every check and radio item from the settings in force
// (mark_setting_menus), the scheme its item shows and the map size items;
// nothing while no record is current.
void menu_bar_mark_from_settings(wxMenuBar *bar, const settings_view &settings);

#endif
