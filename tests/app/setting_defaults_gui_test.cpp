// Every place a fresh setting shows agrees with the configuration's
// defaults table: the menu marks of a window built on a fresh HOME, the
// status report it sends, and the character record and system file it
// writes. One row per setting of the configuration's table, and the system
// file's two.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>

#include "assembly_setup.h"
#include "configured_themes.h"
#include "main_loop.h"
#include "client_assembly.h"
#include "client_parts.h"
#include "client_status.h"
#include "text_buffer.h"
#include "menu_ids.h"
#include "program_session.h"
#include "setting_table.h"
#include "system_config.h"
#include "vconfig.h"
#include "xml_writer.h"

namespace
{
// A value and the menu item that is checked while the setting holds it.
struct value_item
{
  int value;
  int item;
};

struct setting_row
{
  const char *tag;     // in the record (or the system file)
  int system;          // 1: kept in the system file, not the record
  const char *status;  // its field of the status report, or nullptr
  std::vector<value_item> menu;  // empty: no menu item shows it
  // 1: "Use Default Preferences" leaves its mark as it was (the theme, style
  // and font-colour radios keep theirs until their own command or the next
  // login sets them).
  int reset_keeps_mark = 0;
};

// A check item: checked while the setting is 1.
std::vector<value_item> check(int item) { return {{1, item}}; }

const std::vector<value_item> layout_items = {
    {0, MENU_ID_LAYOUT_EMBEDDED}, {1, MENU_ID_LAYOUT_LEFT_TOP}, {2, MENU_ID_LAYOUT_LEFT_BOTTOM}};
const std::vector<value_item> group_items = {
    {0, MENU_ID_GROUP_OFF}, {1, MENU_ID_GROUP_VERTICAL}, {2, MENU_ID_GROUP_HORIZONTAL}};
const std::vector<value_item> font_color_items = {{0, MENU_ID_FONT_COLORS_DEFAULT},
                                                  {1, MENU_ID_FONT_COLORS_BRIGHT},
                                                  {2, MENU_ID_FONT_COLORS_ZMUD},
                                                  {3, MENU_ID_FONT_COLORS_GMUD}};
// The themes by their numbers: Red 2, Brown 40, Yellow 0, YGreen 50, Green
// 60, Cyan 70, Blue 1, Purple 80, Grey 90.
const std::vector<value_item> button_items = {
    {2, MENU_ID_BUTTON_RED},    {40, MENU_ID_BUTTON_BROWN}, {0, MENU_ID_BUTTON_YELLOW},
    {50, MENU_ID_BUTTON_YGREEN}, {60, MENU_ID_BUTTON_GREEN}, {70, MENU_ID_BUTTON_CYAN},
    {1, MENU_ID_BUTTON_BLUE},   {80, MENU_ID_BUTTON_PURPLE}, {90, MENU_ID_BUTTON_GREY}};
const std::vector<value_item> background_items = {
    {2, MENU_ID_BACKGROUND_RED},    {40, MENU_ID_BACKGROUND_BROWN}, {0, MENU_ID_BACKGROUND_YELLOW},
    {50, MENU_ID_BACKGROUND_YGREEN}, {60, MENU_ID_BACKGROUND_GREEN}, {70, MENU_ID_BACKGROUND_CYAN},
    {1, MENU_ID_BACKGROUND_BLUE},   {80, MENU_ID_BACKGROUND_PURPLE}, {90, MENU_ID_BACKGROUND_GREY}};
const std::vector<value_item> style_items = {{0, MENU_ID_STYLE_NONE},  {1, MENU_ID_STYLE_SOLID},
                                             {2, MENU_ID_STYLE_MAZE1}, {3, MENU_ID_STYLE_MAZE2},
                                             {4, MENU_ID_STYLE_BUBBLES}, {5, MENU_ID_STYLE_MAZE3}};

// The radio items of the settings whose effect marks a radio group.
std::vector<value_item> radio_items(int effect)
{
  switch (effect)
  {
    case SETTING_EFFECT_GROUP_DISPLAY: return group_items;
    case SETTING_EFFECT_LAYOUT: return layout_items;
    case SETTING_EFFECT_COLOR_SCHEME: return font_color_items;
    case SETTING_EFFECT_BUTTON_THEME: return button_items;
    case SETTING_EFFECT_BACKGROUND_THEME: return background_items;
    case SETTING_EFFECT_BACKGROUND_STYLE: return style_items;
    default: return {};
  }
}

// The system file's two, then every setting of the configuration's table:
// the report carries a setting under its own name.
const std::vector<setting_row> &rows()
{
  static const std::vector<setting_row> table = [] {
    std::vector<setting_row> all = {{"system_audio_enable", 1, "system_audio", check(MENU_ID_ENABLE_SOUNDS)},
                                    {"voting_reminders", 1, "voting_reminders", {}}};
    int count = 0;
    const setting_info *settings = setting_table(&count);
    for (int i = 0; i < count; i++)
    {
      const setting_info &s = settings[i];
      std::vector<value_item> menu = s.menu_id ? check(s.menu_id) : radio_items(s.effect);
      // The theme, style and font-colour radios keep their marks until
      // their own command or the next login sets them.
      int keeps = s.effect == SETTING_EFFECT_BUTTON_THEME || s.effect == SETTING_EFFECT_BACKGROUND_THEME ||
                  s.effect == SETTING_EFFECT_BACKGROUND_STYLE || s.effect == SETTING_EFFECT_COLOR_SCHEME;
      all.push_back({s.tag, 0, s.report ? s.tag : nullptr, menu, keeps});
    }
    return all;
  }();
  return table;
}

// The row's default from the configuration's tables; -1 when it has none.
int table_default(const setting_row &row)
{
  int value = -1;
  int found = row.system ? system_setting_default(row.tag, &value) : record_setting_default(row.tag, &value);
  return found ? value : -1;
}

// The program's own parts; the audio output starts (the machine may have
// none, which would turn sounds off).
struct watched_parts final : client_parts
{
  int start_audio() override { return 1; }
  void release_audio() override {}
};

class SettingDefaults : public ::testing::Test
{
 protected:
  watched_parts parts;
  client_assembly *mw = nullptr;
  std::string dir;

  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(boot_main_loop_once());
    ASSERT_NO_FATAL_FAILURE(use_test_config_directory(&dir));
    mw = open_fresh_window(parts);
  }
  void TearDown() override { close_fresh_window(mw); }
  // The current record as its file would hold it.
  std::string record_text();
  // The status report the clock sends for the settings in force.
  std::string status_report()
  {
    zorv_mw_settings settings;
    mw_read_settings(mw->settings_store().view(), &settings);
    zorv_text_buffer line;
    build_client_status_line(settings, &line);
    return line.text();
  }
};
// The record's leaves as written, text kept in memory.
struct text_writer final : zorv_xml_writer
{
  std::string text;
  void write_text(const char *t) override { text += t; }
};

