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
  int field;  // SETTING_<field>
  int panel_settings::*setting;
};

#define PANEL_ROW(accessor, field) {#field, SETTING_##field, &panel_settings::accessor},
const panel_row panel_rows[] = {PANEL_SETTINGS(PANEL_ROW)};
#undef PANEL_ROW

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
    record.set_setting(row.field, value + 7);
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
  EXPECT_FALSE(record_setting_default(nullptr, &value));
  EXPECT_FALSE(record_setting_default("system_audio_enable", &value));
  EXPECT_FALSE(system_setting_default("hint_button_enable", &value));
  EXPECT_EQ(-1, value);
  zorv_system_config fresh = fresh_system_config();
  ASSERT_TRUE(system_setting_default("system_audio_enable", &value));
  EXPECT_EQ(value, fresh.system_audio_enable);
  ASSERT_TRUE(system_setting_default("voting_reminders", &value));
  EXPECT_EQ(value, fresh.voting_reminders);
}
