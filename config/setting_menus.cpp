// The menu items the settings show: the one table of radio items, and the
// one function that marks every item from the settings in force.
#include "setting_menus.h"

#include "menu_ids.h"
#include "setting_table.h"
#include "settings_view.h"

namespace
{
const setting_radio radio_items[] = {
    {MENU_ID_LAYOUT_EMBEDDED, SETTING_current_layout, 0},
    {MENU_ID_LAYOUT_LEFT_TOP, SETTING_current_layout, 1},
    {MENU_ID_LAYOUT_LEFT_BOTTOM, SETTING_current_layout, 2},
    {MENU_ID_GROUP_OFF, SETTING_group_status_display, 0},
    {MENU_ID_GROUP_VERTICAL, SETTING_group_status_display, 1},
    {MENU_ID_GROUP_HORIZONTAL, SETTING_group_status_display, 2},
    // The schemes' values are not in menu order.
    {MENU_ID_FONT_COLORS_DEFAULT, SETTING_font_colors_setting, 0},
    {MENU_ID_FONT_COLORS_BRIGHT, SETTING_font_colors_setting, 1},
    {MENU_ID_FONT_COLORS_ZMUD, SETTING_font_colors_setting, 2},
    {MENU_ID_FONT_COLORS_GMUD, SETTING_font_colors_setting, 3},
    // Maze3 is 5 and Bubbles 4.
    {MENU_ID_STYLE_NONE, SETTING_theme_bg_setting, 0},
    {MENU_ID_STYLE_SOLID, SETTING_theme_bg_setting, 1},
    {MENU_ID_STYLE_MAZE1, SETTING_theme_bg_setting, 2},
    {MENU_ID_STYLE_MAZE2, SETTING_theme_bg_setting, 3},
    {MENU_ID_STYLE_BUBBLES, SETTING_theme_bg_setting, 4},
    {MENU_ID_STYLE_MAZE3, SETTING_theme_bg_setting, 5},
    // The themes by id, in menu order (not in the order of their ids).
    {MENU_ID_BUTTON_RED, SETTING_current_theme, 2},
    {MENU_ID_BUTTON_BROWN, SETTING_current_theme, 40},
    {MENU_ID_BUTTON_YELLOW, SETTING_current_theme, 0},
    {MENU_ID_BUTTON_YGREEN, SETTING_current_theme, 50},
    {MENU_ID_BUTTON_GREEN, SETTING_current_theme, 60},
    {MENU_ID_BUTTON_CYAN, SETTING_current_theme, 70},
    {MENU_ID_BUTTON_BLUE, SETTING_current_theme, 1},
    {MENU_ID_BUTTON_PURPLE, SETTING_current_theme, 80},
    {MENU_ID_BUTTON_GREY, SETTING_current_theme, 90},
    {MENU_ID_BACKGROUND_RED, SETTING_current_background_theme, 2},
    {MENU_ID_BACKGROUND_BROWN, SETTING_current_background_theme, 40},
    {MENU_ID_BACKGROUND_YELLOW, SETTING_current_background_theme, 0},
    {MENU_ID_BACKGROUND_YGREEN, SETTING_current_background_theme, 50},
    {MENU_ID_BACKGROUND_GREEN, SETTING_current_background_theme, 60},
    {MENU_ID_BACKGROUND_CYAN, SETTING_current_background_theme, 70},
    {MENU_ID_BACKGROUND_BLUE, SETTING_current_background_theme, 1},
    {MENU_ID_BACKGROUND_PURPLE, SETTING_current_background_theme, 80},
    {MENU_ID_BACKGROUND_GREY, SETTING_current_background_theme, 90},
};

const int BLUE_THEME = 1;

int is_theme(int setting)
{
  return setting == SETTING_current_theme || setting == SETTING_current_background_theme;
}

// The row is the first of its setting in the table.
int first_of_setting(const setting_radio &row)
{
  for (const setting_radio *earlier = radio_items; earlier != &row; earlier++)
    if (earlier->setting == row.setting)
      return 0;
  return 1;
}

void mark_radio(menu_marks &marks, int item)
{
  if (item)
    marks.mark_menu_item(item, 1);
}
}  // namespace

const setting_radio *setting_radio_table(int *count)
{
  if (count)
    *count = (int)(sizeof(radio_items) / sizeof(radio_items[0]));
  return radio_items;
}

const setting_radio *setting_radio_of_item(int id)
{
  for (const setting_radio &row : radio_items)
    if (row.id == id)
      return &row;
  return nullptr;
}

int setting_radio_item(int setting, int value)
{
  for (const setting_radio &row : radio_items)
    if (row.setting == setting && row.value == value)
      return row.id;
  return 0;
}

int drawn_theme_item(int setting, int value)
{
  if (!is_theme(setting))
    return 0;
  int item = setting_radio_item(setting, value);
  return item ? item : setting_radio_item(setting, BLUE_THEME);
}

void mark_setting_menus(const settings_view &view, menu_marks &marks)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
    if (rows[i].menu != SETTING_NO_MENU)
      marks.mark_menu_item(rows[i].menu_id, view.value(i));
  marks.mark_menu_item(MENU_ID_ENABLE_SOUNDS, view.system_audio());
  // Each setting's item once, in the table's order; a theme the themes
  // draw as Blue shows Blue's mark.
  for (const setting_radio &row : radio_items)
    if (first_of_setting(row))
    {
      int value = view.value(row.setting);
      mark_radio(marks, is_theme(row.setting) ? drawn_theme_item(row.setting, value)
                                              : setting_radio_item(row.setting, value));
    }
}