std::string SettingDefaults::record_text()
{
  text_writer writer;
  if (system_config.current_char_cfg)
    system_config.current_char_cfg->write_xml(&writer);
  return writer.text;
}
}  // namespace

TEST_F(SettingDefaults, MenusStatusAndRecordAgreeWithTheTable)
{
  wxMenuBar *bar = mw->window().GetMenuBar();
  ASSERT_TRUE(bar);
  std::string report = status_report();
  ASSERT_EQ(0u, report.rfind("vclstatus ", 0)) << report;

  // A named login on the fresh record keeps its values and saves them.
  const char *name = "Tabledefaults";
  unlink((dir + "/char_configs/" + name + ".cfg").c_str());
  system_config.current_char_cfg = VConfig::login_record(name, system_config.current_char_cfg);
  ASSERT_TRUE(save_system_config());
  std::string record = read_file(dir + "/char_configs/" + name + ".cfg");
  std::string system_file = read_file(dir + "/brenmoor.cfg");
  ASSERT_FALSE(record.empty());
  ASSERT_FALSE(system_file.empty());

  for (const setting_row &row : rows())
  {
    SCOPED_TRACE(row.tag);
    int d = table_default(row);
    ASSERT_NE(-1, d) << "no default in the table";
    for (const value_item &v : row.menu)
    {
      wxMenuItem *item = bar->FindItem(v.item);
      ASSERT_TRUE(item) << v.item;
      EXPECT_EQ(v.value == d, item->IsChecked()) << "menu item " << v.item;
    }
    if (row.status)
    {
      EXPECT_EQ(std::to_string(d), status_field(report, row.status)) << report;
    }
    EXPECT_EQ(std::to_string(d), config_value(row.system ? system_file : record, row.tag));
  }
}

