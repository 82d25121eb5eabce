// Building the main window's menu bar and keeping its marks in step with
// the settings.
#include "menu_bar.h"

#include <wx/menu.h>

#include "clipboard_exchange.h"
#include "color_scheme.h"
#include "confirm_dialogs.h"
#include "config_hooks.h"
#include "main_window.h"
#include "main_window_links.h"
#include "menu_ids.h"
#include "system_config.h"
#include "vconfig.h"

namespace
{
// Appends one row by its kind. A disabled row is a plain item greyed out after appending. The
// structural kinds (menu, submenu, end) are handled by build_menu_bar and fall to the default case
// here, adding nothing.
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

// The main window's own part of the configuration's panel actions: the
// map size items, the themes with the background picture, layout and
// repaint. Every action goes on to the handler that was there before, so
// the panels still see all of them.
void (*earlier_panel_action)(int action, int value) = NULL;

// The map-size action works even before a main window exists; the theme, layout and repaint
// actions need one. Both layout actions lay the panels out and then repaint everything.
void menu_panel_action(int action, int value)
{
  zorv_mw *mw = main_window;
  switch (action)
  {
    case CONFIG_ENABLE_MAP_SIZE_ITEMS: menu_bar_enable_map_size_items(value); break;
    case CONFIG_APPLY_THEMES:
      if (mw)
        mw->apply_themes(value);
      break;
    case CONFIG_LAYOUT_AND_REFRESH:
    case CONFIG_APPLY_LAYOUT:
      if (mw)
      {
        mw->layout_panels();
        mw->Refresh(true);
      }
      break;
    case CONFIG_REPAINT:
      if (mw)
        mw->Refresh(true);
      break;
    default: break;
  }
  if (earlier_panel_action)
    earlier_panel_action(action, value);
}

// A change that the status report carries waits for the next tick.
void raise_status_report()
{
  if (main_window)
    main_window->status_report_pending = 1;
}

// 0 while there is no main window, so setters asking early see "not playing".
int is_playing() { return main_window && main_window->game_state == GAME_STATE_PLAYING; }

// The main window's view of the current record, for its layout, its
// background and the status report that carries the menus' changes.
void read_record_settings(zorv_mw_settings *out)
{
  // The two system-wide values are filled even without a current record. Without one, every other
  // field keeps whatever out already held, so callers should fill defaults first.
  const VConfig *r = system_config.current_char_cfg;
  out->system_audio = system_config.system_audio_enable;
  out->voting_reminders = system_config.voting_reminders;
  if (!r)
    return;
  out->cmd_separator = r->cmd_separator;
  out->direction_button_enable = r->direction_button_enable;
  out->hint_button_enable = r->hint_button_enable;
  out->fkey_button_display = r->fkey_button_display;
  out->status_bar = r->status_bar;
  out->sky_bar = r->sky_bar;
  out->exp_display = r->exp_display;
  out->hpbar_enable = r->hpbar_enable;
  out->enemy_hpbar_enable = r->enemy_hpbar_enable;
  out->popup_display = r->popup_display;
  out->group_status_display = r->group_status_display;
  out->current_layout = r->current_layout;
  out->automap_display = r->automap_display;
  out->automap_docked = r->automap_docked;
  out->channel_window_enable = r->channel_window_enable;
  out->channel_window_height = r->channel_window_height;
  out->channel_window_dupe = r->channel_window_dupe;
  out->colorflash_enable = r->colorflash_enable;
  out->font_colors_setting = r->font_colors_setting;
  out->current_theme = r->current_theme;
  out->current_background_theme = r->current_background_theme;
  out->theme_bg_setting = r->theme_bg_setting;
  out->input_height = r->input_height;
}

wxMenuBar *live_menu_bar() { return main_window ? main_window->menu_bar : NULL; }
}  // namespace

