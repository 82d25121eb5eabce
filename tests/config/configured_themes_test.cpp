// The themes in use follow the settings they are given: without a record,
// a fresh record's (blue buttons, a red background).
#include <gtest/gtest.h>

#include <string.h>

#include "configured_themes.h"
#include "settings_view.h"
#include "system_config.h"
#include "themes.h"

TEST(ConfiguredThemes, WithoutConfigurationTheThemesAreAFreshRecords)
{
  create_all_themes();
  zorv_system_config settings = fresh_system_config();
  select_button_theme(THEME_INDEX_YELLOW);
  select_background_theme(THEME_INDEX_YELLOW);
  switch_themes(settings_view(settings));
  EXPECT_EQ(background_theme_red, current_background_theme);
  EXPECT_EQ(button_theme_blue, current_button_theme);
  const button_theme *before = current_button_theme;
  button_theme copy = *before;
  switch_themes(settings_view(settings));  // the same index again changes nothing
  EXPECT_EQ(before, current_button_theme);
  EXPECT_EQ(0, memcmp(&copy, current_button_theme, sizeof copy));
}

// The themes the current record of the store names, button and background
// each its own.
TEST(ConfiguredThemes, TheRecordsThemesOfTheStoreGiven)
{
  create_all_themes();
  zorv_system_config settings = fresh_system_config();
  VConfig record;
  record.init();
  record.set_setting(SETTING_current_theme, THEME_INDEX_BROWN);
  record.set_setting(SETTING_current_background_theme, THEME_INDEX_GREEN);
  settings.current_char_cfg = &record;
  switch_themes(settings_view(settings));
  EXPECT_EQ(button_theme_brown, current_button_theme);
  EXPECT_EQ(background_theme_green, current_background_theme);
}
