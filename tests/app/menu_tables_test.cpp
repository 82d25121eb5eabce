// The menu bar's description, the web pages, the "config" tag words, the
// background's sizes and link rectangle, and the resize trace.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client_settings.h"
#include "clipboard_exchange.h"
#include "debug_log.h"
#include "main_background.h"
#include "menu_bar.h"
#include "menu_ids.h"
#include "setting_menus.h"
#include "setting_table.h"
#include "help_commands.h"
#include "panel_config_commands.h"
#include "test_helpers.h"

// Walks the bar's description once, in order, checking the nesting, the order of the top-level
// menus and how many items carry each id.
TEST(MenuRows, MenusInOrderWithFixedIds)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  std::vector<std::string> menus;
  std::multiset<int> ids;
  // Each SUBMENU row raises depth by one and each END row lowers it, so a MENU row seen at depth 0
  // opens a top-level menu, and a description whose submenus all close ends back at 0.
  int depth = 0;
  for (int i = 0; i < count; i++)
  {
    const menu_row &row = rows[i];
    if (row.kind == MENU_ROW_MENU)
    {
      EXPECT_EQ(0, depth) << row.label;
      menus.push_back(row.label);
    }
    else if (row.kind == MENU_ROW_SUBMENU)
      depth++;
    else if (row.kind == MENU_ROW_END)
      depth--;
    else if (row.kind != MENU_ROW_SEPARATOR)
    {
      // A multiset rather than a set, so an id given to two items is counted twice instead of
      // being folded into one entry.
      ids.insert(row.id);
      // No label may contain a tab, so no item shows accelerator text after its label.
      EXPECT_EQ(std::string::npos, std::string(row.label).find('\t')) << "no accelerators: " << row.label;
    }
  }
  EXPECT_EQ(0, depth);
  EXPECT_EQ((std::vector<std::string>{"&File", "&Preferences", "&Themes", "&Popups", "&Maps", "Online &Info", "&Help"}),
            menus);
  // Every id from 1 to 93 has an item except 5, 81 and 87; 83 has two.
  for (int id = 1; id <= 93; id++)
  {
    // Worked cases: id 5 expects 0 items, id 83 expects 2 and id 6 expects 1.
    size_t expected = (id == 5 || id == 81 || id == 87) ? 0 : (id == 83 ? 2 : 1);
    EXPECT_EQ(expected, ids.count(id)) << id;
  }
  // Id 110 has exactly one item, and id 111, which lies beyond it, has none.
  EXPECT_EQ(1u, ids.count(110));
  EXPECT_EQ(0u, ids.count(111));
}

