// Building the main window's menu bar and keeping its marks in step with
// the settings.
#include "menu_bar.h"

#include <wx/menu.h>

#include "color_scheme.h"
#include "confirm_dialogs.h"
#include "main_window.h"
#include "menu_ids.h"
#include "system_config.h"
#include "vconfig.h"

namespace
{
void add_row(wxMenu *menu, const menu_row &row)
{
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
  for (int id = MENU_ID_BIG_MAP; id <= MENU_ID_DECREASE_MAP; id++)
    if (bar->FindItem(id))
      bar->Enable(id, enable != 0);
}

void menu_bar_mark_from_settings(wxMenuBar *bar)
{
  const VConfig *r = system_config.current_char_cfg;
  if (!r)
    return;
  const int checks[][2] = {
      {10, r->popup_display},        {11, r->hint_button_enable},  {12, r->direction_button_enable},
      {13, r->fkey_button_display},  {14, r->status_bar},          {15, r->sky_bar},
      {16, r->hpbar_enable},         {17, r->exp_display},         {18, r->enemy_hpbar_enable},
      {22, r->group_status_inverted_bars},
      {23, r->channel_window_enable}, {24, r->channel_window_dupe}, {25, r->colorflash_enable},
      {26, r->cmd_pushthrough},      {27, r->cmd_separator},       {28, r->local_echo},
      {29, r->keypad_walking},       {30, r->mw_scrollbar_enable}, {31, r->locking_scrollback_enable},
      {32, r->url_hotlinking},       {33, r->compact_mode},        {34, system_config.system_audio_enable},
      {69, r->automap_display},      {70, r->automap_docked}};
  for (const auto &mark : checks)
    menu_bar_mark_item(bar, mark[0], mark[1]);
  const int layout_items[] = {7, 8, 9};
  if (r->current_layout >= 0 && r->current_layout <= 2)
    menu_bar_mark_item(bar, layout_items[r->current_layout], 1);
  const int group_items[] = {19, 21, 20};
  if (r->group_status_display >= 0 && r->group_status_display <= 2)
    menu_bar_mark_item(bar, group_items[r->group_status_display], 1);
  // Font colours: the radio item and the scheme in force.
  const int scheme_items[] = {61, 64, 62, 63};  // by setting 0 default, 1 bright, 2 ZMud, 3 GMud
  if (r->font_colors_setting >= 0 && r->font_colors_setting <= 3)
    menu_bar_mark_item(bar, scheme_items[r->font_colors_setting], 1);
  ansi_select_scheme(r->font_colors_setting);
  menu_bar_enable_map_size_items(bar, r->automap_display);
}

void attach_menus(zorv_mw &mw)
{
  if (!mw.menu_bar)
    mw.menu_bar = new wxMenuBar();
  if (mw.menu_bar->GetMenuCount() == 0)
    build_menu_bar(mw.menu_bar);
  menu_bar_mark_from_settings(mw.menu_bar);
  mw.settings_store().sync_theme_menus();
  create_confirm_dialogs(mw);
}
