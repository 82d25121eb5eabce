// The themes in use follow the current record: without one, a fresh
// record's (blue buttons, a red background).
#include <gtest/gtest.h>

#include <string.h>

#include "configured_themes.h"
#include "themes.h"

TEST(ConfiguredThemes, WithoutConfigurationTheThemesAreAFreshRecords)
{
  create_all_themes();
  select_button_theme(THEME_INDEX_YELLOW);
  select_background_theme(THEME_INDEX_YELLOW);
  switch_themes();
  EXPECT_EQ(background_theme_red, current_background_theme);
  EXPECT_EQ(button_theme_blue, current_button_theme);
  const button_theme *before = current_button_theme;
  button_theme copy = *before;
  switch_themes();  // the same index again changes nothing
  EXPECT_EQ(before, current_button_theme);
  EXPECT_EQ(0, memcmp(&copy, current_button_theme, sizeof copy));
}