// What the settings mark decides the kinds of the items: each setting's
// check item is a check item, and each list the settings choose from (the
// layout, the group display, the scheme, the styles, the two themes) is
// the whole set of radio items of one submenu, one item per value, so
// selecting the value's item clears the one before. Every radio item of
// the bar is a value's item.
TEST(MenuRows, ItemsHaveTheKindsTheirMarksNeed)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  // An id that appears on two rows keeps only the entry of the later row, because operator[]
  // overwrites the earlier one.
  std::map<int, std::pair<int, int>> kind_and_submenu;  // id -> kind, submenu row
  int submenu = -1;
  for (int i = 0; i < count; i++)
  {
    // A submenu's items record the index of their SUBMENU row. An END row or a new top-level MENU
    // resets this to -1, so items outside any submenu map to -1.
    if (rows[i].kind == MENU_ROW_SUBMENU)
      submenu = i;
    else if (rows[i].kind == MENU_ROW_END || rows[i].kind == MENU_ROW_MENU)
      submenu = -1;
    else if (rows[i].kind >= MENU_ROW_PLAIN)
      kind_and_submenu[rows[i].id] = {rows[i].kind, submenu};
  }
  // Every setting that names a menu must point at a row of the bar, and that row must be a check
  // item.
  int setting_count = 0;
  const setting_info *settings = setting_table(&setting_count);
  for (int i = 0; i < setting_count; i++)
    if (settings[i].menu != SETTING_NO_MENU)
    {
      ASSERT_TRUE(kind_and_submenu.count(settings[i].menu_id)) << settings[i].tag;
      EXPECT_EQ(MENU_ROW_CHECK, kind_and_submenu[settings[i].menu_id].first) << settings[i].tag;
    }
  EXPECT_EQ(MENU_ROW_CHECK, kind_and_submenu[MENU_ID_ENABLE_SOUNDS].first);

  std::set<int> radio_items_marked;
  std::set<int> radio_settings;
  int radio_count = 0;
  const setting_radio *radios = setting_radio_table(&radio_count);
  for (int r = 0; r < radio_count; r++)
    radio_settings.insert(radios[r].setting);
  // Six distinct settings own rows of the radio table; several rows of one setting collapse into
  // one entry of this set.
  EXPECT_EQ(6u, radio_settings.size());
  for (int setting : radio_settings)
  {
    SCOPED_TRACE(setting_at(setting)->tag);
    std::set<int> items;
    std::set<int> submenus;
    // Each value from -1 to 100 is probed; setting_radio_item returns 0 for a value without an
    // item, and such values are skipped.
    for (int value = -1; value <= 100; value++)
    {
      int item = setting_radio_item(setting, value);
      if (!item)
        continue;
      EXPECT_TRUE(items.insert(item).second) << "two values share item " << item;
      ASSERT_TRUE(kind_and_submenu.count(item)) << item;
      EXPECT_EQ(MENU_ROW_RADIO, kind_and_submenu[item].first) << item;
      submenus.insert(kind_and_submenu[item].second);
    }
    // All the items of one setting must sit in a single submenu, and that submenu must be a real
    // one rather than the -1 used for top-level items.
    ASSERT_EQ(1u, submenus.size());
    ASSERT_NE(-1, *submenus.begin());
    size_t radios_in_submenu = 0;
    for (const auto &entry : kind_and_submenu)
      radios_in_submenu += entry.second.second == *submenus.begin() && entry.second.first == MENU_ROW_RADIO;
    EXPECT_EQ(radios_in_submenu, items.size());
    radio_items_marked.insert(items.begin(), items.end());
  }
  // This checks the other direction: a radio item of the bar that no setting's value reaches fails
  // here.
  for (const auto &entry : kind_and_submenu)
  {
    if (entry.second.first == MENU_ROW_RADIO)
    {
      EXPECT_TRUE(radio_items_marked.count(entry.first)) << "radio item no value marks: " << entry.first;
    }
  }
}

// The one table of radio items read both ways: each row's item finds the
// row, each row's value finds the item; no item and no value of a setting
// twice; and the radio items of the menu bar are exactly the table's.
TEST(MenuRows, TheRadioTableAgreesBothWaysWithTheMenuBar)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  std::set<int> bar_radios;
  for (int i = 0; i < count; i++)
    if (rows[i].kind == MENU_ROW_RADIO)
    {
      // No id may appear on two radio rows of the bar.
      EXPECT_TRUE(bar_radios.insert(rows[i].id).second) << rows[i].label;
    }
  int radio_count = 0;
  const setting_radio *radios = setting_radio_table(&radio_count);
  std::set<int> table_items;
  std::set<std::pair<int, int>> values;
  for (int r = 0; r < radio_count; r++)
  {
    const setting_radio &row = radios[r];
    SCOPED_TRACE(menu_id_name(row.id));
    // Looking up by item must return a pointer to this very table row, not to an equal row
    // elsewhere.
    EXPECT_EQ(&row, setting_radio_of_item(row.id));
    // Reading the row by its value must give back the same item id, so the item-to-value and
    // value-to-item lookups agree.
    EXPECT_EQ(row.id, setting_radio_item(row.setting, row.value));
    EXPECT_TRUE(table_items.insert(row.id).second) << "an item twice";
    EXPECT_TRUE(values.insert({row.setting, row.value}).second) << "a value twice";
    // This is a fatal check, because the next line dereferences setting_at's result.
    ASSERT_NE(nullptr, setting_at(row.setting));
    // A value the menu stores is one the setting keeps.
    EXPECT_EQ(row.value, setting_stored_value(*setting_at(row.setting), row.value));
  }
  // Together with the loop above, this makes the bar's radio items and the table's items the same
  // set, with no extras on either side.
  EXPECT_EQ(bar_radios, table_items);
  // Every other id of the bar is no radio item.
  for (int id = 0; id <= MENU_ID_SETTING_ITEMS_LIMIT; id++)
    if (!bar_radios.count(id))
    {
      // Every id up to the end of the settings' item block that is not a bar radio item must find
      // no radio row.
      EXPECT_EQ(nullptr, setting_radio_of_item(id)) << id;
    }
}

