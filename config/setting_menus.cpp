// The menu items the settings show: the radio lists, and the one function
// that marks every item from the settings in force.
#include "setting_menus.h"

#include "menu_ids.h"
#include "setting_table.h"
#include "settings_view.h"

namespace
{
// The radio items of the settings chosen from a list, value i -> items[i].
const int layout_items[] = {MENU_ID_LAYOUT_EMBEDDED, MENU_ID_LAYOUT_LEFT_TOP, MENU_ID_LAYOUT_LEFT_BOTTOM};
const int group_items[] = {MENU_ID_GROUP_OFF, MENU_ID_GROUP_VERTICAL, MENU_ID_GROUP_HORIZONTAL};
// 0 default, 1 bright, 2 ZMud, 3 GMud.
const int scheme_items[] = {MENU_ID_FONT_COLORS_DEFAULT, MENU_ID_FONT_COLORS_BRIGHT, MENU_ID_FONT_COLORS_ZMUD,
                            MENU_ID_FONT_COLORS_GMUD};
// Maze3 is 5 and Bubbles 4.
const int style_items[] = {MENU_ID_STYLE_NONE,  MENU_ID_STYLE_SOLID,   MENU_ID_STYLE_MAZE1,
                           MENU_ID_STYLE_MAZE2, MENU_ID_STYLE_BUBBLES, MENU_ID_STYLE_MAZE3};

struct indexed_list
{
  int setting;
  const int *items;
  int count;
};

#define INDEXED_LIST(setting, items) {setting, items, (int)(sizeof(items) / sizeof(items[0]))}
const indexed_list indexed_lists[] = {
    INDEXED_LIST(SETTING_current_layout, layout_items),
    INDEXED_LIST(SETTING_group_status_display, group_items),
    INDEXED_LIST(SETTING_font_colors_setting, scheme_items),
    INDEXED_LIST(SETTING_theme_bg_setting, style_items),
};
#undef INDEXED_LIST

// The themes by id (not in the order of their ids): the button item and
// the background item of each.
struct theme_items
{
  int theme;
  int button_item;
  int background_item;
};

const theme_items theme_table[] = {
    {2, MENU_ID_BUTTON_RED, MENU_ID_BACKGROUND_RED},       {40, MENU_ID_BUTTON_BROWN, MENU_ID_BACKGROUND_BROWN},
    {0, MENU_ID_BUTTON_YELLOW, MENU_ID_BACKGROUND_YELLOW}, {50, MENU_ID_BUTTON_YGREEN, MENU_ID_BACKGROUND_YGREEN},
    {60, MENU_ID_BUTTON_GREEN, MENU_ID_BACKGROUND_GREEN},  {70, MENU_ID_BUTTON_CYAN, MENU_ID_BACKGROUND_CYAN},
    {1, MENU_ID_BUTTON_BLUE, MENU_ID_BACKGROUND_BLUE},     {80, MENU_ID_BUTTON_PURPLE, MENU_ID_BACKGROUND_PURPLE},
    {90, MENU_ID_BUTTON_GREY, MENU_ID_BACKGROUND_GREY}};

const int BLUE_THEME = 1;

int theme_item(int setting, int theme)
{
  if (setting != SETTING_current_theme && setting != SETTING_current_background_theme)
    return 0;
  for (const theme_items &entry : theme_table)
    if (entry.theme == theme)
      return setting == SETTING_current_theme ? entry.button_item : entry.background_item;
  return 0;
}

void mark_radio(menu_marks &marks, int item)
{
  if (item)
    marks.mark_menu_item(item, 1);
}
}  // namespace

int setting_radio_item(int setting, int value)
{
  for (const indexed_list &list : indexed_lists)
    if (list.setting == setting)
      return value >= 0 && value < list.count ? list.items[value] : 0;
  return theme_item(setting, value);
}

int drawn_theme_item(int setting, int value)
{
  int item = theme_item(setting, value);
  return item ? item : theme_item(setting, BLUE_THEME);
}

void mark_setting_menus(const settings_view &view, menu_marks &marks)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
    if (rows[i].menu != SETTING_NO_MENU)
      marks.mark_menu_item(rows[i].menu_id, view.value(i));
  marks.mark_menu_item(MENU_ID_ENABLE_SOUNDS, view.system_audio());
  for (const indexed_list &list : indexed_lists)
    mark_radio(marks, setting_radio_item(list.setting, view.value(list.setting)));
  mark_radio(marks, drawn_theme_item(SETTING_current_theme, view.current_theme()));
  mark_radio(marks, drawn_theme_item(SETTING_current_background_theme, view.current_background_theme()));
}