// Every setting with a menu item the reset marks anew, first changed from
// its default by its menu command as the player would, comes back to the
// table's value after "Use Default Preferences": the mark, the status
// report and the saved record.
TEST_F(SettingDefaults, UseDefaultPreferencesComesBackToTheTable)
{
  std::vector<const setting_row *> changed;
  for (const setting_row &row : rows())
    if (!row.system && !row.reset_keeps_mark && !row.menu.empty())
      changed.push_back(&row);
  // Each is moved off its default: a check item is toggled, a radio set
  // to another of its values.
  for (const setting_row *row : changed)
  {
    int d = table_default(*row);
    for (const value_item &v : row->menu)
      if (v.value != d || row->menu.size() == 1)
      {
        ASSERT_TRUE(mw->menus().run_menu_command(v.item)) << row->tag;
        break;
      }
  }
  std::string before = status_report();
  std::string record_before = record_text();
  for (const setting_row *row : changed)
    EXPECT_NE(std::to_string(table_default(*row)), config_value(record_before, row->tag)) << row->tag;

  ASSERT_TRUE(mw->menus().run_menu_command(MENU_ID_DEFAULT_PREFERENCES));
  wxMenuBar *bar = mw->window().GetMenuBar();
  std::string report = status_report();
  std::string record = record_text();
  for (const setting_row *row : changed)
  {
    SCOPED_TRACE(row->tag);
    int d = table_default(*row);
    for (const value_item &v : row->menu)
      EXPECT_EQ(v.value == d, bar->FindItem(v.item)->IsChecked()) << "menu item " << v.item;
    if (row->status)
    {
      EXPECT_NE(status_field(before, row->status), status_field(report, row->status)) << before;
      EXPECT_EQ(std::to_string(d), status_field(report, row->status)) << report;
    }
    EXPECT_EQ(std::to_string(d), config_value(record, row->tag));
  }
}

// Every field of the status report and every number of the record that has
// a default has its row, so a new one cannot be left out of the comparison
// above.
TEST(SettingDefaultsTable, CoversTheReportAndTheRecord)
{
  for (const std::string &field : status_field_names())
  {
    int rows_with_it = 0;
    for (const setting_row &row : rows())
      rows_with_it += row.status && field == row.status;
    EXPECT_EQ(1, rows_with_it) << field;
  }
  VConfig fresh;
  fresh.set_defaults();
  text_writer writer;
  fresh.write_xml(&writer);
  std::regex leaf("<([a-z_]+)>[^<]*</\\1>");
  int numbers = 0;
  for (std::sregex_iterator it(writer.text.begin(), writer.text.end(), leaf), end; it != end; ++it)
  {
    std::string tag = (*it)[1];
    int value = 0;
    if (!record_setting_default(tag.c_str(), &value))
      continue;  // the name, the fonts and their sizes
    numbers++;
    int rows_with_it = 0;
    for (const setting_row &row : rows())
      rows_with_it += !row.system && tag == row.tag;
    EXPECT_EQ(1, rows_with_it) << tag;
  }
  int record_rows = 0;
  for (const setting_row &row : rows())
    record_rows += !row.system;
  EXPECT_EQ(record_rows, numbers);
}