TEST(WebPages, AddressesFromTheTwoBases)
{
  // Defaults are loaded first so that the two base addresses match the expected URLs; the test
  // reloads them at the end because it changes one base.
  client_settings_defaults(&client_settings);
  struct
  {
    int id;
    const char *url;
  } cases[] = {{79, "http://localhost/?vc"},         {80, "http://localhost/forum"},
               {81, "http://localhost/guides?vc"},   {82, "http://localhost:8080/help"},
               {83, "http://localhost/maps?vc"},     {86, "http://localhost/quests?vc"},
               {87, "http://localhost:8080/areas"},  {92, "http://localhost:8080/changes"}};
  for (const auto &c : cases)
  {
    char url[256];
    const char *message = nullptr;
    // For a page id the function returns 1, writes the address into the buffer and points message
    // at text that begins with a newline.
    ASSERT_EQ(1, menu_web_page_address(c.id, url, sizeof(url), &message)) << c.id;
    EXPECT_STREQ(c.url, url);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ('\n', message[0]);
  }
  char url[256];
  // Ids 78 and 93 fall outside the page ids tested above, so both return 0.
  EXPECT_EQ(0, menu_web_page_address(78, url, sizeof(url), nullptr));
  EXPECT_EQ(0, menu_web_page_address(93, url, sizeof(url), nullptr));
  // A long base is cut, never overrun.
  snprintf(client_settings.help_server_base_url, sizeof(client_settings.help_server_base_url), "%s",
           std::string(400, 'h').c_str());
  char small[32];
  // The 400-character base cannot fit a 32-byte buffer, so the address is cut to 31 characters
  // plus the terminator.
  ASSERT_EQ(1, menu_web_page_address(91, small, sizeof(small), nullptr));
  EXPECT_EQ(31u, strlen(small));
  // The defaults are restored so that later tests see the normal bases and not the long one.
  client_settings_defaults(&client_settings);
}

TEST(ConfigTagWords, PanelsAndActions)
{
  struct
  {
    const char *text;
    int panel;
    int action;
    const char *rest;
  } cases[] = {
      {"automap enable", CONFIG_TAG_AUTOMAP, CONFIG_TAG_ENABLE, "enable"},
      {"AUTOMAP DISABLE", CONFIG_TAG_AUTOMAP, CONFIG_TAG_DISABLE, "DISABLE"},
      {"  hint_buttons\tflash now", CONFIG_TAG_HINT_BUTTONS, CONFIG_TAG_FLASH, "flash now"},
      {"fkey_buttons flash", CONFIG_TAG_FKEY_BUTTONS, CONFIG_TAG_BAD, "flash"},
      {"status_bar flash", CONFIG_TAG_STATUS_BAR, CONFIG_TAG_FLASH, "flash"},
      {"popup_buttons", CONFIG_TAG_POPUP_BUTTONS, CONFIG_TAG_NONE, nullptr},
      {"popup_buttons   ", CONFIG_TAG_POPUP_BUTTONS, CONFIG_TAG_NONE, nullptr},
      {"main_window enable", CONFIG_TAG_MAIN_WINDOW, CONFIG_TAG_BAD, "enable"},
      {"main_window Flash", CONFIG_TAG_MAIN_WINDOW, CONFIG_TAG_FLASH, "Flash"},
      {"input_window flash", CONFIG_TAG_INPUT_WINDOW, CONFIG_TAG_FLASH, "flash"},
      {"direction_buttons enable", CONFIG_TAG_DIRECTION_BUTTONS, CONFIG_TAG_ENABLE, "enable"},
      {"exp_bar flash", CONFIG_TAG_EXP_BAR, CONFIG_TAG_BAD, "flash"},
      {"exp_bar enabled", CONFIG_TAG_EXP_BAR, CONFIG_TAG_BAD, "enabled"},
      {"automapx enable", -1, CONFIG_TAG_NONE, nullptr},
      {"status", -1, CONFIG_TAG_NONE, nullptr},
      {"", -1, CONFIG_TAG_NONE, nullptr},
      {" \t\n", -1, CONFIG_TAG_NONE, nullptr},
      {nullptr, -1, CONFIG_TAG_NONE, nullptr},
  };
  // The panel word must match whole but in any case, so "automapx" gives -1. The action comes from
  // the first word of the rest, and "enabled" counts as bad. A panel can also refuse an action, as
  // with fkey_buttons flash or main_window enable.
  for (const auto &c : cases)
  {
    // The rest starts as a non-null marker, so the test can tell whether config_tag_panel_of wrote
    // null or left it untouched.
    const char *rest = "unset";
    int panel = config_tag_panel_of(c.text, &rest);
    EXPECT_EQ(c.panel, panel) << (c.text ? c.text : "(null)");
    if (c.rest)
      EXPECT_STREQ(c.rest, rest) << c.text;
    else
      EXPECT_EQ(nullptr, rest) << (c.text ? c.text : "(null)");
    EXPECT_EQ(c.action, config_tag_action_of(panel, rest)) << (c.text ? c.text : "(null)");
  }
}

