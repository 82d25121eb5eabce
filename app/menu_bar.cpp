// Building the main window's menu bar and keeping its marks in step with
// the settings.
#include "menu_bar.h"

#include <wx/menu.h>

#include "color_scheme.h"
#include "menu_ids.h"
#include "setting_table.h"
#include "system_config.h"
#include "vconfig.h"

namespace
{
void add_row(wxMenu *menu, const menu_row &row)
{
  // Turns one row into a menu item; a disabled row is appended as a plain item and then disabled,
  // and any other kind adds nothing.
  switch (row.kind)
  {
    case MENU_ROW_SEPARATOR: menu->AppendSeparator(); break;
    case MENU_ROW_PLAIN: menu->Append(row.id, row.label); break;
    case MENU_ROW_CHECK: menu->AppendCheckItem(row.id, row.label); break;
    case MENU_ROW_RADIO: menu->AppendRadioItem(row.id, row.label); break;
    case MENU_ROW_DISABLED:
      menu->Append(row.id, row.label);
      menu->Enable(row.id, false);
      break;
    default: break;
  }
}
}  // namespace

void build_menu_bar(wxMenuBar *bar)
{
  if (!bar)
    return;
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  wxMenu *top = NULL;
  const char *top_label = NULL;
  wxMenu *sub = NULL;
  const char *sub_label = NULL;
  // The rows form a flat list: a MENU row starts a new top menu and appends the previous one, and
  // a SUBMENU row opens a submenu that the next END row attaches to the top menu. Other rows go
  // into the open submenu, else the top menu, and are dropped before any MENU row. For MENU File,
  // PLAIN Open, SUBMENU Recent, PLAIN a, END, PLAIN Quit, File holds Open, Recent with a, and
  // Quit.
  for (int i = 0; i < count; i++)
  {
    const menu_row &row = rows[i];
    if (row.kind == MENU_ROW_MENU)
    {
      if (top)
        bar->Append(top, top_label);
      top = new wxMenu();
      top_label = row.label;
    }
    else if (row.kind == MENU_ROW_SUBMENU)
    {
      sub = new wxMenu();
      sub_label = row.label;
    }
    else if (row.kind == MENU_ROW_END)
    {
      if (top && sub)
        top->AppendSubMenu(sub, sub_label);
      sub = NULL;
    }
    else if (sub || top)
      add_row(sub ? sub : top, row);
  }
  // The last top menu has no following MENU row to append it, so it is appended here.
  if (top)
    bar->Append(top, top_label);
}

void menu_bar_mark_item(wxMenuBar *bar, int id, int checked)
{
  if (!bar)
    return;
  wxMenuItem *item = bar->FindItem(id);
  if (!item)
    return;
  if (item->IsCheck())
    item->Check(checked != 0);
  else if (item->IsRadio() && checked)
    item->Check(true);
}

void menu_bar_enable_map_size_items(wxMenuBar *bar, int enable)
{
  if (!bar)
    return;
  // The size items are taken to have consecutive ids from MENU_ID_BIG_MAP to MENU_ID_DECREASE_MAP;
  // an id not in the bar is skipped.
  for (int id = MENU_ID_BIG_MAP; id <= MENU_ID_DECREASE_MAP; id++)
    if (bar->FindItem(id))
      bar->Enable(id, enable != 0);
}

void menu_bar_mark_from_settings(wxMenuBar *bar)
{
  const VConfig *r = system_config.current_char_cfg;
  // Without a current character record no mark is changed.
  if (!r)
    return;
  int count = 0;
  const setting_info *settings = setting_table(&count);
  for (int i = 0; i < count; i++)
    if (settings[i].menu != SETTING_NO_MENU)
      menu_bar_mark_item(bar, settings[i].menu_id, r->*settings[i].field);
  menu_bar_mark_item(bar, MENU_ID_ENABLE_SOUNDS, system_config.system_audio_enable);
  const int layout_items[] = {MENU_ID_LAYOUT_EMBEDDED, MENU_ID_LAYOUT_LEFT_TOP, MENU_ID_LAYOUT_LEFT_BOTTOM};
  // Each index is range-checked before it picks from its array; for example, current_layout 2
  // marks MENU_ID_LAYOUT_LEFT_BOTTOM, and 5 leaves the layout radios as they were.
  if (r->current_layout >= 0 && r->current_layout <= 2)
    menu_bar_mark_item(bar, layout_items[r->current_layout], 1);
  const int group_items[] = {MENU_ID_GROUP_OFF, MENU_ID_GROUP_VERTICAL, MENU_ID_GROUP_HORIZONTAL};
  if (r->group_status_display >= 0 && r->group_status_display <= 2)
    menu_bar_mark_item(bar, group_items[r->group_status_display], 1);
  // Font colours: the radio item and the scheme in force.
  // By setting: 0 default, 1 bright, 2 ZMud, 3 GMud.
  const int scheme_items[] = {MENU_ID_FONT_COLORS_DEFAULT, MENU_ID_FONT_COLORS_BRIGHT, MENU_ID_FONT_COLORS_ZMUD,
                              MENU_ID_FONT_COLORS_GMUD};
  if (r->font_colors_setting >= 0 && r->font_colors_setting <= 3)
    menu_bar_mark_item(bar, scheme_items[r->font_colors_setting], 1);
  ansi_select_scheme(r->font_colors_setting);
  // The map size items are usable only while automap_display is nonzero.
  menu_bar_enable_map_size_items(bar, r->automap_display);
}
