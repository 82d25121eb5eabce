// The one read-only view of the settings: what it answers without a
// record, and that it follows the store's setters, a record switch, "Use
// Default Preferences" and a record changed in place, at once.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "config_fixture.h"
#include "menu_ids.h"
#include "record_panel_settings.h"
#include "setting_menus.h"
#include "setting_table.h"
#include "settings_view.h"

namespace
{
// Each setting moved off its default, held in its range.
int moved(const setting_info &row)
{
  if (row.check == SETTING_FLAG)
    return !row.default_value;
  if (row.check == SETTING_ANY)
    return row.default_value + 40;
  return row.default_value < row.high ? row.default_value + 1 : row.low;
}

// The marks a menu ends with: the last mark of each item.
class final_marks final : public menu_marks
{
 public:
  std::map<int, int> items;
  void mark_menu_item(int id, int checked) override { items[id] = checked; }
};
}  // namespace

// Without a record every reader gets a fresh record's value: the view, the
// getters and the panels' copy agree with the defaults table.
TEST_F(OwnStoreTest, WithoutARecordTheViewGivesAFreshRecordsDefaults)
{
  settings_view view(settings);
  ASSERT_FALSE(view.has_record());
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
  {
    SCOPED_TRACE(rows[i].tag);
    EXPECT_EQ(rows[i].default_value, view.value(i));
  }
  EXPECT_EQ(48, view.input_height());
  EXPECT_EQ(2, view.current_layout());
  panel_settings fresh = fresh_panel_settings(), now = view.panels();
  EXPECT_EQ(0, memcmp(&fresh, &now, sizeof(fresh)));
  EXPECT_EQ(1, view.system_audio());
  EXPECT_EQ(1, view.voting_reminders());
  EXPECT_EQ(0, view.value(-1));
  EXPECT_EQ(0, view.value(SETTING_COUNT));
  // The switches no record holds are the store's own.
  settings.system_audio_enable = 0;
  settings.voting_reminders = 3;
  EXPECT_EQ(0, view.system_audio());
  EXPECT_EQ(3, view.voting_reminders());
}

// A view reads the store it was made from, and only that one: two stores,
// each with a record of its own, answer each their own.
TEST_F(OwnStoreTest, AViewReadsTheStoreItWasMadeFrom)
{
  start_default()->set_setting(SETTING_input_height, 90);
  zorv_system_config other = fresh_system_config();
  VConfig other_record;
  other_record.set_defaults();
  other_record.set_setting(SETTING_input_height, 200);
  other.current_char_cfg = &other_record;
  other.system_audio_enable = 0;
  settings_view mine(settings), theirs(other), copy = mine;
  EXPECT_EQ(90, mine.input_height());
  EXPECT_EQ(200, theirs.input_height());
  EXPECT_EQ(90, copy.input_height());
  EXPECT_EQ(1, mine.system_audio());
  EXPECT_EQ(0, theirs.system_audio());
  store.SetInputHeight(120);
  EXPECT_EQ(120, copy.input_height());
  EXPECT_EQ(200, theirs.input_height()) << "a setter changes only its own store";
}

// Every setting the store changes, whatever way, is what the next read of
// the view gives, and of the store's own view too.
TEST_F(ConfigTest, TheViewFollowsEveryChangeAtOnce)
{
  start_default();
  settings_view view(settings);
  const settings_view &stores = store.view();
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
  {
    SCOPED_TRACE(rows[i].tag);
    int value = moved(rows[i]);
    store.set(i, value);
    EXPECT_EQ(value, view.value(i));
    EXPECT_EQ(value, stores.value(i));
  }
  store.reset_settings();
  for (int i = 0; i < count; i++)
    EXPECT_EQ(rows[i].default_value, view.value(i)) << rows[i].tag;

  // A record changed in place (as a load fills it) and a switch of record.
  settings.current_char_cfg->set_setting(SETTING_group_status_display, 2);
  EXPECT_EQ(2, view.group_status_display());
  EXPECT_EQ(2, view.panels().group_display);
  store.login_config_switch("First");
  store.SetInputHeight(300);
  store.login_config_switch("Other");
  EXPECT_EQ(300, view.input_height()) << "a new record starts as the one in use";
  store.SetInputHeight(100);
  store.login_config_switch("First");
  EXPECT_EQ(300, view.input_height());
  store.SetSystemAudio(0);
  EXPECT_EQ(0, view.system_audio());
}

// The marks of every item a setting shows come from the view: each check
// item takes its value, each list's radio item its value's, a theme no
// theme has shows Blue, a value without an item marks nothing in its list.
TEST_F(OwnStoreTest, MenuMarksShowTheSettingsInForce)
{
  VConfig *r = start_default();
  r->set_setting(SETTING_compact_mode, 1);
  r->set_setting(SETTING_local_echo, 0);
  r->set_setting(SETTING_current_layout, 0);
  r->set_setting(SETTING_group_status_display, 1);
  r->set_setting(SETTING_font_colors_setting, 3);
  r->set_setting(SETTING_theme_bg_setting, 5);
  r->set_setting(SETTING_current_theme, 77);
  r->set_setting(SETTING_current_background_theme, 40);
  settings.system_audio_enable = 0;
  final_marks marks;
  mark_setting_menus(store.view(), marks);
  const std::pair<int, int> expected[] = {
      {MENU_ID_COMPACT_FONT, 1},       {MENU_ID_LOCAL_ECHO, 0},          {MENU_ID_NUMBER_PAD, 1},
      {MENU_ID_ENABLE_SOUNDS, 0},      {MENU_ID_LAYOUT_EMBEDDED, 1},     {MENU_ID_GROUP_VERTICAL, 1},
      {MENU_ID_FONT_COLORS_GMUD, 1},   {MENU_ID_STYLE_MAZE3, 1},         {MENU_ID_BUTTON_BLUE, 1},
      {MENU_ID_BACKGROUND_BROWN, 1},
  };
  for (const auto &e : expected)
  {
    ASSERT_TRUE(marks.items.count(e.first)) << e.first;
    EXPECT_EQ(e.second, marks.items[e.first]) << e.first;
  }
  for (int id : {MENU_ID_LAYOUT_LEFT_TOP, MENU_ID_LAYOUT_LEFT_BOTTOM, MENU_ID_GROUP_OFF, MENU_ID_GROUP_HORIZONTAL,
                 MENU_ID_FONT_COLORS_DEFAULT, MENU_ID_STYLE_BUBBLES, MENU_ID_BUTTON_RED, MENU_ID_BACKGROUND_BLUE})
    EXPECT_EQ(0u, marks.items.count(id)) << id;

  // Out of its list a value marks none of the list's items.
  r->set_setting(SETTING_group_status_display, 3);
  r->set_setting(SETTING_theme_bg_setting, -1);
  final_marks out;
  mark_setting_menus(store.view(), out);
  for (int id : {MENU_ID_GROUP_OFF, MENU_ID_GROUP_VERTICAL, MENU_ID_GROUP_HORIZONTAL, MENU_ID_STYLE_NONE})
    EXPECT_EQ(0u, out.items.count(id)) << id;
}