TEST(ConfigTagWords, MessagesNameTheRestOfTheText)
{
  temp_dir dir;
  std::string log = dir.file("log.txt");
  // Any log file that is already open is closed first, so the new name takes effect and the test
  // reads only its own lines.
  if (zorv_client_debug_logfile_is_open())
    zorv_client_debug_logfile_close();
  zorv_client_set_debug_logfile_name(log.c_str());
  // Level 2 lets these errors and warnings be written; level 1 is set back afterwards.
  zorv_set_log_level(2);
  config_tag_action_of(CONFIG_TAG_MAIN_WINDOW, "enable");
  config_tag_panel_of("weather sunny", nullptr);
  // Empty text is reported as a "null string" warning, which is the third message checked below.
  config_tag_panel_of("", nullptr);
  config_tag_action_of(CONFIG_TAG_POPUP_BUTTONS, nullptr);  // nothing after the word: silent
  zorv_set_log_level(1);
  if (zorv_client_debug_logfile_is_open())
    zorv_client_debug_logfile_close();
  std::string text = read_file(log);
  EXPECT_NE(std::string::npos,
            text.find("Error in panel_config_commands::parse_cmd_main_display(), bad command 'enable'.\n"));
  EXPECT_NE(std::string::npos, text.find("Warning in panel_config_commands::config_cmd_process() - got unknown command "
                                         "'weather sunny'.\n"));
  EXPECT_NE(std::string::npos,
            text.find("Warning in panel_config_commands::config_cmd_process() - got null string?\n"));
  // The log holds exactly three newline-ended messages, which confirms that the call with no rest
  // wrote nothing.
  EXPECT_EQ(3u, (size_t)std::count(text.begin(), text.end(), '\n')) << text;
}

// With no old side (-1), the side is the next multiple of 256 strictly above the client size: 984
// gives 1024, 1024 gives 1280, and 0 or -5 give 256. In the cases with an old side, the result is
// one step past it: 900 with 1024 gives 1280.
TEST(Background, SidesGrowInStepsOf256)
{
  struct
  {
    int client, old, side;
  } cases[] = {{984, -1, 1024}, {700, -1, 768}, {1024, -1, 1280}, {0, -1, 256},
               {900, 1024, 1280}, {300, 1280, 1536}, {1300, 1280, 1536}, {-5, -1, 256}};
  for (const auto &c : cases)
    EXPECT_EQ(c.side, background_side(c.client, c.old)) << c.client << " " << c.old;
}

// For the rectangle at 10,10 that spans 100 by 50, a point is inside only when 10 < x < 110 and 10
// < y < 60. A zero-sized rectangle contains no point.
TEST(Background, LinkRectangleIsOpenOnItsBorder)
{
  struct
  {
    int x, y, inside;
  } cases[] = {{10, 10, 0}, {11, 11, 1}, {10, 20, 0}, {109, 59, 1}, {110, 30, 0}, {50, 60, 0}, {50, 59, 1}};
  for (const auto &c : cases)
    EXPECT_EQ(c.inside, inside_link(c.x, c.y, 10, 10, 100, 50)) << c.x << "," << c.y;
  EXPECT_EQ(0, inside_link(0, 0, 0, 0, 0, 0));
}

TEST(ResizeTrace, NestsByThreeAndReportsNegativeDepth)
{
  testing::internal::CaptureStdout();
  // A start line prints at the current indent and then indents by 3; an end line first unindents,
  // then prints. Names are padded to five characters and sizes to four.
  resize_debug_function("outer", 0, 984, 728);
  resize_debug_function("inner", 0, 12, 3);
  resize_debug_function("inner", 1, 12, 3);
  resize_debug_function("outer", 1, 984, 728);
  // An end with nothing open takes the depth from 0 to -3. The line still prints without indent,
  // followed by the negative-depth error.
  resize_debug_function("stray", 1, 1, 2);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ("outer - start  984,  728\n"
            "   inner - start   12,    3\n"
            "   inner - end     12,    3\n"
            "outer - end    984,  728\n"
            "stray - end      1,    2\n"
            "Error in resize_debug_function(), negative depth -3?\n",
            out);
  // This start is not captured; it raises the depth from -3 back to 0, so other tests' traces
  // start unindented.
  resize_debug_function("mend", 0, 0, 0);  // back to 0 for other tests
  EXPECT_EQ(0, resize_debug_depth());
}
