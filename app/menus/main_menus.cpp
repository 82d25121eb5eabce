// The main window's menus: the menu bar, the command of every menu id and
// the Preferences menu's settings.
#include "main_menus.h"

#include <wx/menu.h>

#include "config_store.h"
#include "menu_bar.h"
#include "setting_menus.h"

namespace
{
// Every setting whose check item the table's toggle runs, and the system
// sound switch, kept outside the record.
#define MENU_TOGGLE_ROW(field, Name, check, def, low, high, fallback, when, menu, id, command, ...) \
  {id, command, &settings_view::field, &config_store::Set##Name},
// Each CHARACTER_SETTINGS entry expands to a row of its id, command name, getter and setter, and
// the trailing brace list adds the sound row, so the sound row always comes last. Rows whose
// command is null stay in this array but are dropped by the filter below.
constexpr menu_toggle candidates[] = {CHARACTER_SETTINGS(MENU_TOGGLE_ROW){
    MENU_ID_ENABLE_SOUNDS, "menu_toggle_sounds", &settings_view::system_audio, &config_store::SetSystemAudio}};
#undef MENU_TOGGLE_ROW

// Sizes the filtered list for the case where every candidate has a command, so the filter can
// never write past the end.
constexpr size_t candidate_count = sizeof(candidates) / sizeof(candidates[0]);

// A fixed-capacity copy of the rows plus how many of them are filled; rows past count stay zeroed.
struct toggle_list
{
  menu_toggle rows[candidate_count];
  int count;
};

// Copies, in candidate order, only the rows with a non-null command. Because it is constexpr, the
// loop runs at compile time. The `= {}` zeroes both count and every unused row; for example, 5
// candidates with one null command give count 4 and a zeroed fifth row.
constexpr toggle_list toggles_with_a_command()
{
  toggle_list list = {};
  for (const menu_toggle &row : candidates)
    if (row.command)
      list.rows[list.count++] = row;
  return list;
}

// Made while compiling: no state of the process.
constexpr toggle_list toggles = toggles_with_a_command();

// Inclusive at both ends: between(73, 71, 73) is 1 and between(74, 71, 73) is 0. The result is an
// int used as a truth value.
int between(int id, int first, int last) { return id >= first && id <= last; }
}  // namespace

// count may be null, and then only the rows are returned. The pointer refers to static storage, so
// it stays valid for the life of the program.
const menu_toggle *menu_toggle_table(int *count)
{
  if (count)
    *count = toggles.count;
  return toggles.rows;
}

// Members are built in their declaration order in the header. view_menu is declared before
// config_tag, so the view_menu that config_tag receives is already constructed. Reordering those
// members would hand config_tag an unbuilt object.
main_menus::main_menus(const menu_peers &peers, config_store &config, window_settings &screen, map_settings &map,
                       chat_settings &chat, status_settings &status)
    : window(peers.window),
      config(config),
      file_menu(peers.output, peers.panels, peers.game, peers.clock, peers.frame),
      view_menu(peers.output, peers.panels, peers.frame, config, screen, map, *this),
      help_menu(peers.output, peers.panels, peers.game, peers.clock),
      config_tag(peers.flashes, config, chat, status, view_menu)
{
}

// Each step runs only if it is still needed: the bar is created only when absent and filled only
// when empty, so a second call adds no duplicate menus. A second call still re-marks the items,
// re-applies the themes and calls create_dialogs again. The menus are built before marking because
// marking finds items by id.
void main_menus::attach()
{
  if (!menu_bar)
    menu_bar = new wxMenuBar();
  if (menu_bar->GetMenuCount() == 0)
    build_menu_bar(menu_bar);
  menu_bar_mark_from_settings(menu_bar, config.view());
  config.apply_record_themes();
  file_menu.create_dialogs();
}

// Both helpers return early while menu_bar is null, so marks and enables requested before attach
// are dropped.
void main_menus::mark_menu_item(int id, int checked) { menu_bar_mark_item(menu_bar, id, checked); }
void main_menus::enable_map_size_items(int enable) { menu_bar_enable_map_size_items(menu_bar, enable); }

// ---- menu ids ----

void main_menus::menu_event(wxCommandEvent &event) { run_menu_command(event.GetId()); }

// The order of the checks decides which handler wins. An id found in the toggle table or the radio
// table is handled there and never reaches the switch, so a case below for the same id would not
// run. The result is 1 when some handler took the id.
int main_menus::run_menu_command(int id)
{
  if (toggle_setting(id) || choose_setting_value(id))
    return 1;
  switch (id)
  {
    case MENU_ID_CONNECT: file_menu.menu_connect(); break;
    case MENU_ID_DISCONNECT: file_menu.menu_disconnect(); break;
    case MENU_ID_SAVE_LOGFILE: file_menu.menu_save_logfile(); break;
    case MENU_ID_SAVE_AND_QUIT: file_menu.menu_file_save_and_quit(); break;
    case MENU_ID_EXIT: file_menu.menu_exit(); break;
    case MENU_ID_CLEAR_SCROLLBACK: file_menu.menu_clear_scrollback(); break;
    case MENU_ID_DEFAULT_PREFERENCES: menu_use_default_preferences(); break;
    case MENU_ID_DEFAULT_COLORS: view_menu.menu_default_colors(); break;
    case MENU_ID_BIGGER_FONT: view_menu.font_bigger(); break;
    case MENU_ID_SMALLER_FONT: view_menu.font_smaller(); break;
    case MENU_ID_CHANGE_FONT: view_menu.menu_change_font(); break;
    case MENU_ID_CHANGE_BUTTON_FONT: view_menu.menu_change_button_font(); break;
    case MENU_ID_AUTOMAP: view_menu.toggle_automap(); break;
    case MENU_ID_DOCKED_MAP: view_menu.menu_toggle_docked_map(); break;
    case MENU_ID_INCREASE_MAP: view_menu.increase_map_size(); break;
    case MENU_ID_DECREASE_MAP: view_menu.decrease_map_size(); break;
    case MENU_ID_KEYBOARD_HELP: help_menu.show_keyboard_help(); break;
    case MENU_ID_BASIC_COMMANDS: help_menu.menu_basic_commands(); break;
    case MENU_ID_MORE_COMMANDS: help_menu.menu_more_commands(); break;
    case MENU_ID_ABOUT: help_menu.show_version(); break;
    // An id outside every range makes run_range_command return 0, which becomes the result for an
    // unknown id.
    default: return run_range_command(id);
  }
  return 1;
}

int main_menus::run_range_command(int id)
{
  // Both range ends are inclusive. MENU_ID_POPUP_RESET is tested on its own, as a separate id next
  // to the popup range.
  if (between(id, MENU_ID_BIG_MAP, MENU_ID_SMALL_MAP))
    view_menu.menu_map_size(id);
  else if (between(id, MENU_ID_WEB_FIRST, MENU_ID_WEB_LAST))
    help_menu.menu_web_page(id);
  else if (between(id, MENU_ID_POPUP_FIRST, MENU_ID_POPUP_LAST) || id == MENU_ID_POPUP_RESET)
    window.popup_menu_command(id);
  else
    return 0;
  return 1;
}

// ---- Preferences ----

int main_menus::toggle_setting(int id)
{
  // The loop walks all rows, including the zeroed rows past count; the null command check skips
  // those. The new value is 0 when the getter returns any nonzero value and 1 otherwise, so a
  // stored 2 is written back as 0.
  for (const menu_toggle &toggle : toggles.rows)
    if (toggle.command && toggle.id == id)
    {
      (config.*toggle.set)((config.view().*toggle.get)() ? 0 : 1);
      return 1;
    }
  return 0;
}

int main_menus::choose_setting_value(int id)
{
  // A null row means the id is not a radio item of any setting, so the next handler in
  // run_menu_command gets its turn.
  const setting_radio *row = setting_radio_of_item(id);
  if (!row)
    return 0;
  // A colour scheme chosen is also put in force and announced.
  if (row->setting == SETTING_font_colors_setting)
    view_menu.menu_font_colors(row->value);
  else
    config.set(row->setting, row->value);
  return 1;
}
// Resets the settings in the store; the menu marks come from the store's own reaction to the
// reset, not from this call.
void main_menus::menu_use_default_preferences() { config.reset_settings(); }
