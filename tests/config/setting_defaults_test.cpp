// The defaults table and what is read from it: the panels' settings of a
// fresh record and of a changed one.
#include <gtest/gtest.h>

#include "record_panel_settings.h"
#include "system_config.h"
#include "vconfig.h"

namespace {

struct panel_row
{
  const char *tag;
  int VConfig::*field;
  int panel_settings::*setting;
};

const panel_row panel_rows[] = {
    {"url_hotlinking", &VConfig::url_hotlinking, &panel_settings::url_hotlinking},
    {"compact_mode", &VConfig::compact_mode, &panel_settings::compact_mode},
    {"mw_scrollbar_enable", &VConfig::mw_scrollbar_enable, &panel_settings::mw_scrollbar},
    {"automap_display", &VConfig::automap_display, &panel_settings::automap_display},
    {"group_status_display", &VConfig::group_status_display, &panel_settings::group_display},
    {"group_status_inverted_bars", &VConfig::group_status_inverted_bars, &panel_settings::group_inverted_bars},
    {"current_layout", &VConfig::current_layout, &panel_settings::current_layout},
    {"sky_bar", &VConfig::sky_bar, &panel_settings::sky_bar},
    {"cmd_pushthrough", &VConfig::cmd_pushthrough, &panel_settings::cmd_pushthrough},
    {"keypad_walking", &VConfig::keypad_walking, &panel_settings::keypad_walking},
    {"locking_scrollback_enable", &VConfig::locking_scrollback_enable, &panel_settings::locking_scrollback_enable},
    {"automap_size", &VConfig::automap_size, &panel_settings::automap_cell_size},
};

}  // namespace

// Each panel setting is its own field of the record: a fresh record gives
// the table's default, and a record changed in that one field alone gives
// the change there and nowhere else.
TEST(SettingDefaults, PanelSettingsFollowTheirOwnFieldOfTheRecord)
{
  static_assert(sizeof(panel_rows) / sizeof(panel_rows[0]) * sizeof(int) == sizeof(panel_settings),
                "every panel setting has its row");
  panel_settings fresh = fresh_panel_settings();
  for (const panel_row &row : panel_rows)
  {
    SCOPED_TRACE(row.tag);
    int value = -1;
    ASSERT_TRUE(record_setting_default(row.tag, &value));
    EXPECT_EQ(value, fresh.*row.setting);
    VConfig record;
    record.set_defaults();
    record.*row.field = value + 7;
    panel_settings changed = record_panel_settings(record);
    for (const panel_row &other : panel_rows)
      EXPECT_EQ(other.setting == row.setting ? value + 7 : fresh.*other.setting, changed.*other.setting)
          << other.tag;
  }
}

// The font sizes follow the fonts in use, not the table; the system file's
// numbers have a table of their own, which a fresh start uses.
TEST(SettingDefaults, TagsWithoutADefault)
{
  int value = -1;
  EXPECT_FALSE(record_setting_default("font_size", &value));
  EXPECT_FALSE(record_setting_default("button_font_size", &value));
  EXPECT_FALSE(record_setting_default("button_font", &value));
  EXPECT_FALSE(record_setting_default("no_such_setting", &value));
  EXPECT_FALSE(record_setting_default(NULL, &value));
  EXPECT_FALSE(record_setting_default("system_audio_enable", &value));
  EXPECT_FALSE(system_setting_default("hint_button_enable", &value));
  EXPECT_EQ(-1, value);
  reset_system_config();
  ASSERT_TRUE(system_setting_default("system_audio_enable", &value));
  EXPECT_EQ(value, system_config.system_audio_enable);
  ASSERT_TRUE(system_setting_default("voting_reminders", &value));
  EXPECT_EQ(value, system_config.voting_reminders);
}

// The window's host reads the current record anew each time: nothing
// without one, the record's values with one, a change at once.
TEST(SettingDefaults, CurrentPanelSettingsFollowTheCurrentRecord)
{
  reset_system_config();
  panel_settings none = current_panel_settings();
  for (const panel_row &row : panel_rows)
    EXPECT_EQ(0, none.*row.setting) << row.tag;
  VConfig::setup_default_config("");
  ASSERT_TRUE(system_config.current_char_cfg);
  panel_settings fresh = fresh_panel_settings(), now = current_panel_settings();
  for (const panel_row &row : panel_rows)
    EXPECT_EQ(fresh.*row.setting, now.*row.setting) << row.tag;
  system_config.current_char_cfg->group_status_display = 2;
  EXPECT_EQ(2, current_panel_settings().group_display);
  reset_system_config();
}
