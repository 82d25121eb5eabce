// The one table of menu ids: every id and every name once, and the names
// lead back to their ids.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menu_ids.h"

TEST(MenuIds, EachIdAndNameOnceInOrder)
{
  int count = 0;
  const menu_id_entry *table = menu_id_table(&count);
  ASSERT_GT(count, 0);
  std::set<int> ids;
  std::set<std::string> names;
  for (int i = 0; i < count; i++)
  {
    EXPECT_TRUE(ids.insert(table[i].id).second) << table[i].name;
    EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
    if (i > 0)
    {
      EXPECT_LT(table[i - 1].id, table[i].id) << table[i].name;
    }
    EXPECT_EQ(0, std::string(table[i].name).rfind("MENU_ID_", 0)) << table[i].name;
  }
  EXPECT_EQ(1, table[0].id);
  // The fixed ids end at the last; the settings' added items, when there
  // are any, follow from the start of their block.
  int added = MENU_ID_SETTING_ITEMS_END - MENU_ID_SETTING_ITEMS_FIRST;
  EXPECT_EQ(added ? (int)MENU_ID_SETTING_ITEMS_END - 1 : (int)MENU_ID_LAST, table[count - 1].id);
  for (int i = 0; i < added; i++)
    EXPECT_EQ(MENU_ID_SETTING_ITEMS_FIRST + i, table[count - added + i].id);
}

// Every id from 1 to the last is named, except the popups between the
// first and the last, which go by position.
TEST(MenuIds, NamesRoundTripAndCoverEveryId)
{
  for (int id = 1; id <= MENU_ID_LAST; id++)
  {
    const char *name = menu_id_name(id);
    if (id > MENU_ID_POPUP_FIRST && id < MENU_ID_POPUP_LAST)
    {
      EXPECT_EQ(nullptr, name) << id;
      continue;
    }
    ASSERT_NE((const char *)nullptr, name) << id;
    EXPECT_EQ(id, menu_id_of_name(name)) << name;
  }
  EXPECT_EQ(nullptr, menu_id_name(0));
  EXPECT_EQ(nullptr, menu_id_name(MENU_ID_LAST + 1));
  EXPECT_EQ(nullptr, menu_id_name(MENU_ID_SETTING_ITEMS_END));
  EXPECT_EQ(0, menu_id_of_name("MENU_ID_NOTHING"));
  EXPECT_EQ(0, menu_id_of_name(nullptr));
  // A few by their numbers: the numbers are fixed.
  EXPECT_EQ(1, menu_id_of_name("MENU_ID_CONNECT"));
  EXPECT_EQ(34, menu_id_of_name("MENU_ID_ENABLE_SOUNDS"));
  EXPECT_EQ(58, menu_id_of_name("MENU_ID_STYLE_MAZE3"));
  EXPECT_EQ(110, menu_id_of_name("MENU_ID_NOT_CONNECTED"));
  EXPECT_EQ(111, menu_id_of_name("MENU_ID_POPUP_RESET"));
}
