// The configuration store marks each toggle's own menu item: a setter run
// through the menus' toggle table marks that id and no other.
#include <gtest/gtest.h>

#include "../config/config_fixture.h"
#include "main_menus.h"
#include "menu_ids.h"

namespace
{
class ToggleMarks : public ConfigTest
{
};
}  // namespace

TEST_F(ToggleMarks, EachSetterMarksItsToggleId)
{
  start_default();
  int count = 0;
  const menu_toggle *toggles = menu_toggle_table(&count);
  for (int i = 0; i < count; i++)
  {
    const menu_toggle &toggle = toggles[i];
    for (int round = 0; round < 2; round++)
    {
      clear_records();
      int value = (store.view().*toggle.get)() ? 0 : 1;
      (store.*toggle.set)(value);
      EXPECT_EQ(value, (store.view().*toggle.get)()) << toggle.command;
      for (const auto &mark : marks)
        EXPECT_EQ((std::pair<int, int>{toggle.id, value}), mark) << toggle.command;
      // The channel window's two items follow the player's click alone.
      if (toggle.id == MENU_ID_CHANNEL_WINDOW || toggle.id == MENU_ID_CHANNEL_DUPE)
      {
        EXPECT_TRUE(marks.empty()) << toggle.command;
      }
      else
      {
        EXPECT_EQ(1u, marks.size()) << toggle.command;
      }
    }
  }
}