// Walks the flat row table with one open top menu and at most one open submenu. A MENU row appends
// the previous top menu to the bar and starts a new one, and END attaches the open submenu to the
// top menu. Any other row goes into the submenu if one is open, else the top menu; rows before the
// first MENU are dropped. Example: MENU File, PLAIN Open, SUBMENU Recent, PLAIN a, END, PLAIN Quit
// gives File with Open, Recent (holding a) and Quit.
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
  // The last top menu has no MENU row after it to append it, so it is appended here.
  if (top)
    bar->Append(top, top_label);
}

// A check item follows checked, with any nonzero value meaning on. A radio item is only ever set,
// because checking one item of a radio group clears the others. Unknown ids and a missing bar are
// ignored.
void menu_bar_mark_item(int id, int checked)
{
  wxMenuBar *bar = live_menu_bar();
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

void menu_bar_enable_map_size_items(int enable)
{
  wxMenuBar *bar = live_menu_bar();
  if (!bar)
    return;
  // Relies on the map-size ids being consecutive from MENU_ID_BIG_MAP to MENU_ID_DECREASE_MAP. Ids
  // in that range with no item are skipped.
  for (int id = MENU_ID_BIG_MAP; id <= MENU_ID_DECREASE_MAP; id++)
    if (bar->FindItem(id))
      bar->Enable(id, enable != 0);
}

void menu_bar_mark_from_settings()
{
  const VConfig *r = system_config.current_char_cfg;
  if (!r)
    return;
  // Each pair is a menu item id and the value that marks it. Id 34 takes the system-wide audio
  // flag; all the others come from the record.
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
    menu_bar_mark_item(mark[0], mark[1]);
  const int layout_items[] = {7, 8, 9};
  // The setting picks the item by index, so current_layout 2 marks item 9. An out-of-range value
  // leaves the radio group as it was.
  if (r->current_layout >= 0 && r->current_layout <= 2)
    menu_bar_mark_item(layout_items[r->current_layout], 1);
  // The order is not the ids' order: group_status_display 1 marks item 21 and 2 marks item 20.
  const int group_items[] = {19, 21, 20};
  if (r->group_status_display >= 0 && r->group_status_display <= 2)
    menu_bar_mark_item(group_items[r->group_status_display], 1);
  // Font colours: the radio item and the scheme in force.
  const int scheme_items[] = {61, 64, 62, 63};  // by setting 0 default, 1 bright, 2 ZMud, 3 GMud
  if (r->font_colors_setting >= 0 && r->font_colors_setting <= 3)
    menu_bar_mark_item(scheme_items[r->font_colors_setting], 1);
  // The colour scheme is selected with the raw setting, even when it was out of range for the
  // radio mark above.
  ansi_select_scheme(r->font_colors_setting);
  menu_bar_enable_map_size_items(r->automap_display);
}

// Builds the bar only when it has no menus, so a repeated attach adds no duplicates. The menu
// marker hook is always replaced. The status report and playing questions are taken over only
// while they still hold the defaults, and read_settings only while it is unset.
void attach_menus(zorv_mw *mw)
{
  if (!mw)
    return;
  if (!mw->menu_bar)
    mw->menu_bar = new wxMenuBar();
  if (mw->menu_bar->GetMenuCount() == 0)
    build_menu_bar(mw->menu_bar);
  config_hooks.mark_menu_item = menu_bar_mark_item;
  // The setters' other two questions to the main window, unless someone
  // answers them already.
  if (config_hooks.raise_status_report == config_default_hooks.raise_status_report)
    config_hooks.raise_status_report = raise_status_report;
  if (config_hooks.is_playing == config_default_hooks.is_playing)
    config_hooks.is_playing = is_playing;
  if (!mw_links.read_settings)
    mw_links.read_settings = read_record_settings;
  // The guard stops a second attach from saving menu_panel_action as its own earlier handler,
  // which would make every action call itself without end.
  if (config_hooks.panel_action != menu_panel_action)
  {
    earlier_panel_action = config_hooks.panel_action;
    config_hooks.panel_action = menu_panel_action;
  }
  // Marking comes after the hooks are installed and the bar is built, since it reads the bar
  // through main_window.
  menu_bar_mark_from_settings();
  sync_theme_menus();
  create_confirm_dialogs(mw);
  attach_clipboard_exchange();
}
